/*
 * Reads JSON strictly and reports every failure as a JsonDecodeError. Keyed readers fetch a value
 * through requiredValue or optionalValue, which settle missing and null keys, then hand it to one
 * of the four single-value checkers, which throw typeMismatch naming the key. List readers run a
 * checker on each element under the name "key[i]". UUID and date texts pass fixed-layout checks
 * before Qt parses them. JsonDecodeError keeps kind, innermost key, path and detail, and rebuilds
 * its message each time an enclosing key or index is put in front of the path.
 */
#include "shared/model/JsonReader.h"

#include <QJsonParseError>
#include <QLocale>

#include <cmath>

namespace {

// Words for the found type in mismatch details; Undefined, as from a missing key, falls through to
// "nothing".
QString typeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("Boolean");
    case QJsonValue::Double:
        return QStringLiteral("number");
    case QJsonValue::String:
        return QStringLiteral("text");
    case QJsonValue::Array:
        return QStringLiteral("array");
    case QJsonValue::Object:
        return QStringLiteral("object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

// Only the detail names the types: for key "year" holding text where a whole number is wanted, the
// message reads Wrong type for key "year": expected a whole number, found text.
[[noreturn]] void throwMismatch(const QString &key, const QJsonValue &value, const char *expected)
{
    throw JsonDecodeError(JsonDecodeError::Kind::typeMismatch, key,
        QStringLiteral("expected %1, found %2").arg(QLatin1StringView(expected), typeName(value)));
}

// Reads count decimal digits starting at position from, which the caller must keep inside text. A
// non-digit clears *ok but a digit never sets it, so callers start with ok true and one failure
// survives later calls. For "2026-12-12", from 0 and count 4 give 2026.
int digitsValue(QStringView text, qsizetype from, qsizetype count, bool *ok)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') {
            *ok = false;
            return 0;
        }
        value = value * 10 + (c - u'0');
    }
    return value;
}

