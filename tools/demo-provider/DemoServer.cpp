/*
 * Runs the demo provider as a cpp-httplib server on 127.0.0.1. The constructor reads every media
 * file into memory and routes all GETs, and POST and DELETE under /opensubtitles, to one handler.
 * `start` binds, rewrites the catalogue's addresses to the bound port and runs the listen loop on
 * its own thread. Each request is classified; side routes are answered directly. Otherwise one
 * misbehaviour is taken for the route's scope, the account is checked and the kind-specific answer
 * is sent. `stop` raises a flag that ends pauses and streaming providers, then stops the server
 * and joins its thread.
 */
#include "tools/demo-provider/DemoServer.h"

#include "tests/support/FakeHttpServer.h"
#include "tools/demo-provider/DemoLiveFeed.h"
#include "tools/demo-provider/DemoRoute.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QUrlQuery>

#include <httplib.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

// The most bytes handed to a sink in one write.
constexpr size_t kPiece = 64 * 1024;
// Sleep slice for waits, so a stop is noticed within about 40 ms.
constexpr int kPollMs = 40;

QByteArray readWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("DemoServer: cannot read " + path.toStdString());
    return file.readAll();
}

void setStatus(httplib::Response &res, int status)
{
    res.status = status;
    res.set_content("<html><body>Error " + std::to_string(status) + "</body></html>", "text/html");
}

} // namespace

struct DemoServer::Impl
{
    DemoServer &owner;
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Atomic because `stop` sets it on the caller's thread while request threads poll it.
    std::atomic<bool> stopping { false };
    // Keyed by the file path; filled only by the constructor and only read afterwards.
    QHash<QString, QByteArray> files; // the media, read once

    explicit Impl(DemoServer &o)
        : owner(o)
    { }

    // Waits `ms` unless the server stops first.
    void pause(int ms) const
    {
        // Sleeps in slices of at most kPollMs; e.g. a 3000 ms delay is about 75 slices, and a stop
        // ends it after the current slice.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!stopping && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(ms, kPollMs)));
    }

    // Sends `body`; a Drop fault sends its first half and closes the
    // connection, a Truncate fault sends the first half as the whole.
    void send(httplib::Response &res, QByteArray body, const QByteArray &type, const DemoFault &fault) const
    {
        // Truncate shortens the body before the length is announced, so the client receives a
        // complete but half-sized answer.
        if (fault.kind == DemoFault::Kind::Truncate)
            body.truncate(body.size() / 2);
        // Drop announces the full length but stops at half, so the connection closes inside the
        // body.
        const size_t stopAt
            = fault.kind == DemoFault::Kind::Drop ? size_t(body.size() / 2) : size_t(body.size());
        // The status stays unset: httplib then answers 206 with the range a
        // request asks for, else 200.
        res.set_content_provider(size_t(body.size()), type.toStdString(),
            [body, stopAt, this](size_t offset, size_t length, httplib::DataSink &sink) {
                // Returning false ends the response, both on stop and once `stopAt` is reached.
                if (stopping || offset >= stopAt)
                    return false;
                // E.g. body 200 KiB, Drop (stopAt 100 KiB), offset 64 KiB, length 128 KiB: writes
                // 36 KiB, and the next call sees offset ≥ stopAt.
                const size_t n = std::min({ length, kPiece, stopAt - offset });
                return sink.write(body.constData() + offset, n);
            });
    }

