/*
 * TitleSummary's texts for movies and series are checked here. These are the release year cut from
 * the date, a meta line joining whatever parts are present, the season badge and season count, and
 * the star rating label. film and show build values with only release date, genre and duration or
 * season count set. The rating test runs under a German default locale to show the decimal point
 * does not follow it.
 */
#include "shared/services/TitleSummary.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace TitleSummary;

namespace {

Movie film(std::optional<QString> date, std::optional<QString> genre, std::optional<QString> duration)
{
    Movie movie;
    movie.releaseDate = std::move(date);
    movie.genre = std::move(genre);
    movie.duration = std::move(duration);
    return movie;
}

Series show(std::optional<QString> date, std::optional<QString> genre, std::optional<int> seasons)
{
    Series series;
    series.releaseDate = std::move(date);
    series.genre = std::move(genre);
    if (seasons)
        series.seasons = QList<Season>(*seasons);
    return series;
}

constexpr auto tr = AppLanguage::turkish;
constexpr auto en = AppLanguage::english;

} // namespace

TEST(TitleSummaryTest, ReleaseYearIsTheFirstFourCharacters)
{
    struct Case
    {
        std::optional<QString> date;
        std::optional<QString> year;
    };
    const Case cases[] = {
        { QStringLiteral("2019-05-01"), QStringLiteral("2019") },
        { QStringLiteral("TBA"), QStringLiteral("TBA") },
        { QStringLiteral(""), std::nullopt },
        { std::nullopt, std::nullopt },
        { QStringLiteral("circa 1999"), QStringLiteral("circ") }, // not parsed
        // Characters as a reader counts them: an accent with its letter,
        // a character outside the basic plane as one.
        { QStringLiteral("e\u0301te\u0301s 2020"), QStringLiteral("e\u0301te\u0301s") },
        { QStringLiteral("\U0001F3AC2020"), QStringLiteral("\U0001F3AC202") },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(releaseYear(film(c.date, {}, {})), c.year) << c.date.value_or("<none>").toStdString();
        EXPECT_EQ(releaseYear(show(c.date, {}, {})), c.year);
    }
}

TEST(TitleSummaryTest, FilmMetaLineJoinsWhatIsThereWithAMiddleDot)
{
    struct Case
    {
        Movie movie;
        const char *turkish;
        const char *english;
    };
    // Film parts are joined with " · ". An empty genre is dropped but a blank one is kept. With
    // nothing present the type word "Film" or "Movie" stands alone.
    const Case cases[] = {
        { film("2021-03-04", "Drama", "01:45:00"), "2021 · Drama · 01:45:00", "2021 · Drama · 01:45:00" },
        { film("2021-03-04", "", "01:45:00"), "2021 · 01:45:00", "2021 · 01:45:00" },
        { film(std::nullopt, "", std::nullopt), "Film", "Movie" },
        { film("", " ", std::nullopt), " ", " " }, // a blank genre is kept as it is
        { film("TBA", std::nullopt, "90 min"), "TBA · 90 min", "TBA · 90 min" },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(metaLine(c.movie, tr), QString::fromUtf8(c.turkish));
        EXPECT_EQ(metaLine(c.movie, en), QString::fromUtf8(c.english));
    }
}

TEST(TitleSummaryTest, SeriesTextsCountTheLoadedSeasons)
{
    struct Case
    {
        Series series;
        const char *metaTr, *metaEn, *badgeTr, *badgeEn;
        std::optional<const char *> countEn;
    };
    // Series join with " - " instead of a middle dot. Zero seasons reads like none: the type word
    // and no count. The Turkish badge upper-cases with the dotted İ ("DİZİ").
    const Case cases[] = {
        { show("2019-10-01", "Drama", 2), "2019 - Drama - 2 sezon", "2019 - Drama - 2 seasons", "2 SEZON",
            "2 SEASONS", "2 seasons" },
        { show(std::nullopt, std::nullopt, 1), "1 sezon", "1 season", "1 SEZON", "1 SEASON", "1 season" },
        { show(std::nullopt, std::nullopt, std::nullopt), "Dizi", "Series", "DİZİ", "SERIES", std::nullopt },
        { show(std::nullopt, "", 0), "Dizi", "Series", "DİZİ", "SERIES", std::nullopt },
        { show("2008", "Crime", std::nullopt), "2008 - Crime", "2008 - Crime", "DİZİ", "SERIES",
            std::nullopt },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(metaLine(c.series, tr), QString::fromUtf8(c.metaTr));
        EXPECT_EQ(metaLine(c.series, en), QString::fromUtf8(c.metaEn));
        EXPECT_EQ(seasonBadgeText(c.series, tr), QString::fromUtf8(c.badgeTr));
        EXPECT_EQ(seasonBadgeText(c.series, en), QString::fromUtf8(c.badgeEn));
        const auto count = seasonCountText(c.series, en);
        // The count is nullopt when no seasons are loaded, so only present counts are compared.
        EXPECT_EQ(count.has_value(), c.countEn.has_value());
        if (count && c.countEn) {
            EXPECT_EQ(*count, QString::fromUtf8(*c.countEn));
        }
    }
}

TEST(TitleSummaryTest, RatingLabelUsesAPointInEveryLocale)
{
    const QLocale previous;
    // German would write 3,1. The label must still read "3.1", always with one decimal, and 9.96
    // rounds up to "10.0".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Case
    {
        double rating;
        const char *text;
    };
    for (const Case &c :
        { Case { 7, "7.0" }, Case { 3.14159, "3.1" }, Case { 9.96, "10.0" }, Case { 0, "0.0" } }) {
        const RatingStarLabel label = ratingStarLabel(c.rating);
        EXPECT_EQ(label.symbol, "star.fill");
        EXPECT_EQ(label.text, QString::fromLatin1(c.text)) << c.rating;
    }
    // Restores the locale captured at the start so later tests see the original default.
    QLocale::setDefault(previous);
}
