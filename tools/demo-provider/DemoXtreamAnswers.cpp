/*
 * Builds the JSON bodies of the Xtream Codes player_api.php from a DemoCatalogue. answer() checks
 * the account, picks the action and hands it to a list lookup or to one of the builders. The film
 * info, series info and short guide are put together from the catalogue entry, with the rest made
 * up: series seasons and episodes come from the series id, and guide listings come from the
 * channel id and the hour. Every body is compact JSON, with many numbers written as strings.
 */
#include "tools/demo-provider/DemoXtreamAnswers.h"

#include "tools/demo-provider/DemoTmdbIds.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Numbers are written with up to 12 significant digits, so 2019 gives "2019" and 7.5 gives "7.5".
// A value that is neither a number nor a string gives an empty string.
QString text(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 12);
    return value.toString();
}

// Gives the whole backdrop_path array as it stands, or an empty array when the entry has none or
// has a non-array.
QJsonValue firstBackdrop(const QJsonObject &object)
{
    const QJsonValue backdrop = object.value(QStringLiteral("backdrop_path"));
    return backdrop.isArray() ? backdrop : QJsonArray();
}

// Example: 3725 seconds gives "01:02:05". Hours do not wrap at 24.
QString clock(int seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

DemoXtreamAnswers::DemoXtreamAnswers(const DemoCatalogue &catalogue, QString username, QString password)
    : m_catalogue(catalogue)
    , m_username(std::move(username))
    , m_password(std::move(password))
{ }

DemoXtreamAnswers::Answer DemoXtreamAnswers::answer(
    const QUrlQuery &query, quint16 port, const QDateTime &now) const
{
    const QString action = query.queryItemValue(QStringLiteral("action"));
    // Credentials are compared fully decoded, so a percent-encoded password matches the plain
    // account value.
    const bool authorised = isAccount(query.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded),
        query.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded));
    if (!authorised) {
        // Without an action this is the account call: it gets 200 with auth 0, while any action
        // gets a 401 page.
        if (action.isEmpty())
            return { 200, R"({"user_info":{"auth":0}})" };
        return { 401, "<html><body>Unauthorized</body></html>", "text/html" };
    }
    if (action.isEmpty())
        return { 200, accountJson(port, now) };

    const QString category = query.queryItemValue(QStringLiteral("category_id"));
    using List = DemoCatalogue::List;
    static const QList<std::pair<QString, List>> lists {
        { QStringLiteral("get_live_categories"), List::LiveCategories },
        { QStringLiteral("get_live_streams"), List::LiveStreams },
        { QStringLiteral("get_vod_categories"), List::VodCategories },
        { QStringLiteral("get_vod_streams"), List::VodStreams },
        { QStringLiteral("get_series_categories"), List::SeriesCategories },
        { QStringLiteral("get_series"), List::Series },
    };
    // category_id is passed on as given, even when it is empty.
    for (const auto &[name, list] : lists) {
        if (action == name)
            return { 200, m_catalogue.list(list, category) };
    }
    // A missing or non-numeric id gives 0.
    const auto id
        = [&query](const char *key) { return query.queryItemValue(QLatin1String(key)).toLongLong(); };
    if (action == QLatin1String("get_vod_info"))
        return { 200, filmInfoJson(id("vod_id")) };
    if (action == QLatin1String("get_series_info"))
        return { 200, seriesInfoJson(id("series_id")) };
    if (action == QLatin1String("get_short_epg") || action == QLatin1String("get_simple_data_table")) {
        bool ok = false;
        int limit = query.queryItemValue(QStringLiteral("limit")).toInt(&ok);
        // The limit falls back to 4 when it is missing, not a number, or at most 0. It is capped
        // at 48, so limit=100 serves 48 hours.
        if (!ok || limit <= 0)
            limit = 4;
        return { 200, shortEpgJson(id("stream_id"), qMin(limit, 48), now) };
    }
    // Panels answer an action they do not know with an empty list.
    return { 200, "[]" };
}

