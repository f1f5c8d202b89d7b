/*
 * Serves a fake Xtream panel. The constructor sends both GET paths to answer(), which names the
 * action: the "action" query item, or "xmltv" for the guide path. It then takes one mode from
 * takeMode and either builds an error body in modeAnswer or checks the credentials and answers
 * from normalAnswer. One-shot modes queued by failNext are used up before the lasting modes of
 * setMode, and an action's own entry wins over the AllActions entry. m_mutex guards the mode,
 * queue and answer tables, which the setters and the request handlers share.
 */
#include "tests/support/FakeXtreamPanel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>

FakeXtreamPanel::FakeXtreamPanel(QString username, QString password)
    : m_username(std::move(username))
    , m_password(std::move(password))
{
    // Both paths go to one handler, and answer() tells them apart by the request path, so a guide
    // request never looks at the "action" query item.
    m_server.onGet(QStringLiteral("/player_api.php"), [this](const FakeRequest &r) { return answer(r); });
    m_server.onGet(QStringLiteral("/xmltv.php"), [this](const FakeRequest &r) { return answer(r); });
}

void FakeXtreamPanel::setMode(const QString &action, Mode mode)
{
    // insert overwrites, so a later setMode for the same action replaces the earlier one; setting
    // Normal is how a lasting mode is undone.
    QMutexLocker lock(&m_mutex);
    m_modes.insert(action, mode);
}

void FakeXtreamPanel::failNext(const QString &action, int count, Mode mode)
{
    // Queued modes pile up in call order: failNext(a, 2, X) then failNext(a, 1, Y) answers X, X,
    // Y. A count of zero or less queues nothing.
    QMutexLocker lock(&m_mutex);
    for (int i = 0; i < count; ++i)
        m_pending[action].append(mode);
}

void FakeXtreamPanel::setAnswer(const QString &action, const QByteArray &body)
{
    // A stored body is sent as JSON with status 200 to every authorised request of the action,
    // ahead of the fixtures and the category filter, the "xmltv" guide included.
    QMutexLocker lock(&m_mutex);
    m_answers.insert(action, body);
}

int FakeXtreamPanel::requestCount(const QString &action) const
{
    // Works from the server's recorded requests and names the action the same way answer() does,
    // so a request without an "action" item counts under "" (the account call). It takes no lock
    // of m_mutex because it reads none of the panel's own tables.
    int count = 0;
    for (const auto &r : m_server.requests()) {
        const QString a = r.path == QLatin1String("/xmltv.php")
            ? QStringLiteral("xmltv")
            : r.query.queryItemValue(QStringLiteral("action"));
        if (a == action)
            ++count;
    }
    return count;
}

FakeXtreamPanel::Mode FakeXtreamPanel::takeMode(const QString &action)
{
    QMutexLocker lock(&m_mutex);
    // Checks the action's queue first, then the AllActions queue, and takes one mode from the
    // first non-empty one. With failNext("*", 1, Status500) and setMode("get_series", Slow), the
    // first get_series request gets 500 and later ones are slow.
    for (const QString &key : { action, QString::fromLatin1(AllActions) }) {
        auto it = m_pending.find(key);
        if (it != m_pending.end() && !it->isEmpty())
            return it->takeFirst();
    }
    // With nothing queued, the action's lasting mode beats the AllActions one, and Normal applies
    // when neither is set.
    if (m_modes.contains(action))
        return m_modes.value(action);
    return m_modes.value(QString::fromLatin1(AllActions), Mode::Normal);
}

FakeResponse FakeXtreamPanel::answer(const FakeRequest &request)
{
    const bool guide = request.path == QLatin1String("/xmltv.php");
    const QString action
        = guide ? QStringLiteral("xmltv") : request.query.queryItemValue(QStringLiteral("action"));
    // The mode is taken before the credentials are checked. A queued entry is therefore used up by
    // whichever request of that action comes next, and an error mode answers even a request with
    // wrong credentials.
    const Mode mode = takeMode(action);
    // Only Normal and Slow go on to the credential check and the real answer; every other mode is
    // answered without looking at the credentials.
    if (mode != Mode::Normal && mode != Mode::Slow)
        return modeAnswer(mode, action, request);
    FakeResponse response;
    // The query values are fully percent-decoded before the comparison, so credentials containing
    // reserved characters still match the stored strings.
    const bool authorised
        = request.query.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded) == m_username
        && request.query.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded) == m_password;
    if (!authorised) {
        // An empty action is the account call, which answers 200 with "auth" 0. Every other action
        // and the guide get a 401 HTML page.
        response = action.isEmpty()
            ? FakeResponse::json(R"({"user_info":{"auth":0}})")
            : FakeResponse::text("<html><body>Unauthorized</body></html>", "text/html", 401);
    } else {
        response = normalAnswer(action, request);
    }
    // The delay is set after the body is chosen, so a Slow mode also delays the unauthorised
    // answers.
    if (mode == Mode::Slow)
        response.delayMs = m_slowDelayMs;
    return response;
}

