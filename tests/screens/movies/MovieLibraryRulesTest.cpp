/*
 * Checks the pure rules behind the film library screen without any display: how sort options map
 * to stored raw strings, titles and query sorts; which symbol a genre name gets; which state panel
 * covers the library; and which artwork addresses a film's banner and backdrop use. Each test
 * walks a table of cases through one free function or static method and compares the result, so a
 * new rule needs only a new table row.
 */
#include "app/screens/movies/GenreSymbols.h"
#include "app/screens/movies/MovieArtwork.h"
#include "app/screens/movies/MovieLibraryPanel.h"
#include "app/screens/movies/MovieSortOption.h"
#include "shared/model/Movie.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Every option must survive a round trip through its raw string, and that raw string must equal
// the Turkish long title. Lowercase, English, trailing-space and null strings must not parse, so
// the match is exact, with no trimming, case folding or second language.
TEST(MovieSortOptionTest, RawValuesAreTheTurkishTitlesAndNothingElseReads)
{
    for (MovieSortOption option : allMovieSortOptions) {
        EXPECT_EQ(movieSortOptionFromRaw(toRaw(option)), option);
        EXPECT_EQ(toRaw(option), sortTitle(option, AppLanguage::turkish));
        // Comparing both as int ties toQuerySort to the enum order: reordering either enum without
        // the other fails here.
        EXPECT_EQ(int(toQuerySort(option)), int(option));
    }
    for (const QString &raw : { u"önerilenler"_s, u"Recommended"_s, u"İsim (A-Z) "_s, QString() })
        EXPECT_FALSE(movieSortOptionFromRaw(raw).has_value()) << raw.toStdString();
}

TEST(MovieSortOptionTest, TitlesAndShortTitlesInBothLanguages)
{
    // English long titles and the short titles in both languages; the Turkish long titles are
    // already pinned by the raw-value test above.
    const struct
    {
        MovieSortOption option;
        const char *englishTitle;
        const char *turkishShort;
        const char *englishShort;
    } cases[] = {
        { MovieSortOption::recommended, "Recommended", "Önerilenler", "Recommended" },
        { MovieSortOption::newest, "Newest Added", "Yeni", "Newest" },
        { MovieSortOption::ratingDesc, "IMDB Rating (Descending)", "Puan", "Rating" },
        { MovieSortOption::ratingAsc, "IMDB Rating (Ascending)", "Düşük Puan", "Low Rating" },
        { MovieSortOption::nameAZ, "Name (A-Z)", "A-Z", "A-Z" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(sortTitle(c.option, AppLanguage::english), QString::fromUtf8(c.englishTitle));
        EXPECT_EQ(sortShortTitle(c.option, AppLanguage::turkish), QString::fromUtf8(c.turkishShort));
        EXPECT_EQ(sortShortTitle(c.option, AppLanguage::english), QString::fromUtf8(c.englishShort));
    }
}

// Names are matched whatever their case, and the rows are tried in a fixed order. "Aile Komedi"
// gets the comedy symbol, not the family one, and "Romantik Dram" gets the drama masks, not the
// romance heart, so comedy is tried before family and drama before romance. A name that matches no
// row, the empty one included, falls back to folder.fill.
TEST(GenreSymbolsTest, FirstMatchingRowWinsWhateverTheCase)
{
    const struct
    {
        const char *name;
        const char *symbol;
    } cases[] = {
        { "Aksiyon", "bolt.fill" },
        { "ACTION & ADVENTURE", "bolt.fill" },
        { "Komedi", "face.smiling.fill" },
        { "Aile Komedi", "face.smiling.fill" }, // comedy is tested before family
        { "Romantik Dram", "theatermasks.fill" },
        { "Belgesel", "globe.europe.africa.fill" },
        { "Documentary", "globe.europe.africa.fill" },
        { "Korku", "moon.fill" },
        { "ANIMASYON", "sparkles" },
        { "Animation", "sparkles" },
        { "Family", "person.2.fill" },
        { "Romance", "heart.fill" },
        { "Bilim Kurgu", "folder.fill" },
        { "", "folder.fill" },
    };
    // Streaming the name makes a failing row identify itself.
    for (const auto &c : cases)
        EXPECT_EQ(GenreSymbols::symbolFor(QString::fromUtf8(c.name)), QString::fromUtf8(c.symbol)) << c.name;
}

// The panel order is loading, then error, then empty, then no panel; each step below clears the
// condition that won the step before. Loading wins even though an error message is already set.
TEST(MovieLibraryPanelTest, FirstMatchingStateWins)
{
    using Kind = MovieLibraryPanel::Kind;
    MovieLibraryPanel::Inputs in;
    in.isLoading = true;
    in.errorMessage = u"Ağ hatası: x"_s;
    auto panel = MovieLibraryPanel::decide(in, AppLanguage::turkish);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->kind, Kind::loading);
    EXPECT_EQ(panel->icon, u"film.stack"_s);
    EXPECT_EQ(panel->title, u"Filmler yükleniyor..."_s);
    EXPECT_EQ(panel->message, u"Film indeksi hazırlanıyor."_s);
    // A loading status replaces the default loading message in any language, while the title still
    // follows the language passed in.
    in.loadingStatus = u"Film index'i okunuyor..."_s;
    EXPECT_EQ(MovieLibraryPanel::decide(in, AppLanguage::english)->message, u"Film index'i okunuyor..."_s);
    EXPECT_EQ(MovieLibraryPanel::decide(in, AppLanguage::english)->title, u"Loading movies..."_s);

    // With loading off, the stored error message is shown exactly as given, untranslated, under an
    // English title.
    in.isLoading = false;
    panel = MovieLibraryPanel::decide(in, AppLanguage::english);
    EXPECT_EQ(panel->kind, Kind::error);
    EXPECT_EQ(panel->icon, u"exclamationmark.triangle.fill"_s);
    EXPECT_EQ(panel->title, u"Error"_s);
    EXPECT_EQ(panel->message, u"Ağ hatası: x"_s);

    // No error and no films: the empty panel, whose message names the genre when there is no
    // search text.
    in.errorMessage.reset();
    panel = MovieLibraryPanel::decide(in, AppLanguage::english);
    EXPECT_EQ(panel->kind, Kind::empty);
    EXPECT_EQ(panel->title, u"Movie not found"_s);
    EXPECT_EQ(panel->message, u"No movies in this genre."_s);
    EXPECT_EQ(MovieLibraryPanel::decide(in, AppLanguage::turkish)->message, u"Bu türde film görünmüyor."_s);
    // Blanks count as a search for the message, though the query ignores them.
    in.searchText = u"  "_s;
    EXPECT_EQ(MovieLibraryPanel::decide(in, AppLanguage::turkish)->message,
        u"Arama kriterlerinize uygun sonuç bulunamadı"_s);

    // With films present and neither loading nor an error, decide returns no value: nothing covers
    // the grid.
    in.hasFilms = true;
    EXPECT_FALSE(MovieLibraryPanel::decide(in, AppLanguage::turkish).has_value());
}

