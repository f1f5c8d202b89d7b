/*
 * A loopback HTTP server for tests, built on httplib. Each request is recorded in a log under a
 * mutex, then answered by the handler registered for its exact method and path, else by a file
 * under a served directory, else with 404. Handlers return a FakeResponse that is sent whole, as a
 * file with byte-range support, or piece by piece as chunks with optional gzip and paced pieces.
 * The server listens on its own thread; the destructor raises `stopping` first so that paced
 * writers give up before the server is stopped and joined.
 */
#include "FakeHttpServer.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <httplib.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

namespace {

// One-shot gzip: window bits 15 + 16 ask zlib for the gzip wrapper instead of the zlib one. The
// output buffer is sized from deflateBound so that a single Z_FINISH call can write the whole
// stream, and it is then cut to total_out.
QByteArray gzipCompress(const QByteArray &input)
{
    z_stream zs {};
    deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    QByteArray out;
    out.resize(int(deflateBound(&zs, uLong(input.size()))) + 32);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData()));
    zs.avail_in = uInt(input.size());
    zs.next_out = reinterpret_cast<Bytef *>(out.data());
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(int(zs.total_out));
    deflateEnd(&zs);
    return out;
}

// Compresses a body piece by piece into one gzip stream.
class GzipStream
{
public:
    // Same settings as gzipCompress, so a streamed body and a whole body come out in the same gzip
    // format.
    GzipStream() { deflateInit2(&m_zs, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY); }
    ~GzipStream() { deflateEnd(&m_zs); }
    GzipStream(const GzipStream &) = delete;
    GzipStream &operator=(const GzipStream &) = delete;

    // Loops while deflate fills the whole 64 KiB buffer, since a full buffer may mean more output
    // is waiting. With Z_NO_FLUSH, zlib may keep a small piece internally and return nothing;
    // `last` asks for Z_FINISH, which flushes everything and writes the trailer.
    QByteArray add(const QByteArray &input, bool last)
    {
        m_zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData()));
        m_zs.avail_in = uInt(input.size());
        QByteArray out;
        char buffer[64 * 1024];
        do {
            m_zs.next_out = reinterpret_cast<Bytef *>(buffer);
            m_zs.avail_out = sizeof buffer;
            deflate(&m_zs, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(buffer, qsizetype(sizeof buffer - m_zs.avail_out));
        } while (m_zs.avail_out == 0);
        return out;
    }

private:
    z_stream m_zs {};
};

// The state of one answer sent piece by piece (a stream or a trickle).
struct Outgoing
{
    // Called with the number of body bytes made so far, so a body source can slice by offset.
    std::function<QByteArray(qint64)> next; // the body's next piece; empty at the end
    std::unique_ptr<GzipStream> gzip;
    qint64 made = 0; // body bytes made so far
    QByteArray pending; // bytes ready to go
    bool ended = false;
    bool started = false;
    // Bytes per written chunk; with an interval set, the writer waits between chunks.
    qsizetype pieceBytes = 0; // 0: whatever is ready
    int intervalMs = 0;

    // Refills `pending`; false once nothing is left to send.
    bool refill()
    {
        // Loops because a compressed piece may yield no bytes yet. The first empty piece marks the
        // end and makes GzipStream write its trailer. Example, plain body "abc": next(0) gives
        // "abc" (made 3); once it is sent, next(3) gives "", so `ended` is set, nothing is
        // pending, and refill returns false.
        while (pending.isEmpty() && !ended) {
            const QByteArray piece = next(made);
            made += piece.size();
            ended = piece.isEmpty();
            pending = gzip ? gzip->add(piece, ended) : piece;
        }
        return !pending.isEmpty();
    }
};

// A single byte range of a file of `size` bytes, RFC 9110 rules.
struct ByteRange
{
    enum Kind { None, Satisfiable, Unsatisfiable } kind = None;
    qint64 first = 0;
    qint64 last = 0; // inclusive
};

