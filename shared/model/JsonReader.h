#pragma once

#include "shared/model/RawValue.h"
#include "shared/model/ZumliError.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// Raised when a JSON value does not decode into a record. Decoding fails as a
// whole: no partial record is produced. `key()` is the innermost key that
// failed; `path()` the full location, e.g. "seasons[0].episodes[2].title".
class JsonDecodeError : public ZumliError
{
public:
    enum class Kind {
        keyNotFound, // a required key is missing
        valueNotFound, // a required key holds null
        typeMismatch, // a value of the wrong JSON type
        dataCorrupted, // a value of the right type that is not valid (enum raw value, UUID, date, syntax)
    };

    JsonDecodeError(Kind kind, QString key, QString detail = {});

    Kind kind() const { return m_kind; }
    QString key() const { return m_key; }
    QString path() const { return m_path; }
    QString detail() const { return m_detail; }

    // Used by readers of nested values: puts the enclosing key (or "[index]")
    // in front of the path and rebuilds the message.
    void prependPath(const QString &component);

private:
    void rebuildMessage();

    Kind m_kind;
    QString m_key;
    QString m_path;
    QString m_detail;
};

// Strict reading of one JSON object.
//
// Required readers: the key must be present, not null, and of the JSON type
// asked for; otherwise they throw JsonDecodeError naming the key.
// Optional readers: a missing key or null gives std::nullopt; a present value
// of another JSON type throws.
// No value is converted from another JSON type: the text "12" is not a
// number. Integers are JSON numbers with a whole value in the 64-bit range
// (4 and 4.0 read as 4; 4.5 fails). Doubles accept any JSON number.
// Texts of UUIDs are the 36-character form, read in either case; dates are
// ISO-8601 internet date-time text in whole seconds ("2026-12-12T03:56:39Z",
// an offset "+03:00" is also read).
class JsonReader
{
public:
    explicit JsonReader(const QJsonObject &object)
        : m_object(object)
    { }

    const QJsonObject &object() const { return m_object; }
    // True when the key is present and not null.
    bool has(QLatin1StringView key) const;

    QString requiredString(QLatin1StringView key) const;
    std::optional<QString> optionalString(QLatin1StringView key) const;

    qint64 requiredInt(QLatin1StringView key) const;
    std::optional<qint64> optionalInt(QLatin1StringView key) const;

    double requiredDouble(QLatin1StringView key) const;
    std::optional<double> optionalDouble(QLatin1StringView key) const;

    bool requiredBool(QLatin1StringView key) const;
    std::optional<bool> optionalBool(QLatin1StringView key) const;

    // Provider answers send a field now as a number, now as a text. These
    // take either form: a number where a text is expected is written as text
    // (whole values without a fraction: 1 -> "1", 7.5 -> "7.5"); a text
    // where a whole number is expected is read as one (white space
    // around it allowed), and a text that is no whole number is absent, as
    // the provider clean-up makes it null. Other kinds still throw.
    std::optional<QString> optionalTextOrNumber(QLatin1StringView key) const;
    std::optional<qint64> optionalIntOrText(QLatin1StringView key) const;

    QJsonObject requiredObject(QLatin1StringView key) const;
    std::optional<QJsonObject> optionalObject(QLatin1StringView key) const;

    QJsonArray requiredArray(QLatin1StringView key) const;
    std::optional<QJsonArray> optionalArray(QLatin1StringView key) const;

    QList<qint64> requiredIntList(QLatin1StringView key) const;
    std::optional<QList<qint64>> optionalIntList(QLatin1StringView key) const;

    QList<double> requiredDoubleList(QLatin1StringView key) const;
    std::optional<QList<double>> optionalDoubleList(QLatin1StringView key) const;

    QStringList requiredStringList(QLatin1StringView key) const;
    std::optional<QStringList> optionalStringList(QLatin1StringView key) const;

    QUuid requiredUuid(QLatin1StringView key) const;
    std::optional<QUuid> optionalUuid(QLatin1StringView key) const;

    QDateTime requiredDate(QLatin1StringView key) const;
    std::optional<QDateTime> optionalDate(QLatin1StringView key) const;

