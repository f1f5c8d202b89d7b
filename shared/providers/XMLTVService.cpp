/*
 * Serves XMLTV guides from a memory cache, then the disk cache, then a download. fetch() checks
 * the memory table under m_mutex, reads the file through the serial disk queue, and otherwise
 * calls joinOrStartDownload(). That call either returns the future of a download already in flight
 * for the key, or makes a Download with its own document parser and posts it to the network worker
 * thread. The worker feeds the reply's bytes to the parser as they arrive and records HTTP, size,
 * timeout and parse failures in the Download. When the reply ends, it either fails the download at
 * once or hands the joining of the parsed pieces to the finish pool. downloadFinished() then
 * caches a result, queues its disk write, drops the in-flight entry and settles the promise that
 * every joined caller awaits.
 */
#include "shared/providers/XMLTVService.h"

#include "shared/platform/DownloadTooLargeError.h"
#include "shared/platform/NetworkWorkerThread.h"
#include "shared/platform/StandardDirectories.h"
#include "shared/providers/XMLTVDiskCache.h"
#include "shared/providers/XMLTVDocumentParser.h"
#include "shared/providers/XMLTVError.h"
#include "shared/services/URLError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPromise>
#include <QThread>
#include <QTimer>

#include <qcoro/qcorofuture.h>

#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// A guide's entries are made on the parsing threads and dropped once the
// guide is packed: hundreds of megabytes, freed in small pieces that the
// allocator keeps for the process unless asked to give them back.
void releaseFreedHeap()
{
#if defined(__GLIBC__)
    // A padding of 0 asks glibc to keep no spare free space at the top of the heap; with any other
    // C library this function does nothing.
    malloc_trim(0);
#endif
}

} // namespace

// Runs work items one after another, in the order they were queued, on
// one thread of its own. (A QThreadPool limited to one thread does not keep
// that order: a task queued while its thread wakes may start a second one.)
class XMLTVSerialQueue
{
public:
    // The context object lives on the worker thread, so every lambda queued to it with
    // invokeMethod runs there, one at a time, in queue order.
    XMLTVSerialQueue()
    {
        m_thread.setObjectName(QStringLiteral("XMLTVDisk"));
        m_context.moveToThread(&m_thread);
        m_thread.start(QThread::LowPriority);
    }

    // Queued work is run to its end first, so the promises its callers wait on are finished before
    // the event loop quits.
    ~XMLTVSerialQueue()
    {
        waitForDone();
        m_thread.quit();
        m_thread.wait();
    }

    // The promise is shared by the returned future and the queued lambda. An exception from `work`
    // is stored and rethrown to whoever reads the future. finish() runs on both paths, so a waiter
    // never hangs.
    template<typename F> auto run(F work) -> QFuture<std::invoke_result_t<F>>
    {
        using R = std::invoke_result_t<F>;
        auto promise = std::make_shared<QPromise<R>>();
        promise->start();
        QFuture<R> future = promise->future();
        QMetaObject::invokeMethod(
            &m_context,
            [promise, work = std::move(work)]() mutable {
                try {
                    if constexpr (std::is_void_v<R>)
                        work();
                    else
                        promise->addResult(work());
                } catch (...) {
                    promise->setException(std::current_exception());
                }
                promise->finish();
            },
            Qt::QueuedConnection);
        return future;
    }

    // Must not be called from the queue's own thread: the marker would wait behind the very call
    // that waits for it.
    void waitForDone()
    {
        // Everything queued before this marker has run when it has.
        run([] {}).waitForFinished();
    }

private:
    QThread m_thread;
    QObject m_context;
};

// Shared through shared_ptr by the in-flight table, the network worker and the finish task.
// `future` is what every caller joining this download receives.
struct XMLTVService::Download
{
    QUrl url;
    QString key;
    QPromise<EPGData> promise;
    QFuture<EPGData> future;
    std::unique_ptr<XMLTVDocumentParser> parser;

    // Used on the network thread only.
    QPointer<QNetworkReply> reply;
    // The status of a non-2xx, non-3xx answer, noted when its body first arrives; from then on the
    // body is drained unread.
    std::optional<int> httpFailure;
    // An exception thrown by the parser while it was fed; finished() reports it in place of the
    // reply's own outcome.
    std::exception_ptr feedError;
    qint64 received = 0; // body bytes handed to the parser
    bool tooLarge = false;
    bool timedOut = false;
    // Set by the worker's destructor, so the abort it causes is reported as a cancellation.
    bool shuttingDown = false;
    // finished() can be reached both from the reply's signal and from endWhenFailedOnItsOwn; this
    // flag lets only the first call act.
    bool completed = false;
};