// Parses a single range. Examples with size 1000: "bytes=0-99" gives 0..99; "bytes=500-" gives
// 500..999; "bytes=-200" gives 800..999; "bytes=-0" is Unsatisfiable; "bytes=2000-" is
// Unsatisfiable. A missing "bytes=" prefix, a list of ranges, or a malformed range gives None, so
// the whole file is sent.
ByteRange parseRange(const QString &header, qint64 size)
{
    ByteRange range;
    const QString value = header.trimmed();
    if (!value.startsWith(QLatin1String("bytes=")))
        return range;
    const QString rangeText = value.mid(6).trimmed();
    if (rangeText.contains(QLatin1Char(',')))
        return range; // several ranges: answer with the whole file
    const qsizetype dash = rangeText.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return range;
    const QString a = rangeText.left(dash).trimmed();
    const QString b = rangeText.mid(dash + 1).trimmed();
    bool okA = false;
    bool okB = false;
    const qint64 first = a.toLongLong(&okA);
    const qint64 last = b.toLongLong(&okB);
    if (a.isEmpty()) {
        if (!okB || last <= 0) {
            range.kind = b.isEmpty() ? ByteRange::None : ByteRange::Unsatisfiable;
            return range;
        }
        // A suffix longer than the file starts at 0: "bytes=-5000" on 1000 bytes gives 0..999.
        range.first = qMax<qint64>(0, size - last);
        range.last = size - 1;
    } else {
        if (!okA || first < 0 || (!b.isEmpty() && (!okB || last < first)))
            return range; // malformed: ignored
        range.first = first;
        range.last = b.isEmpty() ? size - 1 : qMin(last, size - 1);
    }
    // An empty file makes every parsed range unsatisfiable, because no first byte exists.
    range.kind = (size > 0 && range.first < size) ? ByteRange::Satisfiable : ByteRange::Unsatisfiable;
    return range;
}

// Answers with the file at `path`: whole, or the requested byte range.
bool serveFile(const QString &path, const QString &rangeHeader, httplib::Response &res)
{
    // Returns false only when `path` is not a regular file or cannot be opened, and callers answer
    // 404 then. The whole file or range is read into memory.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    const std::string type = FakeHttpServer::mediaType(path).toStdString();
    res.set_header("Accept-Ranges", "bytes");
    const ByteRange range = parseRange(rangeHeader, size);
    switch (range.kind) {
    case ByteRange::None:
        res.status = 200;
        res.set_content(file.readAll().toStdString(), type);
        break;
    case ByteRange::Satisfiable:
        file.seek(range.first);
        res.status = 206;
        res.set_header("Content-Range",
            QStringLiteral("bytes %1-%2/%3").arg(range.first).arg(range.last).arg(size).toStdString());
        res.set_content(file.read(range.last - range.first + 1).toStdString(), type);
        break;
    case ByteRange::Unsatisfiable:
        res.status = 416;
        res.set_header("Content-Range", QStringLiteral("bytes */%1").arg(size).toStdString());
        res.set_content("", type);
        break;
    }
    return true;
}

} // namespace

FakeResponse FakeResponse::file(const QString &path)
{
    FakeResponse r;
    r.filePath = path;
    return r;
}

// Never ends: offset 0 gives the prefix (or a block when there is no prefix), and every later
// offset gives the same filler block of at least 64 KiB, so the body source never returns an empty
// piece.
FakeResponse FakeResponse::endless(const QByteArray &prefix, const QByteArray &filler, const QByteArray &type)
{
    FakeResponse r;
    r.contentType = type;
    // Pieces of about 64 KiB: the prefix first, then copies of the filler.
    QByteArray block;
    while (block.size() < 64 * 1024)
        block += filler;
    r.stream = [prefix, block](qint64 offset) { return offset == 0 && !prefix.isEmpty() ? prefix : block; };
    return r;
}

FakeResponse FakeResponse::json(const QByteArray &body, int status)
{
    FakeResponse r;
    r.status = status;
    r.body = body;
    return r;
}

FakeResponse FakeResponse::text(const QByteArray &body, const QByteArray &type, int status)
{
    FakeResponse r;
    r.status = status;
    r.body = body;
    r.contentType = type;
    return r;
}

struct FakeHttpServer::Impl
{
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Guards routes, directories and log, which test code changes while pool threads serve
    // requests.
    mutable QMutex mutex;
    std::map<std::pair<QString, QString>, Handler> routes;
    std::map<QString, QString> directories;
    QList<FakeRequest> log;
    // Read by the writers on pool threads, so that they stop once the destructor begins.
    std::atomic<bool> stopping { false };

    // Waits `ms`, in short steps so that a stopping server does not wait.
    bool pause(int ms) const
    {
        // Sleeps in steps of at most 5 ms; returns false when stopping was raised, so the caller
        // drops the transfer.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!stopping && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, 5)));
        return !stopping;
    }

