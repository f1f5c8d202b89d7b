/*
 * Runs a fake subtitle API on a loopback httplib server whose listening loop has its own thread.
 * Every GET, POST and DELETE goes to Impl::handle, which turns the request into a Request, appends
 * it to the log, and picks a Reply in replyFor by exact method and path. The replies and the log
 * share one mutex, so tests may change replies or read the log while the server thread answers.
 * The constructor returns only once the server is running, and the destructor stops it and joins
 * the thread.
 */
#include "FakeOpenSubtitles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>

#include <httplib.h>

#include <chrono>
#include <optional>
#include <thread>

struct FakeOpenSubtitles::Impl
{
    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable QMutex mutex;
    QList<Request> log;
    // The default search page holds one entry with id "1", language "en" and a single file 101.
    Reply search = Reply::json(searchPage({ { QStringLiteral("1"), QStringLiteral("en"), { 101 } } }));
    // The default answer is built per request in replyFor, because the link needs the port, which
    // is only known after the constructor has bound the server.
    std::optional<Reply> download; // none: a link to the file route
    Reply file = Reply { 200, defaultSubtitle(), "text/vtt" };
    Reply login = Reply::json(
        R"({"token":"token-1","user":{"allowed_downloads":20,"level":"Sub leecher","user_id":7,"vip":false},"status":200})");
    Reply logout = Reply::json(R"({"message":"token successfully destroyed","status":200})");

    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(port); }

    // Returns a copy taken under the mutex, so a setter may replace the reply while it is still
    // being sent. The method and path must both match: a GET to /api/v1/download falls through to
    // the 404.
    Reply replyFor(const Request &request)
    {
        QMutexLocker lock(&mutex);
        if (request.path == QLatin1String("/api/v1/subtitles") && request.method == QLatin1String("GET"))
            return search;
        if (request.path == QLatin1String("/api/v1/download") && request.method == QLatin1String("POST")) {
            if (download)
                return *download;
            // origin() is read at request time, so the link always carries the bound port.
            const QJsonObject body { { QStringLiteral("link"), origin() + QStringLiteral("/files/subtitle") },
                { QStringLiteral("file_name"), QStringLiteral("subtitle.vtt") },
                { QStringLiteral("requests"), 1 }, { QStringLiteral("remaining"), 99 },
                { QStringLiteral("reset_time"), QStringLiteral("23 hours and 59 minutes") } };
            return Reply::json(QJsonDocument(body).toJson(QJsonDocument::Compact));
        }
        if (request.path == QLatin1String("/files/subtitle") && request.method == QLatin1String("GET"))
            return file;
        if (request.path == QLatin1String("/api/v1/login") && request.method == QLatin1String("POST"))
            return login;
        if (request.path == QLatin1String("/api/v1/logout") && request.method == QLatin1String("DELETE"))
            return logout;
        // contentType keeps its "application/json" default.
        return Reply { 404, R"({"message":"not found"})" };
    }

    // The request is logged before its reply is chosen, so it shows up in the log even while a
    // delayed reply is still sleeping.
    void handle(const httplib::Request &req, httplib::Response &res)
    {
        Request request;
        request.method = QString::fromStdString(req.method);
        request.path = QString::fromStdString(req.path);
        // The query is split from the raw target by hand to keep the order and raw form of its
        // items. Each pair splits at its first '=', so "a=1&b" gives ("a","1") and ("b","").
        // fromPercentEncoding leaves '+' as is, so "q=a%20b+c" gives "a b+c".
        const QByteArray target = QByteArray::fromStdString(req.target);
        const qsizetype question = target.indexOf('?');
        if (question >= 0) {
            request.rawQuery = target.mid(question + 1);
            for (const QByteArray &pair : request.rawQuery.split('&')) {
                const qsizetype eq = pair.indexOf('=');
                const QByteArray name = eq >= 0 ? pair.left(eq) : pair;
                const QByteArray value = eq >= 0 ? pair.mid(eq + 1) : QByteArray();
                request.queryItems.append(
                    { QUrl::fromPercentEncoding(name), QUrl::fromPercentEncoding(value) });
            }
        }
        // Names are lower-cased to match Request::header; when a name repeats, the map keeps only
        // one value.
        for (const auto &[name, value] : req.headers)
            request.headers.insert(QString::fromStdString(name).toLower(), QString::fromStdString(value));
        request.body = QByteArray::fromStdString(req.body);
        {
            QMutexLocker lock(&mutex);
            log.append(request);
        }
        const Reply reply = replyFor(request);
        // The sleep runs after the mutex has been released, so other requests and setters are not
        // held up.
        if (reply.delayMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
        res.status = reply.status;
        res.set_content(reply.body.toStdString(), reply.contentType.toStdString());
    }
};

