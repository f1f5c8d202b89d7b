/*
 * Fakes the TMDB API below "/3" on a FakeHttpServer, and runs a second raw-socket server (Dropper)
 * that cuts every reply short. Tests register search results, details, people and images, and may
 * set a failure for each API path. Each route's handler calls answer, which reads the failure
 * under m_mutex and then either returns the error or builds the normal body from a callback.
 * m_routes records which API paths already have a route, so fail() adds a route only where there
 * is none. Handlers run on the server's threads, several at once, so every shared map is read
 * under m_mutex.
 */
#include "FakeTmdbServer.h"

#include <QJsonDocument>
#include <QMutexLocker>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {
// Keys that addDetail removes from a detail when the request has no append_to_response.
const QStringList kAppendedParts { QStringLiteral("credits"), QStringLiteral("videos"),
    QStringLiteral("similar"), QStringLiteral("recommendations"), QStringLiteral("combined_credits") };

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}
} // namespace

// Accepts connections, reads the request head, starts a 200 reply that
// promises more body than it sends, and closes the connection.
class FakeTmdbServer::Dropper
{
public:
    // Binds to loopback on port 0 and reads the chosen port back with getsockname. The thread
    // starts last, after m_port has been set.
    Dropper()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_socket, 16);
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { run(); });
    }

    // run's poll wakes at least every 50 ms, so the loop sees m_stop within that time. The socket
    // is closed only after the join, so run never polls a closed descriptor.
    ~Dropper()
    {
        m_stop = true;
        ::shutdown(m_socket, SHUT_RDWR);
        m_thread.join();
        ::close(m_socket);
    }

    quint16 port() const { return m_port; }

    QList<QByteArray> heads() const
    {
        QMutexLocker lock(&m_mutex);
        return m_heads;
    }

private:
    // Serves one client at a time. The head is read until the blank line, until 2 s of silence, or
    // until the peer closes, and it is recorded even when incomplete. A request body is never
    // read.
    void run()
    {
        while (!m_stop) {
            pollfd p { m_socket, POLLIN, 0 };
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0)
                continue;
            QByteArray head;
            char buffer[4096];
            while (!head.contains("\r\n\r\n")) {
                pollfd c { client, POLLIN, 0 };
                if (::poll(&c, 1, 2000) <= 0)
                    break;
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                head.append(buffer, n);
            }
            {
                QMutexLocker lock(&m_mutex);
                m_heads.append(head);
            }
            // The header promises 4096 bytes, but only this fragment is sent before the close, so
            // the client sees a body that is both truncated and malformed.
            const QByteArray partial = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                       "Content-Length: 4096\r\n\r\n{\"page\":1,\"results\":[";
            ::send(client, partial.constData(), size_t(partial.size()), MSG_NOSIGNAL);
            ::close(client);
        }
    }

    int m_socket = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
    mutable QMutex m_mutex;
    QList<QByteArray> m_heads;
};

FakeTmdbServer::FakeTmdbServer()
    : m_dropper(std::make_unique<Dropper>())
{
    // The search paths are listed before any test calls fail(), so fail() on them adds no second
    // route.
    m_routes = { QStringLiteral("/search/movie"), QStringLiteral("/search/tv") };
    addSearch(QStringLiteral("/search/movie"), "year", "release_date");
    addSearch(QStringLiteral("/search/tv"), "first_air_date_year", "first_air_date");
}

FakeTmdbServer::~FakeTmdbServer() = default;

QString FakeTmdbServer::origin() const
{
    return m_http.baseUrl();
}

QString FakeTmdbServer::droppingOrigin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_dropper->port());
}

QList<QByteArray> FakeTmdbServer::droppedRequests() const
{
    return m_dropper->heads();
}

QByteArray FakeTmdbServer::unauthorizedBody()
{
    return R"({"status_code":7,"status_message":"Invalid API key: You must be granted a valid key.","success":false})";
}

QByteArray FakeTmdbServer::notFoundBody()
{
    return R"({"success":false,"status_code":34,"status_message":"The resource you requested could not be found."})";
}

