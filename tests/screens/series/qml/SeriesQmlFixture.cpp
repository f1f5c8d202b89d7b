/*
 * Turns the plain maps a QML test passes into a Series, an optional TMDB detail and a table of
 * saved episode positions, and stores them on an in-memory SeriesDetailServices whose coroutines
 * co_return at once. It then returns a SeriesDetailController built over those services. The
 * controller gets its language, then its series, then appear(), in that order, so the test
 * receives a controller that has already appeared. Favourites, TMDB id mapping, preferences and
 * browser calls are inert stubs. Image URLs are the given path appended to a fixed loopback base.
 */
#include "SeriesQmlFixture.h"

#include "app/screens/series/SeriesDetailController.h"
#include "app/screens/series/SeriesDetailServices.h"

#include <QHash>
#include <QJsonObject>
#include <QQmlEngine>

namespace {

// Answers only from fields filled in controller() before the controller exists, and is shared with
// the controller through a shared_ptr, so every field must be set before appear() runs.
class ImmediateServices final : public SeriesDetailServices
{
public:
    Series series;
    std::optional<TMDBSeriesDetail> tmdb;
    // Each value is a (position, duration) pair. The lookups ignore their series id argument, so
    // entries apply to whatever series is shown.
    QHash<QString, std::pair<double, double>> saved; // "<season>_<episode>"

    bool isFavoriteSeries(const Series &) override { return false; }
    bool addFavoriteSeries(const Series &) override { return true; }
    void removeFavoriteSeries(const Series &) override { }
    std::optional<qint64> tmdbIdForSeries(qint64) override { return std::nullopt; }
    void setTmdbIdForSeries(qint64, qint64) override { }
    bool isM3UPlaylist() override { return false; }
    // Ignores the requested id and returns the stored series, so any streamId the controller asks
    // for yields the same record.
    QCoro::Task<Series> fetchSeriesInfo(qint64, std::stop_token) override { co_return series; }
    QCoro::Task<std::optional<TMDBSeriesDetail>> findSeriesDetail(
        QString, std::optional<QString>, std::optional<qint64>) override
    {
        // An empty optional here means no TMDB match was found.
        co_return tmdb;
    }
    // Matches on season and episode only. A missing key gives nullopt, so an episode with no saved
    // entry has no position and no duration.
    std::optional<double> episodePosition(qint64, qint64 season, qint64 episode) override
    {
        const auto it = saved.constFind(key(season, episode));
        return it == saved.constEnd() ? std::nullopt : std::optional<double>(it->first);
    }
    std::optional<double> episodeDuration(qint64, qint64 season, qint64 episode) override
    {
        const auto it = saved.constFind(key(season, episode));
        return it == saved.constEnd() ? std::nullopt : std::optional<double>(it->second);
    }
    void setPreference(const QString &, const QVariant &) override { }
    void openInBrowser(const QUrl &) override { }
    std::optional<QUrl> posterURL(const QString &path) override
    {
        return QUrl(QStringLiteral("http://127.0.0.1:9/w500") + path);
    }
    std::optional<QUrl> backdropURL(const QString &path) override
    {
        return QUrl(QStringLiteral("http://127.0.0.1:9/original") + path);
    }
    // A missing profile path yields no URL at all, rather than the bare base.
    std::optional<QUrl> profileURL(const std::optional<QString> &path) override
    {
        if (!path)
            return std::nullopt;
        return QUrl(QStringLiteral("http://127.0.0.1:9/w185") + *path);
    }

    // Builds the same key for the inserts in controller() and for the lookups; for example, season
    // 2 and episode 5 give "2_5".
    static QString key(qint64 season, qint64 episode)
    {
        return QStringLiteral("%1_%2").arg(season).arg(episode);
    }
};

// Returns nullopt only when the lookup yields an invalid QVariant, which includes a missing key. A
// key that is present keeps its string, even when the string is empty.
std::optional<QString> text(const QVariantMap &map, const char *key)
{
    const QVariant value = map.value(QLatin1String(key));
    return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// Anything the map omits falls back to a default: streamId 500, that number in decimal as id, and
// a fixed name. Rating and seasons stay unset unless their keys are present.
Series seriesFrom(const QVariantMap &map)
{
    Series series;
    series.streamId = map.value(QStringLiteral("streamId"), 500).toLongLong();
    series.id = QString::number(series.streamId);
    series.name = map.value(QStringLiteral("name"), QStringLiteral("Kuzey")).toString();
    if (map.contains(QStringLiteral("rating5based")))
        series.rating5based = map.value(QStringLiteral("rating5based")).toDouble();
    series.releaseDate = text(map, "releaseDate");
    series.genre = text(map, "genre");
    series.plot = text(map, "plot");
    series.cover = text(map, "cover");
    if (map.contains(QStringLiteral("seasons"))) {
        QList<Season> seasons;
        for (const QVariant &entry : map.value(QStringLiteral("seasons")).toList()) {
            const QVariantMap s = entry.toMap();
            Season season;
            season.seasonNumber = s.value(QStringLiteral("number")).toLongLong();
            season.id
                = s.value(QStringLiteral("id"), QStringLiteral("s%1").arg(season.seasonNumber)).toString();
            // Here "episodes" is a count. A count of 3 makes episodes s<N>e1 to s<N>e3, numbered 1
            // to 3, and a count of 0 sets an empty list. A negative count leaves episodes unset
            // and, through std::max, defaults episodeCount to 0. An explicit episodeCount
            // overrides either default.
            const int count = s.value(QStringLiteral("episodes"), 0).toInt();
            season.episodeCount = s.value(QStringLiteral("episodeCount"), std::max(count, 0)).toLongLong();
            if (count >= 0) {
                QList<Episode> episodes;
                for (int n = 1; n <= count; ++n) {
                    Episode episode;
                    episode.id = QStringLiteral("s%1e%2").arg(season.seasonNumber).arg(n);
                    episode.num = n;
                    episode.title = QStringLiteral("Episode title %1").arg(n);
                    episodes.append(episode);
                }
                season.episodes = episodes;
            }
            seasons.append(season);
        }
        series.seasons = seasons;
    }
    return series;
}

} // namespace

// An empty tmdb map leaves tmdb unset, so findSeriesDetail reports no match. Otherwise the map is
// parsed by TMDBSeriesDetail::fromJson as a JSON object.
SeriesDetailController *SeriesQmlFixture::controller(
    const QVariantMap &series, const QVariantMap &tmdb, const QVariantList &saved)
{
    auto services = std::make_shared<ImmediateServices>();
    services->series = seriesFrom(series);
    if (!tmdb.isEmpty())
        services->tmdb = TMDBSeriesDetail::fromJson(QJsonObject::fromVariantMap(tmdb));
    // QHash::insert overwrites, so a later saved entry for the same season and episode replaces an
    // earlier one.
    for (const QVariant &entry : saved) {
        const QVariantMap s = entry.toMap();
        services->saved.insert(ImmediateServices::key(s.value(QStringLiteral("season")).toLongLong(),
                                   s.value(QStringLiteral("episode")).toLongLong()),
            { s.value(QStringLiteral("position")).toDouble(),
                s.value(QStringLiteral("duration")).toDouble() });
    }
    // The fixture is the QObject parent. CppOwnership keeps the QML engine from deleting the
    // controller when JavaScript drops its reference, so the controller lives as long as the
    // fixture.
    auto *made = new SeriesDetailController(services, this);
    QQmlEngine::setObjectOwnership(made, QQmlEngine::CppOwnership);
    made->setLanguageCode(QStringLiteral("en"));
    made->setSeries(services->series);
    made->appear();
    return made;
}
