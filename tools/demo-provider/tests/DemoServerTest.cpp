/*
 * Runs a DemoServer over one generated catalogue and talks to it as the app does: through the
 * Xtream client, the M3U and XMLTV readers, and plain HTTP requests. The fixture builds the
 * catalogue once for the whole suite. For each test it starts a fresh server on its own port, with
 * an account whose password holds an & and a space, so every path and query has to carry the
 * password percent-encoded. The tests cover the catalogue, refused credentials, the playlist and
 * the guide, live and ranged streams, and the misbehaviour rules set through /demo/misbehave.
 */
#include "tools/demo-provider/DemoServer.h"

#include "bench/generator/BenchGenerator.h"
#include "shared/providers/M3UParserService.h"
#include "shared/providers/XMLTVService.h"
#include "tests/providers/XtreamTestSupport.h"
#include "tests/support/TestDirectories.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <httplib.h>

#include <gtest/gtest.h>

using namespace xtreamtest;
using List = DemoCatalogue::List;

namespace {

constexpr double kScale = 0.001; // 45 channels, 150 films, 20 series

// One small generated catalogue for every test of this file.
class DemoServerTest : public ::testing::Test
{
protected:
    // Generating the catalogue once keeps the suite quick, and every test loads the same folder
    // into its own server.
    static void SetUpTestSuite()
    {
        s_cache = new QTemporaryDir;
        s_folder = DemoCatalogue::generatedFolder(s_cache->path(), kScale, QDate::currentDate());
    }
    // Deleting the QTemporaryDir removes the cache folder together with the catalogue in it.
    static void TearDownTestSuite()
    {
        delete s_cache;
        s_cache = nullptr;
    }

    void SetUp() override
    {
        DemoServer::Options options;
        options.username = QStringLiteral("demo");
        options.password = QStringLiteral("p&ss word");
        // A new server for each test keeps rules set through misbehave from carrying over into the
        // next test.
        server
            = std::make_unique<DemoServer>(DemoCatalogue::load(s_folder), DemoMedia::fromFixtures(), options);
        ASSERT_TRUE(server->start());
        // The plain client talks to the port the server reports after starting.
        http = std::make_unique<httplib::Client>("127.0.0.1", server->port());
        // A ten-second read timeout keeps a stalled answer from hanging the test.
        http->set_read_timeout(10, 0);
    }

    // The password is written already percent-encoded, as a player sends it in a stream path.
    std::string streamPath(const char *type, qint64 id, const char *extension) const
    {
        return QStringLiteral("/%1/demo/p%26ss%20word/%2.%3")
            .arg(QLatin1String(type))
            .arg(id)
            .arg(QLatin1String(extension))
            .toStdString();
    }
    std::string apiPath(const QString &action) const
    {
        return "/player_api.php?username=demo&password=p%26ss%20word&action=" + action.toStdString();
    }
    // The rule is percent-encoded for the query, and the control route must answer 200 for the
    // test to go on.
    void misbehave(const char *rule)
    {
        const auto res = http->Get(
            ("/demo/misbehave?rule=" + QUrl::toPercentEncoding(QString::fromLatin1(rule))).constData());
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
    }
    // The client is built with virtualClockOptions(waits), and the misbehaviour test counts the
    // entries in waits after retries.
    std::unique_ptr<XtreamAPIService> xtream()
    {
        auto client = std::make_unique<XtreamAPIService>(virtualClockOptions(waits));
        client->configure(server->baseUrl(), QStringLiteral("demo"), QStringLiteral("p&ss word"));
        return client;
    }

    static QTemporaryDir *s_cache;
    static QString s_folder;
    std::shared_ptr<WaitLog> waits = std::make_shared<WaitLog>();
    std::unique_ptr<DemoServer> server;
    std::unique_ptr<httplib::Client> http;
};

QTemporaryDir *DemoServerTest::s_cache = nullptr;
QString DemoServerTest::s_folder;

} // namespace

