/*
 * Checks the pure text helpers behind the episode screen and the rows' progress share. Each test
 * builds minimal Series, Episode and TMDB records by hand, passes them to EpisodeTexts or
 * EpisodeRowsModel::progressShare, and compares the strings, numbers and list sizes that come
 * back. The helpers in the anonymous namespace fill only the TMDB fields the cases read. No test
 * shares state with another.
 */
#include "app/screens/episodes/EpisodeTexts.h"
#include "app/screens/episodes/EpisodeRowsModel.h"

#include <gtest/gtest.h>

namespace {

// Builds a search result with only an id and an optional name; every other field keeps its
// default.
TMDBSearchResult result(qint64 id, std::optional<QString> name = std::nullopt)
{
    TMDBSearchResult made;
    made.id = id;
    made.name = std::move(name);
    return made;
}

// Builds a page whose results carry ids 1 to count, so page(3) gives ids 1, 2, 3. page(0) gives a
// page that is present but empty, which the similar-series cases need.
TMDBSearchResponse page(int count)
{
    TMDBSearchResponse made;
    for (int i = 0; i < count; ++i)
        made.results.append(result(i + 1));
    return made;
}

TMDBCastMember member(const QString &name, const QString &character)
{
    TMDBCastMember made;
    made.name = name;
    made.character = character;
    return made;
}

} // namespace

TEST(EpisodeTextsTest, DisplayTitleSkipsTmdbPlaceholders)
{
    // Every case asks for season 2 episode 5. The expectations show that a name made only of a
    // number and "bölüm" is dropped, whatever its case, its spacing or the blanks around it. Any
    // other name, even one that only starts that way or has blanks around it, is appended after ":
    // " exactly as given.
    const struct
    {
        const char *name; // none when null
        AppLanguage language;
        const char *expected;
    } cases[] = {
        { nullptr, AppLanguage::english, "Season 2 Episode 5" },
        { "", AppLanguage::turkish, "Sezon 2 Bölüm 5" },
        { "Pilot", AppLanguage::turkish, "Sezon 2 Bölüm 5: Pilot" },
        { " \t7. bölüm  ", AppLanguage::turkish, "Sezon 2 Bölüm 5" },
        { "7.Bölüm", AppLanguage::english, "Season 2 Episode 5" },
        { "7. Bölüm Sonu", AppLanguage::english, "Season 2 Episode 5: 7. Bölüm Sonu" },
        { " Pilot ", AppLanguage::english, "Season 2 Episode 5:  Pilot " },
    };
    for (const auto &c : cases) {
        // A null pointer becomes nullopt, so "no name" stays a different case from the empty
        // string; both must give the bare title.
        const std::optional<QString> name
            = c.name ? std::optional<QString>(QString::fromUtf8(c.name)) : std::nullopt;
        EXPECT_EQ(EpisodeTexts::displayTitle(2, 5, name, c.language), QString::fromUtf8(c.expected))
            << (c.name ? c.name : "(none)");
    }
    EXPECT_EQ(EpisodeTexts::historyTitle(QStringLiteral("Kuzey"), 2, 5, AppLanguage::english),
        QStringLiteral("Kuzey - Season 2 Episode 5"));
}

TEST(EpisodeTextsTest, SeriesFactsPreferTmdbAndFallBackToTheProvider)
{
    Series provider;
    provider.name = QStringLiteral("Provider Name");
    provider.plot = QStringLiteral("provider plot");
    provider.genre = QStringLiteral("Drama");
    provider.rating5based = 3.5;
    provider.cast = QStringLiteral(" Ada Lovelace ,, \tGrace Hopper,Linus ");

    EXPECT_EQ(EpisodeTexts::seriesName(provider, std::nullopt), "Provider Name");
    EXPECT_EQ(EpisodeTexts::description(provider, std::nullopt), "provider plot");
    // The provider's 3.5 is expected as 7.0: its five-point rating comes back doubled onto a
    // ten-point scale.
    EXPECT_EQ(EpisodeTexts::rating(provider, std::nullopt), 7.0);
    // The provider cast is one comma-separated string. Three names are expected, so blanks and
    // tabs are trimmed and the empty entry between ",," is dropped; provider entries carry no
    // role.
    const auto providerCast = EpisodeTexts::cast(provider, std::nullopt);
    ASSERT_EQ(providerCast.size(), 3);
    EXPECT_EQ(providerCast.at(0).name, "Ada Lovelace");
    EXPECT_EQ(providerCast.at(1).name, "Grace Hopper");
    EXPECT_FALSE(providerCast.at(2).role.has_value());
    EXPECT_FALSE(EpisodeTexts::year(std::nullopt).has_value());
    EXPECT_TRUE(EpisodeTexts::countsText(std::nullopt, false).isEmpty());

    TMDBSeriesDetail tmdb;
    tmdb.name = QStringLiteral("TMDB Name");
    // These TMDB fields are present but empty. The expectations below show that an empty overview
    // and an empty genre list still win over the provider, while an empty cast list falls back to
    // it.
    tmdb.overview = QString();
    tmdb.genres = QList<TMDBGenre>();
    tmdb.voteAverage = 8.456;
    tmdb.firstAirDate = QStringLiteral("2019-04-02");
    tmdb.numberOfSeasons = 3;
    tmdb.numberOfEpisodes = 24;
    tmdb.credits = TMDBCredits();
    tmdb.credits->cast = QList<TMDBCastMember>();
    EXPECT_EQ(EpisodeTexts::seriesName(provider, tmdb), "TMDB Name");
    EXPECT_EQ(EpisodeTexts::description(provider, tmdb), QString()) << "an empty overview is still TMDB's";
    EXPECT_EQ(EpisodeTexts::genreText(provider, tmdb), QString());
    // 8.456 printed with one decimal is "8.5"; comparing the text avoids exact floating-point
    // equality.
    EXPECT_EQ(QString::asprintf("%.1f", *EpisodeTexts::rating(provider, tmdb)), "8.5");
    EXPECT_EQ(EpisodeTexts::cast(provider, tmdb).size(), 3) << "an empty TMDB cast falls back";
    EXPECT_EQ(EpisodeTexts::year(tmdb), "2019");
    EXPECT_EQ(EpisodeTexts::countsText(tmdb, false), "3 seasons · 24 episodes");
    // The second argument selects the Turkish wording.
    EXPECT_EQ(EpisodeTexts::countsText(tmdb, true), "3 sezon · 24 bölüm");
    // Counts need both numbers: once the episode count is gone, the text is empty.
    tmdb.numberOfEpisodes.reset();
    EXPECT_TRUE(EpisodeTexts::countsText(tmdb, false).isEmpty());
    // A date too short to hold a four-digit year gives no year.
    tmdb.firstAirDate = QStringLiteral("201");
    EXPECT_FALSE(EpisodeTexts::year(tmdb).has_value());

    // With eight TMDB members the TMDB cast replaces the provider's, cut to five, and each member
    // keeps its character as its role.
    for (int i = 0; i < 8; ++i)
        tmdb.credits->cast->append(
            member(QStringLiteral("Actor %1").arg(i), QStringLiteral("Role %1").arg(i)));
    const auto tmdbCast = EpisodeTexts::cast(provider, tmdb);
    ASSERT_EQ(tmdbCast.size(), 5);
    EXPECT_EQ(tmdbCast.at(4).role, "Role 4");
}

