#pragma once

#include "shared/model/JsonWriter.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>

#include <concepts>
#include <optional>
#include <type_traits>
#include <vector>

// Writes one JSON object straight to compact UTF-8 bytes, with the same
// `put` / `putOptional` calls and values as JsonWriter, and the same bytes
// that QJsonDocument writes for JsonWriter's object: keys in ascending
// order, texts escaped alike, whole doubles up to 2^53 as integers. For the
// records of large lists (catalogue files, index payloads), where building a
// QJsonObject first costs several times the writing.
//
// Texts, integers, doubles, Booleans and lists of texts or integers are
// written here; any other value goes through JsonWriter::toValue (same
// bytes, slower). Keys must be distinct.
class JsonBytesWriter
{
public:
    JsonBytesWriter()
    {
        m_values.reserve(1024);
        m_entries.reserve(32);
    }

    template<typename T> JsonBytesWriter &put(QLatin1StringView key, const T &value)
    {
        const qsizetype begin = m_values.size();
        append(m_values, key, value);
        m_entries.push_back({ key, begin, m_values.size() });
        return *this;
    }
    template<typename T> JsonBytesWriter &putOptional(QLatin1StringView key, const std::optional<T> &value)
    {
        if (value)
            put(key, *value);
        return *this;
    }

    // The object's bytes, e.g. {"a":1,"b":"x"}; the writer is then empty
    // again and keeps its buffers for the next object.
    QByteArray take();

    // The bytes of the object that `writeFields(writer)` writes, through a
    // writer of this thread whose buffers serve object after object (a
    // fresh one when this thread's writer is busy). For the records of
    // large lists, where the buffers would otherwise be made for each.
    template<typename WriteFields> static QByteArray write(WriteFields &&writeFields)
    {
        thread_local JsonBytesWriter reused;
        thread_local bool busy = false;
        if (busy) {
            JsonBytesWriter own;
            writeFields(own);
            return own.take();
        }
        busy = true;
        struct Release
        {
            ~Release()
            {
                reused.reset();
                busy = false;
            }
        } release;
        writeFields(reused);
        return reused.take();
    }

private:
    // A key and its value's bytes in m_values.
    struct Entry
    {
        QLatin1StringView key;
        qsizetype begin;
        qsizetype end;
    };

    // Empties the writer (after a failed object), keeping its buffers.
    void reset()
    {
        m_entries.clear();
        m_values.resize(0);
    }
    static void appendInteger(QByteArray &out, qint64 value);
    static void appendText(QByteArray &out, QStringView text);
    static void appendDouble(QByteArray &out, QLatin1StringView key, double value);
    // Any value JsonWriter can write, through QJsonValue.
    static void appendJsonValue(QByteArray &out, const QJsonValue &value);

    static void append(QByteArray &out, QLatin1StringView, const QString &value) { appendText(out, value); }
    static void append(QByteArray &out, QLatin1StringView key, double value)
    {
        appendDouble(out, key, value);
    }
    static void append(QByteArray &out, QLatin1StringView, bool value) { out += value ? "true" : "false"; }
    template<std::integral I>
    requires(!std::same_as<I, bool>) static void append(QByteArray &out, QLatin1StringView, I value)
    {
        appendInteger(out, static_cast<qint64>(value));
    }
    static void append(QByteArray &out, QLatin1StringView key, const QStringList &values)
    {
        appendList(out, key, values);
    }
    template<typename T> static void append(QByteArray &out, QLatin1StringView key, const QList<T> &values)
    {
        appendList(out, key, values);
    }
    template<typename T>
    requires(!std::is_arithmetic_v<T>) static void append(
        QByteArray &out, QLatin1StringView key, const T &value)
    {
        appendJsonValue(out, JsonWriter::toValue(key, value));
    }
    template<typename List> static void appendList(QByteArray &out, QLatin1StringView key, const List &values)
    {
        out += '[';
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (i > 0)
                out += ',';
            append(out, key, values.at(i));
        }
        out += ']';
    }

    QByteArray m_values;
    std::vector<Entry> m_entries;
};