    // Sends the answer piece by piece, chunked.
    void sendPieces(FakeResponse &response, httplib::Response &res)
    {
        // Shared because httplib keeps and calls the provider lambda once per chunk; the piece
        // state must outlive sendPieces and persist between calls.
        auto out = std::make_shared<Outgoing>();
        // gzipFile compresses the bytes without a Content-Encoding header, so the client receives
        // the gzip data as the body itself.
        const bool compressed = response.gzip || response.gzipFile;
        if (response.gzip)
            res.set_header("Content-Encoding", "gzip");
        if (response.stream) {
            out->next = response.stream;
            if (compressed)
                out->gzip = std::make_unique<GzipStream>();
        } else {
            // A fixed body is compressed once here and then sliced by offset, so `gzip` stays null
            // and refill does not compress it twice.
            const QByteArray body = compressed ? gzipCompress(response.body) : response.body;
            out->next = [body](qint64 offset) { return body.mid(offset); };
        }
        out->pieceBytes = response.trickleBytes;
        out->intervalMs = response.trickleIntervalMs;
        res.status = response.status;
        res.set_chunked_content_provider(
            response.contentType.toStdString(), [this, out](size_t, httplib::DataSink &sink) {
                if (stopping)
                    return false;
                if (!out->refill()) {
                    sink.done();
                    return true;
                }
                // The first piece goes at once and later ones wait the interval. Example: 10-byte
                // pieces every 100 ms over 35 bytes go out as 10, 10, 10, 5 at about 0, 100, 200
                // and 300 ms.
                if (out->started && out->intervalMs > 0 && !pause(out->intervalMs))
                    return false;
                out->started = true;
                const qsizetype n = out->pieceBytes > 0 ? std::min(out->pieceBytes, out->pending.size())
                                                        : out->pending.size();
                if (!sink.write(out->pending.constData(), size_t(n)))
                    return false;
                out->pending.remove(0, n);
                return true;
            });
    }

    void handle(const httplib::Request &constReq, httplib::Response &res)
    {
        // httplib would apply Range headers to every answer and compress text
        // bodies by itself when the client accepts it; this server decides
        // both itself. (The request object is not const; httplib only hands
        // it over as such.)
        auto &req = const_cast<httplib::Request &>(constReq);
        // Without this, httplib would cut every answer to the requested range; serveFile handles
        // ranges itself.
        req.ranges.clear();

        FakeRequest request;
        request.method = QString::fromStdString(req.method);
        request.path = QString::fromStdString(req.path);
        for (const auto &[k, v] : req.params)
            request.query.addQueryItem(QString::fromStdString(k), QString::fromStdString(v));
        // Names are lowercased, which is why lookups here ask for "range".
        for (const auto &[k, v] : constReq.headers)
            request.headers.insert(QString::fromStdString(k).toLower(), QString::fromStdString(v));
        request.body = QByteArray::fromStdString(req.body);
        // Removed only after the request is recorded, so the log still shows what the client
        // accepted while httplib no longer compresses by itself.
        req.headers.erase("Accept-Encoding");

        Handler handler;
        QString fileToServe;
        {
            // The lock covers only the lookup and the log, so a handler that calls back into the
            // server, for example requests(), does not deadlock on the non-recursive mutex.
            QMutexLocker lock(&mutex);
            log.append(request);
            const auto it = routes.find({ request.method, request.path });
            if (it != routes.end()) {
                handler = it->second;
            } else {
                // Prefixes are tried in sorted order and the first match wins; a relative path
                // containing ".." matches but serves nothing, so it ends in 404.
                for (const auto &[prefix, dir] : directories) {
                    if (request.path.startsWith(prefix + QLatin1Char('/'))) {
                        const QString rel = request.path.mid(prefix.size() + 1);
                        if (!rel.contains(QLatin1String("..")))
                            fileToServe = dir + QLatin1Char('/') + rel;
                        break;
                    }
                }
            }
        }

        if (handler) {
            FakeResponse response = handler(request);
            // Sleeps on the pool thread without watching `stopping`, so a long delay also holds
            // back the server's stop.
            if (response.delayMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(response.delayMs));
            for (auto it = response.headers.cbegin(); it != response.headers.cend(); ++it)
                res.set_header(it.key().toStdString(), it.value().toStdString());
            // Precedence: a file path, then piecewise sending, then a whole body. Headers set
            // above apply to every one of these.
            if (!response.filePath.isEmpty()) {
                if (!serveFile(response.filePath, request.header(QStringLiteral("range")), res)) {
                    res.status = 404;
                    res.set_content("not found", "text/plain");
                }
                return;
            }
            if (response.stream || response.trickleBytes > 0 || response.trickleIntervalMs > 0) {
                sendPieces(response, res);
                return;
            }
            res.status = response.status;
            QByteArray body = response.body;
            if (response.gzip || response.gzipFile)
                body = gzipCompress(body);
            if (response.gzip)
                res.set_header("Content-Encoding", "gzip");
            res.set_content(body.toStdString(), response.contentType.toStdString());
            return;
        }

        if (!fileToServe.isEmpty() && serveFile(fileToServe, request.header(QStringLiteral("range")), res))
            return;
        res.status = 404;
        res.set_content("not found", "text/plain");
    }
};

