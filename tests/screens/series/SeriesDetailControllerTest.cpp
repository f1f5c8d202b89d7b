/*
 * Drives SeriesDetailController against FakeSeriesDetailServices and a real NavigationManager.
 * Each test sets a series and usually calls appear() to start a load. It then waits until the fake
 * has recorded the expected requests, answers or fails them in a chosen order, and checks the
 * derived texts, row models, navigation state and the writes the fake recorded. A further test
 * calls the SeriesDetailText helpers directly on dates, statuses and episode titles.
 */
#include "app/screens/series/SeriesDetailController.h"
#include "app/screens/series/SeriesDetailText.h"
#include "shared/services/LocalizationManager.h"

#include "FakeSeriesDetailServices.h"
#include "SeriesDetailFixtures.h"
#include "tests/support/AsyncTest.h"

#include <QSignalSpy>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace SeriesDetailFixtures;
using namespace Qt::StringLiterals;

namespace {

// Members are built in declaration order, so services and navigation already exist when the
// controller initializer calls makeController.
class SeriesDetailTest : public ::testing::Test
{
protected:
    std::shared_ptr<FakeSeriesDetailServices> services = std::make_shared<FakeSeriesDetailServices>();
    NavigationManager navigation;
    std::unique_ptr<SeriesDetailController> controller = makeController();

    // Each controller starts in English and bound to the fixture's navigation; tests that switch
    // language do so themselves.
    std::unique_ptr<SeriesDetailController> makeController()
    {
        auto made = std::make_unique<SeriesDetailController>(services);
        made->setNavigation(&navigation);
        made->setLanguage(AppLanguage::english);
        return made;
    }

    // True once the fake holds exactly `count` provider requests. Answered ones still count, so
    // after a second appear() this waits for 2.
    bool infoAsked(std::size_t count)
    {
        return waitUntil([&] { return services->infoRequests.size() == count; });
    }
    bool tmdbAsked(std::size_t count)
    {
        return waitUntil([&] { return services->tmdbRequests.size() == count; });
    }
    // Waits for the controller to leave its TMDB loading state, whether the answer was a record,
    // no match or a failure.
    bool tmdbDone()
    {
        return waitUntil([&] { return !controller->isLoadingTMDB(); });
    }
};

// An answer reaches its waiting load through an event posted when it is
// given: once an event posted afterwards has run, the load has seen it.
bool answersDelivered()
{
    bool reached = false;
    QObject marker;
    // The queued call runs only after the events posted before it, which is what makes `reached` a
    // sign that the earlier answers were processed.
    QMetaObject::invokeMethod(&marker, [&] { reached = true; }, Qt::QueuedConnection);
    return waitUntil([&] { return reached; });
}

// Takes the series by value and returns the copy with its seasons replaced, leaving the argument
// untouched.
Series withSeasons(Series s, QList<Season> seasons)
{
    s.seasons = std::move(seasons);
    return s;
}

} // namespace

TEST_F(SeriesDetailTest, XtreamLoadAppliesTheProviderSeasonsThenTmdbAndRemembersTheNewId)
{
    Series opened = series(1234);
    opened.releaseDate = QStringLiteral("2019-05-03");
    opened.tmdbId = 77;
    opened.seasons = QList<Season> { season(1, 2) };
    controller->setSeries(opened);
    controller->appear();
    EXPECT_TRUE(controller->isLoadingSeriesInfo());
    EXPECT_TRUE(controller->isLoadingTMDB());

    ASSERT_TRUE(infoAsked(1));
    EXPECT_EQ(services->infoRequests.front().streamId, 1234);
    // The opened record's seasons show while the provider answers.
    EXPECT_EQ(controller->seasons()->count(), 1);

    Series info = opened;
    info.releaseDate = QStringLiteral("2021-01-01");
    info.tmdbId = 88;
    info.seasons = QList<Season> { season(3, 4), season(1, 10), season(2, 8) };
    // A choice made before the answer. Afterwards the selection is season 1, the lowest number,
    // although the new list starts with season 3.
    controller->selectSeason(0);
    services->answerInfo(0, info);
    ASSERT_TRUE(tmdbAsked(1));
    EXPECT_FALSE(controller->isLoadingSeriesInfo());
    EXPECT_EQ(controller->seasons()->count(), 3);
    ASSERT_TRUE(controller->selectedSeason());
    EXPECT_EQ(controller->selectedSeason()->seasonNumber, 1); // the first by number, not the list's first
    // 4 + 10 + 8 episodes over the three seasons the provider gave.
    EXPECT_EQ(controller->totalEpisodeCount(), 22);

    const auto &request = services->tmdbRequests.front();
    EXPECT_EQ(request.title, opened.name);
    // The year comes from the provider's date "2021-01-01", not from the opened record's 2019
    // date.
    EXPECT_EQ(request.year, QStringLiteral("2021"));
    EXPECT_EQ(request.tmdbId, 88); // the information's id before the record's

    TMDBSeriesDetail detail = tmdb(501, QStringLiteral("North Wind"));
    detail.firstAirDate = QStringLiteral("2018-02-02");
    services->answerTmdb(0, detail);
    ASSERT_TRUE(tmdbDone());
    EXPECT_EQ(controller->seriesTitle(), u"North Wind");
    // Once TMDB answers, its first air date "2018-02-02" supplies the year.
    EXPECT_EQ(controller->yearText(), u"2018");
    EXPECT_TRUE(controller->tmdbError() == std::nullopt);
    ASSERT_EQ(services->mappingWrites.size(), 1);
    // TMDB found 501, which differs from the requested 88, so the new id is stored once as
    // (tmdbId, streamId).
    EXPECT_EQ(services->mappingWrites.front(), std::make_pair(qint64(501), qint64(1234)));
}

