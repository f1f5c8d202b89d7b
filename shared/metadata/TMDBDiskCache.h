#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMutex>
#include <QString>

#include <functional>
#include <optional>

// The TMDB client's disk cache: one JSON file per cache key in one folder
// ("ZumliTMDBCache" in the user's caches directory by default). An entry
// expires `maxAgeSeconds` after it was written; reading it does not refresh
// it. Files are written atomically (a reader never sees half a file), and
// every key maps to a file name inside the folder, whatever characters it
// holds. Safe for use from several threads.
class TMDBDiskCache
{
public:
    using DirectoryProvider = std::function<QString()>; // empty: no folder
    using Clock = std::function<QDateTime()>;

    static constexpr qint64 defaultMaxAgeSeconds = 604800; // 7 days

    TMDBDiskCache(DirectoryProvider directory, Clock clock, qint64 maxAgeSeconds = defaultMaxAgeSeconds);

    // "ZumliTMDBCache" in the user's caches directory.
    static QString defaultDirectory();

    // The folder, created with its parents when missing (a failure is
    // ignored); none when there is no caches directory.
    std::optional<QString> directory() const;
    // The file of a key inside the folder; none without a folder.
    std::optional<QString> filePath(const QString &key) const;
    // The file name of a key: the key with "%", "/" and control characters
    // percent-encoded, then ".json"; a key too long for a file name becomes
    // "long_" and its SHA-256.
    static QString fileName(const QString &key);

    // The bytes of a live entry. An entry older than the maximum age is
    // deleted and missed; an entry whose age cannot be read is served.
    std::optional<QByteArray> read(const QString &key) const;
    // Writes an entry atomically and stamps it with the clock's time;
    // failures are ignored.
    void write(const QString &key, const QByteArray &bytes);
    // Deletes the folder with everything in it and creates it again.
    void clear();

private:
    DirectoryProvider m_directory;
    Clock m_clock;
    qint64 m_maxAgeSeconds;
    mutable QMutex m_mutex;
};