FakeResponse FakeXtreamPanel::modeAnswer(Mode mode, const QString &action, const FakeRequest &request) const
{
    // Every status mode shares one HTML body, "Error <code>", sent with that code as the HTTP
    // status.
    auto status = [](int code) {
        return FakeResponse::text(
            "<html><body>Error " + QByteArray::number(code) + "</body></html>", "text/html", code);
    };
    switch (mode) {
    case Mode::Status401:
        return status(401);
    case Mode::Status403:
        return status(403);
    case Mode::Status404:
        return status(404);
    case Mode::Status500:
        return status(500);
    case Mode::Status503:
        return status(503);
    case Mode::Status512:
        return status(512);
    case Mode::NotAList:
        return FakeResponse::json(R"({"user_info":{"auth":0},"error":"Access denied"})");
    case Mode::LoginPage:
        return FakeResponse::text(
            "<!DOCTYPE html><html><head><title>Login</title></head>"
            "<body><form method=\"post\"><input name=\"username\"></form></body></html>",
            "text/html");
    case Mode::MalformedJson:
        // A truncated list with no closing brace or bracket, so a JSON parser must fail.
        return FakeResponse::json(R"([{"num":1,"name":"Broken","stream_id":1)");
    case Mode::AuthZero:
        // Echoes the configured username with "auth" 0 and the same body for whatever action was
        // asked.
        return FakeResponse::json(R"({"user_info":{"username":")" + m_username.toUtf8()
            + R"(","auth":0,"status":"Disabled","message":"Account disabled"}})");
    // answer() never passes Normal or Slow here, but these cases keep the switch complete and fall
    // through to the normal answer.
    case Mode::Normal:
    case Mode::Slow:
        break;
    }
    return normalAnswer(action, request);
}

namespace {

// Keeps the elements of a JSON list whose "category_id" is `categoryId`.
QByteArray filterByCategory(const QByteArray &list, const QString &categoryId)
{
    // No category_id in the query returns the fixture untouched. Otherwise the list is parsed and
    // re-serialised compactly.
    if (categoryId.isEmpty())
        return list;
    QJsonArray kept;
    const QJsonArray all = QJsonDocument::fromJson(list).array();
    for (const auto &element : all) {
        // toString() gives an empty string for non-string values, so elements with a numeric
        // category_id never match, and non-objects such as the bare 17 in the live list are
        // dropped. With "10", the live list keeps only its first two channels.
        if (element.toObject().value(QStringLiteral("category_id")).toString() == categoryId)
            kept.append(element);
    }
    return QJsonDocument(kept).toJson(QJsonDocument::Compact);
}

} // namespace

FakeResponse FakeXtreamPanel::normalAnswer(const QString &action, const FakeRequest &request) const
{
    {
        // The lock covers only the table lookup; the fixtures and the query parsing need no shared
        // state.
        QMutexLocker lock(&m_mutex);
        if (m_answers.contains(action))
            return FakeResponse::json(m_answers.value(action));
    }
    const QString category = request.query.queryItemValue(QStringLiteral("category_id"));
    // The account call answers with the configured credentials, not the ones in the request, which
    // were already checked by answer().
    if (action.isEmpty())
        return FakeResponse::json(accountJson(m_username, m_password));
    if (action == QLatin1String("xmltv"))
        return FakeResponse::text(xmltvDocument(), "application/xml");
    if (action == QLatin1String("get_live_categories"))
        return FakeResponse::json(liveCategoriesJson());
    if (action == QLatin1String("get_live_streams"))
        return FakeResponse::json(filterByCategory(liveStreamsJson(), category));
    if (action == QLatin1String("get_short_epg"))
        return FakeResponse::json(shortEpgJson());
    if (action == QLatin1String("get_vod_categories"))
        return FakeResponse::json(vodCategoriesJson());
    if (action == QLatin1String("get_vod_streams"))
        return FakeResponse::json(filterByCategory(vodStreamsJson(), category));
    if (action == QLatin1String("get_vod_info")) {
        // Only film 2001 has information. Any other vod_id gets PHP's empty arrays in place of the
        // two objects.
        if (request.query.queryItemValue(QStringLiteral("vod_id")) == QLatin1String("2001"))
            return FakeResponse::json(vodInfoJson());
        return FakeResponse::json(R"({"info":[],"movie_data":[]})");
    }
    if (action == QLatin1String("get_series_categories"))
        return FakeResponse::json(seriesCategoriesJson());
    if (action == QLatin1String("get_series"))
        return FakeResponse::json(filterByCategory(seriesJson(), category));
    // The series information fixture is the same whatever series_id is asked for.
    if (action == QLatin1String("get_series_info"))
        return FakeResponse::json(seriesInfoJson());
    // An unknown action answers an empty JSON list with status 200.
    return FakeResponse::json("[]");
}

