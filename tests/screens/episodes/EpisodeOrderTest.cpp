/*
 * Tests how EpisodeOrder picks the next episode, sorts episodes and seasons and chooses which
 * season list to use, and how EpisodeStreamAddress builds a stream address and its number. The
 * helpers build bare Episodes and Seasons. nextId folds the optional answer into one string,
 * either "id of Sn" or "none", so each table row compares a single value. The address cases pair a
 * client function with an optional playlist. Each client function either answers as an account
 * would or returns nothing, so both the client path and the playlist fallback are run.
 */
#include "app/screens/episodes/EpisodeOrder.h"
#include "app/screens/episodes/EpisodeStreamAddress.h"

#include <gtest/gtest.h>

namespace {

// Only id and num are set; every other Episode field keeps its default.
Episode episode(const QString &id, qint64 num)
{
    Episode made;
    made.id = id;
    made.num = num;
    return made;
}

// A season whose episodes are listed in the given order; ids are "<season>-<num>".
Season season(qint64 number, const QList<qint64> &nums)
{
    Season made;
    made.seasonNumber = number;
    QList<Episode> episodes;
    for (qint64 num : nums)
        episodes.append(episode(QStringLiteral("%1-%2").arg(number).arg(num), num));
    // The list is assigned even when nums is empty, so season(n, {}) has an empty list while
    // withoutEpisodes(n) has none at all.
    made.episodes = episodes;
    return made;
}

// Leaves episodes unset, which is a different case from an empty list; both cases expect no next
// episode across the season boundary.
Season withoutEpisodes(qint64 number)
{
    Season made;
    made.seasonNumber = number;
    return made;
}

// Takes the same four inputs as EpisodeOrder::nextEpisode and turns its optional result into text
// that can appear in a failure message.
QString nextId(const Episode &playing, const Season &playingSeason, const std::optional<Season> &selected,
    const QList<Season> &available)
{
    const auto next = EpisodeOrder::nextEpisode(playing, playingSeason, selected, available);
    // For example, the first episode of season 2 comes out as "2-1 of S2".
    return next ? next->episode.id + QStringLiteral(" of S") + QString::number(next->season.seasonNumber)
                : QStringLiteral("none");
}

} // namespace

TEST(EpisodeOrderTest, NextEpisodeFollowsNumbersSeasonsAndTheShownList)
{
    // S1 is listed out of number order, so "by number" expects 1-5 after 1-4 rather than 2, the
    // next one in the list; its highest number, 10, is not listed last.
    const Season s1 = season(1, { 3, 1, 4, 2, 5, 10, 9, 8, 7, 6 });
    // Listed as 2, 1, so "the lowest of the next" season is 2-1 even though 2-2 is listed first.
    const Season s2 = season(2, { 2, 1 });
    const Season s3 = season(3, { 1 });
    const Season emptyS2 = season(2, {});
    // When the selected season is not the playing one, or nothing is selected, the expected answer
    // is the first episode of the season after the playing one (2-1), not 1-5. Listing S3 before
    // S2 makes S3 the season that comes next.
    const struct
    {
        const char *name;
        Episode playing;
        Season playingSeason;
        std::optional<Season> selected;
        QList<Season> available;
        const char *expected;
    } cases[] = {
        { "by number, not by listing", episode("1-4", 4), s1, s1, { s1, s2, s3 }, "1-5 of S1" },
        { "last of a season: lowest of the next", episode("1-10", 10), s1, s1, { s1, s2, s3 }, "2-1 of S2" },
        { "first later season in list order", episode("1-10", 10), s1, s1, { s1, s3, s2 }, "3-1 of S3" },
        { "last of the last season", episode("3-1", 1), s3, s3, { s1, s2, s3 }, "none" },
        { "next season without a list", episode("1-10", 10), s1, s1, { s1, withoutEpisodes(2), s3 }, "none" },
        { "next season with an empty list", episode("1-10", 10), s1, s1, { s1, emptyS2, s3 }, "none" },
        { "another season shown: the next season's first", episode("1-4", 4), s1, s3, { s1, s2, s3 },
            "2-1 of S2" },
        { "nothing selected", episode("1-4", 4), s1, std::nullopt, { s1, s2, s3 }, "2-1 of S2" },
    };
    // The case name is streamed into each failure so a failing row can be told apart from the
    // others.
    for (const auto &c : cases)
        EXPECT_EQ(
            nextId(c.playing, c.playingSeason, c.selected, c.available), QString::fromLatin1(c.expected))
            << c.name;
}

TEST(EpisodeOrderTest, EqualNumbersKeepTheProvidersOrder)
{
    Season listed = season(1, { 2, 1 });
    // Appends a second episode with number 1 after the listed 2, 1. The expected order 1-1,
    // second-1, 1-2 shows that equal numbers keep their listed order.
    listed.episodes->append(episode(QStringLiteral("second-1"), 1));
    const QList<Episode> ordered = EpisodeOrder::episodesOf(listed);
    QStringList ids;
    for (const Episode &e : ordered)
        ids << e.id;
    EXPECT_EQ(ids, QStringList({ "1-1", "second-1", "1-2" }));

    // Two seasons share number 2. After sorting, season 1 comes first, and the two season-2
    // entries follow in the order they were given.
    QList<Season> seasons { season(2, {}), season(1, {}), season(2, { 1 }) };
    seasons[0].id = QStringLiteral("first two");
    seasons[2].id = QStringLiteral("second two");
    const QList<Season> bySeason = EpisodeOrder::seasonsInOrder(seasons);
    EXPECT_EQ(bySeason.at(1).id, QStringLiteral("first two"));
    EXPECT_EQ(bySeason.at(2).id, QStringLiteral("second two"));
}

