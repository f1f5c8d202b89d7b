/*
 * Answers TMDB-style API requests (searches, film, series, episode and person details) from the
 * demo catalogue, with ids translated through DemoTmdbIds. answer() checks the key, takes m_mutex
 * and routes by path; each builder returns compact JSON, or nothing for an unknown id, which
 * becomes a 404. The cache that titles() fills on first use is shared by search, movie and person,
 * so it may only be reached with the mutex held. Picture paths keep one scheme across all answers,
 * by catalogue id: /ID.jpg and /fID.jpg for films, /sID.jpg and /bID.jpg for series.
 */
#include "tools/demo-provider/DemoTmdbAnswers.h"

#include "tools/demo-provider/DemoArtwork.h"
#include "tools/demo-provider/DemoPeople.h"
#include "tools/demo-provider/DemoXtreamAnswers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// Caps on search results and on each of a person's cast and crew lists.
constexpr int kMostResults = 20;
constexpr int kMostCredits = 40;
// A film gets this many similar titles and as many recommendations, taken from the films after it
// in the cached list.
constexpr int kRelated = 6;

const QByteArray kUnauthorized
    = R"({"status_code":7,"status_message":"Invalid API key: You must be granted a valid key.","success":false})";
const QByteArray kNotFound
    = R"({"success":false,"status_code":34,"status_message":"The resource you requested could not be found."})";

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A code starting with tr in any case, such as tr or tr-TR, selects the Turkish texts; anything
// else, empty included, gets English.
bool turkish(const QString &language)
{
    return language.startsWith(QLatin1String("tr"), Qt::CaseInsensitive);
}

// Reads a field as text whatever its JSON type: numbers print with up to 12 significant digits, so
// an id 1234 stays "1234" and a rating 7.5 stays "7.5"; a missing field gives an empty string.
QString text(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 12);
    return value.toString().trimmed();
}

QString filmOverview(const QString &title, const QString &language)
{
    return turkish(language)
        ? QStringLiteral("%1, demo kataloğunun filmlerinden biri: bir test resmi, iki ses kanalı ve altyazı.")
              .arg(title)
        : QStringLiteral("%1 is one of the demo catalogue's films: a test picture, two audio tracks and "
                         "subtitles.")
              .arg(title);
}

QString seriesOverview(const QString &title, const QString &language)
{
    return turkish(language) ? QStringLiteral("%1, demo kataloğunun dizilerinden biri.").arg(title)
                             : QStringLiteral("%1 is one of the demo catalogue's series.").arg(title);
}

QString tagline(const QString &language)
{
    return turkish(language) ? QStringLiteral("Demo kataloğundan.")
                             : QStringLiteral("From the demo catalogue.");
}

// An episode's English name: one of a few, the same each time it is asked.
QString episodeName(qint64 seriesId, int season, int number)
{
    static const char *const kNames[] { "The Arrival", "Crossroads", "Old Friends", "The Long Night",
        "Fault Lines", "Homecoming", "Second Chances", "The Letter", "Turning Point", "Open Water" };
    // Series 5, season 1, episode 2 gives (35 + 3 + 2) % 10 = 0, "The Arrival"; with ten names,
    // many episodes share one.
    return QString::fromLatin1(kNames[(seriesId * 7 + season * 3 + number) % std::size(kNames)]);
}

QString date(const QString &year)
{
    // Only a year is known, so dates fall on the first of January; no year gives an empty string.
    return year.isEmpty() ? QString() : year + QStringLiteral("-01-01");
}

QJsonArray genres(qint64 id, const QString &language)
{
    static const char *const kEnglish[] { "Drama", "Comedy", "Thriller", "Adventure" };
    static const char *const kTurkish[] { "Dram", "Komedi", "Gerilim", "Macera" };
    // The genre follows the catalogue id: id 7 gives i = 3, genre id 21, Adventure or Macera;
    // search results compute genre_ids with the same 18 + id % 4, so both answers agree.
    const int i = int(id % 4);
    return QJsonArray { QJsonObject { { QStringLiteral("id"), 18 + i },
        { QStringLiteral("name"), QString::fromUtf8(turkish(language) ? kTurkish[i] : kEnglish[i]) } } };
}