// The banner uses the first backdrop only when it reads as an address, else the cover; the
// backdrop address does not fall back from an unusable backdrop and comes out empty. An empty list
// counts as no backdrop and both use the cover. An empty-string cover ends the search with an
// empty result, so the icon is ignored; an absent cover lets both fall through to the stream icon.
TEST(MovieArtworkTest, BannerFallsBackFromAnUnusableBackdropButNotFromAnEmptyCover)
{
    const struct
    {
        std::optional<QStringList> backdrops;
        std::optional<QString> cover;
        std::optional<QString> icon;
        const char *banner;
        const char *backdrop;
    } cases[] = {
        { QStringList { u"http://b/1.jpg"_s }, u"http://c.jpg"_s, std::nullopt, "http://b/1.jpg",
            "http://b/1.jpg" },
        { QStringList { u"not an address"_s }, u"http://c.jpg"_s, std::nullopt, "http://c.jpg", "" },
        { QStringList {}, u"http://c.jpg"_s, std::nullopt, "http://c.jpg", "http://c.jpg" },
        { std::nullopt, QString(), u"http://i.jpg"_s, "", "" },
        { std::nullopt, std::nullopt, u"http://i.jpg"_s, "http://i.jpg", "http://i.jpg" },
        { std::nullopt, std::nullopt, std::nullopt, "", "" },
    };
    for (const auto &c : cases) {
        // A fresh Movie for each row keeps fields from leaking between cases.
        Movie movie;
        movie.backdropPath = c.backdrops;
        movie.cover = c.cover;
        movie.streamIcon = c.icon;
        EXPECT_EQ(MovieArtwork::bannerAddress(movie), QString::fromLatin1(c.banner)) << c.banner;
        EXPECT_EQ(MovieArtwork::backdropAddress(movie), QString::fromLatin1(c.backdrop)) << c.backdrop;
    }
}

} // namespace