// The callback body() is called only after the lock is released: the callbacks in addSearch and
// addPerson lock m_mutex themselves, and a QMutex is not recursive. A path without an entry gets a
// default-constructed Failing.
FakeResponse FakeTmdbServer::answer(const QString &apiPath, const std::function<QJsonObject()> &body)
{
    Failing failing;
    {
        QMutexLocker lock(&m_mutex);
        failing = m_failures.value(apiPath);
    }
    switch (failing.failure) {
    case Failure::none:
        break;
    case Failure::unauthorized:
        return FakeResponse::json(unauthorizedBody(), 401);
    case Failure::notFound:
        return FakeResponse::json(notFoundBody(), 404);
    case Failure::serverError:
        return FakeResponse::json(R"({"status_code":11,"status_message":"Internal error."})", 500);
    case Failure::malformedJson:
        return FakeResponse::json(R"({"page":1,"results":[{"id":1,)");
    // Turns a number into a string, for example "id":42 into "id":"42". A body without an id gets
    // "page":"1" instead.
    case Failure::typeViolation: {
        QJsonObject object = body();
        if (object.contains(QLatin1String("id")))
            object.insert(
                QStringLiteral("id"), QString::number(object.value(QLatin1String("id")).toInteger()));
        else
            object.insert(QStringLiteral("page"), QStringLiteral("1"));
        return FakeResponse::json(compact(object));
    }
    case Failure::slow: {
        // Here failing.value is the delay in milliseconds.
        FakeResponse response = FakeResponse::json(compact(body()));
        response.delayMs = failing.value;
        return response;
    }
    case Failure::status:
        // Here failing.value is the status. A 204 or 304 is sent with an empty body.
        return FakeResponse::json(
            failing.value == 204 || failing.value == 304 ? QByteArray() : compact(body()), failing.value);
    }
    return FakeResponse::json(compact(body()));
}

// An unknown query gives an empty result list. When the year item is set, only results whose date
// starts with it are kept, so "1999" keeps "1999-03-31" and drops results that have no date. The
// inner callback captures request by reference; this holds because answer calls it before the
// handler returns.
void FakeTmdbServer::addSearch(const QString &apiPath, const char *yearItem, const char *dateKey)
{
    const bool series = apiPath == QLatin1String("/search/tv");
    m_http.onGet(QStringLiteral("/3") + apiPath, [=, this](const FakeRequest &request) {
        return answer(apiPath, [&] {
            const QString query = request.query.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded);
            const QString year = request.query.queryItemValue(QLatin1String(yearItem), QUrl::FullyDecoded);
            QJsonArray all;
            {
                QMutexLocker lock(&m_mutex);
                all = (series ? m_seriesResults : m_movieResults).value(query);
            }
            QJsonArray results;
            for (const QJsonValue &r : all) {
                if (year.isEmpty() || r.toObject().value(QLatin1String(dateKey)).toString().startsWith(year))
                    results.append(r);
            }
            return QJsonObject { { QStringLiteral("page"), 1 }, { QStringLiteral("results"), results },
                { QStringLiteral("total_pages"), 1 }, { QStringLiteral("total_results"), results.size() } };
        });
    });
}

// Without append_to_response, the credits, videos and similar parts are removed from a copy of the
// detail.
void FakeTmdbServer::addDetail(const QString &apiPath, const QJsonObject &detail)
{
    {
        QMutexLocker lock(&m_mutex);
        m_routes.insert(apiPath);
    }
    m_http.onGet(QStringLiteral("/3") + apiPath, [=, this](const FakeRequest &request) {
        return answer(apiPath, [&] {
            if (request.query.hasQueryItem(QStringLiteral("append_to_response")))
                return detail;
            QJsonObject lite = detail;
            for (const QString &part : kAppendedParts)
                lite.remove(part);
            return lite;
        });
    });
}

void FakeTmdbServer::addMovie(const QJsonObject &detail)
{
    // The route path comes from the detail's own "id", for example "/movie/42".
    addDetail(QStringLiteral("/movie/%1").arg(detail.value(QLatin1String("id")).toInteger()), detail);
}

void FakeTmdbServer::addSeries(const QJsonObject &detail)
{
    addDetail(QStringLiteral("/tv/%1").arg(detail.value(QLatin1String("id")).toInteger()), detail);
}

void FakeTmdbServer::addEpisode(qint64 seriesId, qint64 season, qint64 episode, const QJsonObject &detail)
{
    addDetail(QStringLiteral("/tv/%1/season/%2/episode/%3").arg(seriesId).arg(season).arg(episode), detail);
}

