#pragma once

#include "TMDBDiskCache.h"
#include "TMDBEndpoints.h"
#include "TMDBEpisodeDetail.h"
#include "TMDBError.h"
#include "TMDBMovieDetail.h"
#include "TMDBPersonDetail.h"
#include "TMDBSearchResponse.h"
#include "TMDBSeriesDetail.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QNetworkRequest>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class NotificationCenter;
class QNetworkAccessManager;
class TMDBRequestLog;

// The collaborators of a TMDBService; every one has a production default.
struct TMDBServiceOptions
{
    // API and image origins (real TMDB unless the environment overrides them).
    TMDBEndpoints endpoints = TMDBEndpoints::fromEnvironment();
    // The disk cache folder; empty result: no disk cache. Default:
    // "ZumliTMDBCache" in the user's caches directory.
    std::function<QString()> cacheDirectory;
    // The time used for disk-cache ages. Default: the system clock.
    std::function<QDateTime()> clock;
    // The interface language, "tr" or "en", read at every use. Default: the
    // shared LocalizationManager's current language.
    std::function<QString()> appLanguage;
    // Build-supplied values by key ("TMDB_API_KEY", "TMDB_ACCESS_TOKEN").
    // Default: ApplicationInfo::value.
    std::function<QString(const QString &key)> credential;
    // Where request lines are numbered and printed. Default: the process log.
    TMDBRequestLog *requestLog = nullptr;
    // Whose "languageDidChange" empties the caches. Default: the shared one.
    NotificationCenter *notifications = nullptr;
    // Inactivity time-out of one HTTP exchange.
    int requestTimeoutMs = 60000;
};

// Client of the TMDB web API version 3 and its image service: searches,
// film/series/episode/person details, title matching, image addresses, with
// memory caches and a 7-day disk cache, both emptied on "languageDidChange".
//
// Threads: the operations may be awaited from the thread that owns the
// service (the main thread for `shared()`) or from any other thread that runs
// an event loop (QCoro::waitFor provides one). The caches are guarded by a
// lock; the HTTP exchange always runs on the owning thread's network manager
// (a QNetworkAccessManager is bound to its thread), and the awaiting caller
// resumes on its own thread; so the owning thread's event loop must keep
// running while a worker waits (never block it on a worker's result). Requests for the same key are not merged; the
// later store wins. A result that arrives after the caches were emptied is
// returned but not stored, so nothing of the old language survives a change.
//
// Errors: TMDBError (invalidURL, requestFailed), URLError (the HTTP exchange
// itself failed: no connection, time-out, connection dropped) and
// JsonDecodeError (a body that does not decode as its record); all derive
// from ZumliError. With neither an API key nor an access token configured,
// no request is sent and every fetch that is not served from a cache raises
// requestFailed.
class TMDBService : public QObject
{
    Q_OBJECT
public:
    using QueryItems = QList<QPair<QString, QString>>;

    enum class PosterSize { small, medium, large, original };
    enum class BackdropSize { small, medium, large, original };
    enum class ProfileSize { small, medium, large, original };

    static QString toRaw(PosterSize size);
    static QString toRaw(BackdropSize size);
    static QString toRaw(ProfileSize size);
    static std::optional<PosterSize> posterSizeFromRaw(const QString &raw);
    static std::optional<BackdropSize> backdropSizeFromRaw(const QString &raw);
    static std::optional<ProfileSize> profileSizeFromRaw(const QString &raw);

    static constexpr double diskCacheMaxAge = 604800; // seconds

    explicit TMDBService(TMDBServiceOptions options = {}, QObject *parent = nullptr);
    ~TMDBService() override;

    // The one instance of the process, owned by the main thread.
    static TMDBService &shared();

    QString baseURL() const; // API address with "/3"
    QString imageBaseURL() const; // image address with "/t/p"

    // "en-US" when the interface language is English, else "tr-TR".
    QString languageCode() const;

    // The disk cache folder (created when missing), or none.
    std::optional<QString> cacheDirectory() const;
    // The disk cache file of a key, or none.
    std::optional<QString> cacheFileURL(const QString &key) const;
    // Empties the memory caches and the disk cache folder.
    void clearCache();

    // baseURL + path with the given query items, then "api_key" and
    // "language" (unless given); none when that is no valid address.
    std::optional<QUrl> makeURL(const QString &path, const QueryItems &items) const;
    // A GET with "Authorization: Bearer <token>", "Content-Type:
    // application/json" and the time-out.
    QNetworkRequest makeRequest(const QUrl &url) const;

    std::optional<QUrl> posterURL(const std::optional<QString> &path, PosterSize size) const;
    std::optional<QUrl> backdropURL(const std::optional<QString> &path, BackdropSize size) const;
    std::optional<QUrl> profileURL(const std::optional<QString> &path, ProfileSize size) const;

    // Searches (results cached per query, year and language).
    QCoro::Task<QList<TMDBSearchResult>> searchMovies(
        QString query, std::optional<QString> year = std::nullopt);
    QCoro::Task<QList<TMDBSearchResult>> searchSeries(
        QString query, std::optional<QString> year = std::nullopt);