    // A live channel: the clip again and again at play speed.
    void sendLive(httplib::Response &res, const DemoFault &fault)
    {
        const QByteArray clip = files.value(owner.m_media.liveTs);
        const double seconds = owner.m_media.liveSeconds;
        const qint64 dropAt = fault.kind == DemoFault::Kind::Drop ? clip.size() / 2 : -1;
        // The counter lives behind a shared pointer because the provider lambda is not mutable and
        // is called once per piece; the count must survive between calls.
        auto sent = std::make_shared<qint64>(0);
        const auto began = std::chrono::steady_clock::now();
        res.set_chunked_content_provider(
            "video/mp2t", [this, clip, seconds, dropAt, sent, began](size_t, httplib::DataSink &sink) {
                while (!stopping && sink.is_writable()) {
                    if (dropAt >= 0 && *sent >= dropAt)
                        return false;
                    const qint64 elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - began)
                                               .count();
                    // E.g. a 1,000,000-byte clip of 10 s, 2000 ms after the start: (3 + 2) / 10 of
                    // it, 500,000 bytes.
                    const qint64 allowed = DemoLiveFeed::bytesAllowed(elapsed, clip.size(), seconds);
                    if (*sent < allowed) {
                        // The position inside the loop. `n` stops at the clip's end, so the next
                        // call starts again at byte 0; e.g. sent 1,050,000 gives at 50,000.
                        const qint64 at = *sent % clip.size();
                        const qint64 n = std::min({ allowed - *sent, qint64(kPiece), clip.size() - at });
                        if (!sink.write(clip.constData() + at, size_t(n)))
                            return false;
                        *sent += n;
                        // One piece per call; httplib calls again for the next.
                        return true;
                    }
                    // Ahead of play time: wait a slice and recompute the allowance.
                    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
                }
                return false;
            });
    }

    void handle(const httplib::Request &constReq, httplib::Response &res)
    {
        // The server decides compression and ranges itself: httplib would
        // compress text answers and apply a Range header to a live stream.
        auto &req = const_cast<httplib::Request &>(constReq);
        // Dropping the header keeps httplib from compressing any answer.
        req.headers.erase("Accept-Encoding");

        const DemoRoute route = DemoRoute::classify(QString::fromStdString(req.path));
        QUrlQuery query;
        for (const auto &[key, value] : req.params)
            query.addQueryItem(QString::fromStdString(key), QString::fromStdString(value));
        const QString action = query.queryItemValue(QStringLiteral("action"));

        if (route.kind == DemoRoute::Kind::Unknown) {
            setStatus(res, 404);
            return;
        }
        if (route.kind == DemoRoute::Kind::Control) {
            control(query, res);
            return;
        }
        if (route.kind == DemoRoute::Kind::Artwork) {
            // The artwork lookup gets the full request path, not a part of it.
            const auto picture = owner.m_artwork.picture(QString::fromStdString(req.path));
            if (!picture)
                setStatus(res, 404);
            else
                res.set_content(picture->bytes.constData(), size_t(picture->bytes.size()),
                    picture->contentType.toStdString());
            return;
        }
        if (route.kind == DemoRoute::Kind::Tmdb) {
            const auto answer = owner.m_tmdb.answer(
                route.rest, query, QByteArray::fromStdString(req.get_header_value("Authorization")));
            res.status = answer.status;
            res.set_content(answer.body.toStdString(), "application/json;charset=utf-8");
            return;
        }
        if (route.kind == DemoRoute::Kind::Subtitles) {
            const auto answer = owner.m_subtitles.answer(QString::fromStdString(req.method), route.rest,
                query, QByteArray::fromStdString(req.get_header_value("Api-Key")),
                QByteArray::fromStdString(req.body), owner.baseUrl() + QStringLiteral("/opensubtitles"));
            res.status = answer.status;
            res.set_content(answer.body.toStdString(), answer.contentType.toStdString());
            return;
        }
        // An endless stream has no length to range over, so any Range header is ignored.
        if (route.kind == DemoRoute::Kind::Live || route.kind == DemoRoute::Kind::LiveHls)
            req.ranges.clear();

        // At most one rule is used up per request, and only for routes past this point.
        const DemoFault fault = owner.m_faults.take(route.scope(action));
        // A status misbehaviour answers before the account check.
        if (fault.kind == DemoFault::Kind::Status) {
            setStatus(res, fault.status);
            return;
        }
        if (fault.kind == DemoFault::Kind::Slow)
            pause(fault.delayMs);

        const DemoXtreamAnswers &answers = owner.m_answers;
        // get.php and xmltv.php carry the account in the query string.
        const auto authorised = [&query, &answers] {
            return answers.isAccount(query.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded),
                query.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded));
        };
        // Streams carry the account in the path. HLS segments (/hls/NAME.ts) have none, so they
        // are exempt.
        if (route.isStream() && route.kind != DemoRoute::Kind::HlsSegment
            && !answers.isAccount(route.username, route.password)) {
            setStatus(res, 401);
            return;
        }

        const DemoCatalogue &catalogue = owner.m_catalogue;
        switch (route.kind) {
        case DemoRoute::Kind::Api: {
            const auto answer = answers.answer(query, quint16(port), QDateTime::currentDateTimeUtc());
            if (answer.status != 200)
                setStatus(res, answer.status);
            else
                send(res, answer.body, answer.contentType, fault);
            return;
        }
        case DemoRoute::Kind::Playlist:
        case DemoRoute::Kind::PlainPlaylist:
            // The plain /playlist.m3u needs no account.
            if (route.kind == DemoRoute::Kind::Playlist && !authorised())
                setStatus(res, 401);
            else if (!catalogue.hasPlaylist())
                setStatus(res, 404);
            else
                send(res, catalogue.playlist(), "audio/x-mpegurl", fault);
            return;
        case DemoRoute::Kind::Guide:
        case DemoRoute::Kind::PlainGuide:
        case DemoRoute::Kind::GzipGuide: {
            if (route.kind == DemoRoute::Kind::Guide && !authorised()) {
                setStatus(res, 401);
                return;
            }
            // A truncated guide is always the gzip file: the client sees a
            // gzip stream that ends inside its member.
            const bool gzip = route.kind == DemoRoute::Kind::GzipGuide
                || (route.kind == DemoRoute::Kind::Guide && owner.m_options.gzipGuide)
                || fault.kind == DemoFault::Kind::Truncate;
            const QByteArray body = gzip ? catalogue.gzipGuide() : catalogue.guide();
            // The catalogue returning an empty body is answered with 404.
            if (body.isEmpty())
                setStatus(res, 404);
            else
                send(res, body, gzip ? "application/gzip" : "application/xml", fault);
            return;
        }
        case DemoRoute::Kind::Live:
            sendLive(res, fault);
            return;
        case DemoRoute::Kind::LiveHls:
            // Built from wall-clock time on each request, so every client sees the same sliding
            // window.
            send(res,
                DemoLiveFeed::hlsPlaylist(QDateTime::currentMSecsSinceEpoch(), owner.m_media.hlsSegments,
                    owner.m_media.hlsSegmentSeconds, QStringLiteral("/hls/")),
                "application/vnd.apple.mpegurl", fault);
            return;
        case DemoRoute::Kind::HlsSegment: {
            // Only segment files read at construction are served; any other name gets 404.
            const QString path = owner.m_media.hlsDir + QLatin1Char('/') + route.segment;
            if (!files.contains(path))
                setStatus(res, 404);
            else
                send(res, files.value(path), "video/mp2t", fault);
            return;
        }
        case DemoRoute::Kind::Movie:
        case DemoRoute::Kind::Episode: {
            const QString path = route.kind == DemoRoute::Kind::Movie
                ? owner.m_media.filmFor(route.extension)
                : owner.m_media.episodeFor(route.extension);
            send(res, files.value(path), FakeHttpServer::mediaType(path), fault);
            return;
        }
        // Answered before the switch.
        case DemoRoute::Kind::Control:
        case DemoRoute::Kind::Artwork:
        case DemoRoute::Kind::Tmdb:
        case DemoRoute::Kind::Subtitles:
        case DemoRoute::Kind::Unknown:
            break;
        }
        // The 404 for the kinds answered before the switch; those return earlier.
        setStatus(res, 404);
    }

    // `rule=off` clears every rule. Any other text is parsed; a bad rule gets 400 with the parse
    // message. A good rule is appended after the existing ones, which keep precedence.
    void control(const QUrlQuery &query, httplib::Response &res)
    {
        const QString rule = query.queryItemValue(QStringLiteral("rule"), QUrl::FullyDecoded);
        if (rule == QLatin1String("off")) {
            owner.m_faults.clear();
            res.set_content("ok\n", "text/plain");
            return;
        }
        QString error;
        const auto fault = DemoFault::parse(rule, &error);
        if (!fault) {
            res.status = 400;
            res.set_content(error.toStdString() + '\n', "text/plain");
            return;
        }
        owner.m_faults.add(*fault);
        res.set_content("ok\n", "text/plain");
    }
};

