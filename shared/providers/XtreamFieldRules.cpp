#include "shared/providers/XtreamFieldRules.h"

#include <charconv>

namespace XtreamFieldRules {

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
    for (const auto e : v.elements()) {
        if (!e.isString())
            return false;
        list.append(e.toString());
    }
    out = std::move(list);
    return true;
}

std::optional<QString> forgivingText(XtreamJsonValue v)
{
    if (v.isString())
        return v.toString();
    return std::nullopt;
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
    return XtreamJsonText::parseDouble(XtreamJsonText::trimSpacesAndTabs(v.utf8()));
}

std::optional<QString> numberAsText(XtreamJsonValue v, NumberOrder order)
{
    if (v.isString())
        return v.toString();
    if (!v.isNumber())
        return std::nullopt;
    if (order == NumberOrder::IntegerFirst && v.isInteger())
        return QString::number(v.toInt64());
    return XtreamJsonText::doubleToText(v.toDouble());
}

std::optional<std::int64_t> wholeNumber(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return XtreamJsonText::parseWholeNumber(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

} // namespace XtreamFieldRules