TEST_F(SeriesDetailTest, StoredMappingWinsAndIsNotWrittenAgain)
{
    services->mappings.insert(1234, 9000);
    Series opened = series(1234);
    opened.tmdbId = 77;
    controller->setSeries(opened);
    controller->appear();
    ASSERT_TRUE(infoAsked(1));
    Series info = opened;
    info.tmdbId = 88;
    services->answerInfo(0, info);
    ASSERT_TRUE(tmdbAsked(1));
    // The stored 9000 is asked for ahead of both the information's 88 and the record's 77.
    EXPECT_EQ(services->tmdbRequests.front().tmdbId, 9000);
    services->answerTmdb(0, tmdb(9000, QStringLiteral("Mapped")));
    ASSERT_TRUE(tmdbDone());
    EXPECT_TRUE(services->mappingWrites.isEmpty());
}

TEST_F(SeriesDetailTest, M3USeriesMakesNoProviderRequestAndUsesItsOwnSeasons)
{
    services->m3u = true;
    controller->setSeries(withSeasons(series(55), { season(2, 3), season(1, 2) }));
    controller->appear();
    // With an M3U playlist the TMDB request starts at once, without a provider request first.
    ASSERT_TRUE(tmdbAsked(1));
    EXPECT_TRUE(services->infoRequests.empty());
    EXPECT_FALSE(controller->isLoadingSeriesInfo());
    ASSERT_TRUE(controller->fullSeriesInfo());
    EXPECT_EQ(controller->seasons()->count(), 2);
    // Selected by lowest number, not by list position: the list begins with season 2.
    EXPECT_EQ(controller->selectedSeason()->seasonNumber, 1);
    // No match: no record, no error, nothing remembered.
    services->answerTmdb(0, std::nullopt);
    ASSERT_TRUE(tmdbDone());
    EXPECT_FALSE(controller->hasTmdbRecord());
    EXPECT_TRUE(controller->tmdbErrorText().isEmpty());
    EXPECT_TRUE(services->mappingWrites.isEmpty());
}

TEST_F(SeriesDetailTest, FailuresFallBackToTheProviderDataAndReportOnlyTheTmdbError)
{
    Series opened = withSeasons(series(7), { season(1, 4) });
    opened.plot = QStringLiteral("A plot");
    opened.rating5based = 3.9;
    controller->setSeries(opened);
    controller->appear();
    ASSERT_TRUE(infoAsked(1));
    services->failInfo(0);
    ASSERT_TRUE(tmdbAsked(1));
    EXPECT_FALSE(controller->isLoadingSeriesInfo());
    // A failed provider request leaves no full information; the opened record's single season
    // stays.
    EXPECT_FALSE(controller->fullSeriesInfo());
    EXPECT_EQ(controller->seasons()->count(), 1);

    services->failTmdb(0, "TMDB is unreachable");
    ASSERT_TRUE(tmdbDone());
    EXPECT_EQ(controller->tmdbErrorText(), u"TMDB is unreachable");
    EXPECT_EQ(controller->seriesTitle(), opened.name);
    EXPECT_EQ(controller->overviewText(), u"A plot");
    // The five-point rating is doubled for display: 3.9 × 2 = 7.8.
    EXPECT_EQ(controller->ratingText(), u"7.8");

    // A later load of the same page that fails keeps the record an earlier one found.
    controller->appear();
    ASSERT_TRUE(infoAsked(2));
    services->answerInfo(1, opened);
    ASSERT_TRUE(tmdbAsked(2));
    services->answerTmdb(1, tmdb(3, QStringLiteral("Found")));
    ASSERT_TRUE(tmdbDone());
    controller->appear();
    ASSERT_TRUE(infoAsked(3));
    services->answerInfo(2, opened);
    ASSERT_TRUE(tmdbAsked(3));
    services->failTmdb(2, "again");
    ASSERT_TRUE(tmdbDone());
    // The title from the earlier successful TMDB answer stays, while the error text is the newest
    // failure's message.
    EXPECT_EQ(controller->seriesTitle(), u"Found");
    EXPECT_EQ(controller->tmdbErrorText(), u"again");
}

TEST_F(SeriesDetailTest, LoadOfAClosedPageOrAnotherSeriesWritesNothing)
{
    // Another series opens on the same page while the first one loads.
    controller->setSeries(withSeasons(series(1), { season(1, 3) }));
    controller->appear();
    ASSERT_TRUE(infoAsked(1));
    // Setting a second series and appearing again supersedes the first load before it was
    // answered.
    controller->setSeries(withSeasons(series(2, QStringLiteral("Second")), { season(4, 2) }));
    controller->appear();
    ASSERT_TRUE(infoAsked(2));

    services->answerInfo(0, withSeasons(series(1), { season(1, 3), season(2, 3) }));
    pumpEvents(20);
    // The first load, answered late, neither asks TMDB nor applies its two seasons; series 2's
    // single season 4 stays shown.
    EXPECT_EQ(services->tmdbRequests.size(), 0u); // the old load stopped
    EXPECT_TRUE(controller->isLoadingSeriesInfo());
    EXPECT_EQ(controller->seasons()->count(), 1);
    EXPECT_EQ(controller->currentSeasonNumber(), 4);

    services->answerInfo(1, withSeasons(series(2, QStringLiteral("Second")), { season(4, 2) }));
    ASSERT_TRUE(tmdbAsked(1));
    // Index 0 is the only TMDB request so far, made by series 2's load, since series 1's load
    // stopped before asking.
    services->answerTmdb(0, tmdb(42, QStringLiteral("Second on TMDB")));
    ASSERT_TRUE(tmdbDone());
    EXPECT_EQ(controller->seriesTitle(), u"Second on TMDB");

    // The page closes while TMDB answers: nothing is written anywhere.
    controller->appear();
    ASSERT_TRUE(infoAsked(3));
    services->answerInfo(2, series(2));
    ASSERT_TRUE(tmdbAsked(2));
    // Emptied so that any write arriving after the controller is gone would show.
    services->mappings.clear();
    services->mappingWrites.clear();
    controller.reset();
    services->answerTmdb(1, tmdb(43, QStringLiteral("Late")));
    pumpEvents(20);
    EXPECT_TRUE(services->mappingWrites.isEmpty());
}