FakeOpenSubtitles::FakeOpenSubtitles()
    : d(std::make_unique<Impl>())
{
    // The pattern "/.*" routes every path of these three methods to handle, which leaves the
    // matching to replyFor.
    auto dispatch = [this](const httplib::Request &req, httplib::Response &res) { d->handle(req, res); };
    const std::string any = R"(/.*)";
    d->server.Get(any, dispatch);
    d->server.Post(any, dispatch);
    d->server.Delete(any, dispatch);
    // One request per connection: the client's idle connections must not
    // hold the server open when a test ends.
    d->server.set_keep_alive_max_count(1);
    // Port 0 lets the system choose the port; it is stored before the thread starts, so origin()
    // is valid at once.
    d->port = d->server.bind_to_any_port("127.0.0.1");
    d->thread = std::thread([this] { d->server.listen_after_bind(); });
    // Polls until the server is listening, so a test's first request cannot arrive before the
    // listening loop has started.
    while (!d->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeOpenSubtitles::~FakeOpenSubtitles()
{
    // stop makes listen_after_bind return on the server thread, which can then be joined.
    d->server.stop();
    if (d->thread.joinable())
        d->thread.join();
}

QString FakeOpenSubtitles::origin() const
{
    return d->origin();
}

QUrl FakeOpenSubtitles::baseURL() const
{
    return QUrl(d->origin() + QStringLiteral("/api/v1"));
}

QString FakeOpenSubtitles::fileLink() const
{
    return d->origin() + QStringLiteral("/files/subtitle");
}

void FakeOpenSubtitles::setSearchReply(const Reply &reply)
{
    QMutexLocker lock(&d->mutex);
    d->search = reply;
}

void FakeOpenSubtitles::setDownloadReply(const Reply &reply)
{
    QMutexLocker lock(&d->mutex);
    d->download = reply;
}

void FakeOpenSubtitles::setFileReply(const Reply &reply)
{
    QMutexLocker lock(&d->mutex);
    d->file = reply;
}

void FakeOpenSubtitles::setLoginReply(const Reply &reply)
{
    QMutexLocker lock(&d->mutex);
    d->login = reply;
}

void FakeOpenSubtitles::setLogoutReply(const Reply &reply)
{
    QMutexLocker lock(&d->mutex);
    d->logout = reply;
}

QList<FakeOpenSubtitles::Request> FakeOpenSubtitles::requests() const
{
    QMutexLocker lock(&d->mutex);
    return d->log;
}

// Matches the path exactly; the query is not part of it.
QList<FakeOpenSubtitles::Request> FakeOpenSubtitles::requests(const QString &path) const
{
    QMutexLocker lock(&d->mutex);
    QList<Request> matching;
    for (const Request &request : d->log) {
        if (request.path == path)
            matching.append(request);
    }
    return matching;
}

void FakeOpenSubtitles::clearRequests()
{
    QMutexLocker lock(&d->mutex);
    d->log.clear();
}

// Each entry becomes one "subtitle" item, and each of its file ids becomes a file named
// "file-<id>.srt". For example, Entry{"1","en",{101}} yields files
// [{file_id:101,file_name:"file-101.srt"}]. The page is always single, with total_count set to the
// number of entries.
QByteArray FakeOpenSubtitles::searchPage(const QList<Entry> &entries)
{
    QJsonArray data;
    for (const Entry &entry : entries) {
        QJsonArray files;
        for (qint64 id : entry.fileIds)
            files.append(QJsonObject { { QStringLiteral("file_id"), id },
                { QStringLiteral("file_name"), QStringLiteral("file-%1.srt").arg(id) } });
        data.append(QJsonObject { { QStringLiteral("id"), entry.id },
            { QStringLiteral("type"), QStringLiteral("subtitle") },
            { QStringLiteral("attributes"),
                QJsonObject { { QStringLiteral("language"), entry.language },
                    { QStringLiteral("download_count"), 1200 },
                    { QStringLiteral("release"), QStringLiteral("Release.1080p") },
                    { QStringLiteral("files"), files }, { QStringLiteral("hearing_impaired"), false } } } });
    }
    const QJsonObject page { { QStringLiteral("total_pages"), 1 },
        { QStringLiteral("total_count"), entries.size() }, { QStringLiteral("page"), 1 },
        { QStringLiteral("data"), data } };
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

QByteArray FakeOpenSubtitles::defaultSubtitle()
{
    return QByteArrayLiteral("WEBVTT\n\n00:00:01.000 --> 00:00:02.000\nMerhaba\n");
}
