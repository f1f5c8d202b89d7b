#include "FilePreferences.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QSaveFile>

// File format: one JSON object; each key maps to {"t": type, "v": value}.
// Types: "s" text, "i" whole number (as text, so 64-bit values survive),
// "d" double, "b" Boolean, "t" date (ISO 8601 with milliseconds, UTC),
// "r" raw data (base64), "l" list of texts.
namespace {

QJsonObject encode(const QVariant &v)
{
    QJsonObject o;
    switch (v.typeId()) {
    case QMetaType::QString:
        o[QStringLiteral("t")] = QStringLiteral("s");
        o[QStringLiteral("v")] = v.toString();
        break;
    case QMetaType::LongLong:
        o[QStringLiteral("t")] = QStringLiteral("i");
        o[QStringLiteral("v")] = QString::number(v.toLongLong());
        break;
    case QMetaType::Double:
        o[QStringLiteral("t")] = QStringLiteral("d");
        o[QStringLiteral("v")] = v.toDouble();
        break;
    case QMetaType::Bool:
        o[QStringLiteral("t")] = QStringLiteral("b");
        o[QStringLiteral("v")] = v.toBool();
        break;
    case QMetaType::QDateTime:
        o[QStringLiteral("t")] = QStringLiteral("t");
        o[QStringLiteral("v")] = v.toDateTime().toUTC().toString(Qt::ISODateWithMs);
        break;
    case QMetaType::QByteArray:
        o[QStringLiteral("t")] = QStringLiteral("r");
        o[QStringLiteral("v")] = QString::fromLatin1(v.toByteArray().toBase64());
        break;
    case QMetaType::QStringList:
        o[QStringLiteral("t")] = QStringLiteral("l");
        o[QStringLiteral("v")] = QJsonArray::fromStringList(v.toStringList());
        break;
    default:
        break;
    }
    return o;
}

std::optional<QVariant> decode(const QJsonValue &entry)
{
    if (!entry.isObject())
        return std::nullopt;
    const QJsonObject o = entry.toObject();
    const QString t = o.value(QStringLiteral("t")).toString();
    const QJsonValue v = o.value(QStringLiteral("v"));
    if (t == QLatin1String("s") && v.isString())
        return QVariant(v.toString());
    if (t == QLatin1String("i") && v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().toLongLong(&ok);
        if (ok)
            return QVariant::fromValue<qint64>(n);
        return std::nullopt;
    }
    if (t == QLatin1String("d") && v.isDouble())
        return QVariant(v.toDouble());
    if (t == QLatin1String("b") && v.isBool())
        return QVariant(v.toBool());
    if (t == QLatin1String("t") && v.isString()) {
        const QDateTime d = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
        if (d.isValid())
            return QVariant(d);
        return std::nullopt;
    }
    if (t == QLatin1String("r") && v.isString())
        return QVariant(QByteArray::fromBase64(v.toString().toLatin1()));
    if (t == QLatin1String("l") && v.isArray()) {
        QStringList list;
        for (const QJsonValue &item : v.toArray()) {
            if (!item.isString())
                return std::nullopt;
            list << item.toString();
        }
        return QVariant(list);
    }
    return std::nullopt;
}

} // namespace

FilePreferences::FilePreferences(const QString &filePath)
    : m_filePath(filePath)
{
    load();
}

void FilePreferences::load()
{
    QFile file(m_filePath);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "preferences: cannot read" << m_filePath << ':' << file.errorString();
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    bool corrupt = error.error != QJsonParseError::NoError || !doc.isObject();
    QHash<QString, QVariant> values;
    if (!corrupt) {
        const QJsonObject root = doc.object();
        for (auto it = root.begin(); it != root.end(); ++it) {
            const auto v = decode(it.value());
            if (!v) {
                corrupt = true;
                break;
            }
            values.insert(it.key(), *v);
        }
    }
    if (corrupt) {
        const QString aside = m_filePath + QStringLiteral(".corrupt-")
            + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
        const bool moved = QFile::rename(m_filePath, aside);
        qWarning().noquote() << "preferences: the file" << m_filePath
                             << "cannot be read; it was moved to"
                             << (moved ? aside : QStringLiteral("(moving failed)"))
                             << "and the preferences start empty";
        return;
    }
    m_values = std::move(values);
}

void FilePreferences::saveLocked()
{
    QJsonObject root;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        root.insert(it.key(), encode(it.value()));

    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << "preferences: cannot write" << m_filePath << ':' << file.errorString();
        return;
    }
    file.write(QJsonDocument(root).toJson(QJsonDocument::Compact));
    if (!file.commit())
        qWarning().noquote() << "preferences: cannot write" << m_filePath << ':' << file.errorString();
}

QVariant FilePreferences::value(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_values.value(key);
}

void FilePreferences::setValue(const QString &key, const QVariant &value)
{
    const QVariant stored = normalized(value);
    QMutexLocker lock(&m_mutex);
    if (stored.isValid())
        m_values.insert(key, stored);
    else if (!m_values.remove(key))
        return;
    saveLocked();
}

void FilePreferences::remove(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    if (m_values.remove(key))
        saveLocked();
}

bool FilePreferences::contains(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    return m_values.contains(key);
}

QStringList FilePreferences::keys() const
{
    QMutexLocker lock(&m_mutex);
    return m_values.keys();
}
