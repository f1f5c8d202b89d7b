/*
 * Turns JSON values into optional fields under three policies, with a small cache of decoded
 * strings. Strict readers report a wrong type so the caller can reject the answer. Forgiving
 * readers turn any mismatch into an empty field. Lenient readers also parse numbers written as
 * strings. XtreamTextPool reuses the QString last made for the same short UTF-8 text or the same
 * double, so repeated values across a catalogue are decoded once.
 */
#include "shared/providers/XtreamFieldRules.h"

#include <charconv>
#include <cstring>
#include <functional>

// One cache entry. It holds either a text keyed by its UTF-8 bytes or a number keyed by its exact
// bits. A miss overwrites whatever had hashed to the same slot.
struct XtreamTextPool::Slot
{
    std::uint8_t length = 0xFF; // 0xFF: empty slot; 0xFE: a number
    char bytes[kMaxBytes];
    double value = 0;
    QString text;
};

namespace {
// Texts and numbers share these slots, so one kind can evict the other.
constexpr std::size_t kPoolSlots = 4096;
}

XtreamTextPool::XtreamTextPool()
    : m_slots(new Slot[kPoolSlots])
{ }

XtreamTextPool::~XtreamTextPool()
{
    delete[] m_slots;
}

QString XtreamTextPool::text(std::string_view utf8)
{
    // Slots only hold kMaxBytes bytes, so longer texts skip the pool and are decoded each time.
    if (utf8.size() > kMaxBytes)
        return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    Slot &slot = m_slots[std::hash<std::string_view> {}(utf8) % kPoolSlots];
    if (slot.length == utf8.size() && std::memcmp(slot.bytes, utf8.data(), utf8.size()) == 0)
        return slot.text;
    slot.length = std::uint8_t(utf8.size());
    std::memcpy(slot.bytes, utf8.data(), utf8.size());
    slot.text = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    return slot.text;
}

QString XtreamTextPool::number(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // The hit test compares bits, not values, so 0.0 and -0.0 take separate entries and a NaN can
    // still be found again.
    Slot &slot = m_slots[(bits ^ (bits >> 29) ^ 0x9E3779B97F4A7C15ull) * 0x9E3779B97F4A7C15ull % kPoolSlots];
    if (slot.length == 0xFE && std::memcmp(&slot.value, &value, sizeof value) == 0)
        return slot.text;
    slot.length = 0xFE;
    slot.value = value;
    slot.text = XtreamJsonText::doubleToText(value);
    return slot.text;
}

