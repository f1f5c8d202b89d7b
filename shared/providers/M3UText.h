#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>
#include <vector>

// Small text helpers of the M3U reader, on UTF-8 bytes (the download is read
// as bytes and only the pieces that are kept are decoded) and on UTF-16.
//
// "Blank" means the tab and the Unicode space separators (U+0020, U+00A0,
// U+1680, U+2000 to U+200A, U+202F, U+205F, U+3000); line breaks and the
// byte-order mark U+FEFF are not blanks.
namespace M3UText {

bool isBlank(char32_t c);

// The bytes with blanks removed at both ends (UTF-8 aware).
QByteArrayView trimBlanks(QByteArrayView bytes);
// The text with blanks removed at both ends.
QStringView trimBlanks(QStringView text);

// ASCII case-insensitive prefix tests on bytes and on text (`lowerNeedle` in
// lower case). Characters outside ASCII never match a letter of the needle.
bool startsWithAsciiCaseless(QByteArrayView bytes, QByteArrayView lowerNeedle);
bool startsWithAsciiCaseless(QStringView text, QLatin1StringView lowerNeedle);

// The UTF-8 bytes decoded; invalid sequences become U+FFFD.
QString decode(QByteArrayView bytes);

// Whether the bytes are well-formed UTF-8.
bool isValidUtf8(QByteArrayView bytes);

// Compares by Unicode code points (not UTF-16 units).
int compareCodePoints(QStringView a, QStringView b);

// Texts made in one block of memory (each ends with a NUL, as every
// string's text does): texts that are made and kept together cost one
// allocation instead of one each. Each may be changed or outlive the
// others as any string. `joined` holds the texts one after another, `sizes`
// their lengths.
QList<QString> textsInOneBlock(QStringView joined, const std::vector<qsizetype> &sizes);
// Two texts in one block.
std::pair<QString, QString> textPair(QStringView first, QStringView second);

// A number in decimal, independent of the locale.
QString decimal(qint64 value);
// `prefix` followed by the number in decimal, made in one allocation.
QString prefixedNumber(QStringView prefix, qint64 value);

} // namespace M3UText