// ---------------------------------------------------------------------------
// Fixtures, in the shapes panels send (escaped slashes, numbers as text,
// PHP empty arrays, nested audio/video objects).

QByteArray FakeXtreamPanel::accountJson(const QString &username, const QString &password)
{
    // The credentials are spliced between raw string pieces. Most numbers are sent as text, while
    // "timestamp_now" is a real number and the timezone keeps its escaped slash.
    return R"({"user_info":{"username":")" + username.toUtf8() + R"(","password":")" + password.toUtf8()
        + R"(","message":"Welcome","auth":1,"status":"Active","exp_date":"1767225600","is_trial":"0",)"
          R"("active_cons":"1","created_at":"1609459200","max_connections":"2",)"
          R"("allowed_output_formats":["m3u8","ts","rtmp"]},)"
          R"("server_info":{"url":"panel.example","port":"8080","https_port":"8443","server_protocol":"http",)"
          R"("rtmp_port":"8880","timezone":"Europe\/Istanbul","timestamp_now":1714590000,)"
          R"("time_now":"2024-05-01 19:00:00","process":true}})";
}

QByteArray FakeXtreamPanel::liveCategoriesJson()
{
    // The category ids are mixed on purpose: strings, a number, and a boolean. parent_id appears
    // as 0, "0", null and missing.
    return R"([{"category_id":"10","category_name":"TR | Ulusal","parent_id":0},)"
           R"({"category_id":"11","category_name":"TR | Spor","parent_id":"0"},)"
           R"({"category_id":12,"category_name":"TR | Belgesel"},)"
           R"({"category_id":true,"category_name":"Broken id"},)"
           R"({"category_id":"13","category_name":"DE | Nachrichten","parent_id":null}])";
}

QByteArray FakeXtreamPanel::liveStreamsJson()
{
    // Holds the irregular cases a parser must survive: numbers as text with spaces, null ids, a
    // radio entry without stream_id, "yes" and true for tv_archive, a fractional archive duration,
    // and a bare number in place of an object.
    return R"([{"num":1,"name":"TR: TRT 1 HD","stream_type":"live","stream_id":1001,)"
           R"("stream_icon":"http:\/\/logo.example\/trt1.png","epg_channel_id":"trt1.tr","added":"1609459200",)"
           R"("is_adult":"0","category_id":"10","category_ids":[10],"custom_sid":"","tv_archive":1,)"
           R"("direct_source":"","tv_archive_duration":"7","thumbnail":""},)"
           R"({"num":"2","name":"TR: Kanal D","stream_type":"live","stream_id":"1002","stream_icon":"",)"
           R"("epg_channel_id":null,"added":"1609459300","category_id":"10","custom_sid":null,)"
           R"("tv_archive":"0","direct_source":"","tv_archive_duration":" 3 "},)"
           R"({"num":3,"name":"TR: Spor \u00d6zel","stream_type":"live","stream_id":1003,)"
           R"("stream_icon":"http:\/\/logo.example\/spor.png","epg_channel_id":"spor.tr","added":"1609459400",)"
           R"("category_id":"11","category_name":"TR | Spor","container_extension":"m3u8","custom_sid":"",)"
           R"("tv_archive":0,"direct_source":"http:\/\/cdn.example\/spor.m3u8","tv_archive_duration":0},)"
           R"({"num":4,"name":"DE: Tagesschau","stream_type":"radio_streams","stream_icon":"",)"
           R"("category_id":"13","tv_archive":"yes","tv_archive_duration":"",)"
           R"("direct_source":"http:\/\/radio.example\/tagesschau.mp3"},)"
           R"(17,)"
           R"({"num":5,"name":"Bad archive","stream_type":"live","stream_id":1005,"category_id":"13",)"
           R"("tv_archive":true,"tv_archive_duration":"3.5"}])";
}