QJsonObject credits(qint64 titleId)
{
    QJsonArray cast;
    int order = 0;
    // Cast order follows DemoPeople::castOf, and "order" numbers the entries from 0.
    for (const qint64 person : DemoPeople::castOf(titleId)) {
        cast.append(QJsonObject { { QStringLiteral("id"), person },
            { QStringLiteral("name"), DemoPeople::name(person) },
            { QStringLiteral("character"), DemoPeople::character(person, titleId) },
            { QStringLiteral("profile_path"), DemoArtwork::personPicture(person) },
            { QStringLiteral("order"), order++ },
            { QStringLiteral("known_for_department"), QStringLiteral("Acting") } });
    }
    // The crew always holds exactly one entry, the director.
    const qint64 director = DemoPeople::directorOf(titleId);
    const QJsonArray crew { QJsonObject { { QStringLiteral("id"), director },
        { QStringLiteral("name"), DemoPeople::name(director) },
        { QStringLiteral("job"), QStringLiteral("Director") },
        { QStringLiteral("department"), QStringLiteral("Directing") },
        { QStringLiteral("profile_path"), DemoArtwork::personPicture(director) } } };
    return QJsonObject { { QStringLiteral("cast"), cast }, { QStringLiteral("crew"), crew } };
}

} // namespace

DemoTmdbAnswers::DemoTmdbAnswers(const DemoCatalogue &catalogue, const DemoTmdbIds &ids, QString key)
    : m_catalogue(catalogue)
    , m_ids(ids)
    , m_key(std::move(key))
{ }

// Both lists are built together on the first call and kept; m_made stops a second build, and the
// caller must hold m_mutex.
const QList<DemoTmdbAnswers::Title> &DemoTmdbAnswers::titles(bool series)
{
    // Under m_mutex.
    if (!m_made) {
        const auto collect = [this](DemoCatalogue::List list, DemoTmdbIds::Kind kind, const char *idKey,
                                 QList<Title> &into) {
            for (const QJsonObject &object : m_catalogue.objects(list)) {
                Title title;
                // Going through text() lets the id parse whether the catalogue stores it as a
                // number or a string.
                title.catalogueId = text(object, idKey).toLongLong();
                title.id = m_ids.tmdbId(kind, title.catalogueId);
                title.title = text(object, "title");
                if (title.title.isEmpty())
                    title.title = text(object, "name");
                title.folded = title.title.toLower();
                title.year = text(object, "year");
                title.rating = text(object, "rating").toDouble();
                // A title with no TMDB id or no name is left out, so search, related lists and
                // person credits never show it.
                if (title.id > 0 && !title.title.isEmpty())
                    into.append(title);
            }
        };
        collect(DemoCatalogue::List::VodStreams, DemoTmdbIds::Kind::Film, "stream_id", m_films);
        collect(DemoCatalogue::List::Series, DemoTmdbIds::Kind::Series, "series_id", m_series);
        m_made = true;
    }
    return series ? m_series : m_films;
}