namespace XtreamFieldRules {

// Absent or null gives true with out empty. The expected type gives true with the value. Any other
// type gives false, and out stays empty.
bool strictText(XtreamJsonValue v, std::optional<QString> &out)
{
    out.reset();
    if (v.isAbsentOrNull())
        return true;
    if (!v.isString())
        return false;
    out = v.toString();
    return true;
}

bool strictInteger(XtreamJsonValue v, std::optional<std::int64_t> &out)
{
    out.reset();
    if (v.isAbsentOrNull())
        return true;
    if (!v.isInteger())
        return false;
    out = v.toInt64();
    return true;
}

bool strictNumber(XtreamJsonValue v, std::optional<double> &out)
{
    out.reset();
    if (v.isAbsentOrNull())
        return true;
    if (!v.isNumber())
        return false;
    out = v.toDouble();
    return true;
}

bool strictBool(XtreamJsonValue v, std::optional<bool> &out)
{
    out.reset();
    if (v.isAbsentOrNull())
        return true;
    if (!v.isBool())
        return false;
    out = v.toBool();
    return true;
}

bool strictTextList(XtreamJsonValue v, std::optional<QStringList> &out)
{
    out.reset();
    if (v.isAbsentOrNull())
        return true;
    if (!v.isArray())
        return false;
    QStringList list;
    list.reserve(v.size());
    // One element of another type rejects the whole list.
    for (const auto e : v.elements()) {
        if (!e.isString())
            return false;
        list.append(e.toString());
    }
    out = std::move(list);
    return true;
}

// A number becomes text, in integer form when it is an integer, so 42 gives "42".
bool strictTextOrNumber(XtreamJsonValue v, std::optional<QString> &out)
{
    if (v.isNumber()) {
        out = numberAsText(v, NumberOrder::IntegerFirst);
        return true;
    }
    return strictText(v, out);
}

// Any string is accepted. Text that is no whole number leaves out empty, but still returns true.
bool strictIntegerOrText(XtreamJsonValue v, std::optional<std::int64_t> &out)
{
    if (v.isString()) {
        out = lenientInteger(v, Trim::Trimmed);
        return true;
    }
    return strictInteger(v, out);
}

bool strictNumberOrText(XtreamJsonValue v, std::optional<double> &out)
{
    if (v.isString()) {
        out = lenientNumber(v);
        return true;
    }
    return strictNumber(v, out);
}

// Forgiving readers never fail. A value of another type yields nothing.
std::optional<QString> forgivingText(XtreamJsonValue v)
{
    if (v.isString())
        return v.toString();
    return std::nullopt;
}

// With a pool, repeated short strings come from its cache.
std::optional<QString> forgivingText(XtreamJsonValue v, XtreamTextPool *pool)
{
    if (!v.isString())
        return std::nullopt;
    return pool ? pool->text(v.utf8()) : v.toString();
}

std::optional<std::int64_t> forgivingInteger(XtreamJsonValue v)
{
    if (v.isInteger())
        return v.toInt64();
    return std::nullopt;
}

std::optional<QList<qint64>> forgivingIntegerList(XtreamJsonValue v)
{
    if (!v.isArray())
        return std::nullopt;
    QList<qint64> list;
    list.reserve(v.size());
    // One non-integer element discards the whole list rather than skipping it.
    for (const auto e : v.elements()) {
        if (!e.isInteger())
            return std::nullopt;
        list.append(e.toInt64());
    }
    return list;
}

std::optional<QStringList> forgivingTextList(XtreamJsonValue v)
{
    if (!v.isArray())
        return std::nullopt;
    QStringList list;
    list.reserve(v.size());
    for (const auto e : v.elements()) {
        if (!e.isString())
            return std::nullopt;
        list.append(e.toString());
    }
    return list;
}

// Integers pass as they are. Strings are parsed as whole numbers, with spaces and tabs around them
// removed first only under Trim::Trimmed.
std::optional<std::int64_t> lenientInteger(XtreamJsonValue v, Trim trim)
{
    if (v.isInteger())
        return v.toInt64();
    if (!v.isString())
        return std::nullopt;
    std::string_view text = v.utf8();
    if (trim == Trim::Trimmed)
        text = XtreamJsonText::trimSpacesAndTabs(text);
    return XtreamJsonText::parseWholeNumber(text);
}

std::optional<double> lenientNumber(XtreamJsonValue v)
{
    if (v.isNumber())
        return v.toDouble();
    if (!v.isString())
        return std::nullopt;
    // Unlike lenientInteger, this always trims spaces and tabs.
    return XtreamJsonText::parseDouble(XtreamJsonText::trimSpacesAndTabs(v.utf8()));
}

std::optional<QString> numberAsText(XtreamJsonValue v, NumberOrder order, XtreamTextPool *pool)
{
    if (v.isString())
        return pool ? pool->text(v.utf8()) : v.toString();
    if (!v.isNumber())
        return std::nullopt;
    // IntegerFirst writes an integer in integer form. Otherwise, or for a fraction, the double's
    // text is used, from the pool when one is given.
    if (order == NumberOrder::IntegerFirst && v.isInteger())
        return QString::number(v.toInt64());
    return pool ? pool->number(v.toDouble()) : XtreamJsonText::doubleToText(v.toDouble());
}

// The text is parsed through its UTF-8 bytes with the same rule as string fields.
std::optional<std::int64_t> wholeNumber(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return XtreamJsonText::parseWholeNumber(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

} // namespace XtreamFieldRules
