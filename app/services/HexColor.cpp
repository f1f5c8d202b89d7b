#include "HexColor.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Reads an unsigned 64-bit hexadecimal number from the start of `text`,
// after an optional "0x"/"0X" prefix, up to the first non-digit. Nothing
// readable gives 0; a number too large for 64 bits saturates.
quint64 scanHex(QStringView text)
{
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X') && hexDigit(text[2]) >= 0)
        text = text.mid(2);
    quint64 value = 0;
    for (QChar c : text) {
        const int digit = hexDigit(c);
        if (digit < 0)
            break;
        if (value > (std::numeric_limits<quint64>::max() >> 4))
            return std::numeric_limits<quint64>::max();
        value = (value << 4) | static_cast<quint64>(digit);
    }
    return value;
}

// The number of user-perceived characters of `text`.
int characterCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

// The code point starting at `i` and its length in UTF-16 units.
std::pair<char32_t, int> codePointAt(const QString &text, qsizetype i)
{
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return { QChar::surrogateToUcs4(text[i], text[i + 1]), 2 };
    return { text[i].unicode(), 1 };
}

// The code point ending just before `end` and its length in UTF-16 units.
std::pair<char32_t, int> codePointBefore(const QString &text, qsizetype end)
{
    if (text[end - 1].isLowSurrogate() && end - 2 >= 0 && text[end - 2].isHighSurrogate())
        return { QChar::surrogateToUcs4(text[end - 2], text[end - 1]), 2 };
    return { text[end - 1].unicode(), 1 };
}

int channel(quint64 value)
{
    return static_cast<int>(std::min<quint64>(value, 255));
}

} // namespace

QColor colorFromHex(const QString &hex)
{
    qsizetype start = 0;
    qsizetype end = hex.size();
    while (start < end) {
        const auto [codePoint, length] = codePointAt(hex, start);
        if (QChar::isLetterOrNumber(codePoint))
            break;
        start += length;
    }
    while (end > start) {
        const auto [codePoint, length] = codePointBefore(hex, end);
        if (QChar::isLetterOrNumber(codePoint))
            break;
        end -= length;
    }
    const QString trimmed = hex.mid(start, end - start);
    const quint64 number = scanHex(trimmed);

    quint64 alpha = 255, red = 0, green = 0, blue = 0;
    switch (characterCount(trimmed)) {
    case 8:
        alpha = number >> 24;
        red = (number >> 16) & 0xFF;
        green = (number >> 8) & 0xFF;
        blue = number & 0xFF;
        break;
    case 6:
        red = number >> 16;
        green = (number >> 8) & 0xFF;
        blue = number & 0xFF;
        break;
    case 3:
        red = (number >> 8) * 17;
        green = ((number >> 4) & 0xF) * 17;
        blue = (number & 0xF) * 17;
        break;
    default:
        break;
    }
    return QColor::fromRgb(channel(red), channel(green), channel(blue), channel(alpha));
}