// ASCII hex digits in either case, so both upper- and lower-case UUID texts pass.
bool isHex(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

// ---- JsonDecodeError ----

JsonDecodeError::JsonDecodeError(Kind kind, QString key, QString detail)
    : m_kind(kind)
    , m_key(key)
    , m_path(std::move(key))
    , m_detail(std::move(detail))
{
    // m_key is declared before m_path, so it copies key before m_path moves from it; the message
    // is built now and again after each prependPath.
    rebuildMessage();
}

// A path starting with "[i]" joins without a dot, any other path with one. Trace for a title
// failure: "title", then "[2].title", "episodes[2].title", "[0].episodes[2].title",
// "seasons[0].episodes[2].title".
void JsonDecodeError::prependPath(const QString &component)
{
    if (m_path.isEmpty())
        m_path = component;
    else if (m_path.startsWith(u'['))
        m_path = component + m_path;
    else
        m_path = component + u'.' + m_path;
    rebuildMessage();
}

void JsonDecodeError::rebuildMessage()
{
    QString text;
    switch (m_kind) {
    case Kind::keyNotFound:
        text = QStringLiteral("No value for key \"%1\"").arg(m_path);
        break;
    case Kind::valueNotFound:
        text = QStringLiteral("Null value for key \"%1\"").arg(m_path);
        break;
    case Kind::typeMismatch:
        text = QStringLiteral("Wrong type for key \"%1\"").arg(m_path);
        break;
    case Kind::dataCorrupted:
        // With no path, as for a syntax error from parseDocument, there is no key to name.
        text = m_path.isEmpty() ? QStringLiteral("Corrupted data")
                                : QStringLiteral("Invalid value for key \"%1\"").arg(m_path);
        break;
    }
    // The detail, when given, follows after a colon, e.g. Invalid value for key "id": not a UUID:
    // "x".
    if (!m_detail.isEmpty())
        text += QStringLiteral(": ") + m_detail;
    setMessage(text);
}

// ---- single values ----

qint64 JsonReader::intValue(const QJsonValue &value, const QString &what)
{
    if (!value.isDouble())
        throwMismatch(what, value, "a whole number");
    // toInteger gives the stored integer, or an integral double within range;
    // two different fallbacks tell "not a whole number" apart from a value
    // that happens to equal a fallback.
    const qint64 a = value.toInteger(0);
    if (a != 0)
        return a;
    // For 4.5, toInteger gives each fallback, 0 and then 1, so it throws; for 0 both calls give 0.
    // A whole double beyond the 64-bit range also gives the fallbacks and throws.
    if (value.toInteger(1) == 0)
        return 0;
    throwMismatch(what, value, "a whole number");
}

double JsonReader::doubleValue(const QJsonValue &value, const QString &what)
{
    if (!value.isDouble())
        throwMismatch(what, value, "a number");
    // Any JSON number passes, whole or not, since isDouble is true for stored integers too.
    return value.toDouble();
}

QString JsonReader::stringValue(const QJsonValue &value, const QString &what)
{
    if (!value.isString())
        throwMismatch(what, value, "text");
    return value.toString();
}

bool JsonReader::boolValue(const QJsonValue &value, const QString &what)
{
    if (!value.isBool())
        throwMismatch(what, value, "a Boolean");
    return value.toBool();
}

// ---- keyed access ----

bool JsonReader::has(QLatin1StringView key) const
{
    const QJsonValue value = m_object.value(key);
    // A missing key gives an undefined value here, so both absent and null count as not present.
    return !value.isUndefined() && !value.isNull();
}

QJsonValue JsonReader::requiredValue(QLatin1StringView key) const
{
    // constFind rather than value() so a missing key (keyNotFound) and a null one (valueNotFound)
    // are told apart.
    const auto it = m_object.constFind(key);
    if (it == m_object.constEnd())
        throw JsonDecodeError(JsonDecodeError::Kind::keyNotFound, QString(key));
    const QJsonValue value = it.value();
    if (value.isNull())
        throw JsonDecodeError(JsonDecodeError::Kind::valueNotFound, QString(key));
    return value;
}

QJsonValue JsonReader::optionalValue(QLatin1StringView key) const
{
    const auto it = m_object.constFind(key);
    // Missing and null both become one undefined value, so each optional reader needs a single
    // test before its type check.
    if (it == m_object.constEnd())
        return QJsonValue(QJsonValue::Undefined);
    const QJsonValue value = it.value();
    if (value.isNull())
        return QJsonValue(QJsonValue::Undefined);
    return value;
}

QString JsonReader::requiredString(QLatin1StringView key) const
{
    // Missing and null throw inside requiredValue before the type is checked.
    return stringValue(requiredValue(key), QString(key));
}

std::optional<QString> JsonReader::optionalString(QLatin1StringView key) const
{
    const QJsonValue value = optionalValue(key);
    if (value.isUndefined())
        return std::nullopt;
    // A present value of any other type still throws; only absence gives nullopt.
    return stringValue(value, QString(key));
}

qint64 JsonReader::requiredInt(QLatin1StringView key) const
{
    return intValue(requiredValue(key), QString(key));
}

std::optional<qint64> JsonReader::optionalInt(QLatin1StringView key) const
{
    const QJsonValue value = optionalValue(key);
    if (value.isUndefined())
        return std::nullopt;
    return intValue(value, QString(key));
}

std::optional<QString> JsonReader::optionalTextOrNumber(QLatin1StringView key) const
{
    const QJsonValue value = optionalValue(key);
    if (value.isUndefined())
        return std::nullopt;
    if (value.isDouble()) {
        const double number = value.toDouble();
        const qint64 whole = value.toInteger(0);
        // A nonzero toInteger, or a number equal to zero, marks a whole value written without a
        // fraction: 12.0 gives "12", while 7.5 gets 0 from toInteger and goes to the shortest form
        // "7.5".
        if (whole != 0 || number == 0)
            return QString::number(whole);
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    // Anything neither number nor text, such as a Boolean, throws here.
    return stringValue(value, QString(key));
}

std::optional<qint64> JsonReader::optionalIntOrText(QLatin1StringView key) const
{
    const QJsonValue value = optionalValue(key);
    if (value.isUndefined())
        return std::nullopt;
    // Numbers still go through intValue, so 4.5 or a Boolean throws rather than giving nullopt.
    if (!value.isString())
        return intValue(value, QString(key));
    const QString text = value.toString().trimmed();
    // Only a sign and ASCII digits: QString::toLongLong also takes blanks
    // inside and other digit sets.
    const qsizetype start = (text.startsWith(u'+') || text.startsWith(u'-')) ? 1 : 0;
    // An empty text or a lone sign is no number.
    if (text.size() == start)
        return std::nullopt;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    // Digits alone can still overflow: twenty nines pass the loop but toLongLong fails, giving
    // nullopt. " -42 " trims to "-42" and gives -42.
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

double JsonReader::requiredDouble(QLatin1StringView key) const
{
    return doubleValue(requiredValue(key), QString(key));
}

std::optional<double> JsonReader::optionalDouble(QLatin1StringView key) const
{
    const QJsonValue value = optionalValue(key);
    if (value.isUndefined())
        return std::nullopt;
    return doubleValue(value, QString(key));
}

bool JsonReader::requiredBool(QLatin1StringView key) const
{
    return boolValue(requiredValue(key), QString(key));
}

std::optional<bool> JsonReader::optionalBool(QLatin1StringView key) const
{
    const QJsonValue value = optionalValue(key);
    if (value.isUndefined())
        return std::nullopt;
    return boolValue(value, QString(key));
}

QJsonObject JsonReader::requiredObject(QLatin1StringView key) const
{
    const QJsonValue value = requiredValue(key);
    // requiredValue has already thrown for missing or null, so only a wrong type reaches this
    // check.
    if (!value.isObject())
        throwMismatch(QString(key), value, "an object");
    return value.toObject();
}

std::optional<QJsonObject> JsonReader::optionalObject(QLatin1StringView key) const
{
    const QJsonValue value = optionalValue(key);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isObject())
        throwMismatch(QString(key), value, "an object");
    return value.toObject();
}

QJsonArray JsonReader::requiredArray(QLatin1StringView key) const
{
    const QJsonValue value = requiredValue(key);
    if (!value.isArray())
        throwMismatch(QString(key), value, "an array");
    return value.toArray();
}

std::optional<QJsonArray> JsonReader::optionalArray(QLatin1StringView key) const
{
    const QJsonValue value = optionalValue(key);
    if (value.isUndefined())
        return std::nullopt;
    if (!value.isArray())
        throwMismatch(QString(key), value, "an array");
    return value.toArray();
}

namespace {

template<typename T, typename Read>
QList<T> readList(const QJsonArray &array, QLatin1StringView key, Read read)
{
    // Elements are named by key plus index, so for key "ids" and [1, null] the error reads Null
    // value for key "ids[1]", and a wrong-typed element names "ids[1]" in its typeMismatch. The
    // first bad element ends the read.
    QList<T> result;
    result.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonValue element = array.at(i);
        if (element.isNull())
            throw JsonDecodeError(
                JsonDecodeError::Kind::valueNotFound, QString(key) + QStringLiteral("[%1]").arg(i));
        result.append(read(element, QString(key) + QStringLiteral("[%1]").arg(i)));
    }
    return result;
}

} // namespace

QList<qint64> JsonReader::requiredIntList(QLatin1StringView key) const
{
    // intValue is static, so its address serves directly as read; the array itself was checked by
    // requiredArray.
    return readList<qint64>(requiredArray(key), key, &JsonReader::intValue);
}

std::optional<QList<qint64>> JsonReader::optionalIntList(QLatin1StringView key) const
{
    const auto array = optionalArray(key);
    if (!array)
        return std::nullopt;
    return readList<qint64>(*array, key, &JsonReader::intValue);
}

QList<double> JsonReader::requiredDoubleList(QLatin1StringView key) const
{
    return readList<double>(requiredArray(key), key, &JsonReader::doubleValue);
}

std::optional<QList<double>> JsonReader::optionalDoubleList(QLatin1StringView key) const
{
    const auto array = optionalArray(key);
    if (!array)
        return std::nullopt;
    return readList<double>(*array, key, &JsonReader::doubleValue);
}

QStringList JsonReader::requiredStringList(QLatin1StringView key) const
{
    return readList<QString>(requiredArray(key), key, &JsonReader::stringValue);
}

std::optional<QStringList> JsonReader::optionalStringList(QLatin1StringView key) const
{
    const auto array = optionalArray(key);
    if (!array)
        return std::nullopt;
    return readList<QString>(*array, key, &JsonReader::stringValue);
}

QUuid JsonReader::requiredUuid(QLatin1StringView key) const
{
    const QString text = requiredString(key);
    // requiredString already throws for a non-text value; a text of the wrong form is
    // dataCorrupted with the text in the detail.
    if (auto uuid = uuidFromText(text))
        return *uuid;
    throw JsonDecodeError(
        JsonDecodeError::Kind::dataCorrupted, QString(key), QStringLiteral("not a UUID: \"%1\"").arg(text));
}

std::optional<QUuid> JsonReader::optionalUuid(QLatin1StringView key) const
{
    const auto text = optionalString(key);
    if (!text)
        return std::nullopt;
    if (auto uuid = uuidFromText(*text))
        return uuid;
    throw JsonDecodeError(
        JsonDecodeError::Kind::dataCorrupted, QString(key), QStringLiteral("not a UUID: \"%1\"").arg(*text));
}

QDateTime JsonReader::requiredDate(QLatin1StringView key) const
{
    const QString text = requiredString(key);
    if (auto date = dateFromText(text))
        return *date;
    throw JsonDecodeError(JsonDecodeError::Kind::dataCorrupted, QString(key),
        QStringLiteral("not an ISO 8601 date: \"%1\"").arg(text));
}

std::optional<QDateTime> JsonReader::optionalDate(QLatin1StringView key) const
{
    const auto text = optionalString(key);
    if (!text)
        return std::nullopt;
    if (auto date = dateFromText(*text))
        return date;
    throw JsonDecodeError(JsonDecodeError::Kind::dataCorrupted, QString(key),
        QStringLiteral("not an ISO 8601 date: \"%1\"").arg(*text));
}

void JsonReader::throwUnknownRaw(QLatin1StringView key, const QString &raw)
{
    throw JsonDecodeError(
        JsonDecodeError::Kind::dataCorrupted, QString(key), QStringLiteral("unknown value \"%1\"").arg(raw));
}

void JsonReader::throwElementTypeMismatch(const QJsonValue &value, const char *expected)
{
    // The key is left empty because decodeArray puts "[i]" in front and nested puts the enclosing
    // key: a null third element of "episodes" ends as Null value for key "episodes[2]".
    if (value.isNull())
        throw JsonDecodeError(JsonDecodeError::Kind::valueNotFound, QString());
    throwMismatch(QString(), value, expected);
}

// ---- documents ----

QJsonDocument JsonReader::parseDocument(const QByteArray &bytes)
{
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // The message carries Qt's error text and the byte offset where parsing stopped.
    if (error.error != QJsonParseError::NoError)
        throw JsonDecodeError(JsonDecodeError::Kind::dataCorrupted, QString(),
            QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset));
    return document;
}

