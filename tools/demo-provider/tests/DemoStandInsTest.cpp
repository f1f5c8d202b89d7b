// The demo provider's pictures and its stand-ins for TMDB and OpenSubtitles,
// read by the application's own clients over loopback.
#include "tools/demo-provider/DemoServer.h"

#include "shared/metadata/OpenSubtitlesService.h"
#include "shared/metadata/TMDBError.h"
#include "shared/metadata/TMDBService.h"
#include "shared/platform/MemoryKeychain.h"
#include "shared/platform/MemoryPreferences.h"
#include "shared/platform/NotificationCenter.h"
#include "tests/providers/XtreamTestSupport.h"
#include "tests/support/TestDirectories.h"
#include "tools/demo-provider/DemoPeople.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <httplib.h>

#include <gtest/gtest.h>

using namespace xtreamtest;

namespace {

// Passed to DemoCatalogue::generatedFolder as the catalogue's size; each test below picks listing
// entries by position, up to index 7 of the films, which this size covers.
constexpr double kScale = 0.001; // 45 channels, 150 films, 20 series

// One generated catalogue folder is shared by the whole suite, while each test gets its own
// DemoServer over it and an httplib client on loopback. Members are destroyed in reverse order, so
// the client goes before the server it talks to.
class DemoStandInsTest : public ::testing::Test
{
protected:
    // The catalogue is generated once for all tests, under a temporary directory that must outlive
    // every test's server, since each SetUp loads from s_folder.
    static void SetUpTestSuite()
    {
        s_cache = new QTemporaryDir;
        s_folder = DemoCatalogue::generatedFolder(s_cache->path(), kScale, QDate::currentDate());
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir removes the generated folder with it; resetting the pointer
        // keeps a second suite run from deleting it twice.
        delete s_cache;
        s_cache = nullptr;
    }

    // A fresh server per test keeps one test's state from reaching another;
    // AFilmIsKnownByTheTmdbIdItsEntryNames replaces both server and client with its own.
    void SetUp() override
    {
        server = std::make_unique<DemoServer>(
            DemoCatalogue::load(s_folder), DemoMedia::fromFixtures(), DemoServer::Options {});
        // A fatal failure here stops the test body from running, so no test talks to a server that
        // did not start.
        ASSERT_TRUE(server->start());
        http = std::make_unique<httplib::Client>("127.0.0.1", server->port());
        // A stalled answer ends after ten seconds as a null result, which get() reports as a
        // failure instead of hanging the suite.
        http->set_read_timeout(10, 0);
    }

    // The body of a GET below the server, failing the test on another status.
    QByteArray get(const QString &pathOrUrl, int expectedStatus = 200, std::string *type = nullptr)
    {
        // Catalogue entries hold absolute addresses such as the base URL followed by "/art/…";
        // stripping the base leaves the path the client needs, and a path given as such passes
        // through unchanged.
        QString path = pathOrUrl;
        if (path.startsWith(server->baseUrl()))
            path = path.mid(server->baseUrl().size());
        const auto res = http->Get(path.toStdString());
        // No result means no HTTP answer at all; ADD_FAILURE is non-fatal, so the caller goes on
        // with an empty body, which QImage::fromData turns into a null image.
        if (!res) {
            ADD_FAILURE() << "no answer to " << path.toStdString();
            return {};
        }
        // The status check is an EXPECT, so the body is returned even on a mismatch; tests that
        // expect 404 pass it here and ignore the body.
        EXPECT_EQ(res->status, expectedStatus) << path.toStdString() << ": " << res->body;
        if (type)
            *type = res->get_header_value("Content-Type");
        return QByteArray::fromStdString(res->body);
    }
    // A body that is not a JSON array parses to an empty array, so loops over it run zero times
    // and the counts checked after them fail.
    QJsonArray list(const char *action)
    {
        return QJsonDocument::fromJson(
            get(QStringLiteral("/player_api.php?username=demo&password=demo&action=")
                + QLatin1String(action)))
            .array();
    }