// Dates are relative to `now`: the account expires a year after it and was created 30 days before
// it, both as epoch seconds in strings.
QByteArray DemoXtreamAnswers::accountJson(quint16 port, const QDateTime &now) const
{
    const QDateTime utc = now.toUTC();
    QJsonObject user {
        { QStringLiteral("username"), m_username },
        { QStringLiteral("password"), m_password },
        { QStringLiteral("message"), QStringLiteral("Welcome to the ZumliTV demo provider") },
        { QStringLiteral("auth"), 1 },
        { QStringLiteral("status"), QStringLiteral("Active") },
        { QStringLiteral("exp_date"), QString::number(utc.addYears(1).toSecsSinceEpoch()) },
        { QStringLiteral("is_trial"), QStringLiteral("0") },
        { QStringLiteral("active_cons"), QStringLiteral("0") },
        { QStringLiteral("created_at"), QString::number(utc.addDays(-30).toSecsSinceEpoch()) },
        { QStringLiteral("max_connections"), QStringLiteral("4") },
        { QStringLiteral("allowed_output_formats"),
            QJsonArray { QStringLiteral("m3u8"), QStringLiteral("ts") } },
    };
    QJsonObject server {
        { QStringLiteral("url"), QStringLiteral("127.0.0.1") },
        { QStringLiteral("port"), QString::number(port) },
        { QStringLiteral("https_port"), QString() },
        { QStringLiteral("server_protocol"), QStringLiteral("http") },
        { QStringLiteral("rtmp_port"), QString() },
        { QStringLiteral("timezone"), QStringLiteral("UTC") },
        { QStringLiteral("timestamp_now"), utc.toSecsSinceEpoch() },
        { QStringLiteral("time_now"), utc.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) },
        { QStringLiteral("process"), true },
    };
    return compact({ { QStringLiteral("user_info"), user }, { QStringLiteral("server_info"), server } });
}

// An unknown stream id gives empty info and movie_data arrays.
QByteArray DemoXtreamAnswers::filmInfoJson(qint64 streamId) const
{
    const auto film = m_catalogue.film(streamId);
    if (!film)
        return R"({"info":[],"movie_data":[]})";
    // An empty "title" falls back to the entry's "name".
    const QString title = text(*film, "title").isEmpty() ? text(*film, "name") : text(*film, "title");
    // A year of 2019 gives a release_date of "2019-01-01"; an empty year leaves it empty.
    const QString year = text(*film, "year");
    const QString extension = text(*film, "container_extension");
    // tmdb_id is an empty string when the entry names no id.
    const std::optional<qint64> namedTmdbId = DemoTmdbIds::namedId(*film);
    QJsonObject info {
        // The TMDB id the film's entry names, as panels pass it on.
        { QStringLiteral("tmdb_id"), namedTmdbId ? QString::number(*namedTmdbId) : QString() },
        { QStringLiteral("name"), title },
        { QStringLiteral("o_name"), title },
        { QStringLiteral("cover_big"), film->value(QStringLiteral("stream_icon")) },
        { QStringLiteral("movie_image"), film->value(QStringLiteral("stream_icon")) },
        { QStringLiteral("release_date"), year.isEmpty() ? QString() : year + QStringLiteral("-01-01") },
        { QStringLiteral("episode_run_time"), 0 },
        { QStringLiteral("youtube_trailer"), QString() },
        { QStringLiteral("director"), QStringLiteral("Demo Director") },
        { QStringLiteral("actors"), QStringLiteral("Demo Actor, Demo Actress") },
        { QStringLiteral("cast"), QStringLiteral("Demo Actor, Demo Actress") },
        { QStringLiteral("description"),
            QStringLiteral("%1: a short test film from the demo provider.").arg(title) },
        { QStringLiteral("plot"),
            QStringLiteral("%1: a short test film from the demo provider.").arg(title) },
        { QStringLiteral("age"), QString() },
        { QStringLiteral("country"), QStringLiteral("TR") },
        { QStringLiteral("genre"), QStringLiteral("Drama") },
        { QStringLiteral("backdrop_path"), firstBackdrop(*film) },
        { QStringLiteral("duration_secs"), QString::number(m_filmSeconds) },
        { QStringLiteral("duration"), clock(m_filmSeconds) },
        { QStringLiteral("video"),
            QJsonObject { { QStringLiteral("index"), 0 },
                { QStringLiteral("codec_name"), QStringLiteral("h264") }, { QStringLiteral("width"), 320 },
                { QStringLiteral("height"), 240 } } },
        { QStringLiteral("audio"),
            QJsonObject { { QStringLiteral("index"), 1 },
                { QStringLiteral("codec_name"), QStringLiteral("aac") },
                { QStringLiteral("channels"), 1 } } },
        { QStringLiteral("bitrate"), QStringLiteral("200") },
        { QStringLiteral("rating"), film->value(QStringLiteral("rating")) },
    };
    QJsonObject movieData {
        { QStringLiteral("stream_id"), streamId },
        { QStringLiteral("name"), film->value(QStringLiteral("name")) },
        { QStringLiteral("added"), film->value(QStringLiteral("added")) },
        { QStringLiteral("category_id"), film->value(QStringLiteral("category_id")) },
        { QStringLiteral("category_ids"), film->value(QStringLiteral("category_ids")) },
        { QStringLiteral("container_extension"), extension },
        { QStringLiteral("custom_sid"), QString() },
        { QStringLiteral("direct_source"), QString() },
    };
    return compact({ { QStringLiteral("info"), info }, { QStringLiteral("movie_data"), movieData } });
}