QJsonObject JsonReader::documentObject(const QByteArray &bytes)
{
    const QJsonDocument document = parseDocument(bytes);
    // An array document here is a type mismatch with no key to name.
    if (!document.isObject())
        throw JsonDecodeError(
            JsonDecodeError::Kind::typeMismatch, QString(), QStringLiteral("expected an object"));
    return document.object();
}

QJsonArray JsonReader::documentArray(const QByteArray &bytes)
{
    const QJsonDocument document = parseDocument(bytes);
    if (!document.isArray())
        throw JsonDecodeError(
            JsonDecodeError::Kind::typeMismatch, QString(), QStringLiteral("expected an array"));
    return document.array();
}

// ---- text forms ----

std::optional<QUuid> JsonReader::uuidFromText(QStringView text)
{
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < 36; ++i) {
        const char16_t c = text[i].unicode();
        // Layout 8-4-4-4-12: dashes at 8, 13, 18 and 23 and hex digits everywhere else, so braced
        // forms that QUuid::fromString would take are refused first.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-')
                return std::nullopt;
        } else if (!isHex(c)) {
            return std::nullopt;
        }
    }
    const QUuid uuid = QUuid::fromString(text);
    // A null QUuid is also what fromString gives on failure, so a null result is kept only when
    // the text itself is the nil form.
    if (uuid.isNull() && text != u"00000000-0000-0000-0000-000000000000")
        return std::nullopt;
    return uuid;
}

