/*
 * Recognises and trims Unicode space separators directly in UTF-8 bytes or in UTF-16 text, tests
 * ASCII caseless prefixes, validates UTF-8, orders text by code point, formats numbers without the
 * locale, and builds several QStrings inside one shared allocation. The byte trimmer never decodes
 * whole characters. Instead, blankAt and blankBefore match only the fixed encodings of the blanks,
 * at the front and at the back of the bytes.
 */
#include "shared/providers/M3UText.h"

#include <algorithm>

namespace M3UText {

bool isBlank(char32_t c)
{
    // ASCII fast path: below 0x80 only space and tab are blanks, and every other separator lies at
    // or above U+00A0.
    if (c < 0x80)
        return c == U' ' || c == U'\t';
    return c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F
        || c == 0x3000;
}

namespace {

// Length of the UTF-8 encoded blank that starts at `i`, or 0.
qsizetype blankAt(const unsigned char *p, qsizetype i, qsizetype size)
{
    const unsigned char b = p[i];
    if (b == ' ' || b == '\t')
        return 1;
    // 0xC2 leads only U+0080..U+00BF, and of those only U+00A0 (C2 A0) is a blank; the size check
    // keeps the second read inside the view.
    if (b == 0xC2)
        return (i + 1 < size && p[i + 1] == 0xA0) ? 2 : 0;
    // Every remaining blank takes three bytes, so fewer than three bytes left from i means no
    // blank; for example, at i = size - 2 the result is 0.
    if (i + 2 >= size)
        return 0;
    const unsigned char b1 = p[i + 1];
    const unsigned char b2 = p[i + 2];
    if (b == 0xE1)
        return (b1 == 0x9A && b2 == 0x80) ? 3 : 0; // U+1680
    if (b == 0xE2) {
        if (b1 == 0x80 && ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xAF)) // U+2000..U+200A, U+202F
            return 3;
        return (b1 == 0x81 && b2 == 0x9F) ? 3 : 0; // U+205F
    }
    if (b == 0xE3)
        return (b1 == 0x80 && b2 == 0x80) ? 3 : 0; // U+3000
    return 0;
}

// Length of the UTF-8 encoded blank that ends just before `end`, or 0. A
// lead byte is never a continuation byte, so the sequence is decoded as the
// blank whatever precedes it.
qsizetype blankBefore(const unsigned char *p, qsizetype begin, qsizetype end)
{
    // Callers only call this while end > begin, so the last byte exists.
    const unsigned char last = p[end - 1];
    if (last == ' ' || last == '\t')
        return 1;
    if (last < 0x80)
        return 0;
    if (end - begin >= 2 && p[end - 2] == 0xC2 && last == 0xA0)
        return 2;
    // Reuses blankAt on the three bytes that end at `end`, with `end` as its limit; E3 80 80
    // (U+3000) gives 3.
    if (end - begin >= 3 && blankAt(p, end - 3, end) == 3)
        return 3;
    return 0;
}

} // namespace

// Strips leading blanks going forward, then trailing blanks going backward without passing begin.
// For C2 A0 20 'a' 'b' 09, begin moves 0→2→3, end moves 6→5, and the result is "ab". Text that is
// all blanks gives an empty view.
QByteArrayView trimBlanks(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end) {
        const qsizetype n = blankAt(p, begin, end);
        if (n == 0)
            break;
        begin += n;
    }
    while (end > begin) {
        const qsizetype n = blankBefore(p, begin, end);
        if (n == 0)
            break;
        end -= n;
    }
    return bytes.sliced(begin, end - begin);
}

QStringView trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Every blank lies in the Basic Multilingual Plane.
    while (begin < end && isBlank(text[begin].unicode()))
        ++begin;
    while (end > begin && isBlank(text[end - 1].unicode()))
        --end;
    return text.sliced(begin, end - begin);
}