// Gives 1 to 3 seasons for non-negative ids; series 7 has 1 + 7 % 3 = 2.
int DemoXtreamAnswers::seasonCount(qint64 seriesId)
{
    return 1 + int(seriesId % 3);
}

// Gives 3 to 6 episodes for non-negative ids; series 7, season 2 has 3 + 9 % 4 = 4.
int DemoXtreamAnswers::episodeCount(qint64 seriesId, int season)
{
    return 3 + int((seriesId + season) % 4);
}

// Series 7, season 2, episode 4 gives 724. At most 3 seasons of at most 6 episodes keep season x
// 10 + episode below 100, so two series never share an episode id.
qint64 DemoXtreamAnswers::episodeId(qint64 seriesId, int season, int episode)
{
    return seriesId * 100 + season * 10 + episode;
}

// An unknown series id gives empty seasons, info and episodes.
QByteArray DemoXtreamAnswers::seriesInfoJson(qint64 seriesId) const
{
    const auto series = m_catalogue.series(seriesId);
    if (!series)
        return R"({"seasons":[],"info":[],"episodes":[]})";
    const QString name = text(*series, "title").isEmpty() ? text(*series, "name") : text(*series, "title");
    const QString release = text(*series, "release_date");
    QJsonArray seasons;
    QJsonObject episodes;
    // Each season adds one seasons entry and one list in "episodes", keyed by its number as text
    // ("1", "2", ...).
    for (int s = 1; s <= seasonCount(seriesId); ++s) {
        const int count = episodeCount(seriesId, s);
        seasons.append(QJsonObject {
            { QStringLiteral("air_date"), release },
            { QStringLiteral("episode_count"), count },
            { QStringLiteral("id"), s },
            { QStringLiteral("name"), QStringLiteral("Season %1").arg(s) },
            { QStringLiteral("season_number"), s },
            { QStringLiteral("cover"), series->value(QStringLiteral("cover")) },
        });
        QJsonArray list;
        for (int e = 1; e <= count; ++e) {
            // Odd episodes report mkv and even ones mp4, and every episode reports
            // m_episodeSeconds.
            list.append(QJsonObject {
                { QStringLiteral("id"), QString::number(episodeId(seriesId, s, e)) },
                { QStringLiteral("episode_num"), QString::number(e) },
                { QStringLiteral("title"),
                    QStringLiteral("%1 S%2E%3")
                        .arg(name)
                        .arg(s, 2, 10, QLatin1Char('0'))
                        .arg(e, 2, 10, QLatin1Char('0')) },
                { QStringLiteral("container_extension"),
                    e % 2 ? QStringLiteral("mkv") : QStringLiteral("mp4") },
                { QStringLiteral("info"),
                    QJsonObject { { QStringLiteral("release_date"), release },
                        { QStringLiteral("plot"), QStringLiteral("Episode %1 of season %2.").arg(e).arg(s) },
                        { QStringLiteral("duration_secs"), m_episodeSeconds },
                        { QStringLiteral("duration"), clock(m_episodeSeconds) },
                        { QStringLiteral("rating"), series->value(QStringLiteral("rating")) } } },
                { QStringLiteral("custom_sid"), QString() },
                { QStringLiteral("added"), series->value(QStringLiteral("last_modified")) },
                { QStringLiteral("season"), s },
                { QStringLiteral("direct_source"), QString() },
            });
        }
        episodes.insert(QString::number(s), list);
    }
    // "info" is the series' own list entry, minus the fields that belong only to the list.
    QJsonObject info = *series;
    info.remove(QStringLiteral("num"));
    info.remove(QStringLiteral("series_id"));
    info.remove(QStringLiteral("stream_type"));
    return compact({ { QStringLiteral("seasons"), seasons }, { QStringLiteral("info"), info },
        { QStringLiteral("episodes"), episodes } });
}

