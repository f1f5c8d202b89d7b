#pragma once

#include "shared/providers/XtreamJson.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string_view>

// Shares the QString of short texts that repeat across the records of one
// answer ("movie", "mkv", a category id, a genre, a rating), so a catalogue
// of 150,000 films does not hold 150,000 copies of each. A small cache: a
// text that misses is made and remembered in place of an older one.
class XtreamTextPool
{
public:
    XtreamTextPool();
    ~XtreamTextPool();
    XtreamTextPool(const XtreamTextPool &) = delete;
    XtreamTextPool &operator=(const XtreamTextPool &) = delete;

    QString text(std::string_view utf8);
    // The text of a rating (as XtreamJsonText::doubleToText).
    QString number(double value);

    static constexpr std::size_t kMaxBytes = 31;

private:
    struct Slot;
    Slot *m_slots;
};

// The five ways a field of a provider answer is read. Every reader takes the
// member's value (a default XtreamJsonValue when the key is absent).
//
// strict     : absent or null -> absent; the field's kind -> taken; any other
//              kind fails the whole record (the reader returns false).
// strict, number or text: the same, numbers and texts standing in for
//              each other.
// forgiving  : absent, null or another kind -> absent; never fails.
// lenient integer / lenient number / number as text: see each function.
namespace XtreamFieldRules {

// --- strict: return false when the record must fail -------------------------
bool strictText(XtreamJsonValue v, std::optional<QString> &out);
bool strictInteger(XtreamJsonValue v, std::optional<std::int64_t> &out);
bool strictNumber(XtreamJsonValue v, std::optional<double> &out);
bool strictBool(XtreamJsonValue v, std::optional<bool> &out);
bool strictTextList(XtreamJsonValue v, std::optional<QStringList> &out);

// --- strict, number or text --------------------------------------------------
// Panels send a field now as a number, now as a text. As the strict readers,
// but a number is also taken where a text is expected (written as text,
// integer first: 8 -> "8", 7.5 -> "7.5"), and a text where a number is
// expected (read as the lenient readers do, trimmed; a text that is no number
// leaves the field absent, as the clean-up makes it null).
bool strictTextOrNumber(XtreamJsonValue v, std::optional<QString> &out);
bool strictIntegerOrText(XtreamJsonValue v, std::optional<std::int64_t> &out);
bool strictNumberOrText(XtreamJsonValue v, std::optional<double> &out);

// --- forgiving ---------------------------------------------------------------
std::optional<QString> forgivingText(XtreamJsonValue v);
// The same, sharing short repeated texts through `pool` when given.
std::optional<QString> forgivingText(XtreamJsonValue v, XtreamTextPool *pool);
std::optional<std::int64_t> forgivingInteger(XtreamJsonValue v);
// Taken whole or not at all: one element of another kind leaves it absent.
std::optional<QList<qint64>> forgivingIntegerList(XtreamJsonValue v);
std::optional<QStringList> forgivingTextList(XtreamJsonValue v);

// --- lenient integer ---------------------------------------------------------
// A JSON integer in 64 signed bits, or a text that is an optional sign and
// ASCII digits (trimmed of spaces and tabs first when `trimmed`); anything
// else (empty text, fraction, overflow, Boolean, null) is absent.
enum class Trim { Trimmed, Untrimmed };
std::optional<std::int64_t> lenientInteger(XtreamJsonValue v, Trim trim);

// --- lenient number ----------------------------------------------------------
// A JSON number, or a text (trimmed of spaces and tabs) read whole as a
// C-locale double; anything else is absent.
std::optional<double> lenientNumber(XtreamJsonValue v);

// --- number as text ----------------------------------------------------------
// A text unchanged; a number written as text; anything else absent.
// DoubleFirst: 8 -> "8.0", 7.25 -> "7.25". IntegerFirst: 8 -> "8", 7.5 -> "7.5".
enum class NumberOrder { DoubleFirst, IntegerFirst };
std::optional<QString> numberAsText(XtreamJsonValue v, NumberOrder order, XtreamTextPool *pool = nullptr);

// Whole-number text: optional sign, ASCII digits, nothing else, 64 bits.
std::optional<std::int64_t> wholeNumber(const QString &text);

} // namespace XtreamFieldRules

// Finds which of a record's keys a member name is. Members of one answer
// usually come in the same order, so the search starts after the key found
// last; a miss costs one pass over the key list.
class XtreamKeyMatcher
{
public:
    template<std::size_t N>
    explicit XtreamKeyMatcher(const std::string_view (&keys)[N])
        : m_keys(keys)
        , m_count(N)
    { }

    // Index of the key, or -1.
    int find(std::string_view key)
    {
        for (std::size_t step = 0; step < m_count; ++step) {
            std::size_t i = m_hint + step;
            if (i >= m_count)
                i -= m_count;
            if (m_keys[i] == key) {
                m_hint = i + 1 == m_count ? 0 : i + 1;
                return int(i);
            }
        }
        return -1;
    }

private:
    const std::string_view *m_keys;
    std::size_t m_count;
    std::size_t m_hint = 0;
};