TEST_F(DemoServerTest, TheXtreamClientReadsTheWholeCatalogue)
{
    const auto client = xtream();
    const auto sizes = BenchGenerator::CatalogueSizes::atScale(kScale);
    const AccountInfo account = await(client->authenticate());
    EXPECT_EQ(account.username, QStringLiteral("demo"));
    EXPECT_EQ(await(client->fetchLiveStreams()).size(), sizes.liveStreams);
    EXPECT_EQ(await(client->fetchMovies()).size(), sizes.vodStreams);
    EXPECT_EQ(await(client->fetchSeries()).size(), sizes.series);
    EXPECT_EQ(await(client->fetchLiveCategories()).size(), BenchGenerator::kDefaultLiveCategories);
    EXPECT_EQ(await(client->fetchMovieCategories()).size(), BenchGenerator::kDefaultVodCategories);
    EXPECT_EQ(await(client->fetchSeriesCategories()).size(), BenchGenerator::kDefaultSeriesCategories);

    // A category holds exactly the streams of that category.
    const auto films = await(client->fetchMovies());
    // categoryId is optional, and the first film is expected to carry one.
    const QString category = *films.first().categoryId;
    int expected = 0;
    for (const auto &film : films)
        expected += film.categoryId == category ? 1 : 0;
    const auto inCategory = await(client->fetchMoviesInCategory(category));
    EXPECT_EQ(inCategory.size(), expected);
    for (const auto &film : inCategory)
        EXPECT_EQ(film.categoryId, category);

    // One film and one series in detail; the series' episodes are playable.
    const Movie film = await(client->fetchMovieInfo(films.first().streamId));
    EXPECT_EQ(film.streamId, films.first().streamId);
    const auto shows = await(client->fetchSeries());
    const qint64 seriesId = shows.first().streamId;
    const Series series = await(client->fetchSeriesInfo(seriesId));
    ASSERT_TRUE(series.seasons);
    // The number of seasons, and of episodes in a season, comes from DemoXtreamAnswers for this
    // series id, so the test asks the same functions.
    ASSERT_EQ(series.seasons->size(), DemoXtreamAnswers::seasonCount(seriesId));
    const Season &first = series.seasons->first();
    ASSERT_TRUE(first.episodes);
    ASSERT_EQ(first.episodes->size(), DemoXtreamAnswers::episodeCount(seriesId, 1));
    const Episode &episode = first.episodes->first();
    const auto address = client->streamURL(episode.id.toLongLong(), QStringLiteral("series"), std::nullopt,
        episode.customSid, episode.containerExtension, std::nullopt);
    ASSERT_TRUE(address);
    // The address the client builds must point at this server's port.
    const QUrl episodeUrl(*address);
    EXPECT_EQ(episodeUrl.port(), server->port());
    // Only the path and the query are sent, because the httplib client is already bound to this
    // server.
    const auto played
        = http->Get(episodeUrl.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).toStdString().c_str());
    ASSERT_TRUE(played);
    EXPECT_EQ(played->status, 200);
    EXPECT_GT(played->body.size(), 10000u);

    // A short guide of the first channel, titles decoded.
    const auto channels = await(client->fetchLiveStreams());
    // Only the first channel's short guide is fetched, and it has to hold four entries.
    const auto guide = await(client->fetchShortEPG(QString::number(*channels.first().streamId)));
    ASSERT_EQ(guide.size(), 4);
    EXPECT_FALSE(guide.first().title.isEmpty());
    EXPECT_FALSE(guide.first().title.endsWith(QLatin1Char('='))); // not left in base64
}

TEST_F(DemoServerTest, WrongCredentialsAreRefusedEverywhere)
{
    auto client = std::make_unique<XtreamAPIService>(virtualClockOptions(waits));
    client->configure(server->baseUrl(), QStringLiteral("demo"), QStringLiteral("wrong"));
    try {
        await(client->authenticate());
        FAIL() << "a wrong password logged in";
    } catch (const APIError &e) {
        // A wrong password has to surface as authenticationFailed, not as a network or parse
        // error.
        EXPECT_EQ(e.kind(), APIError::Kind::authenticationFailed);
    }
    // A 401 is expected on the api, the playlist, the guide and each stream type, for a wrong user
    // as well as a wrong password.
    const char *paths[] = { "/player_api.php?username=demo&password=wrong&action=get_live_streams",
        "/get.php?username=demo&password=wrong&type=m3u_plus",
        "/xmltv.php?username=nobody&password=p%26ss%20word", "/live/demo/wrong/1.ts",
        "/movie/demo/wrong/100000.mp4", "/series/demo/wrong/101.mkv" };
    for (const char *path : paths) {
        const auto res = http->Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 401) << path;
    }
    // A path that no route knows gives 404, not 401.
    const auto unknown = http->Get("/nothing/here");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
}

