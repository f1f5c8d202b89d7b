/*
 * Resolves image addresses to drawable addresses through memory, disk and network, with one shared
 * Fetch per cache key that every request for that key joins. `request` creates or joins the Fetch.
 * A memory hit, or having no disk folder, is answered through a queued call. Otherwise a lookup
 * runs on the reader pool, and a miss puts the Fetch into `m_waiting` by the order it was asked
 * for. A single-shot timer starts waiting downloads once they have aged `downloadDelayMs` and a
 * slot is free. Good bodies are written on the serial disk queue, then recorded in memory.
 * `finish` answers every live waiter; `detach` drops work nobody waits for.
 */
#include "ImageCacheManager.h"

#include "ImageCacheFormat.h"

#include "shared/platform/DownloadTooLargeError.h"
#include "shared/platform/NetworkWorkerThread.h"
#include "shared/platform/StandardDirectories.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroSignal>

#include <algorithm>
#include <utility>

// One lookup per cache key, shared through shared_ptr by the manager, the waiting list and the
// handlers of its pending work, so it outlives `detach`.
struct ImageCacheManager::Fetch
{
    // `detach` reads the stage to decide what can still be undone: only `waiting` and `network`
    // are cancelled.
    enum class Stage { disk, waiting, network, writing };

    QString key;
    QUrl url;
    qint64 askedAtMs = 0; // on the manager's clock
    // Taken from the incremented `m_asked`, so two fetches never share a value; `queueDownload`
    // orders `m_waiting` by it.
    quint64 askedAs = 0; // its place among the fetches asked for
    Stage stage = Stage::disk;
    // Guarded pointers: a request deleted without detaching turns null and is skipped or pruned.
    QList<QPointer<ImageCacheRequest>> waiters;
    QPointer<QNetworkReply> reply;
};

