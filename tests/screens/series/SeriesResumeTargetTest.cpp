/*
 * Tests how SeriesResumeTarget::find picks the episode to play from saved positions, and the
 * SeriesSeasons helpers that order seasons and count episodes. findIn turns a case's saved records
 * into two lookups, position and duration keyed by season and episode number, and passes them to
 * find with the seasons first sorted by SeriesSeasons::sorted. Each case names its rule and the
 * expected season and episode, or -1 when find should return nothing.
 */
#include "app/screens/series/SeriesResumeTarget.h"
#include "app/screens/series/SeriesSeasons.h"

#include "SeriesDetailFixtures.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace SeriesDetailFixtures;
using namespace Qt::StringLiterals;

namespace {

// One saved watch record; the duration is optional so cases can test records without it.
struct Saved
{
    qint64 season;
    qint64 episode;
    double position;
    std::optional<double> duration;
};

struct ResumeCase
{
    const char *name;
    QList<Season> seasons; // in list order; sorted before the search
    // Expected result in season and episode numbers, with -1 meaning no target.
    QList<Saved> saved;
    // Expected (season number, episode number); {-1, -1} for none.
    qint64 season;
    qint64 episode;
};

// Both lookups read the same hash, so a record answers its position and its duration together, and
// a missing record answers null for both.
std::optional<SeriesResumeTarget> findIn(const ResumeCase &c)
{
    QHash<QString, Saved> byKey;
    for (const Saved &s : c.saved)
        byKey.insert(QStringLiteral("%1_%2").arg(s.season).arg(s.episode), s);
    auto key = [](qint64 season, qint64 episode) { return QStringLiteral("%1_%2").arg(season).arg(episode); };
    return SeriesResumeTarget::find(
        SeriesSeasons::sorted(c.seasons),
        [&](qint64 season, qint64 episode) -> std::optional<double> {
            const auto it = byKey.find(key(season, episode));
            return it == byKey.end() ? std::nullopt : std::optional<double>(it->position);
        },
        [&](qint64 season, qint64 episode) -> std::optional<double> {
            const auto it = byKey.find(key(season, episode));
            // A record without a duration passes its null through, which find treats as not saved.
            return it == byKey.end() ? std::nullopt : it->duration;
        });
}

} // namespace

// The first case shows that the furthest episode counts earlier seasons' episodes: S2E1 comes to
// 10 + 1 = 11 and beats S1E3 at 3, whatever order the seasons are listed in.
TEST(SeriesResumeTarget, ChoosesTheFurthestSavedEpisodeOrTheOneAfterAFinishedOne)
{
    // The cases put the finished mark between 94 and 95 of 100: 94 resumes the same episode, 95
    // moves to the next one.
    const QList<ResumeCase> cases = {
        { "key counts the earlier seasons: S2E1 (11) beats S1E3 (3)", { season(1, 10), season(2, 10) },
            { { 1, 3, 50, 100 }, { 2, 1, 20, 100 } }, 2, 1 },
        { "seasons listed out of order count by number", { season(2, 10), season(1, 10) },
            { { 1, 3, 50, 100 }, { 2, 1, 20, 100 } }, 2, 1 },
        { "unfinished candidate is resumed", { season(1, 10) }, { { 1, 4, 94, 100 } }, 1, 4 },
        { "finished episode goes to the next of its season", { season(1, 10) }, { { 1, 4, 95, 100 } }, 1, 5 },
        { "finished last episode goes to the next season's first", { season(1, 10), season(2, 10) },
            { { 1, 10, 97, 100 } }, 2, 1 },
        { "finished last of the highest season falls back to the first", { season(1, 3), season(2, 3) },
            { { 2, 3, 99, 100 } }, 1, 1 },
        { "next season without episodes falls back to the first",
            { season(1, 3), season(2, 5, false), season(3, 3) }, { { 1, 3, 99, 100 } }, 1, 1 },
        { "a position without duration is ignored", { season(1, 5) }, { { 1, 3, 40, std::nullopt } }, 1, 1 },
        { "a zero duration is ignored", { season(1, 5) }, { { 1, 3, 40, 0 } }, 1, 1 },
        { "nothing saved: first episode of the first season", { season(2, 4), season(1, 4) }, {}, 1, 1 },
        { "first season without episodes: none", { season(1, 0), season(2, 4) }, {}, -1, -1 },
        { "no seasons: none", {}, {}, -1, -1 },
    };
    // A negative expected season marks the cases where find must return nothing.
    for (const ResumeCase &c : cases) {
        const std::optional<SeriesResumeTarget> target = findIn(c);
        if (c.season < 0) {
            EXPECT_FALSE(target.has_value()) << c.name;
            continue;
        }
        ASSERT_TRUE(target.has_value()) << c.name;
        EXPECT_EQ(target->season.seasonNumber, c.season) << c.name;
        EXPECT_EQ(target->episode.num, c.episode) << c.name;
    }
}

// Sorting is by season number and stable, so b and c, both season 1, keep their input order ahead
// of season 2.
TEST(SeriesSeasons, SortsStablyAndCountsListsBeforeDeclaredCounts)
{
    Season a = season(2, 3, true, QStringLiteral("a"));
    Season b = season(1, 2, true, QStringLiteral("b"));
    Season c = season(1, 12, false, QStringLiteral("c"));
    const QList<Season> sorted = SeriesSeasons::sorted(QList<Season> { a, b, c });
    ASSERT_EQ(sorted.size(), 3);
    EXPECT_EQ(sorted.at(0).id, u"b");
    EXPECT_EQ(sorted.at(1).id, u"c");
    EXPECT_EQ(sorted.at(2).id, u"a");

    // A present episode list, even an empty one, decides the count; only an absent list falls back
    // to the declared count, so c counts 12 and the total is 3 + 2 + 12 = 17.
    Season empty = season(4, 0);
    empty.episodeCount = 9; // an empty list counts 0 whatever the declared count
    EXPECT_EQ(SeriesSeasons::episodeCount(empty), 0);
    EXPECT_EQ(SeriesSeasons::episodeCount(c), 12);
    EXPECT_EQ(SeriesSeasons::totalEpisodeCount({ a, b, c, empty }), 3 + 2 + 12);

    // episodesInOrder orders by episode number, whatever order the list holds.
    Season shuffled = season(1, 0);
    shuffled.episodes = QList<Episode> { episode(3, QStringLiteral("c")), episode(1, QStringLiteral("a")),
        episode(2, QStringLiteral("b")) };
    const QList<Episode> ordered = SeriesSeasons::episodesInOrder(shuffled);
    ASSERT_EQ(ordered.size(), 3);
    EXPECT_EQ(ordered.at(0).num, 1);
    EXPECT_EQ(ordered.at(2).num, 3);
}