TEST_F(SeriesDetailTest, NewerLoadOfTheSamePageWinsOverAnOlderOneAnsweredLater)
{
    controller->setSeries(series(5));
    controller->appear();
    controller->appear();
    ASSERT_TRUE(infoAsked(2));
    services->answerInfo(1, withSeasons(series(5), { season(1, 2) }));
    ASSERT_TRUE(tmdbAsked(1));
    // The older load's three seasons arrive after the newer one's answer and are ignored, and that
    // older load makes no TMDB request.
    services->answerInfo(0, withSeasons(series(5), { season(1, 2), season(2, 2), season(3, 2) }));
    pumpEvents(20);
    EXPECT_EQ(controller->seasons()->count(), 1);
    EXPECT_EQ(services->tmdbRequests.size(), 1u);
}

TEST_F(SeriesDetailTest, PlayingHandsTheStartPositionToTheEpisodePlayer)
{
    const Series opened = withSeasons(series(1234), { season(2, 6) });
    controller->setSeries(opened);
    const Season s2 = season(2, 6);
    // Index 4 of the fixture's season 2 is episode 5, as the key "..._2_5" below confirms.
    const Episode e5 = s2.episodes->at(4);

    struct Case
    {
        std::optional<double> start;
        QVariant stored;
    };
    // The whole number -1, or the position in seconds as a double.
    const QVariant none = QVariant::fromValue<qint64>(-1);
    // No start, 8 s or 10 s are stored as the integer -1; 10.5 s and more are stored as the double
    // itself.
    const QList<Case> cases = {
        { std::nullopt, none },
        { 8.0, none },
        { 10.0, none },
        { 10.5, 10.5 },
        { 1834.25, 1834.25 },
    };
    for (const Case &c : cases) {
        services->preferences.clear();
        controller->playEpisode(e5, s2, c.start);
        const QVariant value = services->preferences.value(QStringLiteral("episode_start_position_1234_2_5"));
        EXPECT_EQ(value, c.stored) << (c.start ? *c.start : -999);
        // The type is checked as well: -1 must be a qint64 and a real start must be a double.
        EXPECT_EQ(value.metaType(), c.stored.metaType()) << (c.start ? *c.start : -999);
        // Each play writes exactly one preference, under
        // "episode_start_position_<streamId>_<season>_<episode>".
        EXPECT_EQ(services->preferences.size(), 1);
    }
    ASSERT_TRUE(navigation.playingEpisode());
    EXPECT_EQ(navigation.playingEpisode()->episode.id, e5.id);
    EXPECT_EQ(navigation.playingEpisode()->season.seasonNumber, 2);
    EXPECT_EQ(navigation.playingEpisode()->series.id, opened.id);

    // The page's series, not the fuller record loaded later.
    controller->appear();
    ASSERT_TRUE(infoAsked(1));
    Series loaded = withSeasons(series(1234, QStringLiteral("Loaded name")), { season(2, 6) });
    services->answerInfo(0, loaded);
    ASSERT_TRUE(tmdbAsked(1));
    services->save(2, 3, 400, 1000);
    // Index 2 is episode 3. Its start comes from the saved 400 s, since no start was passed.
    controller->playEpisodeAt(2);
    EXPECT_EQ(services->preferences.value(QStringLiteral("episode_start_position_1234_2_3")), 400.0);
    // The player gets the series given through setSeries, not the record the provider loaded with
    // another name.
    EXPECT_EQ(navigation.playingEpisode()->series.name, opened.name);
}

TEST_F(SeriesDetailTest, PlayButtonTitleAndResumeTargetFollowTheSavedPositions)
{
    controller->setSeries(Series(series(9)));
    // No seasons means no resume target, so the button keeps the plain title and playResumeTarget
    // starts nothing.
    EXPECT_EQ(controller->playButtonTitle(), u"Episode"); // no seasons: no target
    controller->playResumeTarget();
    EXPECT_FALSE(navigation.playingEpisode());

    // 97 of 100 counts as finished, so the target moves to the next episode, season 2 episode 1,
    // with no progress shown.
    services->save(1, 10, 97, 100);
    controller->setSeries(withSeasons(series(9), { season(1, 10), season(2, 10) }));
    EXPECT_EQ(controller->playButtonTitle(), u"First Episode");
    EXPECT_EQ(controller->resumeSeasonNumber(), 2);
    EXPECT_EQ(controller->resumeEpisodeNumber(), 1);
    EXPECT_FALSE(controller->resumeHasProgress());
    controller->setLanguage(AppLanguage::turkish);
    EXPECT_EQ(controller->playButtonTitle(), u"İlk Bölüm");
    controller->setLanguage(AppLanguage::english);

    // 300 of 1000 is in progress, giving a fraction of 0.3 and the "Continue" title.
    services->save(2, 1, 300, 1000);
    controller->setSeries(withSeasons(series(9), { season(1, 10), season(2, 10) }));
    EXPECT_EQ(controller->playButtonTitle(), u"Continue");
    EXPECT_TRUE(controller->resumeHasProgress());
    EXPECT_DOUBLE_EQ(controller->resumeProgress(), 0.3);
    EXPECT_EQ(controller->resumePositionLine(), u"Season 2 · Episode 1");

    controller->playResumeTarget();
    ASSERT_TRUE(navigation.playingEpisode());
    EXPECT_EQ(navigation.playingEpisode()->episode.num, 1);
    EXPECT_EQ(services->preferences.value(QStringLiteral("episode_start_position_9_2_1")), 300.0);
}

TEST_F(SeriesDetailTest, WatchedFractionIsShownOnlyStrictlyInsideItsBounds)
{
    controller->setSeries(withSeasons(series(3), { season(1, 6) }));
    services->save(1, 1, 1, 100); // 0.01
    services->save(1, 2, 2, 100); // 0.02
    services->save(1, 3, 95, 100); // 0.95
    services->save(1, 4, 50, 0); // no duration to speak of
    services->save(1, 5, 50, std::nullopt);
    services->save(1, 6, 94, 100);
    controller->selectSeason(0);
    QList<double> shown;
    for (int row = 0; row < controller->episodes()->count(); ++row)
        shown.append(controller->episodes()->value(row, QStringLiteral("progress")).toDouble());
    // Fractions are shown only strictly between 0.01 and 0.95; -1 hides the bar. A zero or absent
    // duration also gives -1.
    EXPECT_EQ(shown, (QList<double> { -1, 0.02, -1, -1, -1, 0.94 }));
}