DemoTmdbAnswers::Answer DemoTmdbAnswers::answer(
    const QString &path, const QUrlQuery &query, const QByteArray &authorization)
{
    // The key may come as api_key in the query or as a Bearer Authorization header; an empty key
    // refuses every request.
    const bool keyed = !m_key.isEmpty()
        && (query.queryItemValue(QStringLiteral("api_key"), QUrl::FullyDecoded) == m_key
            || authorization == "Bearer " + m_key.toUtf8());
    if (!keyed)
        return { 401, kUnauthorized };
    const QString language = query.queryItemValue(QStringLiteral("language"), QUrl::FullyDecoded);

    // Held across every builder below, since they fill and read the shared title cache.
    QMutexLocker lock(&m_mutex);
    if (path == QLatin1String("/search/movie"))
        return { 200, search(false, query) };
    if (path == QLatin1String("/search/tv"))
        return { 200, search(true, query) };
    // Up to 15 digits keeps the id inside qint64; a path with anything after the id, such as
    // /movie/12/images, matches neither pattern and gets 404.
    static const QRegularExpression detail(QStringLiteral("^/(movie|tv|person)/(\\d{1,15})$"));
    static const QRegularExpression episodePath(
        QStringLiteral("^/tv/(\\d{1,15})/season/(\\d{1,4})/episode/(\\d{1,4})$"));
    std::optional<QByteArray> body;
    if (const auto m = detail.match(path); m.hasMatch()) {
        const qint64 id = m.captured(2).toLongLong();
        if (m.captured(1) == QLatin1String("movie"))
            body = movie(id, language);
        else if (m.captured(1) == QLatin1String("tv"))
            body = tv(id, language);
        else
            body = person(id, language);
    } else if (const auto e = episodePath.match(path); e.hasMatch()) {
        body = episode(e.captured(1).toLongLong(), e.captured(2).toInt(), e.captured(3).toInt(), language);
    }
    if (!body)
        return { 404, kNotFound };
    return { 200, *body };
}

QByteArray DemoTmdbAnswers::search(bool series, const QUrlQuery &query)
{
    // Matching is a case-insensitive substring test on the title; an empty query returns an empty
    // result list.
    const QString wanted
        = query.queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded).trimmed().toLower();
    const QString year = query.queryItemValue(
        series ? QStringLiteral("first_air_date_year") : QStringLiteral("year"), QUrl::FullyDecoded);
    const QString language = query.queryItemValue(QStringLiteral("language"), QUrl::FullyDecoded);
    QList<const Title *> whole;
    QList<const Title *> partial;
    if (!wanted.isEmpty()) {
        for (const Title &title : titles(series)) {
            // A year filter, when given, must equal the catalogue year exactly.
            if (!year.isEmpty() && title.year != year)
                continue;
            // Exact matches go first and are not capped here; partial ones stop at 20, and the
            // joined list is cut to 20 below.
            if (title.folded == wanted)
                whole.append(&title);
            else if (title.folded.contains(wanted) && partial.size() < kMostResults)
                partial.append(&title);
        }
    }
    QJsonArray results;
    // For "night", a title Night comes before The Long Night whatever their order in the
    // catalogue.
    for (const Title *title : whole + partial) {
        if (results.size() == kMostResults)
            break;
        // Counts are derived from the catalogue id: id 1234 gives 100 + 334 = 434 votes and
        // popularity 10 + 64 = 74.
        QJsonObject result { { QStringLiteral("id"), title->id },
            { QStringLiteral("overview"),
                series ? seriesOverview(title->title, language) : filmOverview(title->title, language) },
            { QStringLiteral("poster_path"),
                series ? QStringLiteral("/s%1.jpg").arg(title->catalogueId)
                       : QStringLiteral("/%1.jpg").arg(title->catalogueId) },
            { QStringLiteral("backdrop_path"),
                series ? QStringLiteral("/b%1.jpg").arg(title->catalogueId)
                       : QStringLiteral("/f%1.jpg").arg(title->catalogueId) },
            { QStringLiteral("vote_average"), title->rating },
            { QStringLiteral("vote_count"), 100 + title->catalogueId % 900 },
            { QStringLiteral("popularity"), 10.0 + double(title->catalogueId % 90) },
            { QStringLiteral("genre_ids"), QJsonArray { 18 + int(title->catalogueId % 4) } },
            { QStringLiteral("adult"), false } };
        // Series results carry name, original_name and first_air_date, films title, original_title
        // and release_date.
        if (series) {
            result.insert(QStringLiteral("name"), title->title);
            result.insert(QStringLiteral("original_name"), title->title);
            result.insert(QStringLiteral("first_air_date"), date(title->year));
        } else {
            result.insert(QStringLiteral("title"), title->title);
            result.insert(QStringLiteral("original_title"), title->title);
            result.insert(QStringLiteral("release_date"), date(title->year));
        }
        results.append(result);
    }
    return compact({ { QStringLiteral("page"), 1 }, { QStringLiteral("results"), results },
        { QStringLiteral("total_pages"), 1 }, { QStringLiteral("total_results"), results.size() } });
}

