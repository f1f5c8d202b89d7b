#pragma once

#include "ImageCacheMemory.h"
#include "ImageCacheRequest.h"
#include "shared/platform/DownloadLimits.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// Keeps downloaded images so that posters, logos and backdrops are fetched
// from the network once.
//
// - Memory: ImageCacheMemory, the addresses whose file is known to be on disk
//   and complete (300 entries, 100 MiB of files). A hit is answered at once,
//   without touching the disk. The decoded pictures themselves are kept by
//   the view layer (DecodedImages in the kit), at their displayed size.
// - Disk: the folder "ZumliImageCache" in the user's caches directory, one
//   file per address named by `cacheFileName`, holding the bytes as
//   downloaded. Files older than 7 days are not served; once per process,
//   when the manager is created, expired files are removed and a folder over
//   200 MiB is trimmed to 100 MiB, oldest first. Files are written
//   atomically (a new file is renamed into place), so a file cut short by a
//   crash or a full disk is never served.
// - Network: a plain GET; only status 200 with a complete image body counts.
//   Concurrent requests for one address share one download. A download
//   starts at the earliest `downloadDelayMs` after its address was first
//   asked for, and at most `maxDownloads` run at once: a view scrolled past
//   before then (its request deleted) never reaches the network. An address
//   waits for a download once its disk lookup missed; each download that
//   ends hands its place to the address asked for first among those
//   waiting. (Which addresses take free places at once depends on which
//   disk lookups end first.) A download nobody waits for any more is
//   stopped. Once a host's name fails to resolve, its addresses
//   fail without a download for `unresolvedHostMs` (a list of thousands of
//   logos on a dead host would otherwise look the name up for each).
//
// Threads. `request`, `cachedUrl` and `localUrl` belong to the manager's
// thread (the main thread for the shared instance). Writes, the trim and the
// clearing of the folder run one after another on one low-priority
// background thread; disk lookups run on a small pool of their own so that
// they never wait behind other work. `loadFromDisk` and `diskCacheSize` run
// on the caller's thread. Decoding is left to the view, which decodes the
// local file off the main thread at its displayed size.
class ImageCacheManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString diskCacheFolder READ diskCacheFolder CONSTANT)
public:
    struct Options
    {
        QString diskFolder; // empty: no disk cache (memory only)
        std::function<QDateTime()> clock; // empty: the system clock
        qsizetype memoryCountLimit = 300;
        qint64 memoryCostLimit = 104857600; // 100 MiB
        qint64 maxDiskCacheAgeSeconds = 604800; // 7 days
        qint64 maxDiskCacheSize = 209715200; // 200 MiB; trimmed to half
        int downloadTimeoutMs = 60000; // longest wait for further data
        int downloadWholeTimeoutMs = 120000; // longest whole download
        qint64 maxDownloadBytes = DownloadLimits::imageBytes; // longer: no image, nothing cached
        int downloadDelayMs = 120; // from the first request of an address to its download
        int maxDownloads = 6; // downloads in flight at once
        // A host whose name did not resolve is not asked again for this
        // long: its other addresses fail at once.
        int unresolvedHostMs = 60000;

        // "ZumliImageCache" in StandardDirectories::caches().
        static Options standard();
    };

    enum class Lookup {
        diskThenNetwork,
        networkOnly, // the disk copy is known to be bad
    };

    // The cache of the program, created on first use; it lives on the main
    // thread and is never destroyed.
    static ImageCacheManager &shared();

    // Creates the folder and queues the trim.
    explicit ImageCacheManager(Options options, QObject *parent = nullptr);
    ~ImageCacheManager() override;

    // Memory key and file name: the decimal djb2 hash (64-bit) of the UTF-8
    // bytes of the address's encoded text, ".", and the extension of the
    // address's last path segment ("img" when it has none).
    static QString cacheFileName(const QUrl &url);

    QString diskCacheFolder() const { return m_options.diskFolder; }
    // Where the disk copy of `url` is kept (empty without a disk cache).
    Q_INVOKABLE QString diskFilePath(const QUrl &url) const;
    const Options &options() const { return m_options; }
    ImageCacheMemory &memoryCache() { return m_memory; }

    // The local file address of a memory hit, else an empty address.
    // Synchronous; no disk access.
    Q_INVOKABLE QUrl cachedUrl(const QUrl &url);

    // Starts (or joins) the road memory -> disk -> network for `url`. The
    // caller owns the returned request.
    ImageCacheRequest *request(const QUrl &url, Lookup lookup = Lookup::diskThenNetwork);
    // The same as a coroutine: the address to draw, empty when none.
    QCoro::Task<QUrl> localUrl(QUrl url);

    // The disk copy of `url` when there is one not older than the age limit;
    // an older one is removed. On the caller's thread.
    std::optional<QByteArray> loadFromDisk(const QUrl &url) const;
    // Queues an atomic write of `bytes` as the disk copy of `url`; returns at once.
    void saveToDisk(const QByteArray &bytes, const QUrl &url);
    // Forgets `url` in memory and queues the removal of its disk copy (a copy
    // the view could not decode).
    void discard(const QUrl &url);
    // Empties the memory at once and the folder on the disk thread.
    void clearCache();
    // Bytes in the folder (hidden files not counted). On the caller's thread.
    qint64 diskCacheSize() const;

    // Blocks until the queued disk work is done (tests, shutdown).
    void waitForDiskWork();
    // Downloads in flight (one per address).
    int downloadsInFlight() const { return m_downloading; }
    // Downloads started since the manager was made.
    int downloadsStarted() const { return m_started; }
    // Addresses waiting for their download to start.
    int downloadsWaiting() const { return int(m_waiting.size()); }

private:
    friend class ImageCacheRequest;
    struct Fetch;

    QDateTime now() const;
    QString filePath(const QString &key) const;
    QNetworkAccessManager *network();
    void detach(ImageCacheRequest *request);
    void startDiskLookup(const std::shared_ptr<Fetch> &fetch);
    void queueDownload(const std::shared_ptr<Fetch> &fetch);
    void startWaitingDownloads();
    void scheduleWaitingDownloads(int delayMs);
    void startDownload(const std::shared_ptr<Fetch> &fetch);
    void endDownload(const std::shared_ptr<Fetch> &fetch);
    void onDownloaded(const std::shared_ptr<Fetch> &fetch, QNetworkReply *reply);
    void finish(const std::shared_ptr<Fetch> &fetch, const QUrl &result);
    QFuture<bool> queueWrite(const QByteArray &bytes, const QString &key);

    const Options m_options;
    ImageCacheMemory m_memory;
    QThreadPool m_diskQueue; // serial: writes, trim, clear
    QThreadPool m_diskReaders; // lookups
    QNetworkAccessManager *m_network = nullptr;
    QHash<QString, std::shared_ptr<Fetch>> m_fetches;
    QElapsedTimer m_clock; // when fetches were asked for
    QList<std::shared_ptr<Fetch>> m_waiting; // for the network, oldest first
    QTimer *m_downloadTimer = nullptr; // starts waiting downloads
    qint64 m_downloadTimerDueMs = 0; // on m_clock
    int m_downloading = 0;
    int m_started = 0;
    quint64 m_asked = 0; // fetches asked for so far
    QHash<QString, qint64> m_unresolvedHosts; // when each failed, on m_clock
};