    // Enumerations with text raw values (see RawValue.h): an unknown raw
    // value throws dataCorrupted.
    template<typename E> E requiredEnum(QLatin1StringView key) const
    {
        const QString raw = requiredString(key);
        if (auto value = fromRaw<E>(raw))
            return *value;
        throwUnknownRaw(key, raw);
    }
    template<typename E> std::optional<E> optionalEnum(QLatin1StringView key) const
    {
        const auto raw = optionalString(key);
        if (!raw)
            return std::nullopt;
        if (auto value = fromRaw<E>(*raw))
            return value;
        throwUnknownRaw(key, *raw);
    }

    // Nested records: `T::fromJson(const QJsonObject &)` decodes each object;
    // a failure inside carries this key in front of its path.
    template<typename T> T requiredRecord(QLatin1StringView key) const
    {
        const QJsonObject object = requiredObject(key);
        return nested(key, [&] { return T::fromJson(object); });
    }
    template<typename T> std::optional<T> optionalRecord(QLatin1StringView key) const
    {
        const auto object = optionalObject(key);
        if (!object)
            return std::nullopt;
        return nested(key, [&] { return T::fromJson(*object); });
    }
    template<typename T> QList<T> requiredRecordList(QLatin1StringView key) const
    {
        const QJsonArray array = requiredArray(key);
        return nested(key, [&] { return decodeArray<T>(array); });
    }
    template<typename T> std::optional<QList<T>> optionalRecordList(QLatin1StringView key) const
    {
        const auto array = optionalArray(key);
        if (!array)
            return std::nullopt;
        return nested(key, [&] { return std::optional<QList<T>>(decodeArray<T>(*array)); });
    }

    // An array whose every element is an object decoded by T::fromJson; the
    // first failing element fails the whole array (its index in the path).
    template<typename T> static QList<T> decodeArray(const QJsonArray &array)
    {
        QList<T> result;
        result.reserve(array.size());
        for (qsizetype i = 0; i < array.size(); ++i) {
            const QJsonValue element = array.at(i);
            try {
                if (!element.isObject())
                    throwElementTypeMismatch(element, "object");
                result.append(T::fromJson(element.toObject()));
            } catch (JsonDecodeError &error) {
                error.prependPath(QStringLiteral("[%1]").arg(i));
                throw;
            }
        }
        return result;
    }

    // Parses JSON bytes; a syntax error throws dataCorrupted.
    static QJsonDocument parseDocument(const QByteArray &bytes);
    // Convenience: parses bytes holding one object / one array of objects.
    template<typename T> static T decodeObjectBytes(const QByteArray &bytes)
    {
        return T::fromJson(documentObject(bytes));
    }
    template<typename T> static QList<T> decodeArrayBytes(const QByteArray &bytes)
    {
        return decodeArray<T>(documentArray(bytes));
    }
    static QJsonObject documentObject(const QByteArray &bytes);
    static QJsonArray documentArray(const QByteArray &bytes);

    // Text forms shared by readers and writers.
    static std::optional<QUuid> uuidFromText(QStringView text);
    static std::optional<QDateTime> dateFromText(QStringView text);

    // Strict reading of single values (used by the list readers and by
    // callers that hold a bare value). `what` names the value in errors.
    static qint64 intValue(const QJsonValue &value, const QString &what);
    static double doubleValue(const QJsonValue &value, const QString &what);
    static QString stringValue(const QJsonValue &value, const QString &what);
    static bool boolValue(const QJsonValue &value, const QString &what);

private:
    // The value of a required key: throws when missing or null.
    QJsonValue requiredValue(QLatin1StringView key) const;
    // The value of an optional key, or an undefined value when missing/null.
    QJsonValue optionalValue(QLatin1StringView key) const;

    template<typename F> static auto nested(QLatin1StringView key, F &&decode) -> decltype(decode())
    {
        try {
            return decode();
        } catch (JsonDecodeError &error) {
            error.prependPath(QString(key));
            throw;
        }
    }

    [[noreturn]] static void throwUnknownRaw(QLatin1StringView key, const QString &raw);
    [[noreturn]] static void throwElementTypeMismatch(const QJsonValue &value, const char *expected);

    QJsonObject m_object;
};