std::optional<QByteArray> DemoTmdbAnswers::movie(qint64 tmdbId, const QString &language)
{
    // An id DemoTmdbIds does not know, or one the catalogue has no film for, yields no body and so
    // a 404.
    const std::optional<qint64> catalogueId = m_ids.catalogueId(DemoTmdbIds::Kind::Film, tmdbId);
    const auto film = catalogueId ? m_catalogue.film(*catalogueId) : std::nullopt;
    if (!film)
        return std::nullopt;
    const qint64 id = *catalogueId;
    QString title = text(*film, "title");
    if (title.isEmpty())
        title = text(*film, "name");
    const QString year = text(*film, "year");
    // Similar titles: the films after this one in the list.
    const QList<Title> &films = titles(false);
    QJsonArray similar;
    QJsonArray recommended;
    qsizetype at = 0;
    // When this film is not in the cache, for instance because it has no title, at ends at
    // films.size() and the related titles start from index 1.
    while (at < films.size() && films[at].catalogueId != id)
        ++at;
    // k runs 1 to 12 over the following films, wrapping round; the first six go to similar, the
    // next six to recommendations. With four films and this one at index 1, k visits 2, 3, 0, 1
    // (skipped), 2, 3, then 0, 1 (skipped), 2, 3, 0, 1 (skipped), so similar gets five and
    // recommendations four, with repeats; a one-film list gives none.
    for (int k = 1; k <= 2 * kRelated && films.size() > 1; ++k) {
        const Title &other = films[(at + k) % films.size()];
        if (other.catalogueId == id)
            continue;
        const QJsonObject result { { QStringLiteral("id"), other.id },
            { QStringLiteral("title"), other.title }, { QStringLiteral("original_title"), other.title },
            { QStringLiteral("release_date"), date(other.year) },
            { QStringLiteral("poster_path"), QStringLiteral("/%1.jpg").arg(other.catalogueId) },
            { QStringLiteral("backdrop_path"), QStringLiteral("/f%1.jpg").arg(other.catalogueId) },
            { QStringLiteral("overview"), filmOverview(other.title, language) },
            { QStringLiteral("vote_average"), other.rating }, { QStringLiteral("vote_count"), 100 },
            { QStringLiteral("media_type"), QStringLiteral("movie") } };
        (k <= kRelated ? similar : recommended).append(result);
    }
    // runtime is a fixed 3; imdb_id pads the catalogue id to seven digits, so 42 gives tt0000042.
    const QJsonObject detail {
        { QStringLiteral("id"), tmdbId },
        { QStringLiteral("title"), title },
        { QStringLiteral("original_title"), title },
        { QStringLiteral("tagline"), tagline(language) },
        { QStringLiteral("overview"), filmOverview(title, language) },
        { QStringLiteral("poster_path"), QStringLiteral("/%1.jpg").arg(id) },
        { QStringLiteral("backdrop_path"), QStringLiteral("/f%1.jpg").arg(id) },
        { QStringLiteral("release_date"), date(year) },
        { QStringLiteral("runtime"), 3 },
        { QStringLiteral("vote_average"), text(*film, "rating").toDouble() },
        { QStringLiteral("vote_count"), 100 + id % 900 },
        { QStringLiteral("budget"), 1000000 },
        { QStringLiteral("revenue"), 4000000 },
        { QStringLiteral("status"), QStringLiteral("Released") },
        { QStringLiteral("adult"), false },
        { QStringLiteral("genres"), genres(id, language) },
        { QStringLiteral("production_companies"),
            QJsonArray { QJsonObject { { QStringLiteral("id"), 1 },
                { QStringLiteral("name"), QStringLiteral("Zumli Demo Films") },
                { QStringLiteral("origin_country"), QStringLiteral("TR") } } } },
        { QStringLiteral("production_countries"),
            QJsonArray { QJsonObject { { QStringLiteral("iso_3166_1"), QStringLiteral("TR") },
                { QStringLiteral("name"), QStringLiteral("Turkey") } } } },
        { QStringLiteral("spoken_languages"),
            QJsonArray { QJsonObject { { QStringLiteral("iso_639_1"), QStringLiteral("tr") },
                { QStringLiteral("name"), QStringLiteral("Türkçe") },
                { QStringLiteral("english_name"), QStringLiteral("Turkish") } } } },
        { QStringLiteral("imdb_id"), QStringLiteral("tt%1").arg(id, 7, 10, QLatin1Char('0')) },
        { QStringLiteral("credits"), credits(id) },
        { QStringLiteral("videos"), QJsonObject { { QStringLiteral("results"), QJsonArray() } } },
        { QStringLiteral("similar"),
            QJsonObject { { QStringLiteral("page"), 1 }, { QStringLiteral("results"), similar } } },
        { QStringLiteral("recommendations"),
            QJsonObject { { QStringLiteral("page"), 1 }, { QStringLiteral("results"), recommended } } },
    };
    return compact(detail);
}

