#pragma once

#include "tests/support/FakeHttpServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QString>

#include <memory>

// A fake TMDB web API (below "/3") and image service (below "/t/p") on one
// loopback origin, built on FakeHttpServer. Routes:
//   "/3/search/movie", "/3/search/tv": results by "query"; a "year" (film)
//     or "first_air_date_year" (series) keeps the results of that year;
//     an unknown query gives an empty page.
//   "/3/movie/<id>", "/3/tv/<id>": the whole detail when the request has
//     "append_to_response", else the detail without its appended parts.
//   "/3/tv/<id>/season/<s>/episode/<e>", "/3/person/<id>" (per "language",
//     else the first record added), "/t/p/<size><path>" (image bytes).
// Every API path can be made to fail: TMDB's own 401 and 404 bodies, a 500,
// malformed JSON, a type violation (the normal body with its "id" or "page"
// sent as a string), a slow reply or any other status. `droppingOrigin()` is
// a second server that cuts every connection in the middle of a 200 reply.
class FakeTmdbServer
{
public:
    enum class Failure {
        none,
        unauthorized,
        notFound,
        serverError,
        malformedJson,
        typeViolation,
        slow,
        status
    };

    FakeTmdbServer();
    ~FakeTmdbServer();
    FakeTmdbServer(const FakeTmdbServer &) = delete;
    FakeTmdbServer &operator=(const FakeTmdbServer &) = delete;

    QString origin() const; // "http://127.0.0.1:<port>"
    QString droppingOrigin() const; // see above
    // The raw request heads (request line and headers, exactly as sent)
    // that reached the dropping server, in order.
    QList<QByteArray> droppedRequests() const;
    FakeHttpServer &http() { return m_http; }

    void addMovie(const QJsonObject &detail);
    void addSeries(const QJsonObject &detail);
    void addEpisode(qint64 seriesId, qint64 season, qint64 episode, const QJsonObject &detail);
    void addPerson(const QJsonObject &person, const QString &language);
    void addMovieResults(const QString &query, const QJsonArray &results);
    void addSeriesResults(const QString &query, const QJsonArray &results);
    void addImage(const QString &size, const QString &path, const QByteArray &bytes);

    // `apiPath` is below "/3", e.g. "/movie/5". `value` is the delay in ms
    // for `slow` and the status for `status`.
    void fail(const QString &apiPath, Failure failure, int value = 0);
    void clearFailure(const QString &apiPath);

    // Requests received on an API path (all requests when empty).
    QList<FakeRequest> requests(const QString &apiPath = {}) const;
    int requestCount(const QString &apiPath) const;
    void clearRequests() { m_http.clearRequests(); }

    // Small builders of TMDB JSON.
    static QJsonObject result(qint64 id, const QString &title, const QString &date = {});
    static QJsonObject seriesResult(qint64 id, const QString &name, const QString &date = {});
    static QJsonObject movie(qint64 id, const QString &title);

    static QByteArray unauthorizedBody();
    static QByteArray notFoundBody();

private:
    struct Failing
    {
        Failure failure = Failure::none;
        int value = 0;
    };
    class Dropper;

    FakeResponse answer(const QString &apiPath, const std::function<QJsonObject()> &body);
    void addDetail(const QString &apiPath, const QJsonObject &detail);
    void addSearch(const QString &apiPath, const char *yearItem, const char *dateKey);

    FakeHttpServer m_http;
    std::unique_ptr<Dropper> m_dropper;
    mutable QMutex m_mutex;
    QMap<QString, Failing> m_failures;
    QSet<QString> m_routes;
    QMap<QString, QJsonArray> m_movieResults;
    QMap<QString, QJsonArray> m_seriesResults;
    QMap<qint64, QMap<QString, QJsonObject>> m_people;
    QMap<qint64, QString> m_firstLanguage;
};