// Seasons from loaded information win only when that information has seasons. An empty loaded
// Series falls back to the series' own list, and with neither source the result is empty.
TEST(EpisodeOrderTest, AvailableSeasonsPreferTheLoadedInformation)
{
    Series series;
    series.seasons = QList<Season> { season(1, { 1 }) };
    Series loaded;
    loaded.seasons = QList<Season> { season(1, { 1, 2 }), season(2, { 1 }) };
    EXPECT_EQ(EpisodeOrder::availableSeasons(series, std::nullopt).size(), 1);
    EXPECT_EQ(EpisodeOrder::availableSeasons(series, loaded).size(), 2);
    EXPECT_EQ(EpisodeOrder::availableSeasons(series, Series()).size(), 1) << "information without seasons";
    EXPECT_TRUE(EpisodeOrder::availableSeasons(Series(), std::nullopt).isEmpty());
}

namespace {

Playlist account()
{
    Playlist playlist;
    playlist.serverURL = QStringLiteral("http://panel:8080");
    playlist.username = QStringLiteral("ada");
    playlist.password = QStringLiteral("pw");
    return playlist;
}

// Sets the custom id, the container extension and an optional direct address on an episode with
// number 1.
Episode playable(const QString &id, std::optional<QString> customSid, const QString &extension,
    std::optional<QString> direct = std::nullopt)
{
    Episode made = episode(id, 1);
    made.customSid = std::move(customSid);
    made.containerExtension = extension;
    made.streamURL = std::move(direct);
    return made;
}

// The provider client's rules, as it answers with an account.
std::optional<QString> clientWithAccount(qint64 number, const Episode &e)
{
    // A direct address that is present and not empty is returned unchanged, so it wins over any id
    // or extension.
    if (e.streamURL && !e.streamURL->isEmpty())
        return e.streamURL;
    // An empty custom id falls through to the numeric stream number. That is why "0123" comes back
    // as 123 from this client, because resolve passes the parsed number.
    const QString id = e.customSid && !e.customSid->isEmpty() ? *e.customSid : QString::number(number);
    // With no extension this client uses m3u8; the playlist path uses mp4 in its expectations
    // instead.
    return QStringLiteral("http://client:80/series/u/p/") + id + u'.'
        + (e.containerExtension.isEmpty() ? QStringLiteral("m3u8") : e.containerExtension);
}

} // namespace

// The client's answer is used whenever it gives one. Only when it returns nothing is the address
// built from the playlist: server, then "series", user, password, then the id text or custom id
// with the extension. If there is no playlist either, the result is nullopt.
TEST(EpisodeStreamAddressTest, ClientFirstThenTheActivePlaylist)
{
    // A plain function converts into the ClientAddress callable type.
    const EpisodeStreamAddress::ClientAddress withAccount = clientWithAccount;
    // Returns an empty optional for every episode, which forces resolve onto the playlist path.
    const EpisodeStreamAddress::ClientAddress noAccount
        = [](qint64, const Episode &) { return std::optional<QString>(); };
    const struct
    {
        const char *name;
        Episode episode;
        EpisodeStreamAddress::ClientAddress client;
        std::optional<Playlist> playlist;
        std::optional<QString> expected;
    } cases[] = {
        { "custom id and extension", playable("77", "9001", "mkv"), withAccount, account(),
            "http://client:80/series/u/p/9001.mkv" },
        { "client default extension", playable("77", std::nullopt, ""), withAccount, account(),
            "http://client:80/series/u/p/77.m3u8" },
        { "client drops a leading zero", playable("0123", std::nullopt, "mp4"), withAccount, account(),
            "http://client:80/series/u/p/123.mp4" },
        { "direct address wins", playable("77", "9001", "mkv", QStringLiteral("http://cdn/e.mp4")),
            withAccount, std::nullopt, "http://cdn/e.mp4" },
        { "playlist keeps the id text", playable("0123", std::nullopt, "mkv"), noAccount, account(),
            "http://panel:8080/series/ada/pw/0123.mkv" },
        { "playlist default extension", playable("77", std::nullopt, ""), noAccount, account(),
            "http://panel:8080/series/ada/pw/77.mp4" },
        { "playlist custom id", playable("77", "9001", ""), noAccount, account(),
            "http://panel:8080/series/ada/pw/9001.mp4" },
        { "an empty custom id names no file", playable("77", "", "mkv"), noAccount, account(),
            "http://panel:8080/series/ada/pw/77.mkv" },
        { "empty id: the series' number", playable("", std::nullopt, "mkv"), noAccount, account(),
            "http://panel:8080/series/ada/pw/500.mkv" },
        { "no account anywhere", playable("77", std::nullopt, "mkv"), noAccount, std::nullopt, std::nullopt },
    };
    // 500 is the series' stream number, which resolve falls back on when the episode id is empty.
    for (const auto &c : cases)
        EXPECT_EQ(EpisodeStreamAddress::resolve(c.episode, 500, c.client, c.playlist), c.expected) << c.name;
}

// The id counts as the stream number only when the whole text parses as a 64-bit integer; a sign
// is allowed and leading zeros drop. An empty id, trailing letters, a leading space or a value too
// large for qint64 all fall back to the given 500.
TEST(EpisodeStreamAddressTest, StreamNumberIsTheIdOnlyWhenItIsANumber)
{
    const struct
    {
        const char *id;
        qint64 expected;
    } cases[] = { { "812", 812 }, { "+12", 12 }, { "-4", -4 }, { "0123", 123 }, { "", 500 }, { "12a", 500 },
        { " 12", 500 }, { "99999999999999999999", 500 } };
    for (const auto &c : cases)
        EXPECT_EQ(EpisodeStreamAddress::streamNumber(episode(QString::fromLatin1(c.id), 1), 500), c.expected)
            << c.id;
}