    // Both TMDB origins point at this server, the API under /tmdb and pictures under /art/tmdb;
    // every service built in one test shares the fixture's cache directory and notification
    // centre.
    TMDBServiceOptions tmdbOptions(const QString &key, const QString &language)
    {
        TMDBServiceOptions o;
        o.endpoints = TMDBEndpoints::withOrigins(
            server->baseUrl() + QStringLiteral("/tmdb"), server->baseUrl() + QStringLiteral("/art/tmdb"));
        const QString dir = caches.path();
        // The lambdas capture by value, so they stay valid after this options object is gone.
        o.cacheDirectory = [dir] { return dir; };
        o.appLanguage = [language] { return language; };
        // Only the name TMDB_API_KEY yields the key; any other credential asked for comes back
        // empty.
        o.credential
            = [key](const QString &name) { return name == QLatin1String("TMDB_API_KEY") ? key : QString(); };
        o.notifications = &notifications;
        o.requestTimeoutMs = 10000;
        return o;
    }

    // Each call builds a new client against the server's /opensubtitles/api/v1, handing it the
    // fixture's in-memory keychain and preferences.
    std::unique_ptr<OpenSubtitlesService> subtitles(const QString &key)
    {
        OpenSubtitlesService::Configuration config;
        config.baseURL = QUrl(server->baseUrl() + QStringLiteral("/opensubtitles/api/v1"));
        config.apiKey = key;
        config.userAgent = QStringLiteral("ZumliTV v1.0.0");
        return std::make_unique<OpenSubtitlesService>(config, keychain, preferences);
    }

    // Owned by SetUpTestSuite and TearDownTestSuite; null outside a suite run.
    static QTemporaryDir *s_cache;
    static QString s_folder;
    // Held for its lifetime only; no test below reads it.
    TestDirectories dirs;
    // Per test, so TMDB caches never carry over from one test to the next.
    QTemporaryDir caches;
    NotificationCenter notifications;
    MemoryKeychain keychain;
    MemoryPreferences preferences;
    std::unique_ptr<DemoServer> server;
    std::unique_ptr<httplib::Client> http;
};

QTemporaryDir *DemoStandInsTest::s_cache = nullptr;
QString DemoStandInsTest::s_folder;

} // namespace

TEST_F(DemoStandInsTest, TheCataloguesPicturesAreRealImagesServedOnLoopback)
{
    const QString art = server->baseUrl() + QStringLiteral("/art/");
    // Each listing pairs the field holding its picture with the content type and pixel size the
    // server serves for that kind.
    const struct
    {
        const char *action;
        const char *key;
        const char *type;
        QSize size;
    } cases[] {
        { "get_live_streams", "stream_icon", "image/png", QSize(256, 256) },
        { "get_vod_streams", "stream_icon", "image/jpeg", QSize(600, 900) },
        { "get_series", "cover", "image/jpeg", QSize(600, 900) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.action);
        // Distinct colours sampled from the fetched pictures; at least two among them shows the
        // pictures are not all alike.
        QSet<QRgb> colours;
        int pictures = 0;
        for (const QJsonValue &value : list(c.action)) {
            const QString address = value.toObject().value(QLatin1String(c.key)).toString();
            if (address.isEmpty())
                continue; // channels without a logo stay without one
            ASSERT_TRUE(address.startsWith(art)) << address.toStdString();
            // Every entry with a picture is counted and its address checked, but only the first
            // four are fetched, which keeps the test quick.
            if (++pictures > 4)
                continue;
            std::string type;
            const QImage image = QImage::fromData(get(address, 200, &type));
            ASSERT_FALSE(image.isNull()) << address.toStdString();
            EXPECT_EQ(type, c.type);
            EXPECT_EQ(image.size(), c.size);
            // The sample is taken on the centre column, an eighth of the way down, e.g. pixel
            // (128, 32) of a 256×256 logo.
            colours.insert(image.pixel(image.width() / 2, image.height() / 8));
        }
        EXPECT_GE(pictures, 4);
        EXPECT_GE(colours.size(), 2) << "every title has a colour of its own";
    }

    // A series' backdrop is a wide picture; nothing is left pointing at the
    // generator's made-up hosts.
    const QJsonObject series = list("get_series").first().toObject();
    const QJsonArray backdrops = series.value(QStringLiteral("backdrop_path")).toArray();
    // The first series may name no backdrop; only when it names one is that picture fetched and
    // its size checked.
    if (!backdrops.isEmpty()) {
        EXPECT_EQ(QImage::fromData(get(backdrops.first().toString())).size(), QSize(1280, 720));
    }
    // The M3U playlist, the XMLTV guide and the film listing are all scanned for the generator's
    // placeholder hosts.
    for (const QByteArray &body : { get(QStringLiteral("/playlist.m3u")), get(QStringLiteral("/xmltv.xml")),
             get(QStringLiteral("/player_api.php?username=demo&password=demo&action=get_vod_streams")) }) {
        for (const char *host : { "logos.example.com", "images.example.com", "image.tmdb.example.org" })
            EXPECT_FALSE(body.contains(host)) << host;
    }
    // The guide's channel logos are rewritten to the server's own /art/logos/ path.
    EXPECT_TRUE(get(QStringLiteral("/xmltv.xml")).contains(art.toUtf8() + "logos/"));
    get(QStringLiteral("/art/tmdb/t/p/w500/999999999.jpg"), 404);
    get(QStringLiteral("/art/elsewhere.png"), 404);
}

