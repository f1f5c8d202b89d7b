/*
 * Writes compact JSON bytes directly, without building a QJsonObject. Value text is kept in
 * m_values, and each entry holds its key and the byte range of its value there. take() sorts the
 * entries by key, joins them into one object, then calls reset(). The static helpers produce the
 * value text: integers in decimal, strings as escaped UTF-8, integral doubles as integers, and any
 * other QJsonValue through QJsonDocument.
 */
#include "shared/model/JsonBytesWriter.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace {

std::string_view view(QLatin1StringView key)
{
    return std::string_view(key.data(), size_t(key.size()));
}

} // namespace

QByteArray JsonBytesWriter::take()
{
    // Byte order of the keys, as QJsonObject keeps them; most keys differ
    // in their first letter.
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) {
        const char first = a.key.isEmpty() ? '\0' : a.key.front().toLatin1();
        const char second = b.key.isEmpty() ? '\0' : b.key.front().toLatin1();
        // Compares first bytes as unsigned only when both keys are non-empty, and otherwise falls
        // back to a full byte comparison. The result is plain byte order, with an empty key first.
        if (first != second && !a.key.isEmpty() && !b.key.isEmpty())
            return static_cast<unsigned char>(first) < static_cast<unsigned char>(second);
        return view(a.key) < view(b.key);
    });
    // Two bytes for the braces, plus each key, each value and four more per entry (quotes, colon,
    // comma). Example: one entry "id" with a 3-byte value gives 2+2+3+4 = 11, but 10 bytes are
    // written because the last entry has no comma, so the truncate below trims the extra byte.
    qsizetype size = 2;
    for (const Entry &entry : m_entries)
        size += entry.key.size() + (entry.end - entry.begin) + 4;
    QByteArray out(size, Qt::Uninitialized);
    char *at = out.data();
    *at++ = '{';
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry &entry = m_entries[i];
        if (i > 0)
            *at++ = ',';
        // Keys are the program's own ASCII names: nothing to escape.
        *at++ = '"';
        at = std::copy_n(entry.key.data(), entry.key.size(), at);
        *at++ = '"';
        *at++ = ':';
        at = std::copy_n(m_values.constData() + entry.begin, entry.end - entry.begin, at);
    }
    *at++ = '}';
    out.truncate(at - out.constData());
    reset();
    return out;
}

void JsonBytesWriter::appendInteger(QByteArray &out, qint64 value)
{
    char digits[24];
    // 24 bytes hold any qint64 (at most 19 digits and a sign), so to_chars cannot run out of room.
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, written.ptr - digits);
}

void JsonBytesWriter::appendText(QByteArray &out, QStringView text)
{
    // At most six bytes per code unit (an escape), and the quotes.
    const qsizetype start = out.size();
    const qsizetype size = text.size();
    // Sizes the buffer for the worst case up front so the loop can write through a raw pointer.
    // Example: 10 code units reserve 62 bytes, and the final truncate cuts the buffer back to what
    // was written.
    out.resize(start + size * 6 + 2);
    char *at = out.data() + start;
    const char16_t *units = text.utf16();
    const auto escape = [&at](char16_t unit) {
        static constexpr char digits[] = "0123456789abcdef";
        *at++ = '\\';
        *at++ = 'u';
        *at++ = digits[(unit >> 12) & 0xF];
        *at++ = digits[(unit >> 8) & 0xF];
        *at++ = digits[(unit >> 4) & 0xF];
        *at++ = digits[unit & 0xF];
    };
    *at++ = '"';
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        if (unit >= 0x20 && unit < 0x80) {
            if (unit == u'"' || unit == u'\\')
                *at++ = '\\';
            *at++ = char(unit);
        } else if (unit < 0x20) {
            char named = 0;
            switch (unit) {
            case u'\b':
                named = 'b';
                break;
            case u'\f':
                named = 'f';
                break;
            case u'\n':
                named = 'n';
                break;
            case u'\r':
                named = 'r';
                break;
            case u'\t':
                named = 't';
                break;
            default:
                break;
            }
            if (named) {
                *at++ = '\\';
                *at++ = named;
            } else {
                escape(unit);
            }
        } else if (unit < 0x800) {
            *at++ = char(0xC0 | (unit >> 6));
            *at++ = char(0x80 | (unit & 0x3F));
        } else if (unit >= 0xD800 && unit < 0xE000) {
            // A surrogate pair is one code point; a lone surrogate cannot be
            // UTF-8 and is written escaped.
            if (unit < 0xDC00 && i + 1 < size && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
                // Example: D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written
                // as four UTF-8 bytes.
                const char32_t point = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
                ++i;
                *at++ = char(0xF0 | (point >> 18));
                *at++ = char(0x80 | ((point >> 12) & 0x3F));
                *at++ = char(0x80 | ((point >> 6) & 0x3F));
                *at++ = char(0x80 | (point & 0x3F));
            } else {
                escape(unit);
            }
        } else {
            *at++ = char(0xE0 | (unit >> 12));
            *at++ = char(0x80 | ((unit >> 6) & 0x3F));
            *at++ = char(0x80 | (unit & 0x3F));
        }
    }
    *at++ = '"';
    out.truncate(at - out.constData());
}

void JsonBytesWriter::appendDouble(QByteArray &out, QLatin1StringView key, double value)
{
    if (!std::isfinite(value))
        throw JsonEncodeError(QString(key));
    // A whole number that a double holds exactly is kept as an integer.
    constexpr double exactLimit = 9007199254740992.0; // 2^53
    // Integral values within ±2^53 print as integers, so 3.0 gives "3"; other values take the
    // shortest text that reads back as the same double.
    if (std::trunc(value) == value && std::fabs(value) <= exactLimit)
        out += QByteArray::number(static_cast<qint64>(value));
    else
        out += QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

void JsonBytesWriter::appendJsonValue(QByteArray &out, const QJsonValue &value)
{
    // A value inside an array is written as it is inside an object.
    const QByteArray array = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    // Drops the brackets: "[true]" becomes "true".
    out.append(array.constData() + 1, array.size() - 2);
}