TEST_F(SeriesDetailTest, DerivedValuesPreferTmdbAndFallBackFieldByField)
{
    Series opened = series(11);
    opened.plot = QStringLiteral("Provider plot");
    opened.rating5based = 4.5;
    // Split on commas and trimmed, with blank parts dropped: six names, of which genreTags keeps
    // five.
    opened.genre = QStringLiteral(" Drama , ,Crime,Comedy,War,Western,Family");
    opened.cover = QString();
    opened.streamIcon = QStringLiteral("https://img.test/icon.png");
    opened.backdropPath = QStringList { QStringLiteral("https://img.test/back.jpg") };
    opened.releaseDate = QStringLiteral("98");
    services->m3u = true;
    controller->setSeries(opened);
    // A present but empty cover is used as it stands instead of falling back to the stream icon.
    EXPECT_TRUE(controller->posterImageURL().isEmpty()); // a present empty cover is taken
    EXPECT_EQ(controller->backdropImageURL(), u"https://img.test/back.jpg");
    // 4.5 on the five-point scale shows as 9.0.
    EXPECT_EQ(controller->ratingText(), u"9.0");
    EXPECT_TRUE(controller->yearText().isEmpty()); // "98" has too few characters
    EXPECT_EQ(controller->genreNames(),
        (QStringList { u"Drama"_s, u"Crime"_s, u"Comedy"_s, u"War"_s, u"Western"_s, u"Family"_s }));
    EXPECT_EQ(controller->genreTags().size(), 5);

    controller->appear();
    ASSERT_TRUE(tmdbAsked(1));
    TMDBSeriesDetail detail = tmdb(1, QStringLiteral("T"));
    detail.overview = QString();
    detail.voteAverage = 0;
    detail.genres = QList<TMDBGenre> {};
    detail.posterPath = QStringLiteral("/p.jpg");
    detail.status = QStringLiteral("Ended");
    services->answerTmdb(0, detail);
    ASSERT_TRUE(tmdbDone());
    // Each field prefers TMDB even when its value is empty or zero: the empty overview hides the
    // provider plot and a 0 vote hides the rating.
    EXPECT_TRUE(controller->overviewText().isEmpty()); // an empty TMDB overview hides the plot
    EXPECT_TRUE(controller->ratingText().isEmpty()); // TMDB's 0 wins and is not shown
    EXPECT_TRUE(controller->genreNames().isEmpty());
    EXPECT_EQ(controller->posterImageURL(), u"https://img.test/w500/p.jpg");
    EXPECT_EQ(controller->statusText(), u"Ended");
}

TEST_F(SeriesDetailTest, InformationRowsDetailTilesAndCastFollowTheRecords)
{
    Series opened = withSeasons(series(12), { season(1, 3), season(2, 4, false) });
    opened.rating5based = 3.9;
    opened.releaseDate = QStringLiteral("2019-03-01");
    opened.genre = QStringLiteral("Drama");
    services->m3u = true;
    controller->setSeries(opened);

    auto column = [](SeriesRowsModel *model, const char *role) {
        QStringList values;
        for (int i = 0; i < model->count(); ++i)
            values.append(model->value(i, QString::fromLatin1(role)).toString());
        return values;
    };
    EXPECT_EQ(column(controller->infoRows(), "label"),
        (QStringList { u"Rating"_s, u"Year"_s, u"Season Count"_s, u"Episode Count"_s, u"First Air Date"_s,
            u"Quality"_s }));
    // 3.9 becomes 7.8/10, 3 + 4 episodes give 7, and the date is written out in full; Quality has
    // no value here.
    EXPECT_EQ(column(controller->infoRows(), "value"),
        (QStringList { u"7.8/10"_s, u"2019"_s, u"2"_s, u"7"_s, u"1 March 2019"_s, QString() }));
    EXPECT_EQ(column(controller->detailTiles(), "value"), QStringList { u"Drama"_s });
    EXPECT_EQ(controller->cast()->count(), 0);

    controller->appear();
    ASSERT_TRUE(tmdbAsked(1));
    TMDBSeriesDetail detail = tmdb(1, QStringLiteral("T"));
    detail.voteAverage = 0;
    detail.status = QStringLiteral("Returning Series");
    detail.createdBy = QList<TMDBCreator> { { 1, QStringLiteral("X"), {} }, { 2, QStringLiteral("Y"), {} } };
    detail.genres = QList<TMDBGenre> {};
    detail.lastAirDate = QStringLiteral("2021-03-05T10:00:00.000Z");
    detail.networks = QList<TMDBNetwork> { { 1, QStringLiteral("A"), {}, {} },
        { 2, QStringLiteral("B"), {}, {} }, { 3, QStringLiteral("C"), {}, {} } };
    TMDBCredits credits;
    QList<TMDBCastMember> members;
    // 25 members; the second has no profile picture and the third and fourth share a name.
    for (int i = 1; i <= 25; ++i) {
        TMDBCastMember member;
        member.id = 100 + i;
        member.name = i == 3 || i == 4 ? QStringLiteral("Same Name") : QStringLiteral("Actor %1").arg(i);
        member.character = QStringLiteral("Role %1").arg(i);
        if (i != 2)
            member.profilePath = QStringLiteral("/a%1.jpg").arg(i);
        members.append(member);
    }
    credits.cast = members;
    detail.credits = credits;
    services->answerTmdb(0, detail);
    ASSERT_TRUE(tmdbDone());

    // With TMDB's 0 the Rating row drops out and a Status row appears at index 3.
    EXPECT_EQ(column(controller->infoRows(), "label"),
        (QStringList { u"Year"_s, u"Season Count"_s, u"Episode Count"_s, u"Status"_s, u"First Air Date"_s,
            u"Quality"_s })); // no TMDB rating above 0; the year falls back to the provider's date
    EXPECT_EQ(controller->infoRows()->value(3, QStringLiteral("value")).toString(), u"Returning Series");
    EXPECT_EQ(column(controller->detailTiles(), "label"),
        (QStringList { u"Creator"_s, u"Last Air Date"_s, u"Network"_s }));
    // Creators are joined with commas, the last air date is read from an ISO time stamp, and only
    // the first two of three networks are listed.
    EXPECT_EQ(column(controller->detailTiles(), "value"),
        (QStringList { u"X, Y"_s, u"5 March 2021"_s, u"A, B"_s }));
    // The cast is cut to 10 rows; the member without a profile path has an empty image URL.
    ASSERT_EQ(controller->cast()->count(), 10);
    EXPECT_EQ(
        controller->cast()->value(0, QStringLiteral("imageUrl")).toString(), u"https://img.test/w185/a1.jpg");
    EXPECT_TRUE(controller->cast()->value(1, QStringLiteral("imageUrl")).toString().isEmpty());

    controller->openPerson(3);
    ASSERT_TRUE(navigation.presentedPerson());
    // Row 3 is the fourth member, id 104: the two "Same Name" members both keep their rows.
    EXPECT_EQ(navigation.presentedPerson()->id, 104);
    EXPECT_EQ(navigation.presentedPerson()->profilePath, QStringLiteral("/a4.jpg"));
}