TEST_F(DemoStandInsTest, TheAppsTmdbClientFindsFactsCastPeopleAndPictures)
{
    // The fourth film; with no TMDB ids in the generated catalogue, it is known by its stream id.
    const QJsonObject film = list("get_vod_streams").at(3).toObject();
    const qint64 filmId = film.value(QStringLiteral("stream_id")).toInteger();
    const QString title = film.value(QStringLiteral("title")).toString();
    const QString year = film.value(QStringLiteral("year")).toString();

    // The same lookup runs in English and Turkish, each through a new service that still shares
    // the test's cache directory.
    for (const QString &language : { QStringLiteral("en"), QStringLiteral("tr") }) {
        SCOPED_TRACE(language.toStdString());
        TMDBService tmdb(tmdbOptions(QStringLiteral("zumli-demo"), language));
        const auto detail = await(tmdb.findMovieDetail(title, year));
        ASSERT_TRUE(detail.has_value());
        // Found by title and year, the film comes back under its stream id as its TMDB id.
        EXPECT_EQ(detail->id, filmId);
        EXPECT_EQ(detail->title, title);
        ASSERT_TRUE(detail->overview);
        EXPECT_TRUE(
            detail->overview->contains(language == QLatin1String("tr") ? QStringLiteral("demo kataloğunun")
                                                                       : QStringLiteral("demo catalogue")))
            << detail->overview->toStdString();
        const QList<TMDBCastMember> cast = detail->topCast();
        ASSERT_EQ(cast.size(), DemoPeople::castSize);
        EXPECT_EQ(cast.first().name, DemoPeople::name(cast.first().id));
        EXPECT_EQ(detail->director(), DemoPeople::name(DemoPeople::directorOf(filmId)));
        ASSERT_TRUE(detail->similar);
        EXPECT_FALSE(detail->similar->results.isEmpty());

        // The person page: the same person, with this film among their work.
        const TMDBPersonDetail person = await(tmdb.fetchPersonDetail(cast.first().id));
        EXPECT_EQ(person.name, cast.first().name);
        ASSERT_TRUE(person.biography);
        EXPECT_TRUE(person.biography->contains(person.name));
        ASSERT_TRUE(person.combinedCredits && person.combinedCredits->cast);
        bool found = false;
        // Once a credit matches, found stays true for the rest of the loop.
        for (const TMDBPersonCredit &credit : *person.combinedCredits->cast)
            found = found || (credit.id == filmId && credit.mediaType == QStringLiteral("movie"));
        EXPECT_TRUE(found) << "the filmography holds the film the person plays in";

        // Pictures through the client's own addresses.
        const auto poster = tmdb.posterURL(detail->posterPath, TMDBService::PosterSize::medium);
        ASSERT_TRUE(poster);
        const QImage posterImage = QImage::fromData(get(poster->toString()));
        EXPECT_FALSE(posterImage.isNull()) << poster->toString().toStdString();
        // A poster is taller than wide, unlike the 1280×720 backdrops.
        EXPECT_GT(posterImage.height(), posterImage.width());
        const auto portrait = tmdb.profileURL(cast.first().profilePath, TMDBService::ProfileSize::medium);
        ASSERT_TRUE(portrait);
        EXPECT_FALSE(QImage::fromData(get(portrait->toString())).isNull())
            << portrait->toString().toStdString();
    }

    // A series found by its title and one of its episodes. (Series by the
    // TMDB id their entry names: below.)
    TMDBService tmdb(tmdbOptions(QStringLiteral("zumli-demo"), QStringLiteral("en")));
    // Series ids follow the same rule as films, except that an entry may name a TMDB id of its
    // own.
    const QJsonObject show = list("get_series").first().toObject();
    const auto series = await(tmdb.findSeriesDetail(show.value(QStringLiteral("title")).toString()));
    ASSERT_TRUE(series.has_value());
    // toLongLong yields 0 for an empty or non-numeric text, so such an entry falls back to its
    // series_id.
    const qint64 named = show.value(QStringLiteral("tmdb")).toString().toLongLong();
    EXPECT_EQ(series->id, named > 0 ? named : show.value(QStringLiteral("series_id")).toInteger());
    EXPECT_EQ(series->name, show.value(QStringLiteral("title")).toString());
    // Season 1, episode 2; only the episode number is checked here.
    const TMDBEpisodeDetail episode = await(tmdb.fetchEpisodeDetail(series->id, 1, 2));
    EXPECT_EQ(episode.episodeNumber, 2);

    // A title the catalogue does not hold matches nothing; a wrong key is
    // refused as TMDB refuses it.
    EXPECT_FALSE(await(tmdb.findMovieDetail(QStringLiteral("No Such Film Anywhere"))).has_value());
    TMDBService wrongKey(tmdbOptions(QStringLiteral("not-the-key"), QStringLiteral("en")));
    // Index 7 is a film this test has not looked up, unlike index 3, so nothing fetched above
    // stands in for the refused request.
    const qint64 notYetAsked
        = list("get_vod_streams").at(7).toObject().value(QStringLiteral("stream_id")).toInteger();
    EXPECT_THROW(await(wrongKey.fetchMovieDetail(notYetAsked)), TMDBError);
}