namespace {

bool isOlderThan(const QDateTime &date, const QDateTime &now, qint64 seconds)
{
    // Strictly older: with 604800 seconds, a file exactly 7 days old is kept and one a millisecond
    // older is not.
    return now.toMSecsSinceEpoch() - date.toMSecsSinceEpoch() > seconds * 1000;
}

// A fresh, complete disk copy: its path and size.
struct DiskHit
{
    QString path;
    qint64 size = 0;
};

std::optional<QString> freshFile(const QString &path, const QDateTime &now, qint64 maxAgeSeconds)
{
    QFileInfo info(path);
    if (!info.isFile())
        return std::nullopt;
    const QDateTime modified = info.lastModified();
    // An expired file is removed on the spot; a file without a valid modification time is served.
    if (modified.isValid() && isOlderThan(modified, now, maxAgeSeconds)) {
        QFile::remove(path);
        return std::nullopt;
    }
    return path;
}

// Stops a reply nobody waits for. A reply that failed on its own is ending
// already: aborting it then would report a second error.
void stopReply(QNetworkReply *reply)
{
    if (!reply->isFinished() && reply->error() == QNetworkReply::NoError)
        reply->abort();
    reply->deleteLater();
}

bool writeAtomically(const QString &path, const QByteArray &bytes, const QDateTime &when)
{
    QSaveFile file(path);
    // QSaveFile writes a temporary file and renames it on `commit`, so a failed write leaves any
    // earlier copy in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    // The write time of the cache's own clock, so that expiry is measured on it.
    QFile written(path);
    // Stamping the file with `when` makes `freshFile` and the trim measure age on the same clock
    // as `now()`. A failure here is not reported: the write still counts.
    if (written.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        written.setFileTime(when, QFileDevice::FileModificationTime);
    return true;
}

void trimFolder(const QString &folder, const QDateTime &now, qint64 maxAgeSeconds, qint64 maxSize)
{
    QDir dir(folder);
    if (!dir.exists())
        return;
    // Hidden files are neither counted nor removed. Listing order: by name.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    struct Kept
    {
        QString path;
        QDateTime modified;
        qint64 size;
    };
    QList<Kept> kept;
    qint64 total = 0;
    for (const QFileInfo &info : entries) {
        const QDateTime modified = info.lastModified();
        // Unlike `freshFile`, the trim also removes files whose modification time is invalid.
        if (!modified.isValid() || isOlderThan(modified, now, maxAgeSeconds)) {
            QFile::remove(info.absoluteFilePath());
            continue;
        }
        total += info.size();
        kept.append(Kept { info.absoluteFilePath(), modified, info.size() });
    }
    // With maxSize 200 MiB and 250 MiB kept, the loop below removes oldest files until at most 100
    // MiB remain.
    if (total <= maxSize)
        return;
    // Oldest first; files with equal times keep their name order.
    std::stable_sort(
        kept.begin(), kept.end(), [](const Kept &a, const Kept &b) { return a.modified < b.modified; });
    const qint64 target = maxSize / 2;
    for (const Kept &entry : kept) {
        QFile::remove(entry.path);
        total -= entry.size;
        if (total <= target)
            break;
    }
}

} // namespace

ImageCacheManager::Options ImageCacheManager::Options::standard()
{
    Options options;
    const QString caches = StandardDirectories::caches();
    if (!caches.isEmpty())
        options.diskFolder = QDir(caches).filePath(QStringLiteral("ZumliImageCache"));
    return options;
}

ImageCacheManager &ImageCacheManager::shared()
{
    // Built once under the static's initialisation guard, with no parent, so it is never deleted.
    static ImageCacheManager *instance = [] {
        auto *manager = new ImageCacheManager(Options::standard());
        // Moving it to the application's thread makes that the manager's thread even when first
        // used elsewhere; `request` asserts that thread.
        if (QCoreApplication *app = QCoreApplication::instance())
            manager->moveToThread(app->thread());
        return manager;
    }();
    return *instance;
}

ImageCacheManager::ImageCacheManager(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_memory(m_options.memoryCountLimit, m_options.memoryCostLimit)
{
    m_diskQueue.setObjectName(QStringLiteral("rev.ozerava.vivoveroru.zo"));
    // One thread makes this queue serial: the trim, writes, discards and clears run in the order
    // queued, so nothing is written before the trim starts.
    m_diskQueue.setMaxThreadCount(1);
    m_diskQueue.setThreadPriority(QThread::LowPriority);
    // Lookups get a pool of their own so they never queue behind writes; two can end in either
    // order.
    m_diskReaders.setMaxThreadCount(2);
    m_diskReaders.setThreadPriority(QThread::LowPriority);
    m_clock.start();
    m_downloadTimer = new QTimer(this);
    m_downloadTimer->setSingleShot(true);
    connect(m_downloadTimer, &QTimer::timeout, this, &ImageCacheManager::startWaitingDownloads);

    if (m_options.diskFolder.isEmpty())
        return;
    QDir().mkpath(m_options.diskFolder); // a failure only turns every disk lookup into a miss
    const QString folder = m_options.diskFolder;
    const QDateTime startTime = now();
    const qint64 maxAge = m_options.maxDiskCacheAgeSeconds;
    const qint64 maxSize = m_options.maxDiskCacheSize;
    // The task captures only values and never touches the manager.
    m_diskQueue.start(
        [folder, startTime, maxAge, maxSize] { trimFolder(folder, startTime, maxAge, maxSize); });
}

ImageCacheManager::~ImageCacheManager()
{
    // Downloads stop without reporting; their requests never finish.
    m_waiting.clear();
    // Swapping the table out first leaves `m_fetches` empty before any reply is stopped.
    const auto fetches = std::exchange(m_fetches, {});
    for (const auto &fetch : fetches) {
        if (QNetworkReply *reply = fetch->reply) {
            // Disconnecting first keeps the aborted reply's `finished` from reaching
            // `onDownloaded` on a dying manager.
            reply->disconnect(this);
            stopReply(reply);
        }
    }
    // Blocks until queued writes and lookups end, so none outlives the manager.
    m_diskQueue.waitForDone();
    m_diskReaders.waitForDone();
}

QDateTime ImageCacheManager::now() const
{
    // Wall time for file ages; scheduling uses the monotonic `m_clock`.
    return m_options.clock ? m_options.clock() : QDateTime::currentDateTimeUtc();
}

QString ImageCacheManager::cacheFileName(const QUrl &url)
{
    quint64 hash = 5381;
    // Unsigned arithmetic wraps modulo 2^64, so long addresses still give one decimal number.
    for (const char byte : url.toEncoded())
        hash = hash * 33 + quint64(uchar(byte));

    // The extension of the last path segment, without query or fragment.
    QString path = url.path(QUrl::FullyEncoded);
    // For "/a/b.png?s=1" the segment is "b.png" and the extension "png". For "/a/" the trailing
    // slash goes and the segment "a" gets "img".
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QString segment = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = segment.lastIndexOf(QLatin1Char('.'));
    // `dot > 0` keeps a name such as ".hidden" from giving the extension "hidden".
    QString extension = dot > 0 ? segment.mid(dot + 1) : QString();
    if (extension.isEmpty())
        extension = QStringLiteral("img");
    return QString::number(hash) + QLatin1Char('.') + extension;
}

QString ImageCacheManager::filePath(const QString &key) const
{
    return m_options.diskFolder + QLatin1Char('/') + key;
}

QString ImageCacheManager::diskFilePath(const QUrl &url) const
{
    return m_options.diskFolder.isEmpty() ? QString() : filePath(cacheFileName(url));
}

QNetworkAccessManager *ImageCacheManager::network()
{
    // Created lazily as a child, so it lives in the manager's thread.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    return m_network;
}

QUrl ImageCacheManager::cachedUrl(const QUrl &url)
{
    if (url.isEmpty())
        return {};
    // Only memory is consulted; a miss says nothing about the disk.
    if (const auto path = m_memory.value(cacheFileName(url)))
        return QUrl::fromLocalFile(*path);
    return {};
}

ImageCacheRequest *ImageCacheManager::request(const QUrl &url, Lookup lookup)
{
    Q_ASSERT_X(QThread::currentThread() == thread(), "ImageCacheManager::request",
        "requests belong to the manager's thread");
    const QString key = cacheFileName(url);
    auto *request = new ImageCacheRequest(this, url, key);

    // A second request for a key already in flight joins it whatever its `lookup`, and shares its
    // result.
    auto fetch = m_fetches.value(key);
    if (!fetch) {
        fetch = std::make_shared<Fetch>();
        fetch->key = key;
        fetch->url = url;
        fetch->askedAtMs = m_clock.elapsed();
        fetch->askedAs = ++m_asked;
        m_fetches.insert(key, fetch);
        fetch->waiters.append(request);

        std::optional<QString> hit;
        // `networkOnly` skips memory too, since that entry names the bad disk copy.
        if (lookup == Lookup::diskThenNetwork)
            hit = m_memory.value(key);
        if (hit || m_options.diskFolder.isEmpty()) {
            // Answered after the caller had a chance to connect. Without a
            // disk cache the view loads the address itself.
            const QUrl result = hit ? QUrl::fromLocalFile(*hit) : url;
            QMetaObject::invokeMethod(
                this, [this, fetch, result] { finish(fetch, result); }, Qt::QueuedConnection);
        } else if (lookup == Lookup::networkOnly) {
            // The known-bad copy is not read again; the download's write replaces it.
            queueDownload(fetch);
        } else {
            startDiskLookup(fetch);
        }
    } else {
        // A joiner is answered with the others by `finish`.
        fetch->waiters.append(request);
    }
    return request;
}

QCoro::Task<QUrl> ImageCacheManager::localUrl(QUrl url)
{
    // Owning the request keeps it waiting until `finished` resumes the coroutine; it is deleted
    // when the coroutine ends.
    std::unique_ptr<ImageCacheRequest> pending(request(url));
    const auto result = co_await qCoro(pending.get(), &ImageCacheRequest::finished);
    co_return result;
}

void ImageCacheManager::startDiskLookup(const std::shared_ptr<Fetch> &fetch)
{
    // In this stage `detach` leaves the fetch alone; the handler below ends it.
    fetch->stage = Fetch::Stage::disk;
    const QString path = filePath(fetch->key);
    const QDateTime time = now();
    const qint64 maxAge = m_options.maxDiskCacheAgeSeconds;
    auto *watcher = new QFutureWatcher<std::optional<DiskHit>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, fetch] {
        watcher->deleteLater();
        const std::optional<DiskHit> hit = watcher->result();
        if (hit) {
            m_memory.insert(fetch->key, hit->path, hit->size);
            finish(fetch, QUrl::fromLocalFile(hit->path));
            return;
        }
        // A miss, or a copy cut short or not an image: the download replaces it.
        if (fetch->waiters.isEmpty()) {
            finish(fetch, {});
            return;
        }
        queueDownload(fetch);
    });
    watcher->setFuture(QtConcurrent::run(&m_diskReaders, [path, time, maxAge]() -> std::optional<DiskHit> {
        const auto fresh = freshFile(path, time, maxAge);
        // A truncated or non-image file is not removed here; the atomic write of the download
        // replaces it.
        if (!fresh || !ImageCacheFormat::isCompleteImageFile(*fresh))
            return std::nullopt;
        return DiskHit { *fresh, QFileInfo(*fresh).size() };
    }));
}