TEST_F(SeriesDetailTest, SeasonChipsAndEpisodeCardsShowTheCurrentSeason)
{
    Season first = season(1, 0, true, QStringLiteral("same"));
    // The episodes are listed out of order, 3, 1, 2; the cards below show them as 1, 2, 3.
    first.episodes = QList<Episode> { episode(3, QStringLiteral("Show - S01E03 - Third")), episode(1),
        episode(2, QStringLiteral("  Second  ")) };
    (*first.episodes)[0].info = EpisodeInfo {};
    (*first.episodes)[0].info->duration = QStringLiteral("45:10");
    (*first.episodes)[1].cover = QString(); // present but empty: no picture even with a series cover
    Season twin = season(5, 2, true, QStringLiteral("same"));
    Season other = season(105, 12, false);
    Series opened = withSeasons(series(13), { other, twin, first });
    opened.cover = QStringLiteral("https://img.test/cover.jpg");
    controller->setSeries(opened);

    auto seasonColumn = [&](const char *role) {
        QVariantList values;
        for (int i = 0; i < controller->seasons()->count(); ++i)
            values.append(controller->seasons()->value(i, QString::fromLatin1(role)));
        return values;
    };
    // Chips are sorted by season number, and the numbers are padded to two digits (1 → "01", while
    // 105 stays "105").
    EXPECT_EQ(seasonColumn("number"), (QVariantList { u"01"_s, u"05"_s, u"105"_s }));
    EXPECT_EQ(
        seasonColumn("countText"), (QVariantList { u"3 episodes"_s, u"2 episodes"_s, u"12 episodes"_s }));
    // Two seasons with the same id are both marked.
    EXPECT_EQ(seasonColumn("selected"), (QVariantList { true, true, false }));

    SeriesRowsModel *cards = controller->episodes();
    ASSERT_EQ(cards->count(), 3);
    EXPECT_EQ(cards->value(0, QStringLiteral("title")).toString(), u"Episode 1");
    EXPECT_EQ(cards->value(1, QStringLiteral("title")).toString(), u"Second");
    EXPECT_EQ(cards->value(2, QStringLiteral("title")).toString(), u"Third");
    // The label adds the episode's info duration after the season and episode codes.
    EXPECT_EQ(cards->value(2, QStringLiteral("label")).toString(), u"S01 · E03 · 45:10");
    EXPECT_EQ(cards->value(0, QStringLiteral("badge")).toString(), u"S01 · E01");
    // Row 0 is episode 1, whose cover is present but empty; row 1, episode 2, falls back to the
    // series cover.
    EXPECT_TRUE(cards->value(0, QStringLiteral("imageUrl")).toString().isEmpty());
    EXPECT_EQ(cards->value(1, QStringLiteral("imageUrl")).toString(), u"https://img.test/cover.jpg");

    // Index 2 in the sorted chips is season 105. Its count of 12 is shown, but it carries no
    // episode list.
    controller->selectSeason(2);
    EXPECT_EQ(controller->currentSeasonNumber(), 105);
    EXPECT_EQ(controller->currentSeasonEpisodeCount(), 12);
    EXPECT_EQ(cards->count(), 0); // no episode list: an empty grid
    EXPECT_EQ(seasonColumn("selected"), (QVariantList { false, false, true }));

    controller->setLanguage(AppLanguage::turkish);
    EXPECT_EQ(seasonColumn("countText"), (QVariantList { u"3 bölüm"_s, u"2 bölüm"_s, u"12 bölüm"_s }));
}

TEST_F(SeriesDetailTest, FavouriteIsReadOnAppearAndFlippedAfterTheStoreCall)
{
    services->favourites.append(QStringLiteral("21"));
    controller->setSeries(series(21));
    // The favourite state is read from the store on appear(), not on setSeries.
    EXPECT_FALSE(controller->isFavorite());
    controller->appear();
    EXPECT_TRUE(controller->isFavorite());
    controller->toggleFavorite();
    // Each toggle calls the store first and then shows the state that call left.
    EXPECT_FALSE(controller->isFavorite());
    EXPECT_EQ(services->favouriteRemoves, 1);
    EXPECT_TRUE(services->favourites.isEmpty());
    controller->toggleFavorite();
    EXPECT_TRUE(controller->isFavorite());
    EXPECT_EQ(services->favourites, QList<QString> { QStringLiteral("21") });
}