// The series page asks TMDB by the id the provider's entry names, when it
// names one, and otherwise by the id a search finds; the episode player then
// asks for the playing episode of that id. Either way the same series comes
// back, with facts, cast and episode names in the asked language, and the
// subtitle search and the filmography know it by that id too.
TEST_F(DemoStandInsTest, ASeriesIsKnownByTheTmdbIdItsEntryNamesElseByItsOwnId)
{
    // The first series naming a TMDB id and the first naming none are each kept, so both branches
    // of the lookup are exercised.
    QJsonObject withId;
    QJsonObject withoutId;
    for (const QJsonValue value : list("get_series")) {
        const QJsonObject entry = value.toObject();
        // A reference into one of the two locals; an entry only fills its slot while that slot is
        // still empty.
        QJsonObject &slot = entry.value(QStringLiteral("tmdb")).toString().isEmpty() ? withoutId : withId;
        if (slot.isEmpty())
            slot = entry;
    }
    ASSERT_FALSE(withId.isEmpty());
    ASSERT_FALSE(withoutId.isEmpty());

    // Each entry is run through the same checks; the named-id case adds the catalogue-id refusal
    // below.
    for (const QJsonObject &entry : { withId, withoutId }) {
        const QString title = entry.value(QStringLiteral("title")).toString();
        const qint64 seriesId = entry.value(QStringLiteral("series_id")).toInteger();
        const qint64 named = entry.value(QStringLiteral("tmdb")).toString().toLongLong();
        SCOPED_TRACE(title.toStdString());
        // As the series page asks: by the named id, else by title and year.
        const std::optional<qint64> asked = named > 0 ? std::optional<qint64>(named) : std::nullopt;
        // E.g. an entry naming "1500" expects 1500; one naming nothing expects its series_id.
        const qint64 expectedId = named > 0 ? named : seriesId;
        for (const QString &language : { QStringLiteral("en"), QStringLiteral("tr") }) {
            SCOPED_TRACE(language.toStdString());
            const bool turkish = language == QLatin1String("tr");
            TMDBService tmdb(tmdbOptions(QStringLiteral("zumli-demo"), language));
            const auto series
                = await(tmdb.findSeriesDetail(title, entry.value(QStringLiteral("year")).toString(), asked));
            ASSERT_TRUE(series.has_value());
            EXPECT_EQ(series->id, expectedId);
            EXPECT_EQ(series->name, title);
            ASSERT_TRUE(series->overview && series->tagline);
            EXPECT_TRUE(series->overview->contains(turkish ? QStringLiteral("demo kataloğunun dizilerinden")
                                                           : QStringLiteral("demo catalogue's series")))
                << series->overview->toStdString();
            EXPECT_EQ(*series->tagline,
                turkish ? QStringLiteral("Demo kataloğundan.") : QStringLiteral("From the demo catalogue."));
            const QList<TMDBCastMember> cast = series->topCast();
            ASSERT_EQ(cast.size(), DemoPeople::castSize);
            // The cast is derived from the catalogue's series_id even when the series goes by a
            // different TMDB id.
            EXPECT_EQ(cast.first().id, DemoPeople::castOf(seriesId).first());
            // Its poster is drawn with its title.
            const auto poster = tmdb.posterURL(series->posterPath, TMDBService::PosterSize::medium);
            ASSERT_TRUE(poster);
            EXPECT_FALSE(QImage::fromData(get(poster->toString())).isNull())
                << poster->toString().toStdString();

            // Its episodes, as the provider lists them: an English name of
            // their own, in Turkish TMDB's stand-in name for an untranslated
            // episode.
            const TMDBEpisodeDetail first = await(tmdb.fetchEpisodeDetail(series->id, 1, 1));
            const TMDBEpisodeDetail second = await(tmdb.fetchEpisodeDetail(series->id, 1, 2));
            EXPECT_EQ(first.episodeNumber, 1);
            EXPECT_EQ(second.episodeNumber, 2);
            ASSERT_TRUE(first.name && second.name);
            // Turkish falls back to "N. Bölüm" for each episode; English gets names of their own,
            // which differ between episodes and do not read as "Episode N".
            if (turkish) {
                EXPECT_EQ(*first.name, QStringLiteral("1. Bölüm"));
                EXPECT_EQ(*second.name, QStringLiteral("2. Bölüm"));
            } else {
                EXPECT_FALSE(first.name->isEmpty());
                EXPECT_NE(*first.name, *second.name);
                EXPECT_FALSE(first.name->contains(QStringLiteral("Episode"))) << first.name->toStdString();
            }
            // A series without numberOfSeasons counts as 0 and fails the assertion; asking for the
            // season after the last must throw.
            const int seasons = int(series->numberOfSeasons.value_or(0));
            ASSERT_GE(seasons, 1);
            EXPECT_THROW(await(tmdb.fetchEpisodeDetail(series->id, seasons + 1, 1)), TMDBError);

            // The filmography of its lead names it by the same id.
            const TMDBPersonDetail person = await(tmdb.fetchPersonDetail(cast.first().id));
            ASSERT_TRUE(person.combinedCredits && person.combinedCredits->cast);
            bool found = false;
            for (const TMDBPersonCredit &credit : *person.combinedCredits->cast)
                found = found || (credit.id == expectedId && credit.mediaType == QStringLiteral("tv"));
            EXPECT_TRUE(found) << "the filmography holds the series by its TMDB id";
        }
        // A series that names an id is not known by its catalogue id (which
        // is no other series' TMDB id here).
        if (named > 0) {
            TMDBService tmdb(tmdbOptions(QStringLiteral("zumli-demo"), QStringLiteral("en")));
            EXPECT_THROW(await(tmdb.fetchSeriesDetail(seriesId)), TMDBError);
        }

        // The subtitle search of an episode names the series by that id.
        const auto entries = await(subtitles(QStringLiteral("zumli-demo"))
                                       ->searchByTMDBId(expectedId, { QStringLiteral("en") }, 1, 1));
        ASSERT_FALSE(entries.isEmpty());
        ASSERT_TRUE(entries.first().attributes.release);
        QString dotted = title;
        // Each run of characters outside ASCII letters and digits becomes one dot, the form the
        // release names begin with.
        dotted.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("."));
        EXPECT_TRUE(entries.first().attributes.release->startsWith(dotted))
            << entries.first().attributes.release->toStdString();
    }
}

