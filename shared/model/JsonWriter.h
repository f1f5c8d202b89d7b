#pragma once

#include "shared/model/ZumliError.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <concepts>
#include <optional>

// Raised when a value cannot be written as JSON (a double that is not a
// finite number); names the key.
class JsonEncodeError : public ZumliError
{
public:
    explicit JsonEncodeError(QString key);
    QString key() const { return m_key; }

private:
    QString m_key;
};

// Builds one JSON object. `put` always writes its key; `putOptional` writes
// the key only when the optional holds a value (never a null).
// Values: QString, integers (written as 64-bit JSON integers), double, bool,
// QUuid (36-character upper-case text), QDateTime (ISO-8601 UTC, whole
// seconds), lists of these, records with `QJsonObject toJson() const`, and
// enumerations with a `toRaw()` overload (written as their raw value).
class JsonWriter
{
public:
    JsonWriter() = default;

    template<typename T> JsonWriter &put(QLatin1StringView key, const T &value)
    {
        m_object.insert(key, toValue(key, value));
        return *this;
    }
    template<typename T> JsonWriter &putOptional(QLatin1StringView key, const std::optional<T> &value)
    {
        if (value)
            m_object.insert(key, toValue(key, *value));
        return *this;
    }

    const QJsonObject &object() const { return m_object; }
    QJsonObject take() { return std::move(m_object); }

    static QString uuidText(const QUuid &uuid);
    static QString dateText(const QDateTime &date);

    // Encodes each record of a list with its toJson().
    template<typename T> static QJsonArray encodeArray(const QList<T> &records)
    {
        QJsonArray array;
        for (const T &record : records)
            array.append(record.toJson());
        return array;
    }

    static QJsonValue toValue(QLatin1StringView, const QString &value) { return value; }
    // Literal texts are UTF-8 (and never taken for a Boolean).
    static QJsonValue toValue(QLatin1StringView, const char *value) { return QString::fromUtf8(value); }
    static QJsonValue toValue(QLatin1StringView, QStringView value) { return value.toString(); }
    static QJsonValue toValue(QLatin1StringView, const QJsonValue &value) { return value; }
    static QJsonValue toValue(QLatin1StringView key, double value);
    static QJsonValue toValue(QLatin1StringView, bool value) { return value; }
    template<std::integral I>
    requires(!std::same_as<I, bool>) static QJsonValue toValue(QLatin1StringView, I value)
    {
        return QJsonValue(static_cast<qint64>(value));
    }
    static QJsonValue toValue(QLatin1StringView, const QUuid &value) { return uuidText(value); }
    static QJsonValue toValue(QLatin1StringView, const QDateTime &value) { return dateText(value); }
    static QJsonValue toValue(QLatin1StringView, const QJsonObject &value) { return value; }
    static QJsonValue toValue(QLatin1StringView, const QJsonArray &value) { return value; }
    static QJsonValue toValue(QLatin1StringView, const QStringList &value)
    {
        return QJsonArray::fromStringList(value);
    }
    template<typename T> static QJsonValue toValue(QLatin1StringView key, const QList<T> &values)
    {
        QJsonArray array;
        for (const T &value : values)
            array.append(toValue(key, value));
        return array;
    }
    template<typename T>
    requires requires(const T &t)
    {
        {
            t.toJson()
            } -> std::convertible_to<QJsonObject>;
    }
    static QJsonValue toValue(QLatin1StringView, const T &record) { return record.toJson(); }
    template<typename E>
    requires std::is_enum_v<E>
    static QJsonValue toValue(QLatin1StringView, E value) { return toRaw(value); }

private:
    QJsonObject m_object;
};