void ImageCacheManager::queueDownload(const std::shared_ptr<Fetch> &fetch)
{
    fetch->stage = Fetch::Stage::waiting;
    // In the order asked for, not the order the disk lookups ended in (two
    // run at once, and a page of tiles asks within one millisecond).
    const auto later = std::upper_bound(m_waiting.begin(), m_waiting.end(), fetch->askedAs,
        [](quint64 askedAs, const std::shared_ptr<Fetch> &other) { return askedAs < other->askedAs; });
    m_waiting.insert(later, fetch);
    // Delay 0 lets every change of one event-loop pass be handled by one timer run.
    scheduleWaitingDownloads(0);
}

void ImageCacheManager::scheduleWaitingDownloads(int delayMs)
{
    // Many changes in one pass of the event loop (a list scrolled by a
    // page) are looked at together.
    const qint64 dueAtMs = m_clock.elapsed() + delayMs;
    // Keeps the earliest deadline: with the timer due at 500, a request due at 620 leaves it and
    // one due at 400 restarts it.
    if (m_downloadTimer->isActive() && m_downloadTimerDueMs <= dueAtMs)
        return;
    // Views taken down once the event loop is gone (the program ending)
    // start nothing.
    if (!QAbstractEventDispatcher::instance(thread()))
        return;
    m_downloadTimerDueMs = dueAtMs;
    m_downloadTimer->start(delayMs);
}