std::optional<QDateTime> JsonReader::dateFromText(QStringView text)
{
    // yyyy-MM-ddTHH:mm:ss then "Z" or an offset ±HH:MM.
    if (text.size() != 20 && text.size() != 25)
        return std::nullopt;
    // Separators are checked first so each digit run sits at a known position.
    if (text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':' || text[16] != u':')
        return std::nullopt;
    // One flag serves all six reads; digitsValue only ever clears it.
    bool ok = true;
    const int year = digitsValue(text, 0, 4, &ok);
    const int month = digitsValue(text, 5, 2, &ok);
    const int day = digitsValue(text, 8, 2, &ok);
    const int hour = digitsValue(text, 11, 2, &ok);
    const int minute = digitsValue(text, 14, 2, &ok);
    const int second = digitsValue(text, 17, 2, &ok);
    if (!ok)
        return std::nullopt;
    int offsetSeconds = 0;
    if (text.size() == 20) {
        if (text[19] != u'Z')
            return std::nullopt;
    } else {
        const QChar sign = text[19];
        if ((sign != u'+' && sign != u'-') || text[22] != u':')
            return std::nullopt;
        const int offsetHours = digitsValue(text, 20, 2, &ok);
        const int offsetMinutes = digitsValue(text, 23, 2, &ok);
        if (!ok || offsetHours > 23 || offsetMinutes > 59)
            return std::nullopt;
        // "+03:00" gives 10800 seconds, "-05:00" gives -18000.
        offsetSeconds = (offsetHours * 3600 + offsetMinutes * 60) * (sign == u'-' ? -1 : 1);
    }
    const QDate date(year, month, day);
    // QDate rejects days past the month's end, such as 02-30; a second of 60 is refused too.
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    QDateTime utc(date, QTime(hour, minute, second), Qt::UTC);
    // The fields are first taken as UTC, then the offset is subtracted: 2026-12-12T03:56:39+03:00
    // becomes 00:56:39 UTC.
    return utc.addSecs(-offsetSeconds);
}