TEST_F(SeriesDetailTest, AHeartTheFullFavouritesRefuseStaysEmptyAndSaysWhy)
{
    services->favouritesFull = true;
    controller->setSeries(series(21));
    controller->appear();
    EXPECT_TRUE(controller->favoriteNotice().isEmpty());
    controller->toggleFavorite();
    // A refused add leaves the heart empty and sets a notice in the current language, which
    // follows a later language switch.
    EXPECT_FALSE(controller->isFavorite()) << "the heart shows what the store holds";
    EXPECT_EQ(services->favouriteAdds, 1);
    EXPECT_EQ(controller->favoriteNotice(), LocalizationManager::text(LocalizedKey::favoritesFull, AppLanguage::english));
    controller->setLanguage(AppLanguage::turkish);
    EXPECT_EQ(controller->favoriteNotice(), LocalizationManager::text(LocalizedKey::favoritesFull, AppLanguage::turkish));
    controller->dismissFavoriteNotice();
    EXPECT_TRUE(controller->favoriteNotice().isEmpty());

    controller->toggleFavorite();
    ASSERT_FALSE(controller->favoriteNotice().isEmpty());
    services->favouritesFull = false;
    // A successful add clears any notice left from a refusal.
    controller->toggleFavorite();
    EXPECT_TRUE(controller->isFavorite());
    EXPECT_TRUE(controller->favoriteNotice().isEmpty());
}

TEST_F(SeriesDetailTest, BackAndBottomNavigationCloseThePage)
{
    const Series opened = series(30);
    navigation.setPresentedSeries(opened);
    controller->setSeries(opened);
    // Choosing a bottom tab closes the presented series and selects that tab.
    controller->selectTab(QStringLiteral("movies"));
    EXPECT_FALSE(navigation.presentedSeries());
    EXPECT_EQ(navigation.selectedItemRaw(), u"movies");

    navigation.setPresentedSeries(opened);
    controller->dismiss();
    EXPECT_FALSE(navigation.presentedSeries());
}

TEST_F(SeriesDetailTest, StatusRowFollowsTheLoadAndEndsInTheTmdbFailure)
{
    controller->setSeries(withSeasons(series(40), { season(3, 2) }));
    controller->appear();
    EXPECT_TRUE(controller->showsStatusSpinner());
    EXPECT_EQ(controller->statusMessage(), u"Loading episodes...");
    ASSERT_TRUE(infoAsked(1));
    services->answerInfo(0, withSeasons(series(40), { season(3, 2) }));
    ASSERT_TRUE(tmdbAsked(1));
    EXPECT_TRUE(controller->showsStatusSpinner());
    // Once the provider has answered, the message changes from episodes to series info while TMDB
    // is pending.
    EXPECT_EQ(controller->statusMessage(), u"Loading series info...");
    controller->setLanguage(AppLanguage::turkish);
    // The switch asked TMDB again, in Turkish: that question's failure is
    // the one reported.
    ASSERT_TRUE(tmdbAsked(2));
    services->failTmdb(1, "TMDB is down");
    ASSERT_TRUE(tmdbDone());
    EXPECT_FALSE(controller->showsStatusSpinner());
    // Only the failure of the Turkish request is reported; the first TMDB request is never
    // answered.
    EXPECT_EQ(controller->statusMessage(), u"TMDB is down");

    // Found without a failure: nothing is left to report.
    controller->appear();
    ASSERT_TRUE(infoAsked(2));
    services->answerInfo(1, withSeasons(series(40), { season(3, 2) }));
    ASSERT_TRUE(tmdbAsked(3));
    services->answerTmdb(2, std::nullopt);
    ASSERT_TRUE(tmdbDone());
    // No match and no failure leave an empty status message.
    EXPECT_TRUE(controller->statusMessage().isEmpty());
}

TEST_F(SeriesDetailTest, HeadingsBadgesAndTheNextEpisodeKickerInBothLanguages)
{
    struct Case
    {
        AppLanguage language;
        std::optional<double> watched; // of S3E1, out of 100
        const char *kicker;
        const char *seasons;
        const char *episodes;
        const char *count;
    };
    // Season 3 is the lowest-numbered season, so S3E1 is the resume target. Unwatched or 95 %
    // watched gives the next-episode kicker; 50 % gives continue.
    const Case cases[] = {
        { AppLanguage::english, std::nullopt, "NEXT EPISODE", "Seasons", "Season 3 · Episodes", "2 seasons" },
        { AppLanguage::english, 50, "CONTINUE", "Seasons", "Season 3 · Episodes", "2 seasons" },
        { AppLanguage::english, 95, "NEXT EPISODE", "Seasons", "Season 3 · Episodes", "2 seasons" },
        { AppLanguage::turkish, std::nullopt, "SIRADAKİ BÖLÜM", "Sezonlar", "3. Sezon · Bölümler",
            "2 sezon" },
        { AppLanguage::turkish, 50, "DEVAM ET", "Sezonlar", "3. Sezon · Bölümler", "2 sezon" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kicker) + " " + c.count);
        services->positions.clear();
        services->durations.clear();
        if (c.watched)
            services->save(3, 1, *c.watched, 100);
        controller->setLanguage(c.language);
        controller->setSeries(withSeasons(series(41), { season(4, 1), season(3, 2) }));
        ASSERT_TRUE(controller->hasResumeTarget());
        EXPECT_EQ(controller->resumeKicker(), QString::fromUtf8(c.kicker));
        EXPECT_EQ(controller->seasonsTitle(), QString::fromUtf8(c.seasons));
        EXPECT_EQ(controller->episodesTitle(), QString::fromUtf8(c.episodes));
        EXPECT_EQ(controller->seasonCountText(), QString::fromUtf8(c.count));
    }
    controller->setSeries(series(42));
    // With no seasons, both the badge and the episodes heading are empty.
    EXPECT_TRUE(controller->seasonCountText().isEmpty()); // no seasons: no badge
    EXPECT_TRUE(controller->episodesTitle().isEmpty());
}

