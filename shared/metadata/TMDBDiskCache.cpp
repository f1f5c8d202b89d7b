/*
 * Stores TMDB responses on disk as one file per key in a folder chosen by an injectable provider,
 * with an injectable clock deciding each entry's age. directory() creates the folder on every
 * call, filePath() joins it with fileName(), and read() and write() both go through filePath().
 * read(), write() and clear() all hold the same mutex, so on one instance they never overlap.
 * write() stamps the modification time from the clock and read() measures against the same clock,
 * so a test clock controls expiry end to end.
 */
#include "TMDBDiskCache.h"

#include "shared/platform/StandardDirectories.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

TMDBDiskCache::TMDBDiskCache(DirectoryProvider directory, Clock clock, qint64 maxAgeSeconds)
    : m_directory(std::move(directory))
    , m_clock(std::move(clock))
    , m_maxAgeSeconds(maxAgeSeconds)
{
    // An empty provider or clock falls back to the real caches folder and the current UTC time, so
    // callers may pass {} for either.
    if (!m_directory)
        m_directory = &TMDBDiskCache::defaultDirectory;
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTimeUtc(); };
}

QString TMDBDiskCache::defaultDirectory()
{
    const QString caches = StandardDirectories::caches();
    if (caches.isEmpty())
        return QString();
    return caches + QStringLiteral("/ZumliTMDBCache");
}

std::optional<QString> TMDBDiskCache::directory() const
{
    // The provider is asked again on each call, so a changed caches location takes effect without
    // building a new cache.
    const QString path = m_directory();
    if (path.isEmpty())
        return std::nullopt;
    QDir().mkpath(path);
    return path;
}

std::optional<QString> TMDBDiskCache::filePath(const QString &key) const
{
    const auto folder = directory();
    if (!folder)
        return std::nullopt;
    return *folder + QLatin1Char('/') + fileName(key);
}

QString TMDBDiskCache::fileName(const QString &key)
{
    QString name;
    name.reserve(key.size() + 5);
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        // Example: key "movie/12" becomes "movie%2F12"; "%" is encoded too, so a raw key holding
        // "%2F" cannot land on the same name.
        if (u == u'%' || u == u'/' || u < 0x20 || u == 0x7f)
            name += QStringLiteral("%%1").arg(int(u), 2, 16, QLatin1Char('0')).toUpper();
        else
            name += c;
    }
    // A leading dot would hide the file (and "." / ".." are no names).
    if (name.startsWith(QLatin1Char('.')))
        name.replace(0, 1, QStringLiteral("%2E"));
    name += QStringLiteral(".json");
    // Most file systems allow 255 bytes per name.
    if (name.toUtf8().size() > 255) {
        // The long name is always "long_" plus 64 hex characters plus ".json", 74 characters, and
        // it is hashed from the raw key, not from the encoded name.
        const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex();
        name = QStringLiteral("long_") + QString::fromLatin1(digest) + QStringLiteral(".json");
    }
    return name;
}

std::optional<QByteArray> TMDBDiskCache::read(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    const auto path = filePath(key);
    if (!path)
        return std::nullopt;
    const QFileInfo info(*path);
    if (!info.exists() || !info.isFile())
        return std::nullopt;
    const QDateTime modified = info.lastModified();
    // A modification time that cannot be read skips the age test and serves the file. Example:
    // with 604800 seconds, a file stamped 8 days ago is 691200000 ms old, above 604800000, so it
    // is deleted and missed.
    if (modified.isValid()) {
        const qint64 ageMs = modified.msecsTo(m_clock());
        if (ageMs > m_maxAgeSeconds * 1000) {
            QFile::remove(*path);
            return std::nullopt;
        }
    }
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

void TMDBDiskCache::write(const QString &key, const QByteArray &bytes)
{
    QMutexLocker lock(&m_mutex);
    const auto path = filePath(key);
    if (!path)
        return;
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // A short write discards the temporary file, so any earlier entry stays in place untouched.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return;
    }
    if (!file.commit())
        return;
    // The entry's age counts from the clock's time of writing.
    QFile written(*path);
    // ExistingOnly keeps this from creating an empty file if the committed one has already gone.
    if (written.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        written.setFileTime(m_clock(), QFileDevice::FileModificationTime);
}

void TMDBDiskCache::clear()
{
    QMutexLocker lock(&m_mutex);
    // The folder comes straight from the provider here, so an empty result leaves nothing to
    // delete or create.
    const QString path = m_directory();
    if (path.isEmpty())
        return;
    QDir(path).removeRecursively();
    QDir().mkpath(path);
}