// An unknown channel gives empty listings.
QByteArray DemoXtreamAnswers::shortEpgJson(qint64 streamId, int limit, const QDateTime &now) const
{
    const auto channel = m_catalogue.live(streamId);
    if (!channel)
        return R"({"epg_listings":[]})";
    static const char *const kShows[] { "Ana Haber", "Sabah Programı", "Belgesel: Doğa", "Maç Önü",
        "Gece Kuşağı", "Film Kuşağı" };
    const QString epgId = text(*channel, "epg_channel_id");
    // `now` is cut down to the whole hour, so 10:42:17 gives listings from 10:00, 11:00 and so on,
    // each one hour long.
    const qint64 hour = now.toSecsSinceEpoch() / 3600 * 3600;
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    QJsonArray listings;
    for (int i = 0; i < limit; ++i) {
        const qint64 start = hour + qint64(i) * 3600;
        const qint64 stop = start + 3600;
        // The show depends on the channel and the hour, so one channel changes show each hour and
        // neighbouring channels differ in the same hour.
        const QString title = QString::fromUtf8(kShows[(streamId + start / 3600) % std::size(kShows)]);
        const QString description = QStringLiteral("%1 on %2.").arg(title, text(*channel, "name"));
        const QDateTime startTime = QDateTime::fromSecsSinceEpoch(start, Qt::UTC);
        const QDateTime stopTime = QDateTime::fromSecsSinceEpoch(stop, Qt::UTC);
        // Titles and descriptions base64-encoded, as panels send them.
        listings.append(QJsonObject {
            { QStringLiteral("id"), QString::number(streamId * 1000 + i) },
            { QStringLiteral("epg_id"), QString::number(streamId) },
            { QStringLiteral("title"), QString::fromLatin1(title.toUtf8().toBase64()) },
            { QStringLiteral("lang"), QStringLiteral("tr") },
            { QStringLiteral("start"), startTime.toString(format) },
            { QStringLiteral("end"), stopTime.toString(format) },
            { QStringLiteral("description"), QString::fromLatin1(description.toUtf8().toBase64()) },
            { QStringLiteral("channel_id"), epgId },
            { QStringLiteral("start_timestamp"), QString::number(start) },
            { QStringLiteral("stop_timestamp"), QString::number(stop) },
            { QStringLiteral("now_playing"), i == 0 ? 1 : 0 },
            { QStringLiteral("has_archive"), 0 },
        });
    }
    return compact({ { QStringLiteral("epg_listings"), listings } });
}
