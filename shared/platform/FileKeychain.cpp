/*
 * Stores secrets in one JSON file, keyed by service and then by account. Every call takes the
 * object's mutex and rereads the whole file. save and remove then write the whole object back
 * through QSaveFile, so nothing is cached between calls. The mutex orders calls on one object
 * only.
 */
#include "FileKeychain.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QSaveFile>

// File format: {"<service>": {"<account>": "<secret>", ...}, ...}
namespace {

// The items of the file; an unreadable file is moved aside (never
// overwritten) and reported, and the keychain starts empty.
QJsonObject readAll(const QString &path)
{
    // A missing file is an empty keychain, not an error.
    QFile file(path);
    if (!file.exists())
        return {};
    if (file.open(QIODevice::ReadOnly)) {
        QJsonParseError error {};
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error == QJsonParseError::NoError && doc.isObject())
            return doc.object();
        file.close();
    }
    QString aside = path + QStringLiteral(".corrupt-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // Names with second resolution can collide; the "~n" suffix is replaced on each try, so the
    // names go "<name>~2", "<name>~3" until one is free.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = aside.section(QLatin1Char('~'), 0, 0) + QLatin1Char('~') + QString::number(n);
    if (QFile::rename(path, aside))
        qWarning().noquote() << "keychain: the file" << path << "cannot be read; it was moved to" << aside;
    else
        qWarning().noquote() << "keychain: the file" << path << "cannot be read nor moved aside";
    // Whether or not the move worked, the caller sees an empty keychain, so a following save
    // writes a file that holds only its own item.
    return {};
}

bool writeAll(const QString &path, const QJsonObject &root)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << "keychain: cannot write" << path << ':' << file.errorString();
        return false;
    }
    // Restrict before any secret is written.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(root).toJson(QJsonDocument::Compact));
    if (!file.commit()) {
        qWarning().noquote() << "keychain: cannot write" << path << ':' << file.errorString();
        return false;
    }
    // Set again on the final path once commit has put the new file in place.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

} // namespace

FileKeychain::FileKeychain(const QString &filePath)
    : m_filePath(filePath)
{ }

bool FileKeychain::save(const QString &service, const QString &account, const QString &secret)
{
    QMutexLocker lock(&m_mutex);
    // The read, change and write all happen under the lock, so two saves on this object never lose
    // each other's item.
    QJsonObject root = readAll(m_filePath);
    QJsonObject items = root.value(service).toObject();
    items.insert(account, secret);
    root.insert(service, items);
    return writeAll(m_filePath, root);
}

std::optional<QString> FileKeychain::load(const QString &service, const QString &account)
{
    QMutexLocker lock(&m_mutex);
    const QJsonValue v = readAll(m_filePath).value(service).toObject().value(account);
    // A missing service, a missing account or a value that is not text all read as nullopt.
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

bool FileKeychain::remove(const QString &service, const QString &account)
{
    QMutexLocker lock(&m_mutex);
    QJsonObject root = readAll(m_filePath);
    QJsonObject items = root.value(service).toObject();
    // Removing an absent item succeeds without touching the file.
    if (!items.contains(account))
        return true;
    items.remove(account);
    // A service left with no accounts is dropped from the file.
    if (items.isEmpty())
        root.remove(service);
    else
        root.insert(service, items);
    return writeAll(m_filePath, root);
}