FakeHttpServer::FakeHttpServer()
    : d(std::make_unique<Impl>())
{
    // Every path under the five methods goes to one dispatcher; the real routing happens in
    // handle.
    auto dispatch = [this](const httplib::Request &req, httplib::Response &res) { d->handle(req, res); };
    const std::string any = R"(/.*)";
    d->server.Get(any, dispatch);
    d->server.Post(any, dispatch);
    d->server.Put(any, dispatch);
    d->server.Delete(any, dispatch);
    d->server.Options(any, dispatch);
    // At most 8 requests are served at once; each endless or trickled answer holds one of these
    // threads until it ends.
    d->server.new_task_queue = [] { return new httplib::ThreadPool(8); };
    // A client that stops reading an endless answer holds a writer at most
    // this long (the server's stop waits for its writers). A client busy
    // parsing on a loaded machine can stop reading for a second or more, and
    // an earlier close would turn its own verdict into a transfer failure.
    d->server.set_write_timeout(4, 0);
    // Pieces go out as they are written: a chunk's size line, its bytes
    // and its end are separate writes, which Nagle's algorithm would hold
    // back for the client's delayed acknowledgement, tens of milliseconds
    // a piece.
    d->server.set_tcp_nodelay(true);
    // Binding before listening gives the port to the constructor's caller right away.
    d->port = d->server.bind_to_any_port("127.0.0.1");
    d->thread = std::thread([this] { d->server.listen_after_bind(); });
    // Waits until the listener runs, so a test can send its first request as soon as the object
    // exists.
    while (!d->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeHttpServer::~FakeHttpServer()
{
    // Raised before stop so that paced writers and content providers return false rather than keep
    // the stop waiting.
    d->stopping = true;
    d->server.stop();
    if (d->thread.joinable())
        d->thread.join();
}

quint16 FakeHttpServer::port() const
{
    return quint16(d->port);
}

QString FakeHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(d->port);
}

void FakeHttpServer::on(const QString &method, const QString &path, Handler handler)
{
    QMutexLocker lock(&d->mutex);
    // The method is uppercased to match httplib's method names; registering the same method and
    // path again replaces the handler.
    d->routes[{ method.toUpper(), path }] = std::move(handler);
}

void FakeHttpServer::onGet(const QString &path, const FakeResponse &fixed)
{
    onGet(path, [fixed](const FakeRequest &) { return fixed; });
}

void FakeHttpServer::serveDirectory(const QString &urlPrefix, const QString &directory)
{
    QMutexLocker lock(&d->mutex);
    QString prefix = urlPrefix;
    // "/media/" and "/media" register the same prefix; handle adds the '/' when it matches.
    while (prefix.endsWith(QLatin1Char('/')))
        prefix.chop(1);
    d->directories[prefix] = directory;
}

QList<FakeRequest> FakeHttpServer::requests() const
{
    QMutexLocker lock(&d->mutex);
    return d->log;
}

int FakeHttpServer::requestCount(const QString &path) const
{
    QMutexLocker lock(&d->mutex);
    int n = 0;
    for (const FakeRequest &r : d->log)
        n += r.path == path ? 1 : 0;
    return n;
}

void FakeHttpServer::clearRequests()
{
    QMutexLocker lock(&d->mutex);
    d->log.clear();
}

QByteArray FakeHttpServer::gzip(const QByteArray &input)
{
    return gzipCompress(input);
}

QByteArray FakeHttpServer::mediaType(const QString &fileName)
{
    // Example: "Clip.MP4" gives "mp4", so video/mp4; an unknown or missing suffix gives
    // application/octet-stream.
    const QString ext = QFileInfo(fileName).suffix().toLower();
    static const QMap<QString, QByteArray> types {
        { QStringLiteral("ts"), "video/mp2t" },
        { QStringLiteral("mp4"), "video/mp4" },
        { QStringLiteral("m4v"), "video/mp4" },
        { QStringLiteral("mkv"), "video/x-matroska" },
        { QStringLiteral("m3u8"), "application/vnd.apple.mpegurl" },
        { QStringLiteral("m3u"), "audio/x-mpegurl" },
        { QStringLiteral("vtt"), "text/vtt" },
        { QStringLiteral("srt"), "application/x-subrip" },
        { QStringLiteral("json"), "application/json" },
        { QStringLiteral("xml"), "application/xml" },
        { QStringLiteral("gz"), "application/gzip" },
        { QStringLiteral("png"), "image/png" },
        { QStringLiteral("jpg"), "image/jpeg" },
    };
    return types.value(ext, "application/octet-stream");
}