TEST_F(SeriesDetailTest, ASeasonSwitchChangesTheCardsInPlace)
{
    controller->setSeries(withSeasons(series(43), { season(1, 3), season(2, 5), season(3, 5) }));
    SeriesRowsModel *cards = controller->episodes();
    SeriesRowsModel *chips = controller->seasons();
    QSignalSpy cardResets(cards, &QAbstractItemModel::modelReset);
    QSignalSpy chipResets(chips, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(cards, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(cards, &QAbstractItemModel::rowsRemoved);
    QSignalSpy chipChanges(chips, &QAbstractItemModel::dataChanged);
    QSignalSpy seasonSignals(controller.get(), &SeriesDetailController::seasonChanged);

    controller->selectSeason(1);
    EXPECT_EQ(cards->count(), 5);
    EXPECT_EQ(cards->value(4, QStringLiteral("badge")).toString(), u"S02 · E05");
    // Five cards replace three: rows 3 to 4 are inserted and the first three are updated in place,
    // with no model reset.
    ASSERT_EQ(inserted.count(), 1); // the two more episodes, the first three rebound
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 3);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 4);
    ASSERT_EQ(chipChanges.count(), 1); // the first two chips change their mark
    EXPECT_EQ(chipChanges.at(0).at(0).value<QModelIndex>().row(), 0);
    // Only the chips of season 1 (unmarked) and season 2 (marked), rows 0 to 1, change.
    EXPECT_EQ(chipChanges.at(0).at(1).value<QModelIndex>().row(), 1);
    controller->selectSeason(2);
    controller->selectSeason(0);
    EXPECT_EQ(cards->count(), 3);
    ASSERT_EQ(removed.count(), 1);
    // Back from season 3 (five cards) to season 1 (three cards) removes rows 3 to 4. The switch
    // from season 2 to season 3 changed no row count.
    EXPECT_EQ(removed.at(0).at(1).toInt(), 3);
    EXPECT_EQ(removed.at(0).at(2).toInt(), 4);
    EXPECT_EQ(cardResets.count(), 0);
    EXPECT_EQ(chipResets.count(), 0);
    // One seasonChanged per selectSeason call, three in all.
    EXPECT_EQ(seasonSignals.count(), 3);
    EXPECT_EQ(controller->episodesTitle(), u"Season 1 · Episodes");
}

TEST_F(SeriesDetailTest, TrailerOpensItsWatchPageOnlyWhenTmdbHasOne)
{
    services->m3u = true;
    controller->setSeries(series(44));
    controller->openTrailer();
    // Without a TMDB record openTrailer opens nothing.
    EXPECT_TRUE(services->opened.isEmpty()); // no TMDB record yet
    controller->appear();
    ASSERT_TRUE(tmdbAsked(1));
    TMDBSeriesDetail detail = tmdb(9, QStringLiteral("T"));
    TMDBVideo clip;
    clip.key = QStringLiteral("abc 1&2");
    clip.site = QStringLiteral("YouTube");
    clip.type = QStringLiteral("Trailer");
    detail.videos = TMDBVideosResponse { QList<TMDBVideo> { clip } };
    services->answerTmdb(0, detail);
    ASSERT_TRUE(tmdbDone());
    EXPECT_TRUE(controller->hasTrailer());
    controller->openTrailer();
    ASSERT_EQ(services->opened.size(), 1);
    EXPECT_EQ(services->opened.first().host(), u"www.youtube.com");
    // The key, with its space and ampersand, comes back intact from the watch page's "v" query
    // item.
    EXPECT_EQ(QUrlQuery(services->opened.first()).queryItemValue(u"v"_s, QUrl::FullyDecoded), u"abc 1&2");
}

TEST(SeriesDetailText, StatusDatesAndEpisodeTitles)
{
    using namespace SeriesDetailText;
    const AppLanguage en = AppLanguage::english;
    const AppLanguage tr = AppLanguage::turkish;
    EXPECT_EQ(seriesStatusText(QStringLiteral("Returning Series"), tr), u"Devam Ediyor");
    EXPECT_EQ(seriesStatusText(QStringLiteral("Ended"), tr), u"Final Yaptı");
    EXPECT_EQ(seriesStatusText(QStringLiteral("Canceled"), en), u"Canceled");
    // Only exact known statuses are translated: lower-case "ended" and unknown ones pass through
    // unchanged.
    EXPECT_EQ(seriesStatusText(QStringLiteral("ended"), tr), u"ended");
    EXPECT_EQ(seriesStatusText(QStringLiteral("In Production"), tr), u"In Production");

    struct DateCase
    {
        const char *in;
        AppLanguage language;
        const char *out;
    };
    // Dates that do not parse, such as "March 2021" or the impossible 30 February, come back as
    // given; an empty date stays empty.
    const QList<DateCase> dates = {
        { "2021-03-05", en, "5 March 2021" },
        { "2021-03-05", tr, "5 Mart 2021" },
        { "2021-03-05T10:00:00.000Z", en, "5 March 2021" },
        { "March 2021", en, "March 2021" },
        { "2021-02-30", en, "2021-02-30" },
        { "", en, "" },
    };
    for (const DateCase &c : dates)
        EXPECT_EQ(longDateText(QString::fromUtf8(c.in), c.language), QString::fromUtf8(c.out)) << c.in;

    struct TitleCase
    {
        const char *title;
        qint64 num;
        AppLanguage language;
        const char *out;
    };
    // A leading "<text> - SxxEyy - " in upper case is cut at the first such marker. A lower-case
    // marker is kept, blank titles fall back to the numbered label, and nothing after the marker
    // leaves the trimmed title.
    const QList<TitleCase> titles = {
        { "Show - S01E02 - Pilot", 2, en, "Pilot" },
        { "  Pilot \n", 1, en, "Pilot" },
        { "Show - s01e02 - Pilot", 2, en, "Show - s01e02 - Pilot" },
        { "Show - S01E02 - ", 2, en, "Show - S01E02 -" },
        { "   ", 7, en, "Episode 7" },
        { "", 7, tr, "7. Bölüm" },
        { "A - S1E1 - B - S2E2 - C", 1, en, "B - S2E2 - C" },
    };
    for (const TitleCase &c : titles) {
        Episode e = episode(c.num, QString::fromUtf8(c.title));
        EXPECT_EQ(episodeDisplayTitle(e, c.language), QString::fromUtf8(c.out)) << c.title;
    }

    // Numbers are padded to at least two digits; longer ones are unchanged.
    EXPECT_EQ(twoDigits(0), u"00");
    EXPECT_EQ(twoDigits(105), u"105");
    Episode withEmptyDuration = episode(5);
    withEmptyDuration.info = EpisodeInfo {};
    withEmptyDuration.info->duration = QString();
    // An empty duration leaves the duration part out of the label.
    EXPECT_EQ(episodeLabel(1, withEmptyDuration), u"S01 · E05");
    Episode withDuration = episode(5);
    withDuration.info = EpisodeInfo {};
    withDuration.info->duration = QStringLiteral("45 min");
    EXPECT_EQ(positionLine(2, withDuration, tr), u"2. Sezon · 5. Bölüm · 45 min");
    EXPECT_EQ(positionLine(2, withDuration, en), u"Season 2 · Episode 5 · 45 min");
}