void ImageCacheManager::startWaitingDownloads()
{
    const qint64 now = m_clock.elapsed();
    // `max(1, …)` still lets one download run when `maxDownloads` is 0 or negative.
    while (!m_waiting.isEmpty() && m_downloading < std::max(1, m_options.maxDownloads)) {
        // `askedAs` and `askedAtMs` are assigned together from a non-decreasing clock, so the head
        // is due first. Asked at 1000 with a 120 ms delay, it waits 70 ms at 1050.
        const qint64 dueAtMs = m_waiting.first()->askedAtMs + m_options.downloadDelayMs;
        if (dueAtMs > now) {
            scheduleWaitingDownloads(int(dueAtMs - now));
            return;
        }
        const std::shared_ptr<Fetch> fetch = m_waiting.takeFirst();
        const auto unresolved = m_unresolvedHosts.constFind(fetch->url.host());
        // A host that failed at 10000 with a 60000 ms window fails every address until 70000,
        // without a download.
        if (unresolved != m_unresolvedHosts.constEnd() && now - *unresolved < m_options.unresolvedHostMs)
            finish(fetch, {});
        else
            startDownload(fetch);
    }
    // Otherwise the end of a download looks again.
}

void ImageCacheManager::startDownload(const std::shared_ptr<Fetch> &fetch)
{
    fetch->stage = Fetch::Stage::network;
    // The slot is given back in `endDownload`, from `onDownloaded` or `detach`.
    ++m_downloading;
    ++m_started;
    QNetworkReply *reply = network()->get(QNetworkRequest(fetch->url));
    fetch->reply = reply;
    watchTransferTimeouts(reply, std::chrono::milliseconds(m_options.downloadTimeoutMs),
        std::chrono::milliseconds(m_options.downloadWholeTimeoutMs), {});
    watchTransferSize(
        reply, m_options.maxDownloadBytes, [url = fetch->url, limit = m_options.maxDownloadBytes] {
            qWarning().noquote() << "Image cache:" << DownloadTooLargeError(limit).message()
                                 << url.toString();
        });
    connect(reply, &QNetworkReply::finished, this, [this, fetch, reply] { onDownloaded(fetch, reply); });
    // Guarded both by the pointer and by `fetch->reply` so that it acts only while this reply is
    // still the fetch's own.
    endWhenFailedOnItsOwn(reply, this, [this, fetch, reply = QPointer<QNetworkReply>(reply)] {
        if (reply && fetch->reply == reply)
            onDownloaded(fetch, reply);
    });
}

void ImageCacheManager::endDownload(const std::shared_ptr<Fetch> &fetch)
{
    // Clearing `reply` makes a second report of the same reply return early in `onDownloaded`.
    fetch->reply = nullptr;
    --m_downloading;
    if (!m_waiting.isEmpty())
        scheduleWaitingDownloads(0);
}

void ImageCacheManager::onDownloaded(const std::shared_ptr<Fetch> &fetch, QNetworkReply *reply)
{
    if (fetch->reply != reply)
        return; // ended already, on the reply's own error
    // Deferred deletion keeps the reply readable for the rest of this call.
    reply->deleteLater();
    // The slot is freed before the write, so the next waiting download can start while the bytes
    // are saved.
    endDownload(fetch);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Recorded before the error test so that later addresses on the host fail without a lookup.
    if (reply->error() == QNetworkReply::HostNotFoundError)
        m_unresolvedHosts.insert(fetch->url.host(), m_clock.elapsed());
    // Only 200 counts; 206 or 304 ends the fetch empty.
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        finish(fetch, {});
        return;
    }
    const QByteArray bytes = reply->readAll();
    if (!ImageCacheFormat::isCompleteImage(bytes)) {
        finish(fetch, {});
        return;
    }
    fetch->stage = Fetch::Stage::writing;
    const QString path = filePath(fetch->key);
    const qint64 size = bytes.size();
    auto *watcher = new QFutureWatcher<bool>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, fetch, path, size] {
        watcher->deleteLater();
        // Memory learns the path only after the file is committed.
        if (watcher->result()) {
            m_memory.insert(fetch->key, path, size);
            finish(fetch, QUrl::fromLocalFile(path));
        } else {
            // Nothing on disk: the view loads the address itself.
            finish(fetch, fetch->url);
        }
    });
    watcher->setFuture(queueWrite(bytes, fetch->key));
}