// A catalogue whose films name TMDB ids of their own (the generated one
// names none): the film's information passes the id on, as panels do, and
// the stand-ins know the film by it; a film naming none goes by its stream
// id, or, when another film names that id, by one of its own.
TEST_F(DemoStandInsTest, AFilmIsKnownByTheTmdbIdItsEntryNames)
{
    // Film 7 names 603, film 8 names a blank id, and film 603 names none although its stream id is
    // film 7's TMDB id.
    QTemporaryDir folder;
    QFile films(folder.filePath(QStringLiteral("vod_streams.json")));
    ASSERT_TRUE(films.open(QIODevice::WriteOnly));
    films.write(
        R"([)"
        R"j({"stream_id":7,"name":"Kayıp Şehir (2001)","title":"Kayıp Şehir","year":"2001","tmdb":"603",)j"
        R"("container_extension":"mp4"},)"
        R"({"stream_id":8,"name":"Deniz Yolu","title":"Deniz Yolu","year":"1999","tmdb":"",)"
        R"("container_extension":"mkv"},)"
        R"({"stream_id":603,"name":"Son Vagon","title":"Son Vagon","year":"2010","container_extension":"mp4"})"
        R"(])");
    films.close();
    // Assigning destroys the fixture's server; this catalogue replaces the generated one for the
    // rest of the test.
    server = std::make_unique<DemoServer>(
        DemoCatalogue::load(folder.path()), DemoMedia::fromFixtures(), DemoServer::Options {});
    ASSERT_TRUE(server->start());
    http = std::make_unique<httplib::Client>("127.0.0.1", server->port());

    // Reads the "info" object of get_vod_info for one stream; an unparsable answer yields an empty
    // object.
    const auto info = [this](int streamId) {
        return QJsonDocument::fromJson(
            get(QStringLiteral("/player_api.php?username=demo&password=demo&action=get_vod_info&vod_id=%1")
                    .arg(streamId)))
            .object()
            .value(QStringLiteral("info"))
            .toObject();
    };
    // The information passes the entry's own id on as text, and a blank one stays blank.
    EXPECT_EQ(info(7).value(QStringLiteral("tmdb_id")).toString(), QStringLiteral("603"));
    EXPECT_EQ(info(8).value(QStringLiteral("tmdb_id")).toString(), QString());

    // Film 7 is found whether or not the id is passed in; Son Vagon cannot go by 603, which film 7
    // holds, and goes by 1206 instead.
    const struct
    {
        const char *title;
        const char *year;
        std::optional<qint64> asked; // as the film page asks: by the id the information names
        qint64 tmdbId;
    } cases[] {
        { "Kayıp Şehir", "2001", 603, 603 },
        { "Kayıp Şehir", "2001", std::nullopt, 603 },
        { "Deniz Yolu", "1999", std::nullopt, 8 },
        { "Son Vagon", "2010", std::nullopt, 603 + 603 },
    };
    // Turkish, so each overview starts with the title followed by ", demo kataloğunun".
    TMDBService tmdb(tmdbOptions(QStringLiteral("zumli-demo"), QStringLiteral("tr")));
    const auto client = subtitles(QStringLiteral("zumli-demo"));
    for (const auto &c : cases) {
        const QString title = QString::fromUtf8(c.title);
        SCOPED_TRACE(c.title);
        // asked is passed as the film page passes it; when it is empty the lookup goes by title
        // and year.
        const auto film = await(tmdb.findMovieDetail(title, QString::fromLatin1(c.year), c.asked));
        ASSERT_TRUE(film.has_value());
        EXPECT_EQ(film->id, c.tmdbId);
        EXPECT_EQ(film->title, title);
        ASSERT_TRUE(film->overview);
        EXPECT_TRUE(film->overview->startsWith(title + QStringLiteral(", demo kataloğunun")))
            << film->overview->toStdString();

        // The subtitle search uses the TMDB id found above, which for Son Vagon is 1206, not its
        // stream id.
        const auto entries
            = await(client->searchByTMDBId(c.tmdbId, { QStringLiteral("en") }, std::nullopt, std::nullopt));
        ASSERT_FALSE(entries.isEmpty());
        ASSERT_TRUE(entries.first().attributes.release);
        QString dotted = title;
        // E.g. "Kayıp Şehir" becomes "Kay.p.ehir", as ı and the run " Ş" each fall outside the
        // kept characters.
        dotted.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("."));
        EXPECT_TRUE(entries.first().attributes.release->startsWith(dotted))
            << entries.first().attributes.release->toStdString();
    }
}