// The answers, artwork, TMDB ids, TMDB API and subtitle API are all built from the moved-in
// catalogue, media lengths and options.
DemoServer::DemoServer(DemoCatalogue catalogue, DemoMedia media, Options options)
    : m_catalogue(std::move(catalogue))
    , m_media(std::move(media))
    , m_options(std::move(options))
    , m_answers(m_catalogue, m_options.username, m_options.password)
    , m_artwork(m_catalogue)
    , m_tmdbIds(m_catalogue)
    , m_tmdb(m_catalogue, m_tmdbIds, m_options.tmdbKey)
    , m_subtitles(m_catalogue, m_tmdbIds, m_options.subtitlesKey, m_media.filmSeconds)
    , d(std::make_unique<Impl>(*this))
{
    m_answers.setLengths(m_media.filmSeconds, m_media.episodeSeconds);
    // Every served file is read into memory once; `readWhole` throws if one cannot be opened.
    for (const QString &path : m_media.files())
        d->files.insert(path, readWhole(path));
    // An empty live clip would give a zero allowance in `bytesAllowed` and a zero divisor in
    // `sendLive`'s modulo, so it is refused here.
    if (d->files.value(m_media.liveTs).isEmpty())
        throw std::runtime_error("DemoServer: the live clip is empty");

    const auto handler = [this](const httplib::Request &req, httplib::Response &res) { d->handle(req, res); };
    d->server.Get(R"(/.*)", handler);
    // The stand-in OpenSubtitles takes these.
    d->server.Post(R"(/opensubtitles/.*)", handler);
    d->server.Delete(R"(/opensubtitles/.*)", handler);
    // Live streams hold a thread each for as long as they play.
    d->server.new_task_queue = [] { return new httplib::ThreadPool(48); };
    // Idle keep-alive connections close after 2 s, and a client that stops reading for 30 s is cut
    // off.
    d->server.set_keep_alive_timeout(2);
    d->server.set_write_timeout(30, 0);
}

