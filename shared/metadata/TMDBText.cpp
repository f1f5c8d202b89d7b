/*
 * Reads grapheme clusters through QTextBoundaryFinder, and parses strict signed decimals into
 * qint64 without ever overflowing.
 */
#include "TMDBText.h"

#include <QTextBoundaryFinder>

#include <limits>

namespace TMDBText {

std::optional<QString> leadingCharacters(const QString &text, int count)
{
    if (count <= 0)
        return QString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    // Each boundary after the start ends one grapheme, so the position of the count-th boundary is
    // the UTF-16 length to keep.
    while (finder.toNextBoundary() != -1) {
        if (++seen == count)
            return text.left(finder.position());
    }
    return std::nullopt;
}

std::optional<qint64> decimalInteger(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negative = false;
    if (text.at(0) == QLatin1Char('+') || text.at(0) == QLatin1Char('-')) {
        negative = text.at(0) == QLatin1Char('-');
        i = 1;
    }
    if (i == text.size())
        return std::nullopt;
    // Accumulate negatively so that the minimum value fits.
    qint64 value = 0;
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        // Rejects before value*10-digit would pass the minimum; with truncating division, digit 8
        // at (min+8)/10 still lands exactly on it.
        if (value < (min + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // An unsigned "9223372036854775808" reaches the minimum here, and its negation does not
        // fit.
        if (value == min)
            return std::nullopt;
        value = -value;
    }
    return value;
}

} // namespace TMDBText