TEST_F(DemoServerTest, ThePlaylistAndTheGuideLoadInTheAppsReaders)
{
    TestDirectories dirs;
    M3UParserService m3u;
    const QString playlistUrl = server->baseUrl()
        + QStringLiteral("/get.php?username=demo&password=p%26ss%20word&type=m3u_plus&output=ts");
    const M3UPlaylistData data = await(m3u.parsePlaylist(QUrl(playlistUrl)));
    EXPECT_GT(data.channels.size(), 0);
    EXPECT_GT(data.movies.size(), 0);
    EXPECT_GT(data.series.size(), 0);
    ASSERT_TRUE(data.epgURL);
    // The guide address in the playlist header points at this server's xmltv.php for the demo
    // account.
    EXPECT_TRUE(data.epgURL->startsWith(server->baseUrl() + QStringLiteral("/xmltv.php?username=demo")));
    // Every address points at this server with its account.
    const QString prefix = server->baseUrl() + QLatin1Char('/');
    for (const Channel &channel : data.channels) {
        ASSERT_TRUE(channel.directSource);
        EXPECT_TRUE(channel.directSource->startsWith(prefix)) << channel.directSource->toStdString();
        EXPECT_TRUE(channel.directSource->contains(QStringLiteral("/demo/p%26ss%20word/")));
    }

    // The guide, plain from xmltv.php and as gzip from its file.
    XMLTVService::Options options;
    options.cacheDirectory = QString();
    XMLTVService guides(options);
    const auto plain = await(guides.fetch(QUrl(*data.epgURL)));
    const int channels = BenchGenerator::CatalogueSizes::atScale(kScale).guideChannels;
    // Every guide channel of the generated catalogue has to appear in the plain guide.
    EXPECT_EQ(plain.programsByChannelId().size(), channels);
    const auto gzip = await(guides.fetch(QUrl(server->baseUrl() + QStringLiteral("/xmltv.xml.gz"))));
    // The gzip file has to hold as many programmes as the plain answer.
    EXPECT_EQ(gzip.programmeCount(), plain.programmeCount());
}

TEST_F(DemoServerTest, StreamsPlayLiveAndFilmsServeByteRanges)
{
    // Live: MPEG-TS packets, more than the clip once it has run a while;
    // paced, so the first seconds bring the burst, not the whole loop.
    std::string live;
    // Returning false from the receiver stops reading once 64 KiB have arrived, so the endless
    // live stream cannot hold up the test. The result is not checked, because a read stopped this
    // way does not count as a completed request.
    const auto res = http->Get(streamPath("live", 3, "ts").c_str(), [&live](const char *data, size_t length) {
        live.append(data, length);
        return live.size() < 64 * 1024;
    });
    EXPECT_GE(live.size(), 64u * 1024u);
    ASSERT_GE(live.size(), 188u * 3);
    // MPEG-TS packets are 188 bytes long, so the sync bytes checked sit at offsets 0, 188 and 376.
    for (size_t packet = 0; packet < 3; ++packet)
        EXPECT_EQ(live[packet * 188], '\x47') << "no MPEG-TS sync byte in packet " << packet;

    // Live HLS: the playlist lists segments that are served.
    const auto hls = http->Get(streamPath("live", 3, "m3u8").c_str());
    ASSERT_TRUE(hls);
    EXPECT_EQ(hls->status, 200);
    const QByteArray playlist = QByteArray::fromStdString(hls->body);
    EXPECT_TRUE(playlist.startsWith("#EXTM3U"));
    const qsizetype at = playlist.indexOf("/hls/");
    ASSERT_GE(at, 0) << playlist.toStdString();
    // The segment address runs from /hls/ to the end of its line.
    const QByteArray segment = playlist.mid(at, playlist.indexOf('\n', at) - at);
    const auto segmentRes = http->Get(segment.toStdString().c_str());
    ASSERT_TRUE(segmentRes);
    EXPECT_EQ(segmentRes->status, 200);
    EXPECT_EQ(segmentRes->body[0], '\x47');

    // Films and episodes: the container of the address' extension, ranges.
    struct Case
    {
        std::string path;
        const char *magic;
        size_t magicAt;
    };
    // An mp4 answer carries ftyp at offset 4, and an mkv answer starts with its signature at
    // offset 0.
    const Case cases[] = {
        { streamPath("movie", 100000, "mp4"), "ftyp", 4 },
        { streamPath("movie", 100001, "mkv"), "\x1A\x45\xDF\xA3", 0 },
        { streamPath("series", 2112, "mkv"), "\x1A\x45\xDF\xA3", 0 },
    };
    for (const Case &c : cases) {
        const auto whole = http->Get(c.path.c_str());
        ASSERT_TRUE(whole) << c.path;
        EXPECT_EQ(whole->status, 200) << c.path;
        EXPECT_EQ(whole->body.substr(c.magicAt, std::strlen(c.magic)), c.magic) << c.path;
        // Bytes 100 to 199 are asked for, and the answer must be 206 with exactly those 100 bytes
        // of the whole file.
        const auto part = http->Get(c.path.c_str(), { httplib::make_range_header({ { 100, 199 } }) });
        ASSERT_TRUE(part) << c.path;
        EXPECT_EQ(part->status, 206) << c.path;
        EXPECT_EQ(part->body, whole->body.substr(100, 100)) << c.path;
    }
}