std::optional<QByteArray> DemoTmdbAnswers::tv(qint64 tmdbId, const QString &language)
{
    const std::optional<qint64> catalogueId = m_ids.catalogueId(DemoTmdbIds::Kind::Series, tmdbId);
    const auto series = catalogueId ? m_catalogue.series(*catalogueId) : std::nullopt;
    if (!series)
        return std::nullopt;
    const qint64 id = *catalogueId;
    QString name = text(*series, "title");
    if (name.isEmpty())
        name = text(*series, "name");
    // Season and episode counts come from DemoXtreamAnswers, so they agree with what the Xtream
    // API lists for the same series.
    const int seasons = DemoXtreamAnswers::seasonCount(id);
    int episodes = 0;
    for (int s = 1; s <= seasons; ++s)
        episodes += DemoXtreamAnswers::episodeCount(id, s);
    const QJsonObject detail {
        { QStringLiteral("id"), tmdbId },
        { QStringLiteral("name"), name },
        { QStringLiteral("original_name"), name },
        { QStringLiteral("tagline"), tagline(language) },
        { QStringLiteral("overview"), seriesOverview(name, language) },
        { QStringLiteral("poster_path"), QStringLiteral("/s%1.jpg").arg(id) },
        { QStringLiteral("backdrop_path"), QStringLiteral("/b%1.jpg").arg(id) },
        { QStringLiteral("first_air_date"), date(text(*series, "year")) },
        { QStringLiteral("number_of_seasons"), seasons },
        { QStringLiteral("number_of_episodes"), episodes },
        { QStringLiteral("episode_run_time"), QJsonArray { 2 } },
        { QStringLiteral("vote_average"), text(*series, "rating").toDouble() },
        { QStringLiteral("vote_count"), 100 + id % 900 },
        { QStringLiteral("status"), QStringLiteral("Returning Series") },
        { QStringLiteral("type"), QStringLiteral("Scripted") },
        { QStringLiteral("genres"), genres(id, language) },
        { QStringLiteral("credits"), credits(id) },
        { QStringLiteral("videos"), QJsonObject { { QStringLiteral("results"), QJsonArray() } } },
        { QStringLiteral("similar"),
            QJsonObject { { QStringLiteral("page"), 1 }, { QStringLiteral("results"), QJsonArray() } } },
        { QStringLiteral("recommendations"),
            QJsonObject { { QStringLiteral("page"), 1 }, { QStringLiteral("results"), QJsonArray() } } },
    };
    return compact(detail);
}