QByteArray FakeXtreamPanel::shortEpgJson()
{
    // Titles and descriptions base64-encoded, as panels send them.
    return R"({"epg_listings":[)"
           R"({"id":"55","epg_id":"12","title":"QWvFn2FtIEhhYmVybGVyaQ==","lang":"tr",)"
           R"("start":"2024-05-01 20:00:00","end":"2024-05-01 21:00:00",)"
           R"("description":"R8O8bsO8biDDtm5lbWxpIGdlbGnFn21lbGVyaQ==","channel_id":"trt1.tr",)"
           R"("start_timestamp":"1714593600","stop_timestamp":"1714597200","now_playing":0,"has_archive":0},)"
           R"({"id":"56","epg_id":"12","title":"Film: Yol","lang":"tr",)"
           R"("start":"2024-05-01 21:00:00","end":"2024-05-01 23:00:00",)"
           R"("description":"Bir%20yol%20hik%C3%A2yesi","channel_id":"trt1.tr",)"
           R"("start_timestamp":"1714597200","stop_timestamp":"1714604400"}]})";
}

QByteArray FakeXtreamPanel::vodCategoriesJson()
{
    return R"([{"category_id":"20","category_name":"Filmler | Aksiyon","parent_id":0},)"
           R"({"category_id":"21","category_name":"Filmler | Dram","parent_id":0}])";
}

QByteArray FakeXtreamPanel::vodStreamsJson()
{
    // The J delimiter is needed because the title "Inception (2010)" contains a closing
    // parenthesis followed by a quote, which would end a plain raw string early.
    return R"J([{"num":1,"name":"Inception (2010)","title":"Inception","year":"2010","stream_type":"movie",)J"
           R"("stream_id":2001,"stream_icon":"http:\/\/img.example\/inception.jpg","rating":"8.8",)"
           R"("rating_5based":4.4,"added":"1609459200","is_adult":"0","category_id":"20","category_ids":[20],)"
           R"("container_extension":"mkv","custom_sid":"","direct_source":""},)"
           R"({"num":2,"name":"Yol","stream_type":"movie","stream_id":"2002","stream_icon":"","rating":7,)"
           R"("rating_5based":"3.5","added":"1609459300","category_id":"21","category_ids":[21,"x"],)"
           R"("container_extension":"mp4","custom_sid":null,"direct_source":"","year":1982,)"
           R"("cover":"http:\/\/img.example\/yol.jpg","backdrop_path":"http:\/\/img.example\/yol-bd.jpg"},)"
           R"({"num":3,"name":"No Rating","stream_type":"movie","stream_id":2003,"rating":"",)"
           R"("rating_5based":"N\/A","category_id":"21","container_extension":"avi",)"
           R"("backdrop_path":["http:\/\/img.example\/a.jpg","http:\/\/img.example\/b.jpg"]}])";
}

QByteArray FakeXtreamPanel::vodInfoJson()
{
    // tmdb_id is text and backdrop_path a list, while video and audio are nested objects. The
    // movie_data piece uses the J delimiter for the same parenthesised title.
    return R"({"info":{"kinopoisk_url":"","tmdb_id":"27205","name":"Inception","o_name":"Inception",)"
           R"("cover_big":"http:\/\/img.example\/inception-big.jpg","movie_image":"http:\/\/img.example\/inception.jpg",)"
           R"("release_date":"2010-07-16","episode_run_time":0,"youtube_trailer":"YoHD9XEInc0",)"
           R"("director":"Christopher Nolan","actors":"Leonardo DiCaprio","cast":"Leonardo DiCaprio, Elliot Page",)"
           R"("description":"A thief who steals secrets.","plot":"A thief who steals secrets.","age":"",)"
           R"("country":"US","genre":"Action, Sci-Fi","backdrop_path":["http:\/\/img.example\/inception-bd.jpg"],)"
           R"("duration_secs":"8880","duration":"02:28:00",)"
           R"("video":{"index":0,"codec_name":"h264","width":1920,"height":1080},)"
           R"("audio":{"index":1,"codec_name":"aac","channels":2},"bitrate":"5000","rating":"7.4"},)"
           R"J("movie_data":{"stream_id":2001,"name":"Inception (2010)","added":"1609459200","category_id":"20",)J"
           R"("category_ids":[20],"container_extension":"mkv","custom_sid":"","direct_source":""}})";
}

QByteArray FakeXtreamPanel::seriesCategoriesJson()
{
    return R"([{"category_id":"30","category_name":"Diziler | Yerli","parent_id":0},)"
           R"({"category_id":"31","category_name":"Diziler | Yabanci","parent_id":0}])";
}