TEST_F(DemoServerTest, MisbehavioursShowTheErrorPaths)
{
    const auto client = xtream();

    // Server errors: the client retries and gets the catalogue once the
    // provider recovers.
    misbehave("503@api:2");
    // The first two answers are 503, then the real one comes; the client retries through both and
    // leaves two entries in waits.
    EXPECT_EQ(await(client->fetchLiveCategories()).size(), BenchGenerator::kDefaultLiveCategories);
    EXPECT_EQ(waits->all().size(), 2);

    // 401 on the account call fails the login.
    misbehave("401@account:1");
    // A count of 1 fails only the first login, and the second one goes through.
    EXPECT_THROW(await(client->authenticate()), APIError);
    EXPECT_NO_THROW(await(client->authenticate()));

    // A dropped connection: half the answer, then the end.
    misbehave("drop@playlist:1");
    const auto dropped = http->Get("/playlist.m3u");
    // The drop cuts the answer off, so httplib returns no result at all. The next request, with
    // the rule used up, gets the playlist whole.
    EXPECT_FALSE(dropped) << "a dropped answer arrived whole";
    const auto whole = http->Get("/playlist.m3u");
    ASSERT_TRUE(whole);
    EXPECT_EQ(QByteArray::fromStdString(whole->body), server->catalogue().playlist());

    // A truncated gzip guide fails to inflate in the app's reader.
    misbehave("truncate@guide:1");
    {
        TestDirectories dirs;
        XMLTVService::Options options;
        options.cacheDirectory = QString();
        XMLTVService guides(options);
        // The guide answer is cut short once, and the reader has to throw rather than return part
        // of a guide.
        EXPECT_ANY_THROW(await(guides.fetch(QUrl(server->baseUrl() + QStringLiteral("/xmltv.xml")))));
    }

    // Slow answers arrive late but whole.
    misbehave("slow=300@api:1");
    QElapsedTimer timer;
    timer.start();
    const auto slow = http->Get(apiPath(QStringLiteral("get_series_categories")).c_str());
    ASSERT_TRUE(slow);
    // The elapsed time shows that the 300 ms delay was applied before the answer arrived.
    EXPECT_GE(timer.elapsed(), 300);
    // The slow answer is still the full list of series categories.
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(slow->body)).array().size(),
        BenchGenerator::kDefaultSeriesCategories);

    // Rules that stay until "off"; nonsense is refused.
    misbehave("500@streams");
    // A rule with no count applies to every matching request until off.
    for (int i = 0; i < 2; ++i) {
        const auto res = http->Get(streamPath("movie", 100000, "mp4").c_str());
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 500);
    }
    misbehave("off");
    const auto back = http->Get(streamPath("movie", 100000, "mp4").c_str());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->status, 200);
    const auto refused = http->Get("/demo/misbehave?rule=teapot");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    // An unknown rule is answered with 400 and not added, so the list is still empty after off.
    EXPECT_TRUE(server->faults().isEmpty());
}