TEST_F(DemoStandInsTest, TheAppsSubtitleClientSearchesAndDownloadsInBothLanguages)
{
    const QJsonObject film = list("get_vod_streams").first().toObject();
    const qint64 filmId = film.value(QStringLiteral("stream_id")).toInteger();
    const auto client = subtitles(QStringLiteral("zumli-demo"));

    // Two languages give four entries, two per language.
    const auto entries = await(client->searchByTMDBId(
        filmId, { QStringLiteral("tr"), QStringLiteral("en") }, std::nullopt, std::nullopt));
    ASSERT_EQ(entries.size(), 4);
    QMap<QString, qint64> fileByLanguage;
    for (const auto &entry : entries) {
        ASSERT_TRUE(entry.attributes.language && entry.firstFileId());
        // A QMap keeps one file per language, the last seen, and lists its keys sorted, so "en"
        // precedes "tr" whatever order the search returns.
        fileByLanguage.insert(*entry.attributes.language, *entry.firstFileId());
    }
    EXPECT_EQ(fileByLanguage.keys(), (QList<QString> { QStringLiteral("en"), QStringLiteral("tr") }));
    // A search by title in English alone gives that language's two entries.
    EXPECT_EQ(await(client->searchByQuery(film.value(QStringLiteral("title")).toString(),
                        { QStringLiteral("en") }, std::nullopt, std::nullopt, std::nullopt))
                  .size(),
        2);

    // One download per language, in a different format each, with text expected in the file.
    const struct
    {
        const char *language;
        const char *format;
        const char *expected;
    } downloads[] {
        { "tr", "srt", "Demo altyazı 1" },
        { "en", "vtt", "WEBVTT" },
    };
    for (const auto &d : downloads) {
        SCOPED_TRACE(d.language);
        // The client saves the download and returns its local file URL.
        const QUrl file = await(client->downloadSubtitle(
            fileByLanguage.value(QLatin1String(d.language)), QString::fromLatin1(d.format)));
        QFile saved(file.toLocalFile());
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << file.toString().toStdString();
        const QString text = QString::fromUtf8(saved.readAll());
        EXPECT_TRUE(text.contains(QString::fromUtf8(d.expected))) << text.left(200).toStdString();
        // A cue ending at eight seconds or beyond shows the cues are spread through the film, not
        // packed at its start.
        EXPECT_TRUE(text.contains(QStringLiteral("--> 00:00:08"))) << "cues run through the film";
    }

    // Any exception counts; only refusal of the wrong key is checked, not its type.
    EXPECT_ANY_THROW(
        await(subtitles(QStringLiteral("not-the-key"))
                  ->searchByTMDBId(filmId, { QStringLiteral("en") }, std::nullopt, std::nullopt)));
}

