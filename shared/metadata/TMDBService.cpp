/*
 * Fetches film, series, episode and person data from TMDB over HTTP and turns it into the metadata
 * records. Search results, film, series and person details are also cached per language, both in
 * memory hashes and in a disk cache. A cached call first checks memory, then disk, and only then
 * goes through fetchJson. fetchJson builds the URL, adds the credentials and runs the request on
 * the network manager's thread before the body is decoded and remembered. A generation counter,
 * bumped by clearCache whenever the app language changes, makes results from fetches begun before
 * the change be dropped instead of stored. The service also builds image URLs for the size enums
 * and formats department names and dates for display.
 */
#include "TMDBService.h"

#include "TMDBRequestLog.h"
#include "TMDBTitleMatcher.h"

#include "shared/model/JsonReader.h"
#include "shared/platform/ApplicationInfo.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/services/LocalizationManager.h"
#include "shared/services/URLError.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QDate>
#include <QFuture>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPromise>
#include <QStringList>
#include <QThread>

#include <memory>

namespace {

// How each cached value is written to and read from its disk file.
template<typename T> struct CacheCodec
{
    // Detail records are stored as one JSON object each, in the form their own toJson writes.
    static T decode(const QByteArray &bytes) { return JsonReader::decodeObjectBytes<T>(bytes); }
    static QJsonDocument encode(const T &value) { return QJsonDocument(value.toJson()); }
};

// Search results are cached as a bare JSON array rather than a response object, because the page
// numbers are not kept.
template<> struct CacheCodec<QList<TMDBSearchResult>>
{
    static QList<TMDBSearchResult> decode(const QByteArray &bytes)
    {
        return JsonReader::decodeArrayBytes<TMDBSearchResult>(bytes);
    }
    static QJsonDocument encode(const QList<TMDBSearchResult> &value)
    {
        return QJsonDocument(TMDBSearchResult::listToJson(value));
    }
};

// Counts an absent text and one of only whitespace alike, so "  " is blank.
bool isBlank(const std::optional<QString> &text)
{
    return !text || text->trimmed().isEmpty();
}

QString percentEncoded(const QString &text)
{
    // Everything but the unreserved characters, so "+" and "&" in a title
    // reach the server as themselves.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// The four parts a full detail fetch asks TMDB to include, matching the optional `credits`,
// `videos`, `similar` and `recommendations` fields.
const QString kAppended = QStringLiteral("credits,videos,similar,recommendations");

} // namespace

// The result of one HTTP exchange. The reply handler fills it on the network thread, and the
// awaiting coroutine reads it through a shared pointer.
struct TMDBService::Exchange
{
    // Set only by the reply handler. It stays false when the future completes without a reply.
    bool finished = false;
    std::optional<URLError> transportError;
    // True when the reply carried an HTTP status at all.
    bool isHttp = false;
    int status = 0;
    // Read only when there was no transport error.
    QByteArray body;
};

// ---------------------------------------------------------------- sizes

QString TMDBService::toRaw(PosterSize size)
{
    // The enumerator `original` breaks out of the switch. It, and any value outside the enum,
    // yields "original".
    switch (size) {
    case PosterSize::small:
        return QStringLiteral("w185");
    case PosterSize::medium:
        return QStringLiteral("w342");
    case PosterSize::large:
        return QStringLiteral("w500");
    case PosterSize::original:
        break;
    }
    return QStringLiteral("original");
}

QString TMDBService::toRaw(BackdropSize size)
{
    switch (size) {
    case BackdropSize::small:
        return QStringLiteral("w300");
    case BackdropSize::medium:
        return QStringLiteral("w780");
    case BackdropSize::large:
        return QStringLiteral("w1280");
    case BackdropSize::original:
        break;
    }
    return QStringLiteral("original");
}

QString TMDBService::toRaw(ProfileSize size)
{
    switch (size) {
    case ProfileSize::small:
        return QStringLiteral("w45");
    case ProfileSize::medium:
        return QStringLiteral("w185");
    case ProfileSize::large:
        return QStringLiteral("h632");
    case ProfileSize::original:
        break;
    }
    return QStringLiteral("original");
}

namespace {
// Inverts toRaw by trying the four enumerators in turn. For example, "w185" gives `small` for
// posters but `medium` for profiles, and "w999" gives nullopt.
template<typename Size> std::optional<Size> sizeFromRaw(const QString &raw)
{
    for (Size s : { Size::small, Size::medium, Size::large, Size::original }) {
        if (TMDBService::toRaw(s) == raw)
            return s;
    }
    return std::nullopt;
}
} // namespace

std::optional<TMDBService::PosterSize> TMDBService::posterSizeFromRaw(const QString &raw)
{
    return sizeFromRaw<PosterSize>(raw);
}

std::optional<TMDBService::BackdropSize> TMDBService::backdropSizeFromRaw(const QString &raw)
{
    return sizeFromRaw<BackdropSize>(raw);
}

std::optional<TMDBService::ProfileSize> TMDBService::profileSizeFromRaw(const QString &raw)
{
    return sizeFromRaw<ProfileSize>(raw);
}

// ---------------------------------------------------------------- set-up

TMDBService::TMDBService(TMDBServiceOptions options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_disk(m_options.cacheDirectory, m_options.clock, qint64(diskCacheMaxAge))
    , m_log(m_options.requestLog ? m_options.requestLog : &TMDBRequestLog::shared())
    , m_network(new QNetworkAccessManager(this))
{
    // Both defaults are filled here, so later calls to `appLanguage` and `credential` never meet
    // an empty function.
    if (!m_options.appLanguage)
        m_options.appLanguage = &TMDBService::currentAppLanguage;
    if (!m_options.credential)
        m_options.credential = &ApplicationInfo::value;
    NotificationCenter *center
        = m_options.notifications ? m_options.notifications : &NotificationCenter::shared();
    // Every cache key ends with the language code, and clearCache also bumps the generation. A
    // change of language therefore empties both caches and stops fetches already in flight from
    // storing results in the old language.
    center->observe(QStringLiteral("languageDidChange"), this, [this](const QVariant &) { clearCache(); });
}

TMDBService::~TMDBService() = default;

TMDBService &TMDBService::shared()
{
    // The static local is initialised once even when first reached from several threads at once.
    // moveToThread also moves the network manager, since it is a child.
    static TMDBService *instance = [] {
        auto *service = new TMDBService;
        // Made on first use, possibly on a worker: it belongs to the main thread.
        if (QCoreApplication *app = QCoreApplication::instance())
            service->moveToThread(app->thread());
        return service;
    }();
    return *instance;
}

QString TMDBService::baseURL() const
{
    return m_options.endpoints.baseURL();
}

QString TMDBService::imageBaseURL() const
{
    return m_options.endpoints.imageBaseURL();
}

QString TMDBService::currentAppLanguage()
{
    return LocalizationManager::shared().languageCode();
}

QString TMDBService::languageCode() const
{
    // Only two codes come out: "en" gives "en-US", and every other app language, including an
    // unknown one, gives "tr-TR".
    return m_options.appLanguage() == QLatin1String("en") ? QStringLiteral("en-US") : QStringLiteral("tr-TR");
}

QString TMDBService::credential(const QString &key) const
{
    return m_options.credential(key);
}

// ---------------------------------------------------------------- caches

std::optional<QString> TMDBService::cacheDirectory() const
{
    return m_disk.directory();
}

std::optional<QString> TMDBService::cacheFileURL(const QString &key) const
{
    return m_disk.filePath(key);
}

void TMDBService::clearCache()
{
    QMutexLocker lock(&m_mutex);
    // The generation is bumped under the same lock that remember checks it under. Any fetch that
    // read the old generation then keeps nothing.
    ++m_generation;
    m_movieCache.clear();
    m_searchCache.clear();
    m_seriesCache.clear();
    m_personCache.clear();
    m_disk.clear();
}

quint64 TMDBService::generation() const
{
    QMutexLocker lock(&m_mutex);
    return m_generation;
}

template<typename T>
std::optional<T> TMDBService::memoryLookup(const QHash<QString, T> &cache, const QString &key) const
{
    // Returns a copy, so the caller holds no reference into the hash after the lock is released.
    QMutexLocker lock(&m_mutex);
    const auto it = cache.constFind(key);
    if (it == cache.constEnd())
        return std::nullopt;
    return *it;
}

template<typename T> std::optional<T> TMDBService::loadFromDisk(const QString &key) const
{
    // A missing file and an undecodable one both come back as nullopt, so the callers go on to
    // fetch.
    const std::optional<QByteArray> bytes = m_disk.read(key);
    if (!bytes)
        return std::nullopt;
    try {
        return CacheCodec<T>::decode(*bytes);
    } catch (const JsonDecodeError &) {
        return std::nullopt; // a corrupt entry is a miss; the next fetch overwrites it
    }
}

template<typename T>
void TMDBService::remember(
    QHash<QString, T> &cache, const QString &key, const T &value, quint64 generation, bool writeToDisk)
{
    QMutexLocker lock(&m_mutex);
    // Comparing against the generation read at the start of the fetch drops results whose request
    // straddled a clearCache.
    if (generation != m_generation)
        return; // the caches were emptied meanwhile: keep nothing of the old language
    cache.insert(key, value);
    // False when the value was itself just read from disk, so it is not written back.
    if (writeToDisk)
        m_disk.write(key, CacheCodec<T>::encode(value).toJson(QJsonDocument::Compact));
}

// ---------------------------------------------------------------- requests

std::optional<QUrl> TMDBService::makeURL(const QString &path, const QueryItems &items) const
{
    // The base URL must yield a scheme and a host. A relative or empty base gives nullopt, which
    // fetchJson reports as invalidURL.
    QUrl url(baseURL() + path, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return std::nullopt;
    QueryItems all = items;
    // The API key travels in the query, while makeRequest also sends the access token as a header.
    all.append({ QStringLiteral("api_key"), credential(QStringLiteral("TMDB_API_KEY")) });
    // A caller-supplied language wins. fetchPersonDetailInLanguage uses this to ask for "en-US"
    // while the app is in Turkish.
    const bool hasLanguage = std::any_of(
        all.cbegin(), all.cend(), [](const auto &item) { return item.first == QLatin1String("language"); });
    if (!hasLanguage)
        all.append({ QStringLiteral("language"), languageCode() });
    QStringList parts;
    // For example, query "Fast & Furious" becomes "query=Fast%20%26%20Furious", followed by
    // api_key and then language=tr-TR.
    for (const auto &[name, value] : all)
        parts.append(percentEncoded(name) + QLatin1Char('=') + percentEncoded(value));
    url.setQuery(parts.join(QLatin1Char('&')), QUrl::StrictMode);
    // Checked a second time, because the query set in strict mode can itself invalidate the URL.
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QNetworkRequest TMDBService::makeRequest(const QUrl &url) const
{
    QNetworkRequest request(url);
    request.setRawHeader(
        "Authorization", "Bearer " + credential(QStringLiteral("TMDB_ACCESS_TOKEN")).toUtf8());
    request.setRawHeader("Content-Type", "application/json");
    // The transfer time-out from the options is what aborts a stalled reply. The handler below
    // then reports it as cancelled.
    request.setTransferTimeout(m_options.requestTimeoutMs);
    return request;
}

QCoro::Task<TMDBService::Exchange> TMDBService::exchange(QNetworkRequest request)
{
    // The network manager belongs to this object's thread: the request is
    // made there and the caller, on whatever thread, awaits its completion.
    auto result = std::make_shared<Exchange>();
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> done = promise->future();
    // The future completes either when the handler calls finish, or when the last copy of the
    // promise is destroyed unfinished, since QPromise cancels and finishes itself then.
    promise->start();
    // The lambda holds a guarded pointer to the manager rather than `this`.
    QPointer<QNetworkAccessManager> network = m_network;
    QMetaObject::invokeMethod(
        m_network,
        [network, request, result, promise] {
            QNetworkReply *reply = network->get(request);
            QObject::connect(reply, &QNetworkReply::finished, reply, [reply, result, promise] {
                const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
                const QNetworkReply::NetworkError error = reply->error();
                result->finished = true;
                result->isHttp = status.isValid();
                result->status = status.toInt();
                // Network-layer and proxy errors (codes below 200), or any
                // error without a response, are failures of the exchange
                // itself; an HTTP error status is judged by its status.
                // The transfer time-out is the only abort of these replies.
                if (error != QNetworkReply::NoError && (int(error) < 200 || !status.isValid())) {
                    result->transportError
                        = URLError::fromReply(*reply, error == QNetworkReply::OperationCanceledError);
                } else {
                    result->body = reply->readAll();
                }
                // deleteLater, because the reply is still emitting `finished` at this point.
                reply->deleteLater();
                promise->finish();
            });
        },
        Qt::QueuedConnection);
    co_await done;
    // Reached when the future completed without the handler running, so no reply exists.
    if (!result->finished)
        throw URLError(URLError::Code::cancelled, QStringLiteral("The request was cancelled"),
            QNetworkReply::OperationCanceledError);
    co_return *result;
}

QCoro::Task<QByteArray> TMDBService::fetchJson(QString path, QueryItems items, QString logMessage)
{
    const std::optional<QUrl> url = makeURL(path, items);
    if (!url)
        throw TMDBError(TMDBError::Kind::invalidURL);
    // The request is refused before anything is logged or sent if neither credential is set.
    if (credential(QStringLiteral("TMDB_API_KEY")).isEmpty()
        && credential(QStringLiteral("TMDB_ACCESS_TOKEN")).isEmpty())
        throw TMDBError::notConfigured(); // TMDB would refuse the request
    m_log->log(logMessage);
    const QNetworkRequest request = makeRequest(*url);
    const Exchange response = co_await exchange(request);
    if (response.transportError)
        throw *response.transportError;
    // Only a plain 200 counts as success. Any other status, redirects included, becomes
    // requestFailed without looking at the body.
    if (!response.isHttp || response.status != 200)
        throw TMDBError(TMDBError::Kind::requestFailed);
    co_return response.body;
}

// ---------------------------------------------------------------- images

namespace {
std::optional<QUrl> imageURL(const QString &base, const std::optional<QString> &path, const QString &size)
{
    if (!path)
        return std::nullopt;
    // The size segment sits directly before the path, so a path "/abc.jpg" at "w342" gives base +
    // "/w342/abc.jpg".
    const QUrl url(base + QLatin1Char('/') + size + *path, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}
} // namespace

std::optional<QUrl> TMDBService::posterURL(const std::optional<QString> &path, PosterSize size) const
{
    return imageURL(imageBaseURL(), path, toRaw(size));
}

std::optional<QUrl> TMDBService::backdropURL(const std::optional<QString> &path, BackdropSize size) const
{
    return imageURL(imageBaseURL(), path, toRaw(size));
}

std::optional<QUrl> TMDBService::profileURL(const std::optional<QString> &path, ProfileSize size) const
{
    return imageURL(imageBaseURL(), path, toRaw(size));
}

// ---------------------------------------------------------------- searches

QCoro::Task<QList<TMDBSearchResult>> TMDBService::searchMovies(QString query, std::optional<QString> year)
{
    return search(false, std::move(query), std::move(year));
}

QCoro::Task<QList<TMDBSearchResult>> TMDBService::searchSeries(QString query, std::optional<QString> year)
{
    return search(true, std::move(query), std::move(year));
}

QCoro::Task<QList<TMDBSearchResult>> TMDBService::search(
    bool series, QString query, std::optional<QString> year)
{
    // Read before the first await, so a clearCache during the fetch is detected by remember.
    const quint64 generationAtStart = generation();
    // For example, series "Dark" with year "2017" in Turkish gives "search_tv_Dark_2017_tr-TR".
    // With no year it gives "search_tv_Dark__tr-TR", the same key an empty year produces.
    const QString key = (series ? QStringLiteral("search_tv_") : QStringLiteral("search_")) + query
        + QLatin1Char('_') + year.value_or(QString()) + QLatin1Char('_') + languageCode();
    if (auto hit = memoryLookup(m_searchCache, key))
        co_return *hit;
    if (auto stored = loadFromDisk<QList<TMDBSearchResult>>(key)) {
        remember(m_searchCache, key, *stored, generationAtStart, false);
        co_return *stored;
    }
    QueryItems items { { QStringLiteral("query"), query } };
    // An empty year adds no filter, matching its cache key. The filter is named
    // first_air_date_year for series and year for films.
    if (year && !year->isEmpty())
        items.append({ series ? QStringLiteral("first_air_date_year") : QStringLiteral("year"), *year });
    const QString message = (series ? QStringLiteral("search series '") : QStringLiteral("search movie '"))
        + query + QStringLiteral("' year=") + (year ? *year : QStringLiteral("nil"));
    const QString path = series ? QStringLiteral("/search/tv") : QStringLiteral("/search/movie");
    const QByteArray body = co_await fetchJson(path, items, message);
    // Only the result list is kept. The page and total counts are discarded before caching.
    const QList<TMDBSearchResult> results = JsonReader::decodeObjectBytes<TMDBSearchResponse>(body).results;
    remember(m_searchCache, key, results, generationAtStart, true);
    co_return results;
}

// ---------------------------------------------------------------- details

template<typename T>
QCoro::Task<T> TMDBService::fetchDetail(
    QHash<QString, T> &cache, QString prefix, QString path, QString kind, qint64 id)
{
    const quint64 generationAtStart = generation();
    // For example, "movie_42_en-US". fetchDetailLite reads this same key but never writes it.
    const QString key = prefix + QString::number(id) + QLatin1Char('_') + languageCode();
    if (auto hit = memoryLookup(cache, key))
        co_return *hit;
    if (auto stored = loadFromDisk<T>(key)) {
        remember(cache, key, *stored, generationAtStart, false);
        co_return *stored;
    }
    QueryItems items;
    // The full fetch asks for all four appended parts in the one request.
    items.append({ QString(QLatin1String("append_to_response")), kAppended });
    const QString message = QLatin1String("detail ") + kind + QString::number(id);
    const QString fullPath = path + QString::number(id);
    const QByteArray body = co_await fetchJson(fullPath, items, message);
    const T detail = JsonReader::decodeObjectBytes<T>(body);
    remember(cache, key, detail, generationAtStart, true);
    co_return detail;
}

template<typename T>
QCoro::Task<T> TMDBService::fetchDetailLite(
    QHash<QString, T> &cache, QString prefix, QString path, QString kind, qint64 id)
{
    const quint64 generationAtStart = generation();
    const QString number = QString::number(id);
    // A full record satisfies a lite request, so the full key is tried first, in memory and then
    // on disk, before the lite key.
    const QString fullKey = prefix + number + QLatin1Char('_') + languageCode();
    if (auto hit = memoryLookup(cache, fullKey))
        co_return *hit;
    // For example, "series_lite_7_tr-TR". fetchDetail never reads this key, so a lite record can
    // never stand in for a full one.
    const QString liteKey
        = prefix + QString(QLatin1String("lite_")) + number + QLatin1Char('_') + languageCode();
    if (auto hit = memoryLookup(cache, liteKey))
        co_return *hit;
    if (auto stored = loadFromDisk<T>(fullKey)) {
        remember(cache, fullKey, *stored, generationAtStart, false);
        co_return *stored;
    }
    if (auto stored = loadFromDisk<T>(liteKey)) {
        remember(cache, liteKey, *stored, generationAtStart, false);
        co_return *stored;
    }
    const QString fullPath = path + number;
    const QString message = QLatin1String("detail-lite ") + kind + number;
    const QueryItems none;
    // No append_to_response is sent, so the record has no credits, videos, similar or
    // recommendations.
    const QByteArray body = co_await fetchJson(fullPath, none, message);
    const T detail = JsonReader::decodeObjectBytes<T>(body);
    remember(cache, liteKey, detail, generationAtStart, true);
    co_return detail;
}

QCoro::Task<TMDBMovieDetail> TMDBService::fetchMovieDetail(qint64 id)
{
    // The path "/movie/" gives the request URL, while "movie/" only labels the log message.
    return fetchDetail(
        m_movieCache, QStringLiteral("movie_"), QStringLiteral("/movie/"), QStringLiteral("movie/"), id);
}

QCoro::Task<TMDBMovieDetail> TMDBService::fetchMovieDetailLite(qint64 id)
{
    return fetchDetailLite(
        m_movieCache, QStringLiteral("movie_"), QStringLiteral("/movie/"), QStringLiteral("movie/"), id);
}

QCoro::Task<TMDBSeriesDetail> TMDBService::fetchSeriesDetail(qint64 id)
{
    return fetchDetail(
        m_seriesCache, QStringLiteral("series_"), QStringLiteral("/tv/"), QStringLiteral("tv/"), id);
}

QCoro::Task<TMDBSeriesDetail> TMDBService::fetchSeriesDetailLite(qint64 id)
{
    return fetchDetailLite(
        m_seriesCache, QStringLiteral("series_"), QStringLiteral("/tv/"), QStringLiteral("tv/"), id);
}

// ---------------------------------------------------------------- matching

QCoro::Task<std::optional<qint64>> TMDBService::bestMovieMatch(QString title, std::optional<QString> year)
{
    // The matcher is given a search callback that goes through searchMovies, so every query it
    // tries is cached like any other search.
    return TMDBTitleMatcher::findBestMatch(
        std::move(title), std::move(year), [this](QString query, std::optional<QString> y) {
            return searchMovies(std::move(query), std::move(y));
        });
}

QCoro::Task<std::optional<qint64>> TMDBService::bestSeriesMatch(QString title, std::optional<QString> year)
{
    return TMDBTitleMatcher::findBestMatch(
        std::move(title), std::move(year), [this](QString query, std::optional<QString> y) {
            return searchSeries(std::move(query), std::move(y));
        });
}

template<typename T>
QCoro::Task<std::optional<T>> TMDBService::findDetail(QString title, std::optional<QString> year,
    std::optional<qint64> tmdbId,
    QCoro::Task<std::optional<qint64>> (TMDBService::*bestMatch)(QString, std::optional<QString>),
    QCoro::Task<T> (TMDBService::*fetch)(qint64))
{
    // A known id skips the title search entirely.
    std::optional<qint64> id = tmdbId;
    if (!id)
        id = co_await (this->*bestMatch)(std::move(title), std::move(year));
    // No match yields nullopt. Errors from the search or the fetch are thrown to the caller
    // instead.
    if (!id)
        co_return std::nullopt;
    T detail = co_await (this->*fetch)(*id);
    co_return detail;
}

QCoro::Task<std::optional<TMDBMovieDetail>> TMDBService::findMovieDetail(
    QString title, std::optional<QString> year, std::optional<qint64> tmdbId)
{
    return findDetail<TMDBMovieDetail>(std::move(title), std::move(year), tmdbId,
        &TMDBService::bestMovieMatch, &TMDBService::fetchMovieDetail);
}

QCoro::Task<std::optional<TMDBMovieDetail>> TMDBService::findMovieDetailLite(
    QString title, std::optional<QString> year, std::optional<qint64> tmdbId)
{
    return findDetail<TMDBMovieDetail>(std::move(title), std::move(year), tmdbId,
        &TMDBService::bestMovieMatch, &TMDBService::fetchMovieDetailLite);
}

QCoro::Task<std::optional<TMDBSeriesDetail>> TMDBService::findSeriesDetail(
    QString title, std::optional<QString> year, std::optional<qint64> tmdbId)
{
    return findDetail<TMDBSeriesDetail>(std::move(title), std::move(year), tmdbId,
        &TMDBService::bestSeriesMatch, &TMDBService::fetchSeriesDetail);
}

QCoro::Task<std::optional<TMDBSeriesDetail>> TMDBService::findSeriesDetailLite(
    QString title, std::optional<QString> year, std::optional<qint64> tmdbId)
{
    return findDetail<TMDBSeriesDetail>(std::move(title), std::move(year), tmdbId,
        &TMDBService::bestSeriesMatch, &TMDBService::fetchSeriesDetailLite);
}

// ---------------------------------------------------------------- episode, person

QCoro::Task<TMDBEpisodeDetail> TMDBService::fetchEpisodeDetail(qint64 seriesId, qint64 season, qint64 episode)
{
    // Episodes are never cached. Each call makes a request.
    const QString series = QString::number(seriesId);
    const QString s = QString::number(season);
    const QString e = QString::number(episode);
    const QString path
        = QStringLiteral("/tv/") + series + QStringLiteral("/season/") + s + QStringLiteral("/episode/") + e;
    const QString message
        = QStringLiteral("episode tv/") + series + QStringLiteral("/s") + s + QStringLiteral("/e") + e;
    const QueryItems none;
    const QByteArray body = co_await fetchJson(path, none, message);
    co_return JsonReader::decodeObjectBytes<TMDBEpisodeDetail>(body);
}

QCoro::Task<TMDBPersonDetail> TMDBService::fetchPersonDetailInLanguage(
    qint64 id, std::optional<QString> language)
{
    QueryItems items { { QStringLiteral("append_to_response"), QStringLiteral("combined_credits") } };
    // Without a language, makeURL adds the app's language code.
    if (language)
        items.append({ QStringLiteral("language"), *language });
    const QString number = QString::number(id);
    const QString path = QStringLiteral("/person/") + number;
    // The log shows the language actually sent, whether given or defaulted.
    const QString shownLanguage = language ? *language : languageCode();
    const QString message = QStringLiteral("person/") + number + QStringLiteral(" lang=") + shownLanguage;
    const QByteArray body = co_await fetchJson(path, items, message);
    co_return JsonReader::decodeObjectBytes<TMDBPersonDetail>(body);
}

QCoro::Task<TMDBPersonDetail> TMDBService::fetchPersonDetail(qint64 id)
{
    const quint64 generationAtStart = generation();
    const QString language = languageCode();
    const QString key = QStringLiteral("person_") + QString::number(id) + QLatin1Char('_') + language;
    if (auto hit = memoryLookup(m_personCache, key))
        co_return *hit;
    if (auto stored = loadFromDisk<TMDBPersonDetail>(key)) {
        remember(m_personCache, key, *stored, generationAtStart, false);
        co_return *stored;
    }
    const std::optional<QString> noLanguage;
    TMDBPersonDetail person = co_await fetchPersonDetailInLanguage(id, noLanguage);
    // languageCode yields only "en-US" or "tr-TR", so this fallback runs exactly when the app is
    // in Turkish and the Turkish biography is blank.
    if (isBlank(person.biography) && !language.toLower().startsWith(QLatin1String("en"))) {
        std::optional<TMDBPersonDetail> english;
        // The catch covers only exceptions derived from std::exception. The second request is made
        // only to borrow a biography.
        try {
            const std::optional<QString> englishCode = QStringLiteral("en-US");
            english = co_await fetchPersonDetailInLanguage(id, englishCode);
        } catch (const std::exception &) {
            // The English biography is a bonus: its failure keeps the record as it is.
        }
        // Only the biography is taken from the English record. The record is still cached under
        // the Turkish key with that English text merged in.
        if (english && !isBlank(english->biography))
            person.biography = english->biography;
    }
    remember(m_personCache, key, person, generationAtStart, true);
    co_return person;
}

// ---------------------------------------------------------------- display texts

namespace {
// Maps TMDB's English department names to localized text keys. A name must match exactly, case
// included.
const QPair<const char *, LocalizedKey> kDepartments[] = {
    { "Acting", LocalizedKey::departmentActing },
    { "Directing", LocalizedKey::departmentDirecting },
    { "Writing", LocalizedKey::departmentWriting },
    { "Production", LocalizedKey::departmentProduction },
    { "Sound", LocalizedKey::departmentSound },
    { "Art", LocalizedKey::departmentArt },
    { "Camera", LocalizedKey::departmentCamera },
    { "Editing", LocalizedKey::departmentEditing },
    { "Costume & Make-Up", LocalizedKey::departmentCostumeMakeUp },
    { "Visual Effects", LocalizedKey::departmentVisualEffects },
    { "Crew", LocalizedKey::departmentCrew },
};
} // namespace

std::optional<QString> TMDBService::localizedDepartment(const std::optional<QString> &department)
{
    return localizedDepartment(department, currentAppLanguage());
}

std::optional<QString> TMDBService::localizedDepartment(
    const std::optional<QString> &department, const QString &appLanguage)
{
    if (!department || department->isEmpty())
        return std::nullopt;
    // "en" selects English, and any other code selects Turkish, as languageCode does.
    const AppLanguage language
        = appLanguage == QLatin1String("en") ? AppLanguage::english : AppLanguage::turkish;
    for (const auto &[name, key] : kDepartments) {
        if (*department == QLatin1String(name))
            return LocalizationManager::text(key, language);
    }
    // An unknown department name is returned unchanged rather than dropped.
    return department;
}

std::optional<QString> TMDBService::formattedDate(const std::optional<QString> &date)
{
    return formattedDate(date, currentAppLanguage());
}

std::optional<QString> TMDBService::formattedDate(
    const std::optional<QString> &date, const QString &appLanguage)
{
    if (!date || date->isEmpty())
        return std::nullopt;
    // Only full ISO dates parse. "1990" or "1990-05" fail and are returned unchanged.
    const QDate parsed = QDate::fromString(*date, QStringLiteral("yyyy-MM-dd"));
    if (!parsed.isValid())
        return date;
    // The long date style without a weekday: "May 17, 1990", "17 Mayıs 1990".
    if (appLanguage == QLatin1String("en"))
        return QLocale(QStringLiteral("en_US")).toString(parsed, QStringLiteral("MMMM d, yyyy"));
    return QLocale(QStringLiteral("tr_TR")).toString(parsed, QStringLiteral("d MMMM yyyy"));
}