static inline unsigned char asciiLower(unsigned char c)
{
    // Adding 32 maps 'A'..'Z' onto 'a'..'z'; bytes at or above 0x80 stay unchanged, so they never
    // equal a lowercase ASCII needle letter.
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

bool startsWithAsciiCaseless(QByteArrayView bytes, QByteArrayView lowerNeedle)
{
    // A needle longer than the input never matches; an empty needle always matches.
    if (bytes.size() < lowerNeedle.size())
        return false;
    for (qsizetype i = 0; i < lowerNeedle.size(); ++i) {
        if (asciiLower(static_cast<unsigned char>(bytes[i])) != static_cast<unsigned char>(lowerNeedle[i]))
            return false;
    }
    return true;
}

bool startsWithAsciiCaseless(QStringView text, QLatin1StringView lowerNeedle)
{
    if (text.size() < lowerNeedle.size())
        return false;
    const char16_t *s = text.utf16();
    for (qsizetype i = 0; i < lowerNeedle.size(); ++i) {
        char16_t c = s[i];
        if (c >= u'A' && c <= u'Z')
            c += 32;
        // The needle byte is widened as unsigned, so a Latin-1 byte compares as its own code point
        // rather than as a negative char.
        if (c != char16_t(static_cast<unsigned char>(lowerNeedle.data()[i])))
            return false;
    }
    return true;
}

QString decode(QByteArrayView bytes)
{
    return QString::fromUtf8(bytes);
}

bool isValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        char32_t min = 0;
        char32_t c = 0;
        // Lead bytes C0, C1 and F5..FF are rejected outright, which excludes two-byte overlong
        // forms and anything above F4.
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            min = 0x80;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            min = 0x800;
            c = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            min = 0x10000;
            c = b & 0x07;
        } else {
            return false;
        }
        // The sequence needs `extra` bytes after i, so the last of them, at i + extra, must lie
        // before size.
        if (i + extra >= size)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char t = p[i + k];
            if ((t & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (t & 0x3F);
        }
        // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800), surrogate code points, and
        // values beyond U+10FFFF (F4 90 80 80 is 0x110000).
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// Comparing raw units would put U+10000 (D800 DC00) before U+FFFF, because D800 < FFFF. The
// surrogate rule below puts it after, as code point order requires. When one text is a prefix of
// the other, the shorter one sorts first.
int compareCodePoints(QStringView a, QStringView b)
{
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x == y)
            continue;
        // Surrogates (D800..DFFF) stand for code points above FFFF, so they
        // sort after every other unit.
        const bool xs = x >= 0xD800 && x <= 0xDFFF;
        const bool ys = y >= 0xD800 && y <= 0xDFFF;
        if (xs != ys)
            return xs ? 1 : -1;
        // Within the same class, unit order equals code point order; for two pairs, this compares
        // the high units first, then the low units.
        return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

QString decimal(qint64 value)
{
    return QString::number(value);
}

QString prefixedNumber(QStringView prefix, qint64 value)
{
    char16_t digits[24];
    int count = 0;
    const bool negative = value < 0;
    // 0 - quint64(value) gives the magnitude even for the minimum qint64, whose signed negation
    // would overflow: -9223372036854775808 becomes 9223372036854775808.
    quint64 magnitude = negative ? 0 - quint64(value) : quint64(value);
    // Digits come out least significant first; the do-while ensures that zero still yields "0".
    do {
        digits[count++] = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    // For prefix "ch" and value -42, this sizes the string to 2 + 2 + 1 = 5 and fills it with
    // "ch-42".
    QString text(prefix.size() + count + (negative ? 1 : 0), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const QChar c : prefix)
        *out++ = c.unicode();
    if (negative)
        *out++ = u'-';
    while (count > 0)
        *out++ = digits[--count];
    return text;
}

// For joined "abcd" and sizes {1, 3}, the block holds "a\0bcd\0" (6 units) and the list holds "a"
// and "bcd". Empty sizes return an empty list without allocating. The sizes must not sum past
// joined's length.
QList<QString> textsInOneBlock(QStringView joined, const std::vector<qsizetype> &sizes)
{
    // The block holds each text followed by a NUL; each string refers to
    // its part and holds one reference to the block. A string that changes
    // detaches (the block is shared) or, once the others are gone, reuses
    // the block as its own.
    using Data = QTypedArrayData<char16_t>;
    QList<QString> texts;
    if (sizes.empty())
        return texts;
    texts.reserve(qsizetype(sizes.size()));
    // One unit per text beyond the joined length leaves room for each text's terminating NUL.
    auto [header, data] = Data::allocate(joined.size() + qsizetype(sizes.size()));
    Q_CHECK_PTR(data);
    QString::DataPointer first(header, data, 0); // holds the block's one reference so far
    const char16_t *from = joined.utf16();
    char16_t *to = data;
    for (const qsizetype size : sizes) {
        Q_ASSERT(from + size <= joined.utf16() + joined.size());
        std::copy_n(from, size, to);
        to[size] = u'\0';
        QString::DataPointer part = first; // one more reference
        part.setBegin(to);
        part.size = size;
        texts.append(QString(std::move(part)));
        from += size;
        to += size + 1;
    }
    return texts; // (`first` gives its reference back)
}

std::pair<QString, QString> textPair(QStringView first, QStringView second)
{
    // As textsInOneBlock, without a joined copy of the two.
    using Data = QTypedArrayData<char16_t>;
    // For "ab" and "c", the block is "ab\0c\0"; `one` starts at the block with size 2, and `two`
    // shares its header but begins at "c".
    auto [header, data] = Data::allocate(first.size() + 1 + second.size() + 1);
    Q_CHECK_PTR(data);
    std::copy_n(first.utf16(), first.size(), data);
    data[first.size()] = u'\0';
    char16_t *rest = data + first.size() + 1;
    std::copy_n(second.utf16(), second.size(), rest);
    rest[second.size()] = u'\0';
    QString::DataPointer one(header, data, first.size());
    // Copying the pointer takes a second reference, so the block is freed only when both strings
    // have let it go.
    QString::DataPointer two = one;
    two.setBegin(rest);
    two.size = second.size();
    return { QString(std::move(one)), QString(std::move(two)) };
}

} // namespace M3UText