// TMDB writes its texts in the language of the request. A switch of the
// language on a page that has appeared asks TMDB alone again: the seasons,
// the chosen season and the favourite stay, and only the newest answer lands.
TEST_F(SeriesDetailTest, ALanguageSwitchAsksTmdbAloneAgainAndKeepsTheChosenSeason)
{
    // Builds a TMDB record with id 501 whose overview, character and genre vary, so the test can
    // tell which answer landed.
    const auto described = [](const QString &overview, const QString &character, const QString &genre) {
        TMDBSeriesDetail d = tmdb(501, u"North Wind"_s);
        d.overview = overview;
        d.genres = QList<TMDBGenre> { { 18, genre } };
        TMDBCastMember member;
        member.id = 7;
        member.name = u"Actor"_s;
        member.character = character;
        TMDBCredits credits;
        credits.cast = QList<TMDBCastMember> { member };
        d.credits = credits;
        return d;
    };
    const auto tile = [&](const QString &label) {
        SeriesRowsModel *tiles = controller->detailTiles();
        for (int i = 0; i < tiles->count(); ++i)
            if (tiles->value(i, u"label"_s).toString() == label)
                return tiles->value(i, u"value"_s).toString();
        return QString();
    };
    controller->setLanguage(AppLanguage::turkish);
    controller->setSeries(series(1234));
    controller->setLanguage(AppLanguage::english);
    controller->setLanguage(AppLanguage::turkish);
    // Language switches before appear() make no TMDB request.
    EXPECT_TRUE(services->tmdbRequests.empty()) << "a page not yet on screen asks nothing";

    controller->appear();
    ASSERT_TRUE(infoAsked(1));
    // A switch while the provider answers: TMDB is asked once, afterwards.
    controller->setLanguage(AppLanguage::english);
    controller->setLanguage(AppLanguage::turkish);
    // A switch while the provider is pending adds no request; the one TMDB request follows the
    // provider's answer.
    EXPECT_TRUE(services->tmdbRequests.empty());
    services->answerInfo(0, withSeasons(series(1234), { season(1, 2), season(2, 3), season(3, 4) }));
    ASSERT_TRUE(tmdbAsked(1));
    services->answerTmdb(0, described(u"Kuzeyde bir aile"_s, u"Baba"_s, u"Dram"_s));
    ASSERT_TRUE(tmdbDone());
    ASSERT_EQ(controller->overviewText(), u"Kuzeyde bir aile"_s);
    controller->selectSeason(2);
    controller->toggleFavorite();
    ASSERT_TRUE(controller->isFavorite());

    controller->setLanguage(AppLanguage::english);
    ASSERT_TRUE(tmdbAsked(2));
    // The second request uses the id found by the first answer.
    EXPECT_EQ(services->tmdbRequests.at(1).tmdbId, 501) << "asked by the id found";
    EXPECT_TRUE(controller->isLoadingTMDB());
    EXPECT_EQ(services->infoRequests.size(), 1u) << "the provider is not asked again";
    controller->setLanguage(AppLanguage::english);
    // Switching to the language already set makes no request.
    EXPECT_EQ(services->tmdbRequests.size(), 2u) << "the same language again asks nothing";

    // Back and forth: the Turkish answer, older than the English one,
    // arrives last and is dropped.
    controller->setLanguage(AppLanguage::turkish);
    controller->setLanguage(AppLanguage::english);
    // Requests 2 (Turkish) and 3 (English) come from the back-and-forth. Answering 3 ends the
    // loading; the older 1 and 2, answered after it, must be dropped.
    ASSERT_TRUE(tmdbAsked(4));
    services->answerTmdb(3, described(u"A family in the north"_s, u"Father"_s, u"Drama"_s));
    ASSERT_TRUE(tmdbDone());
    services->answerTmdb(1, described(u"A family up north"_s, u"Dad"_s, u"Drama"_s));
    services->answerTmdb(2, described(u"Kuzeyde bir aile"_s, u"Baba"_s, u"Dram"_s));
    ASSERT_TRUE(answersDelivered());

    EXPECT_EQ(controller->overviewText(), u"A family in the north"_s);
    EXPECT_EQ(controller->cast()->value(0, u"subtitle"_s).toString(), u"Father"_s);
    EXPECT_EQ(tile(u"Genre"_s), u"Drama"_s);
    // The chosen season (index 2, season 3, four episodes) and the favourite survive the language
    // switches.
    EXPECT_EQ(controller->currentSeasonNumber(), 3) << "the chosen season stays";
    EXPECT_EQ(controller->episodes()->count(), 4);
    EXPECT_TRUE(controller->isFavorite());
    EXPECT_EQ(services->infoRequests.size(), 1u);
    EXPECT_FALSE(controller->isLoadingTMDB());
}
