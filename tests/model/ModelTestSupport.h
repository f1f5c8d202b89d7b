#pragma once

#include "shared/model/JsonReader.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <optional>
#include <string>

// Parses a JSON object literal; fails the test on bad syntax.
inline QJsonObject jsonObject(const char *text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    EXPECT_TRUE(document.isObject()) << text;
    return document.object();
}

// Writes and parses again, as the bytes on disk would be read back.
inline QJsonObject throughBytes(const QJsonObject &object)
{
    return QJsonDocument::fromJson(QJsonDocument(object).toJson(QJsonDocument::Compact)).object();
}

inline QStringList sortedKeys(const QJsonObject &object)
{
    QStringList keys = object.keys();
    keys.sort();
    return keys;
}

inline QStringList sorted(QStringList keys)
{
    keys.sort();
    return keys;
}

// A decoding failure expected of one JSON text.
struct DecodeFailure
{
    const char *name;
    const char *json;
    JsonDecodeError::Kind kind;
    const char *path;
};

inline std::string kindName(JsonDecodeError::Kind kind)
{
    switch (kind) {
    case JsonDecodeError::Kind::keyNotFound:
        return "keyNotFound";
    case JsonDecodeError::Kind::valueNotFound:
        return "valueNotFound";
    case JsonDecodeError::Kind::typeMismatch:
        return "typeMismatch";
    case JsonDecodeError::Kind::dataCorrupted:
        return "dataCorrupted";
    }
    return "?";
}

// Decodes with T::fromJson and checks that it throws the expected error.
template<typename T> void expectDecodeFailure(const DecodeFailure &failure)
{
    SCOPED_TRACE(failure.name);
    const QJsonObject object = jsonObject(failure.json);
    try {
        (void)T::fromJson(object);
        ADD_FAILURE() << "decoded without error: " << failure.json;
    } catch (const JsonDecodeError &error) {
        EXPECT_EQ(kindName(error.kind()), kindName(failure.kind)) << error.what();
        EXPECT_EQ(error.path().toStdString(), std::string(failure.path)) << error.what();
        // The message names the failing key.
        EXPECT_TRUE(error.message().contains(QString::fromUtf8(failure.path))) << error.what();
    }
}

// Sets the process time zone for the lifetime of the object and restores it.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char *zone)
        : m_hadValue(qEnvironmentVariableIsSet("TZ"))
        , m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_hadValue)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone &) = delete;
    ScopedTimeZone &operator=(const ScopedTimeZone &) = delete;

private:
    bool m_hadValue;
    QByteArray m_previous;
};