// Owns the service's network manager on the service's own thread: every
// request is made there, and the document's bytes are handed to its parser
// as they arrive.
class XMLTVNetworkWorker : public NetworkWorkerThread
{
public:
    XMLTVNetworkWorker(XMLTVService &service)
        : NetworkWorkerThread(QStringLiteral("XMLTVNetwork"), service.m_options.networkManagerFactory)
        , m_service(service)
    { }

    // Iterates a copy because an abort may run finished() at once, and finished() erases from
    // m_active.
    ~XMLTVNetworkWorker() override
    {
        stop([this] {
            for (const auto &download : std::vector(m_active.begin(), m_active.end())) {
                download->shuttingDown = true;
                if (download->reply)
                    download->reply->abort();
            }
        });
    }

    void start(const std::shared_ptr<XMLTVService::Download> &download)
    {
        // begin() runs on the worker's thread, where manager() lives.
        post([this, download] { begin(download); });
    }

private:
    using Download = XMLTVService::Download;
    // The most bytes handed to the parser in one feed call.
    static constexpr qint64 readChunkBytes = 256 * 1024;

    // Registers the download in m_active before any signal can fire. The timeout and size watchers
    // only set flags; finished() turns those flags into errors.
    void begin(const std::shared_ptr<Download> &download)
    {
        QNetworkReply *reply = manager()->get(QNetworkRequest(download->url));
        // Bounded: while the parser is behind, the transfer waits.
        reply->setReadBufferSize(4 * 1024 * 1024);
        download->reply = reply;
        m_active.push_back(download);

        const XMLTVService::Options &options = m_service.m_options;
        watchTransferTimeouts(reply, options.requestTimeout, options.resourceTimeout,
            [download] { download->timedOut = true; });
        watchTransferSize(reply, options.maxBytes, [download] { download->tooLarge = true; });
        QObject::connect(reply, &QNetworkReply::readyRead, this, [this, download] { receive(download); });
        QObject::connect(reply, &QNetworkReply::finished, this, [this, download] { finished(download); });
        endWhenFailedOnItsOwn(reply, this, [this, download] { finished(download); });
    }

    // Hands what has arrived to the parser, in pieces (a local file arrives
    // as one block of its whole size), up to the size bound.
    void feedAvailable(Download &download)
    {
        QNetworkReply *reply = download.reply;
        // `received` is raised before the bound is checked, so the piece that crosses it never
        // reaches the parser. Example: with maxBytes 1000 and 900 received, a 256-byte read gives
        // 1156 > 1000; tooLarge is set and those bytes are dropped. Exactly maxBytes is still
        // accepted.
        while (reply->bytesAvailable() > 0 && !download.tooLarge) {
            const QByteArray bytes = reply->read(readChunkBytes);
            // Stops the loop when a read yields nothing even though bytes were reported available.
            if (bytes.isEmpty())
                break;
            download.received += bytes.size();
            if (download.received > m_service.m_options.maxBytes) {
                download.tooLarge = true;
                break;
            }
            download.parser->feed(bytes);
        }
    }

    // Whether the answer so far is an HTTP answer outside 2xx (the body is
    // then not the document).
    static std::optional<int> failingStatus(QNetworkReply *reply)
    {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // The attribute is only set for HTTP answers, so a local file or other scheme never counts
        // as failing here.
        if (!status.isValid())
            return std::nullopt;
        const int code = status.toInt();
        // Example: 204 gives none, 304 gives 304, 404 gives 404.
        if (code >= 200 && code <= 299)
            return std::nullopt;
        return code;
    }

    void receive(const std::shared_ptr<Download> &download)
    {
        QNetworkReply *reply = download->reply;
        if (!reply)
            return;
        // After any failure, later bytes are still read and discarded, so the bounded read buffer
        // keeps draining until the reply ends.
        if (download->httpFailure || download->feedError || download->tooLarge) {
            reply->readAll();
            return;
        }
        if (const auto status = failingStatus(reply)) {
            // Not recorded as a failure: a 3xx answer that is not followed still fails in
            // finished() through failingStatus().
            if (*status >= 300 && *status <= 399) {
                reply->readAll(); // the body of a redirection being followed
                return;
            }
            // The body is an error page, not the document: it is read and
            // dropped (aborting here races the reply's own error report).
            download->httpFailure = *status;
            reply->readAll();
            return;
        }
        try {
            feedAvailable(*download);
        } catch (...) {
            // A document that cannot be inflated (or grows past the limit)
            // or read: no need to fetch the rest.
            download->feedError = std::current_exception();
        }
        if (download->feedError || download->tooLarge)
            abortLater(reply);
    }