    // Film details: full (credits, videos, similar, recommendations
    // appended) and lite (a cached full detail serves a lite request).
    QCoro::Task<TMDBMovieDetail> fetchMovieDetail(qint64 id);
    QCoro::Task<TMDBMovieDetail> fetchMovieDetailLite(qint64 id);
    // From a catalogue title: the known id when given, else the best match;
    // none when nothing matches.
    QCoro::Task<std::optional<TMDBMovieDetail>> findMovieDetail(QString title,
        std::optional<QString> year = std::nullopt, std::optional<qint64> tmdbId = std::nullopt);
    QCoro::Task<std::optional<TMDBMovieDetail>> findMovieDetailLite(QString title,
        std::optional<QString> year = std::nullopt, std::optional<qint64> tmdbId = std::nullopt);
    // The TMDB id of the film that best matches a catalogue title.
    QCoro::Task<std::optional<qint64>> bestMovieMatch(
        QString title, std::optional<QString> year = std::nullopt);

    QCoro::Task<TMDBSeriesDetail> fetchSeriesDetail(qint64 id);
    QCoro::Task<TMDBSeriesDetail> fetchSeriesDetailLite(qint64 id);
    QCoro::Task<std::optional<TMDBSeriesDetail>> findSeriesDetail(QString title,
        std::optional<QString> year = std::nullopt, std::optional<qint64> tmdbId = std::nullopt);
    QCoro::Task<std::optional<TMDBSeriesDetail>> findSeriesDetailLite(QString title,
        std::optional<QString> year = std::nullopt, std::optional<qint64> tmdbId = std::nullopt);
    QCoro::Task<std::optional<qint64>> bestSeriesMatch(
        QString title, std::optional<QString> year = std::nullopt);

    // One episode; never cached.
    QCoro::Task<TMDBEpisodeDetail> fetchEpisodeDetail(qint64 seriesId, qint64 season, qint64 episode);

    // A person with combined credits; an empty biography is completed from
    // the English record when the interface is not English. Cached.
    QCoro::Task<TMDBPersonDetail> fetchPersonDetail(qint64 id);
    // A person in the given language (else the interface's); not cached.
    QCoro::Task<TMDBPersonDetail> fetchPersonDetailInLanguage(
        qint64 id, std::optional<QString> language = std::nullopt);

    // The display text of a TMDB department ("Directing" -> "Yönetmen" in
    // Turkish); other texts unchanged; none for absent or empty input.
    // `appLanguage` is "tr" or "en"; without it the shared
    // LocalizationManager's current language is used.
    static std::optional<QString> localizedDepartment(const std::optional<QString> &department);
    static std::optional<QString> localizedDepartment(
        const std::optional<QString> &department, const QString &appLanguage);
    // "1990-05-17" as a long date ("May 17, 1990" / "17 Mayıs 1990"); other
    // texts unchanged; none for absent or empty input.
    static std::optional<QString> formattedDate(const std::optional<QString> &date);
    static std::optional<QString> formattedDate(
        const std::optional<QString> &date, const QString &appLanguage);

    // The shared LocalizationManager's current language, "tr" or "en".
    static QString currentAppLanguage();

private:
    struct Exchange;

    QCoro::Task<QList<TMDBSearchResult>> search(bool series, QString query, std::optional<QString> year);
    // The detail of `tmdbId` when given, else of the best match for the title.
    template<typename T>
    QCoro::Task<std::optional<T>> findDetail(QString title, std::optional<QString> year,
        std::optional<qint64> tmdbId,
        QCoro::Task<std::optional<qint64>> (TMDBService::*bestMatch)(QString, std::optional<QString>),
        QCoro::Task<T> (TMDBService::*fetch)(qint64));
    template<typename T>
    QCoro::Task<T> fetchDetail(
        QHash<QString, T> &cache, QString prefix, QString path, QString kind, qint64 id);
    template<typename T>
    QCoro::Task<T> fetchDetailLite(
        QHash<QString, T> &cache, QString prefix, QString path, QString kind, qint64 id);

    // Builds, logs, sends and checks one request; gives the parsed body.
    QCoro::Task<QByteArray> fetchJson(QString path, QueryItems items, QString logMessage);
    QCoro::Task<Exchange> exchange(QNetworkRequest request);

    template<typename T>
    std::optional<T> memoryLookup(const QHash<QString, T> &cache, const QString &key) const;
    template<typename T> std::optional<T> loadFromDisk(const QString &key) const;
    template<typename T>
    void remember(
        QHash<QString, T> &cache, const QString &key, const T &value, quint64 generation, bool writeToDisk);
    quint64 generation() const;
    QString credential(const QString &key) const;

    TMDBServiceOptions m_options;
    TMDBDiskCache m_disk;
    TMDBRequestLog *m_log;
    QNetworkAccessManager *m_network;

    mutable QMutex m_mutex; // guards the maps and the generation
    quint64 m_generation = 0;
    QHash<QString, TMDBMovieDetail> m_movieCache;
    QHash<QString, QList<TMDBSearchResult>> m_searchCache;
    QHash<QString, TMDBSeriesDetail> m_seriesCache;
    QHash<QString, TMDBPersonDetail> m_personCache;
};