TEST_F(DemoStandInsTest, TheStandInAddressesAreWhatTheApplicationReads)
{
    const auto environment = server->standInEnvironment();
    for (const auto &[name, value] : environment)
        qputenv(name.toUtf8().constData(), value.toUtf8());
    // Both configurations are read while the variables are set; after that the values are held
    // here.
    const TMDBEndpoints endpoints = TMDBEndpoints::fromEnvironment();
    const QUrl subtitlesBase = OpenSubtitlesService::Configuration::fromApplication().baseURL;
    const QString subtitlesKey = OpenSubtitlesService::Configuration::fromApplication().apiKey;
    // Each variable is unset again, so later reads in the process do not see this test's server,
    // which ends with the test.
    for (const auto &[name, value] : environment)
        qunsetenv(name.toUtf8().constData());

    // The API base adds "/3" to /tmdb, and pictures come from /art/tmdb/t/p.
    EXPECT_EQ(endpoints.baseURL(), server->baseUrl() + QStringLiteral("/tmdb/3"));
    EXPECT_EQ(endpoints.imageBaseURL(), server->baseUrl() + QStringLiteral("/art/tmdb/t/p"));
    EXPECT_EQ(subtitlesBase, QUrl(server->baseUrl() + QStringLiteral("/opensubtitles/api/v1")));
    EXPECT_EQ(subtitlesKey, QStringLiteral("zumli-demo"));
    get(QStringLiteral("/tmdb/3/search/movie?query=x&api_key=zumli-demo"));
}