    // Each failure is checked in a fixed order, so that when several apply, the one reported is
    // the first: cancellation, HTTP status, size, parser error, status at the end, transfer error.
    void finished(const std::shared_ptr<Download> &download)
    {
        QNetworkReply *reply = download->reply;
        if (!reply || download->completed)
            return;
        download->completed = true;
        m_active.erase(std::remove(m_active.begin(), m_active.end(), download), m_active.end());
        reply->deleteLater();

        // The parser is dropped before the report, so its memory is freed before the callers
        // resume.
        auto fail = [this, download](std::exception_ptr error) {
            download->parser.reset();
            m_service.downloadFinished(download, std::nullopt, std::move(error));
        };

        if (download->shuttingDown) {
            fail(std::make_exception_ptr(URLError(URLError::Code::cancelled,
                QStringLiteral("The guide download was cancelled"), QNetworkReply::OperationCanceledError)));
            return;
        }
        if (download->httpFailure) {
            fail(std::make_exception_ptr(XMLTVError::httpError(*download->httpFailure)));
            return;
        }
        if (download->tooLarge) {
            fail(std::make_exception_ptr(DownloadTooLargeError(m_service.m_options.maxBytes)));
            return;
        }
        if (download->feedError) {
            fail(download->feedError);
            return;
        }
        if (const auto status = failingStatus(reply)) {
            fail(std::make_exception_ptr(XMLTVError::httpError(*status)));
            return;
        }
        if (reply->error() != QNetworkReply::NoError) {
            // Aborts for size and parser errors were handled above, and shutdown before them, so a
            // cancellation that reaches here is reported as a timeout even when the watcher's flag
            // is not set.
            const bool timedOut
                = download->timedOut || reply->error() == QNetworkReply::OperationCanceledError;
            fail(std::make_exception_ptr(URLError::fromReply(*reply, timedOut)));
            return;
        }
        try {
            // Feeds the bytes still buffered when the reply ended, which receive() may not have
            // read.
            feedAvailable(*download);
        } catch (...) {
            fail(std::current_exception());
            return;
        }
        if (download->tooLarge) {
            fail(std::make_exception_ptr(DownloadTooLargeError(m_service.m_options.maxBytes)));
            return;
        }
        // Joining the pieces waits for the parsing threads: not here.
        XMLTVService *service = &m_service;
        // Runs on the finish pool (two threads). The parser and the freed heap are released before
        // downloadFinished(), so memory is given back before the callers get the guide.
        service->m_finishPool.start([service, download] {
            std::optional<XMLTVService::EPGData> data;
            std::exception_ptr error;
            try {
                XMLTVProgrammeTable programmes = download->parser->finishTable();
                data = XMLTVService::EPGData(std::move(programmes), service->now());
            } catch (...) {
                error = std::current_exception();
            }
            download->parser.reset();
            releaseFreedHeap();
            service->downloadFinished(download, std::move(data), std::move(error));
        });
    }

    // The service owns this worker and resets it first in its destructor, so this reference does
    // not outlive the service.
    XMLTVService &m_service;
    // Downloads begun and not yet finished; the destructor aborts them.
    std::vector<std::shared_ptr<Download>> m_active;
};

// ---------------------------------------------------------------------------

XMLTVService::XMLTVService()
    : XMLTVService(Options())
{ }

// A parseThreads of 0 or less means one thread per core, and never fewer than one. m_worker is
// made last because its constructor reads m_options.
XMLTVService::XMLTVService(Options options)
    : m_options(std::move(options))
{
    m_diskQueue = std::make_unique<XMLTVSerialQueue>();
    m_parsePool.setMaxThreadCount(
        m_options.parseThreads > 0 ? m_options.parseThreads : std::max(1, QThread::idealThreadCount()));
    m_finishPool.setMaxThreadCount(2);
    m_worker = std::make_unique<XMLTVNetworkWorker>(*this);
}