QByteArray FakeXtreamPanel::seriesJson()
{
    // The tmdb values differ on purpose: a number padded with spaces, text that is not a number,
    // and a plain number. The third entry has only a "title", and its rating is a boolean.
    return R"J([{"num":1,"name":"Dark","title":"Dark (2017)","year":"2017","stream_type":"series","series_id":3001,)J"
           R"("cover":"http:\/\/img.example\/dark.jpg","plot":"A missing child.","cast":"Louis Hofmann",)"
           R"("director":"Baran bo Odar","genre":"Drama","release_date":"2017-12-01","releaseDate":"2017-12-01",)"
           R"("last_modified":"1609459200","rating":"8.7","rating_5based":4.4,)"
           R"("backdrop_path":["http:\/\/img.example\/dark-bd.jpg"],"youtube_trailer":"rrwycJ08PSA",)"
           R"("episode_run_time":"60","category_id":"31","category_ids":[31],"tmdb":" 70523 "},)"
           R"({"num":2,"name":"Ezel","stream_type":"series","series_id":"3002","cover":"","rating":8,)"
           R"("rating_5based":"4","category_id":"30","year":"2009","tmdb":"tt1534"},)"
           R"({"num":3,"title":"Only Title","series_id":3003,"rating":true,"category_id":"30","tmdb":321}])";
}

QByteArray FakeXtreamPanel::seriesInfoJson()
{
    // Episodes are grouped by season keys as strings. "2" comes before "1", and a "01" key repeats
    // episode 4001 and adds a third episode that season "1" gives with a list as its id. One
    // episode has "info" as an empty PHP array.
    return R"({"seasons":[{"air_date":"2017-12-01","episode_count":2,"id":1,"name":"Season 1","season_number":1}],)"
           R"("info":{"name":"Dark","cover":"http:\/\/img.example\/dark.jpg","plot":"A missing child.",)"
           R"("cast":"Louis Hofmann","director":"Baran bo Odar","genre":"Drama","releaseDate":"2017-12-01",)"
           R"("releasedate":"2017-12-01","last_modified":"1609459200","rating":"8.7","rating_5based":4.4,)"
           R"("backdrop_path":["http:\/\/img.example\/dark-bd.jpg"],"youtube_trailer":"","episode_run_time":"60",)"
           R"("category_id":"31"},)"
           R"("episodes":{"2":[{"id":"4003","episode_num":"1","title":"Dark S02E01","container_extension":"mkv",)"
           R"("info":{"tmdb_id":"1386210","release_date":"2019-06-21","plot":"Sic mundus.","duration":"00:53:00",)"
           R"("video":{"codec_name":"h264"},"audio":{"codec_name":"aac"},"rating":8},)"
           R"("custom_sid":"","added":"1609459400","season":2,"direct_source":""}],)"
           R"("1":[{"id":"4002","episode_num":2,"title":"Dark S01E02","container_extension":"mkv","info":[],)"
           R"("custom_sid":"","added":"1609459300","season":1,"direct_source":""},)"
           R"({"id":"4001","episode_num":1,"title":"Dark S01E01","container_extension":"mkv",)"
           R"("info":{"tmdb_id":1386203,"release_date":"2017-12-01","plot":"Secrets.","duration":"00:51:00",)"
           R"("rating":7.9,"rating_5based":"3.95"},"custom_sid":"","added":"1609459200","season":1,)"
           R"("direct_source":""},)"
           R"({"id":[4009],"episode_num":3,"title":"Broken id","container_extension":"mkv","season":1}],)"
           R"("01":[{"id":"4001","episode_num":1,"title":"Dark S01E01","container_extension":"mkv",)"
           R"("season":1},{"id":"4005","episode_num":3,"title":"Dark S01E03","container_extension":"mkv",)"
           R"("season":1}]}})";
}

QByteArray FakeXtreamPanel::xmltvDocument()
{
    // The single channel id matches the epg_channel_id of the first live stream, and the times
    // carry a +0300 offset.
    return R"(<?xml version="1.0" encoding="UTF-8"?>)"
           "\n<tv generator-info-name=\"fake-panel\">\n"
           "<channel id=\"trt1.tr\"><display-name>TRT 1</display-name></channel>\n"
           "<programme start=\"20240501200000 +0300\" stop=\"20240501210000 +0300\" channel=\"trt1.tr\">"
           "<title>Akşam Haberleri</title><desc>Günün önemli gelişmeleri</desc></programme>\n"
           "</tv>\n";
}