QFuture<bool> ImageCacheManager::queueWrite(const QByteArray &bytes, const QString &key)
{
    // A ready `false` makes `onDownloaded` fall back to the remote address.
    if (m_options.diskFolder.isEmpty())
        return QtFuture::makeReadyFuture(false);
    const QString path = filePath(key);
    const QDateTime when = now();
    return QtConcurrent::run(
        &m_diskQueue, [path, bytes, when] { return writeAtomically(path, bytes, when); });
}

void ImageCacheManager::finish(const std::shared_ptr<Fetch> &fetch, const QUrl &result)
{
    // Removes the table entry only if it is still this fetch, leaving a newer fetch for the same
    // key in place.
    if (m_fetches.value(fetch->key) == fetch)
        m_fetches.remove(fetch->key);
    // The list is emptied before calling out, so a callback that detaches or asks again finds no
    // stale waiters.
    const auto waiters = std::exchange(fetch->waiters, {});
    for (const QPointer<ImageCacheRequest> &waiter : waiters) {
        if (waiter)
            waiter->complete(result);
    }
}

void ImageCacheManager::detach(ImageCacheRequest *request)
{
    const auto fetch = m_fetches.value(request->key());
    if (!fetch)
        return;
    // Also prunes waiters already deleted.
    fetch->waiters.removeIf([request](const QPointer<ImageCacheRequest> &w) { return !w || w == request; });
    if (!fetch->waiters.isEmpty())
        return;
    // Nobody waits any more. A download not started yet never starts; one
    // under way is stopped; a disk lookup ends by itself; a write already
    // under way is kept.
    if (fetch->stage == Fetch::Stage::waiting) {
        m_fetches.remove(fetch->key);
        m_waiting.removeOne(fetch);
    } else if (fetch->stage == Fetch::Stage::network && fetch->reply) {
        m_fetches.remove(fetch->key);
        QNetworkReply *reply = fetch->reply;
        // Disconnecting keeps the abort's `finished` from reaching `onDownloaded`; `endDownload`
        // then frees the slot for the next waiting address.
        reply->disconnect(this);
        endDownload(fetch);
        stopReply(reply);
    }
}

std::optional<QByteArray> ImageCacheManager::loadFromDisk(const QUrl &url) const
{
    if (m_options.diskFolder.isEmpty())
        return std::nullopt;
    // An expired copy is removed on the caller's thread.
    const auto path = freshFile(filePath(cacheFileName(url)), now(), m_options.maxDiskCacheAgeSeconds);
    if (!path)
        return std::nullopt;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

void ImageCacheManager::saveToDisk(const QByteArray &bytes, const QUrl &url)
{
    // The returned future is dropped: the caller learns nothing of the write's outcome.
    queueWrite(bytes, cacheFileName(url));
}

void ImageCacheManager::discard(const QUrl &url)
{
    const QString key = cacheFileName(url);
    // Memory forgets at once, so `cachedUrl` misses at once; the file goes later.
    m_memory.remove(key);
    if (m_options.diskFolder.isEmpty())
        return;
    const QString path = filePath(key);
    // The removal runs after any earlier queued write, and before a network-only reload writes the
    // key again.
    m_diskQueue.start([path] { QFile::remove(path); });
}

void ImageCacheManager::clearCache()
{
    m_memory.clear();
    if (m_options.diskFolder.isEmpty())
        return;
    const QString folder = m_options.diskFolder;
    m_diskQueue.start([folder] {
        QDir(folder).removeRecursively();
        // Recreating the folder lets later writes succeed.
        QDir().mkpath(folder);
    });
}

qint64 ImageCacheManager::diskCacheSize() const
{
    if (m_options.diskFolder.isEmpty())
        return 0;
    qint64 total = 0;
    const QFileInfoList entries
        = QDir(m_options.diskFolder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &info : entries)
        total += info.size();
    return total;
}

void ImageCacheManager::waitForDiskWork()
{
    m_diskQueue.waitForDone();
    m_diskReaders.waitForDone();
}