// All languages of one person share a single route, which is registered only on the first call for
// that id. The handler returns the requested language, or else the first language registered. For
// example, after "en" and then "de", a request for "fr" gets the "en" version.
void FakeTmdbServer::addPerson(const QJsonObject &person, const QString &language)
{
    const qint64 id = person.value(QLatin1String("id")).toInteger();
    const QString apiPath = QStringLiteral("/person/%1").arg(id);
    bool first = false;
    {
        QMutexLocker lock(&m_mutex);
        first = !m_people.contains(id);
        m_people[id].insert(language, person);
        if (first)
            m_firstLanguage.insert(id, language);
    }
    if (!first)
        return;
    {
        QMutexLocker lock(&m_mutex);
        m_routes.insert(apiPath);
    }
    m_http.onGet(QStringLiteral("/3") + apiPath, [=, this](const FakeRequest &request) {
        return answer(apiPath, [&] {
            const QString language = request.query.queryItemValue(QStringLiteral("language"));
            QMutexLocker lock(&m_mutex);
            const auto &byLanguage = m_people[id];
            return byLanguage.value(language, byLanguage.value(m_firstLanguage.value(id)));
        });
    });
}

void FakeTmdbServer::addMovieResults(const QString &query, const QJsonArray &results)
{
    QMutexLocker lock(&m_mutex);
    m_movieResults.insert(query, results);
}

void FakeTmdbServer::addSeriesResults(const QString &query, const QJsonArray &results)
{
    QMutexLocker lock(&m_mutex);
    m_seriesResults.insert(query, results);
}

// Images are served without the "/3" prefix: size "w500" and path "/a.jpg" give "/t/p/w500/a.jpg".
void FakeTmdbServer::addImage(const QString &size, const QString &path, const QByteArray &bytes)
{
    m_http.onGet(QStringLiteral("/t/p/") + size + path, FakeResponse::text(bytes, "image/jpeg"));
}

// Replaces any earlier failure for the path. A route is added only if the path has none yet, and
// m_mutex is released before that route is registered.
void FakeTmdbServer::fail(const QString &apiPath, Failure failure, int value)
{
    QMutexLocker lock(&m_mutex);
    m_failures.insert(apiPath, Failing { failure, value });
    if (m_routes.contains(apiPath))
        return;
    // A path without content gets a route too: it fails as asked while the
    // failure is set and answers TMDB's 404 afterwards.
    m_routes.insert(apiPath);
    lock.unlock();
    m_http.onGet(QStringLiteral("/3") + apiPath, [=, this](const FakeRequest &) {
        {
            QMutexLocker guard(&m_mutex);
            if (m_failures.value(apiPath).failure == Failure::none)
                return FakeResponse::json(notFoundBody(), 404);
        }
        // The fixed body {"id":1} is the body used by typeViolation, slow and status on a path
        // without content.
        return answer(apiPath, [] { return QJsonObject { { QStringLiteral("id"), 1 } }; });
    });
}

void FakeTmdbServer::clearFailure(const QString &apiPath)
{
    QMutexLocker lock(&m_mutex);
    m_failures.remove(apiPath);
}

// An empty apiPath returns every request, including image requests outside "/3".
QList<FakeRequest> FakeTmdbServer::requests(const QString &apiPath) const
{
    const QList<FakeRequest> all = m_http.requests();
    if (apiPath.isEmpty())
        return all;
    QList<FakeRequest> matching;
    for (const FakeRequest &r : all) {
        if (r.path == QStringLiteral("/3") + apiPath)
            matching.append(r);
    }
    return matching;
}

int FakeTmdbServer::requestCount(const QString &apiPath) const
{
    return m_http.requestCount(QStringLiteral("/3") + apiPath);
}

// The date is left out when empty, so a search that gives a year drops this result.
QJsonObject FakeTmdbServer::result(qint64 id, const QString &title, const QString &date)
{
    QJsonObject o { { QStringLiteral("id"), id }, { QStringLiteral("title"), title } };
    if (!date.isEmpty())
        o.insert(QStringLiteral("release_date"), date);
    return o;
}

// Same as result, with the keys a series search reads.
QJsonObject FakeTmdbServer::seriesResult(qint64 id, const QString &name, const QString &date)
{
    QJsonObject o { { QStringLiteral("id"), id }, { QStringLiteral("name"), name } };
    if (!date.isEmpty())
        o.insert(QStringLiteral("first_air_date"), date);
    return o;
}

// A minimal detail for addMovie, which builds its route from this id.
QJsonObject FakeTmdbServer::movie(qint64 id, const QString &title)
{
    return QJsonObject { { QStringLiteral("id"), id }, { QStringLiteral("title"), title } };
}
