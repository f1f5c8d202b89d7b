#pragma once

#include "shared/model/EPGItem.h"
#include "shared/platform/DownloadLimits.h"
#include "shared/providers/XMLTVDocumentParser.h"
#include "shared/providers/XMLTVEPGData.h"
#include "shared/providers/XMLTVGzipInflater.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QThreadPool>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class XMLTVNetworkWorker;
class XMLTVSerialQueue;

// Downloads XMLTV programme guides (plain, or gzip when the address's path
// ends in ".gz"), parses every "programme" into an EPGItem grouped by the
// guide's channel id, and keeps each guide in a memory cache for the life of
// the process and in a disk cache ("XMLTVCache" in the user's caches
// directory, one JSON file per address named by the SHA-256 of the address).
// Both caches serve a guide for 24 hours after its download.
//
// One owner serialises the caches: the memory cache and the table of
// downloads in flight are guarded by one lock, and every disk-cache read,
// write and deletion runs in order on one serial queue. Concurrent requests
// for one address share one download. Downloads run on the service's own
// network thread; the document is inflated and parsed while it arrives, in
// pieces on the service's parsing threads, so no caller's thread (the main
// thread included) ever parses, reads or writes a guide. fetch() may be
// awaited from any thread that runs a Qt event loop.
//
// A download is not cancelled when its callers go away: it runs to its end
// and its result is cached.
//
// What one guide may cost is bounded: a body of at most 1 GiB (after any
// transfer compression is undone), at most 2,000,000 programmes, and
// programmes that ended more than 7 days before the download are not kept.
// A failed download leaves both caches as they were.
//
// Errors of fetch(): XMLTVError (httpError, parseFailed, tooManyProgrammes),
// XMLTVDecompressionError (a ".gz" document that does not inflate, or
// inflates past the limit), DownloadTooLargeError (a body past the bound)
// and URLError (the transfer itself: no connection, 60 s without data,
// 120 s for the whole transfer).
class XMLTVService
{
public:
    using EPGData = XMLTVEPGData;
    using Clock = std::function<QDateTime()>;
    using NetworkManagerFactory = std::function<QNetworkAccessManager *()>;

    struct Options
    {
        Clock clock; // default: the system clock
        // The folder of the disk cache; default: "XMLTVCache" in the user's
        // caches directory (read at each use). An empty text: no disk cache.
        std::optional<QString> cacheDirectory;
        std::chrono::milliseconds requestTimeout { 60000 }; // longest wait for data
        std::chrono::milliseconds resourceTimeout { 120000 }; // longest whole transfer
        qint64 maxInflatedBytes = XMLTVGzipInflater::defaultLimitBytes;
        qint64 maxBytes = DownloadLimits::guideBytes; // longest body (after transfer compression)
        // Programmes that ended longer ago than this (from the download) are
        // dropped while parsing: the longest retention the settings offer.
        std::chrono::seconds keepEndedWithin { 7 * 86400 };
        // The most programmes a guide may hold; beyond, it fails.
        qint64 maxProgrammes = XMLTVDocumentParser::defaultMaxProgrammes;
        // The longest stretch without a complete element; beyond, it fails.
        qsizetype maxStretchBytes = XMLTVDocumentParser::Options {}.maxStretchBytes;
        NetworkManagerFactory networkManagerFactory; // default: a plain manager
        int parseThreads = 0; // 0: one per processor core
    };

    // The age limit of both caches, in seconds.
    static constexpr qint64 cacheTTL = 86400;

    XMLTVService();
    explicit XMLTVService(Options options);
    // Aborts running downloads (their callers fail with URLError cancelled)
    // and waits for the disk queue.
    ~XMLTVService();
    XMLTVService(const XMLTVService &) = delete;
    XMLTVService &operator=(const XMLTVService &) = delete;

    // The one service of the application, created on first use; never
    // destroyed.
    static XMLTVService &shared();

    // The guide at `url`: from the memory cache, else the disk cache, when
    // not older than 24 h (and not `forceRefresh`), else downloaded (or the
    // download already running for the address joined).
    QCoro::Task<EPGData> fetch(QUrl url, bool forceRefresh = false);

    // The programmes of `channelId` in `data`: the exact id when it has
    // programmes, else the id that matches it ignoring case, else none.
    static QList<EPGItem> programsForChannel(const QString &channelId, const EPGData &data);

    // Forgets the guide of `url` in memory and deletes its file (after any
    // write queued before). A running download is not touched.
    QCoro::Task<> invalidate(QUrl url);

    // The cache key of an address: its full encoded text.
    static QString cacheKey(const QUrl &url);
    // The disk-cache folder (made when missing), or none.
    std::optional<QString> cacheDirectory() const;
    // The file of a key, or none without a cache folder.
    std::optional<QString> cacheFilePath(const QString &key) const;
    // Whether the address names a gzip document: the last extension of its
    // path (not its query), in any case, is "gz".
    static bool isGzipAddress(const QUrl &url);

    // Blocks until the disk work queued so far is done (tests, shutdown).
    void waitForDiskWork();

private:
    struct Download;
    friend class XMLTVNetworkWorker;

    QDateTime now() const;
    bool isFresh(const EPGData &data) const;
    std::optional<EPGData> freshMemoryEntry(const QString &key);
    void keepInMemory(const QString &key, const EPGData &data);
    std::optional<EPGData> readDiskEntry(const QString &key) const;
    void saveToDisk(const QString &key, const EPGData &data);
    QFuture<EPGData> joinOrStartDownload(const QUrl &url, const QString &key);
    void downloadFinished(
        const std::shared_ptr<Download> &download, std::optional<EPGData> data, std::exception_ptr error);

    Options m_options;
    mutable QMutex m_mutex; // the two tables below
    QHash<QString, EPGData> m_memoryCache;
    QHash<QString, std::shared_ptr<Download>> m_inFlight;

    std::unique_ptr<XMLTVSerialQueue> m_diskQueue; // reads, writes and deletions, in order
    QThreadPool m_parsePool;
    QThreadPool m_finishPool; // joins the parsed pieces of finished downloads
    std::unique_ptr<XMLTVNetworkWorker> m_worker;
};