// The order matters. The worker goes first, so aborted downloads report through
// downloadFinished(). Then the pools are waited for, since a finish task may still be joining
// parsed pieces. The disk queue goes last, because downloadFinished() queues writes to it.
XMLTVService::~XMLTVService()
{
    m_worker.reset(); // aborts what still downloads
    m_finishPool.waitForDone();
    m_parsePool.waitForDone();
    m_diskQueue->waitForDone();
    // Anything left (a download that never began) fails its callers.
    QHash<QString, std::shared_ptr<Download>> left;
    {
        QMutexLocker lock(&m_mutex);
        left.swap(m_inFlight);
    }
    for (const auto &download : std::as_const(left)) {
        download->promise.setException(std::make_exception_ptr(URLError(URLError::Code::cancelled,
            QStringLiteral("The guide download was cancelled"), QNetworkReply::OperationCanceledError)));
        download->promise.finish();
    }
}

XMLTVService &XMLTVService::shared()
{
    // Never released: downloads may still run while the program ends.
    static XMLTVService *const instance = new XMLTVService();
    return *instance;
}

QDateTime XMLTVService::now() const
{
    return m_options.clock ? m_options.clock() : QDateTime::currentDateTimeUtc();
}

QString XMLTVService::cacheKey(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

// Example: "/guides/tv.xml.GZ?x=1" gives the path "/guides/tv.xml.GZ", the name "tv.xml.GZ" and
// the extension "GZ", so the answer is true. "/gz" has no dot in its name, so the answer is false.
// With no slash at all, lastIndexOf gives -1 and the whole path is the name.
bool XMLTVService::isGzipAddress(const QUrl &url)
{
    const QString path = url.path(QUrl::FullyDecoded);
    const qsizetype slash = path.lastIndexOf(u'/');
    const QStringView name = QStringView(path).sliced(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    return name.sliced(dot + 1).compare(u"gz", Qt::CaseInsensitive) == 0;
}

// Reads the standard directory and calls mkpath on every use. An explicit empty text, an empty
// caches directory or a folder that cannot be made all give none.
std::optional<QString> XMLTVService::cacheDirectory() const
{
    QString directory;
    if (m_options.cacheDirectory) {
        directory = *m_options.cacheDirectory;
    } else {
        const QString caches = StandardDirectories::caches();
        if (caches.isEmpty())
            return std::nullopt;
        directory = caches + QStringLiteral("/XMLTVCache");
    }
    if (directory.isEmpty())
        return std::nullopt;
    if (!QDir().mkpath(directory))
        return std::nullopt;
    return directory;
}

std::optional<QString> XMLTVService::cacheFilePath(const QString &key) const
{
    const auto directory = cacheDirectory();
    if (!directory)
        return std::nullopt;
    return *directory + u'/' + XMLTVDiskCache::fileName(key);
}

bool XMLTVService::isFresh(const EPGData &data) const
{
    // Inclusive: exactly 24 h old is still fresh; a future date is fresh.
    return data.updatedAt().msecsTo(now()) <= cacheTTL * 1000;
}

// Returns a copy taken under the lock, so the caller can keep it after another thread replaces the
// entry.
std::optional<XMLTVService::EPGData> XMLTVService::freshMemoryEntry(const QString &key)
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_memoryCache.constFind(key);
    if (it == m_memoryCache.constEnd() || !isFresh(it.value()))
        return std::nullopt;
    return it.value();
}

void XMLTVService::keepInMemory(const QString &key, const EPGData &data)
{
    QMutexLocker lock(&m_mutex);
    // A guide downloaded meanwhile is newer than the file just read.
    const auto it = m_memoryCache.constFind(key);
    // An entry with the same time is replaced.
    if (it != m_memoryCache.constEnd() && it.value().updatedAt() > data.updatedAt())
        return;
    m_memoryCache.insert(key, data);
}

std::optional<XMLTVService::EPGData> XMLTVService::readDiskEntry(const QString &key) const
{
    const auto path = cacheFilePath(key);
    if (!path || !QFileInfo::exists(*path))
        return std::nullopt;
    std::optional<EPGData> read = XMLTVDiskCache::read(*path);
    // Reading the file creates many short-lived allocations; this gives their memory back once the
    // guide is built.
    releaseFreedHeap();
    return read;
}

void XMLTVService::saveToDisk(const QString &key, const EPGData &data)
{
    // Key and data are copied into the task. It runs after every read, write or deletion queued
    // before it, and the destructor waits for the queue before `this` goes away.
    m_diskQueue->run([this, key, data] {
        if (const auto path = cacheFilePath(key))
            XMLTVDiskCache::write(*path, data); // a failed write is dropped
    });
}

void XMLTVService::waitForDiskWork()
{
    m_diskQueue->waitForDone();
}

QFuture<XMLTVService::EPGData> XMLTVService::joinOrStartDownload(const QUrl &url, const QString &key)
{
    std::shared_ptr<Download> download;
    {
        // The lookup and the insertion happen under one lock, so two callers for one key cannot
        // both start a download.
        QMutexLocker lock(&m_mutex);
        if (const auto it = m_inFlight.constFind(key); it != m_inFlight.constEnd())
            return it.value()->future;
        download = std::make_shared<Download>();
        download->url = url;
        download->key = key;
        download->promise.start();
        download->future = download->promise.future();
        XMLTVDocumentParser::Options parse;
        parse.gzip = isGzipAddress(url);
        parse.maxInflatedBytes = m_options.maxInflatedBytes;
        parse.nowSeconds = double(now().toMSecsSinceEpoch()) / 1000.0;
        // Example: with nowSeconds 1,000,000 and 7 days (604,800 s), programmes whose stop is at
        // or before 395,200 are dropped.
        parse.endedBeforeDropped = parse.nowSeconds - double(m_options.keepEndedWithin.count());
        parse.maxProgrammes = m_options.maxProgrammes;
        parse.maxStretchBytes = m_options.maxStretchBytes;
        parse.pool = &m_parsePool;
        download->parser = std::make_unique<XMLTVDocumentParser>(parse);
        m_inFlight.insert(key, download);
    }
    // The worker is started outside the lock; joiners may already receive the future before
    // begin() runs.
    m_worker->start(download);
    return download->future;
}

// Unlike keepInMemory(), a finished download always replaces the memory entry. The entry is erased
// only when it is this same download, so a different download that holds the key is left alone.
// The promise is settled outside the lock.
void XMLTVService::downloadFinished(
    const std::shared_ptr<Download> &download, std::optional<EPGData> data, std::exception_ptr error)
{
    {
        QMutexLocker lock(&m_mutex);
        if (data)
            m_memoryCache.insert(download->key, *data);
        if (const auto it = m_inFlight.constFind(download->key);
            it != m_inFlight.constEnd() && it.value() == download)
            m_inFlight.erase(it);
    }
    if (data) {
        saveToDisk(download->key, *data);
        download->promise.addResult(*data);
    } else {
        download->promise.setException(error);
    }
    download->promise.finish();
}

QCoro::Task<XMLTVService::EPGData> XMLTVService::fetch(QUrl url, bool forceRefresh)
{
    // forceRefresh skips both caches but still joins a download already running for the key.
    const QString key = cacheKey(url);
    if (!forceRefresh) {
        if (auto hit = freshMemoryEntry(key))
            co_return std::move(*hit);
        // Going through the disk queue puts this read after every write or deletion queued before
        // it. A file older than 24 h falls through to a download.
        QFuture<std::optional<EPGData>> read = m_diskQueue->run([this, key] { return readDiskEntry(key); });
        std::optional<EPGData> stored = co_await read;
        if (stored && isFresh(*stored)) {
            keepInMemory(key, *stored);
            co_return std::move(*stored);
        }
    }
    QFuture<EPGData> download = joinOrStartDownload(url, key);
    EPGData data = co_await download;
    co_return data;
}

QList<EPGItem> XMLTVService::programsForChannel(const QString &channelId, const EPGData &data)
{
    // Example: "BBC1.uk" with no programmes under that exact id is looked up as "bbc1.uk" in the
    // lowercased map, which may name "BBC1.UK".
    if (data.programmeCount(channelId) > 0)
        return data.programmes(channelId);
    const auto &lowered = data.lowercasedChannelIdMap();
    if (const auto match = lowered.constFind(channelId.toLower()); match != lowered.constEnd())
        return data.programmes(match.value());
    return {};
}

QCoro::Task<> XMLTVService::invalidate(QUrl url)
{
    const QString key = cacheKey(url);
    {
        QMutexLocker lock(&m_mutex);
        m_memoryCache.remove(key);
    }
    // The deletion is queued behind any earlier write for the key, so a guide saved just before is
    // removed too.
    QFuture<void> removal = m_diskQueue->run([this, key] {
        if (const auto path = cacheFilePath(key))
            QFile::remove(*path); // a failed deletion is not reported
    });
    co_await removal;
}