DemoServer::~DemoServer()
{
    stop();
}

bool DemoServer::start(quint16 port)
{
    if (port == 0) {
        // Port 0 lets the system choose a free port; the chosen one is stored for `baseUrl`.
        d->port = d->server.bind_to_any_port("127.0.0.1");
        if (d->port <= 0)
            return false;
    } else {
        if (!d->server.bind_to_port("127.0.0.1", port))
            return false;
        d->port = port;
    }
    // The catalogue's addresses are rewritten only now, once the port is known, and before any
    // request can be served.
    m_catalogue.rewritePanelAddress(baseUrl(), m_options.username, m_options.password);
    m_catalogue.rewriteArtworkAddresses(baseUrl());
    d->thread = std::thread([this] { d->server.listen_after_bind(); });
    // Waits until the listen loop runs, so a request sent right after `start` returns is accepted.
    while (!d->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void DemoServer::stop()
{
    // The flag goes first so that pauses and live streams finish. The server can then stop and the
    // join returns. A second call finds the thread no longer joinable.
    d->stopping = true;
    d->server.stop();
    if (d->thread.joinable())
        d->thread.join();
}

quint16 DemoServer::port() const
{
    return quint16(d->port);
}

// Uses the stored port, which is 0 before `start`.
QString DemoServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(d->port);
}

// Environment variables that point TMDB and OpenSubtitles clients at this server's routes, with
// the keys it expects.
QList<std::pair<QString, QString>> DemoServer::standInEnvironment() const
{
    return {
        { QStringLiteral("ZUMLI_TMDB_API_BASE"), baseUrl() + QStringLiteral("/tmdb") },
        { QStringLiteral("ZUMLI_TMDB_IMAGE_BASE"), baseUrl() + QStringLiteral("/art/tmdb") },
        { QStringLiteral("ZUMLI_TMDB_API_KEY"), m_options.tmdbKey },
        { QStringLiteral("ZUMLI_OPENSUBTITLES_BASE"), baseUrl() + QStringLiteral("/opensubtitles") },
        { QStringLiteral("ZUMLI_OPENSUBTITLES_API_KEY"), m_options.subtitlesKey },
    };
}