TEST(EpisodeTextsTest, SimilarSeriesTakeFourAndFallBackOnlyWithoutASimilarPage)
{
    // At most four similar series come back. Recommendations are used only when the similar page
    // is absent, not when it is present but empty.
    const struct
    {
        const char *name;
        std::optional<int> similar;
        std::optional<int> recommendations;
        qsizetype expected;
    } cases[] = {
        { "seven similar", 7, std::nullopt, 4 },
        { "four similar", 4, std::nullopt, 4 },
        { "five similar", 5, std::nullopt, 4 },
        { "empty similar page does not fall back", 0, 2, 0 },
        { "no similar page: recommendations", std::nullopt, 2, 2 },
        { "neither", std::nullopt, std::nullopt, 0 },
    };
    for (const auto &c : cases) {
        TMDBSeriesDetail tmdb;
        // Leaving the optional unset for nullopt keeps "no page" apart from page(0).
        if (c.similar)
            tmdb.similar = page(*c.similar);
        if (c.recommendations)
            tmdb.recommendations = page(*c.recommendations);
        EXPECT_EQ(EpisodeTexts::similar(tmdb).size(), c.expected) << c.name;
    }
    EXPECT_TRUE(EpisodeTexts::similar(std::nullopt).isEmpty());
}

TEST(EpisodeTextsTest, RowTextsAndInitials)
{
    const struct
    {
        const char *name;
        const char *initials;
    } names[] = { { "ada byron lovelace", "AB" }, { "Cher", "C" }, { "  ", "  " }, { "émile zola", "ÉZ" } };
    for (const auto &c : names)
        EXPECT_EQ(EpisodeTexts::castInitials(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials))
            << c.name;

    // Numbers are padded to two digits, but longer numbers are not cut.
    EXPECT_EQ(EpisodeTexts::rowNumber(7), "07");
    EXPECT_EQ(EpisodeTexts::rowNumber(123), "123");
    Episode untitled;
    untitled.num = 7;
    // Without a title the row falls back to a localized "Episode N"; once a title is set, it is
    // used in either language.
    EXPECT_EQ(EpisodeTexts::rowTitle(untitled, AppLanguage::turkish), "Bölüm 7");
    EXPECT_EQ(EpisodeTexts::rowTitle(untitled, AppLanguage::english), "Episode 7");
    untitled.title = QStringLiteral("Kış");
    EXPECT_EQ(EpisodeTexts::rowTitle(untitled, AppLanguage::english), "Kış");
}

TEST(EpisodeTextsTest, ProgressBarOnlyBetweenOneAndNinetyFivePercent)
{
    const struct
    {
        // The share is the first value over the second, kept only inside the
        // one-to-ninety-five-percent window. 600/1200 gives 0.5. 1180/1200 is about 98% and
        // 10/1200 under 1%, so both give 0. A zero second value and no saved pair also give 0.
        std::optional<std::pair<double, double>> saved;
        double share;
    } cases[] = { { std::pair { 600.0, 1200.0 }, 0.5 }, { std::pair { 1180.0, 1200.0 }, 0 },
        { std::pair { 10.0, 1200.0 }, 0 }, { std::pair { 600.0, 0.0 }, 0 }, { std::nullopt, 0 } };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(EpisodeRowsModel::progressShare(c.saved), c.share);
}