std::optional<QByteArray> DemoTmdbAnswers::episode(
    qint64 tmdbId, int season, int number, const QString &language)
{
    // An unknown TMDB id maps to catalogue id 0, which still has to pass the series lookup; season
    // and episode must fall inside DemoXtreamAnswers' counts, else 404.
    const qint64 id = m_ids.catalogueId(DemoTmdbIds::Kind::Series, tmdbId).value_or(0);
    if (!m_catalogue.series(id) || season < 1 || season > DemoXtreamAnswers::seasonCount(id) || number < 1
        || number > DemoXtreamAnswers::episodeCount(id, season))
        return std::nullopt;
    // The episode id is the Xtream one; Turkish answers number the episode instead of naming it.
    const QJsonObject detail {
        { QStringLiteral("id"), DemoXtreamAnswers::episodeId(id, season, number) },
        { QStringLiteral("name"),
            turkish(language) ? QStringLiteral("%1. Bölüm").arg(number) : episodeName(id, season, number) },
        { QStringLiteral("overview"),
            turkish(language) ? QStringLiteral("%1. sezonun %2. bölümü.").arg(season).arg(number)
                              : QStringLiteral("Episode %1 of season %2.").arg(number).arg(season) },
        { QStringLiteral("episode_number"), number },
        { QStringLiteral("season_number"), season },
        { QStringLiteral("runtime"), 2 },
        { QStringLiteral("vote_average"), 7.5 },
        { QStringLiteral("vote_count"), 20 },
    };
    return compact(detail);
}

std::optional<QByteArray> DemoTmdbAnswers::person(qint64 id, const QString &language)
{
    // An unknown person is a 404; otherwise every cached film and then every series is scanned for
    // roles this person plays or directs.
    if (!DemoPeople::exists(id))
        return std::nullopt;
    QJsonArray cast;
    QJsonArray crew;
    for (const bool series : { false, true }) {
        for (const Title &title : titles(series)) {
            const bool plays = DemoPeople::playsIn(id, title.catalogueId);
            const bool directs = DemoPeople::directorOf(title.catalogueId) == id;
            if (!plays && !directs)
                continue;
            QJsonObject credit { { QStringLiteral("id"), title.id },
                { QStringLiteral("media_type"), series ? QStringLiteral("tv") : QStringLiteral("movie") },
                { QStringLiteral("poster_path"),
                    series ? QStringLiteral("/s%1.jpg").arg(title.catalogueId)
                           : QStringLiteral("/%1.jpg").arg(title.catalogueId) },
                { QStringLiteral("vote_average"), title.rating }, { QStringLiteral("vote_count"), 100 },
                { QStringLiteral("popularity"), 10.0 + double(title.catalogueId % 90) } };
            if (series) {
                credit.insert(QStringLiteral("name"), title.title);
                credit.insert(QStringLiteral("original_name"), title.title);
                credit.insert(QStringLiteral("first_air_date"), date(title.year));
            } else {
                credit.insert(QStringLiteral("title"), title.title);
                credit.insert(QStringLiteral("original_title"), title.title);
                credit.insert(QStringLiteral("release_date"), date(title.year));
            }
            if (plays && cast.size() < kMostCredits) {
                // The cast entry is copied before job and department are added, so only the crew
                // entry carries them; someone who both acts in and directs a title appears in both
                // lists, each capped at 40.
                QJsonObject acted = credit;
                acted.insert(QStringLiteral("character"), DemoPeople::character(id, title.catalogueId));
                cast.append(acted);
            }
            if (directs && crew.size() < kMostCredits) {
                credit.insert(QStringLiteral("job"), QStringLiteral("Director"));
                credit.insert(QStringLiteral("department"), QStringLiteral("Directing"));
                crew.append(credit);
            }
        }
    }
    const QJsonObject detail {
        { QStringLiteral("id"), id },
        { QStringLiteral("name"), DemoPeople::name(id) },
        { QStringLiteral("biography"), DemoPeople::biography(id, language) },
        { QStringLiteral("birthday"), DemoPeople::birthday(id) },
        { QStringLiteral("place_of_birth"), DemoPeople::birthplace(id) },
        { QStringLiteral("profile_path"), DemoArtwork::personPicture(id) },
        { QStringLiteral("known_for_department"), QStringLiteral("Acting") },
        { QStringLiteral("combined_credits"),
            QJsonObject { { QStringLiteral("cast"), cast }, { QStringLiteral("crew"), crew } } },
    };
    return compact(detail);
}
