/*
 * Checks how MovieDetailDisplay::make merges a provider Movie record with an optional TMDB detail
 * into the titles, texts, image addresses, info tiles and cast of a film page, and checks its
 * static helpers statusText and trailerURL. The helper functions below build a provider record, a
 * TMDB detail parsed from inline JSON, and a set of image-address makers. Each test calls make
 * with these and an interface language, then compares fields of the result. Every fixture is built
 * afresh on each call, so the tests share no state.
 */
#include "app/screens/movies/MovieDetailDisplay.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Returns three address makers, one per image size; by the expectations below, the first serves
// posters, the second backdrops and the third cast photos.
MovieDetailDisplay::ImageAddresses images()
{
    // The outer lambda captures the size by value, so each returned closure keeps its own size
    // after the outer lambda returns.
    const auto at = [](const QString &size) {
        return [size](const std::optional<QString> &path) -> std::optional<QUrl> {
            // A missing path gives nullopt; otherwise the result joins the test host, the size and
            // the path.
            if (!path)
                return std::nullopt;
            return QUrl(u"https://image.test/"_s + size + *path);
        };
    };
    return { at(u"w500"_s), at(u"original"_s), at(u"w185"_s) };
}

// A provider record alone is enough to fill the page, so every field the display falls back to is
// set here.
Movie providerFilm()
{
    Movie movie;
    movie.id = u"5123"_s;
    movie.streamId = 5123;
    movie.name = u"Provider Name"_s;
    movie.plot = u"Provider plot"_s;
    movie.rating5based = 3.6;
    movie.releaseDate = u"2019-05-12"_s;
    movie.duration = u"01:52:00"_s;
    movie.director = u"Provider Director"_s;
    // The blank entry, the padding and the trailing comma check that displayed genres are trimmed
    // with empties dropped, while the Genre tile keeps this raw text.
    movie.genre = u"Drama, , Gerilim ,"_s;
    movie.cover = u"http://cdn/cover.jpg"_s;
    movie.youtubeTrailer = u"providerKey"_s;
    return movie;
}

TMDBMovieDetail tmdbFilm()
{
    // Seven genres, three companies, a cast member without a photo, one director and one writer,
    // and a teaser listed before the trailer, so the trailer must be chosen by its type, not by
    // its position.
    const QByteArray json = R"({
      "id": 603, "title": "The Matrix", "tagline": "Welcome", "overview": "TMDB plot",
      "poster_path": "/p.jpg", "backdrop_path": "/b.jpg", "release_date": "1999-03-30",
      "runtime": 136, "vote_average": 8.2, "status": "Released", "imdb_id": "tt0133093",
      "genres": [{"id":1,"name":"A"},{"id":2,"name":"B"},{"id":3,"name":"C"},{"id":4,"name":"D"},
                 {"id":5,"name":"E"},{"id":6,"name":"F"},{"id":7,"name":"G"}],
      "production_companies": [{"id":1,"name":"Warner"},{"id":2,"name":"Village"},{"id":3,"name":"Silver"}],
      "credits": {
        "cast": [{"id": 6384, "name": "Keanu Reeves", "character": "Neo", "profile_path": "/k.jpg"},
                 {"id": 2975, "name": "Laurence Fishburne"}],
        "crew": [{"id": 9339, "name": "Lilly Wachowski", "job": "Director", "department": "Directing"},
                 {"id": 9340, "name": "Lana W", "job": "Writer", "department": "Writing"}]
      },
      "videos": {"results": [{"id": "v0", "name": "Teaser", "key": "teaser", "site": "YouTube", "type": "Teaser"},
                             {"id": "v1", "name": "Trailer", "key": "m8e-FF8MsqU", "site": "YouTube", "type": "Trailer"}]}
    })";
    return TMDBMovieDetail::fromJson(QJsonDocument::fromJson(json).object());
}

TEST(MovieDetailDisplayTest, WithoutTmdbTheProviderRecordFillsEverything)
{
    const MovieDetailDisplay d
        = MovieDetailDisplay::make(providerFilm(), std::nullopt, images(), AppLanguage::english);
    EXPECT_EQ(d.title, u"Provider Name"_s);
    EXPECT_EQ(d.overview, u"Provider plot"_s);
    EXPECT_EQ(d.ratingText, u"7.2"_s); // five-point rating doubled
    EXPECT_EQ(d.year, u"2019"_s);
    EXPECT_EQ(d.runtime, u"01:52:00"_s);
    EXPECT_EQ(d.director, u"Provider Director"_s);
    EXPECT_EQ(d.releaseDate, u"2019-05-12"_s);
    // Splitting the raw genre text drops the blank entry and trims the spaces around the remaining
    // names.
    EXPECT_EQ(d.genres, (QStringList { u"Drama"_s, u"Gerilim"_s }));
    EXPECT_EQ(d.posterURL, u"http://cdn/cover.jpg"_s);
    // Without TMDB there is no separate backdrop here, so the cover serves both roles.
    EXPECT_EQ(d.backdropURL, u"http://cdn/cover.jpg"_s);
    // The provider's trailer is not used; no cast, tagline or writers.
    EXPECT_TRUE(d.trailerKey.isEmpty());
    EXPECT_TRUE(d.cast.isEmpty());
    EXPECT_TRUE(d.tagline.isEmpty());
    // Only Director and Genre tiles exist without TMDB, because the other tiles need TMDB fields.
    ASSERT_EQ(d.infoTiles.size(), 2);
    EXPECT_EQ(d.infoTiles.at(0).label, u"Director"_s);
    EXPECT_EQ(d.infoTiles.at(1).label, u"Genre"_s);
    EXPECT_EQ(d.infoTiles.at(1).value, u"Drama, , Gerilim ,"_s);
}

TEST(MovieDetailDisplayTest, TmdbValuesComeFirst)
{
    const MovieDetailDisplay d
        = MovieDetailDisplay::make(providerFilm(), tmdbFilm(), images(), AppLanguage::english);
    EXPECT_EQ(d.title, u"The Matrix"_s);
    EXPECT_EQ(d.overview, u"TMDB plot"_s);
    EXPECT_EQ(d.ratingText, u"8.2"_s);
    EXPECT_EQ(d.year, u"1999"_s);
    // The runtime of 136 minutes splits as 2 × 60 + 16, which gives 2 hours and 16 minutes.
    EXPECT_EQ(d.runtime, u"2h 16m"_s); // English units in the English interface
    EXPECT_EQ(MovieDetailDisplay::make(providerFilm(), tmdbFilm(), images(), AppLanguage::turkish).runtime,
        u"2s 16dk"_s);
    EXPECT_EQ(d.director, u"Lilly Wachowski"_s);
    EXPECT_EQ(d.releaseDate, u"1999-03-30"_s);
    // All seven genres are kept, unlike the companies in the Developer tile below.
    EXPECT_EQ(d.genres.size(), 7);
    EXPECT_EQ(d.genreText, u"A, B, C, D, E, F, G"_s);
    EXPECT_EQ(d.posterURL, u"https://image.test/w500/p.jpg"_s);
    EXPECT_EQ(d.backdropURL, u"https://image.test/original/b.jpg"_s);
    EXPECT_EQ(d.tagline, u"Welcome"_s);
    // The second video wins because its type is Trailer; the teaser before it is skipped.
    EXPECT_EQ(d.trailerKey, u"m8e-FF8MsqU"_s);
    // Writers come from the crew entry whose job is Writer; the director comes from the entry
    // whose job is Director.
    EXPECT_EQ(d.writers, u"Lana W"_s);
    ASSERT_EQ(d.cast.size(), 2);
    EXPECT_EQ(d.cast.at(0).name, u"Keanu Reeves"_s);
    EXPECT_EQ(d.cast.at(0).character, u"Neo"_s);
    EXPECT_EQ(d.cast.at(0).profileURL, u"https://image.test/w185/k.jpg"_s);
    // The second cast entry has no profile path, so its photo maker returns nullopt and the URL
    // stays empty.
    EXPECT_TRUE(d.cast.at(1).profileURL.isEmpty());

    QStringList labels;
    for (const MovieDetailDisplay::InfoTile &tile : d.infoTiles)
        labels.append(tile.label + u'=' + tile.value);
    // The tiles are checked in this order; the Developer tile lists only the first two of the
    // three companies, and the IMDB tile shows the id unchanged.
    EXPECT_EQ(labels,
        (QStringList { u"Director=Lilly Wachowski"_s, u"Writers=Lana W"_s, u"Genre=A, B, C, D, E, F, G"_s,
            u"Status=Released"_s, u"Developer=Warner, Village"_s, u"IMDB=tt0133093"_s }));
}

// TMDB writes a film's release status in English whatever language it was
// asked in: the details grid shows it in the interface language.
TEST(MovieDetailDisplayTest, TheReleaseStatusReadsInTheInterfaceLanguage)
{
    // Each row holds a raw status, its expected Turkish text and its expected English text.
    const struct
    {
        const char *status;
        const char *turkish;
        const char *english;
    } cases[] = {
        { "Released", "Yayınlandı", "Released" },
        { "Post Production", "Yapım Sonrası", "Post Production" },
        { "In Production", "Yapım Aşamasında", "In Production" },
        { "Planned", "Planlandı", "Planned" },
        { "Rumored", "Söylenti", "Rumored" },
        { "Canceled", "İptal Edildi", "Canceled" },
        { "released", "released", "released" }, // not TMDB's word: as given
        { "Yayında", "Yayında", "Yayında" },
        { "", "", "" },
    };
    for (const auto &c : cases) {
        const QString status = QString::fromUtf8(c.status);
        // Streaming the raw status names the failing row in the assertion message.
        EXPECT_EQ(MovieDetailDisplay::statusText(status, AppLanguage::turkish), QString::fromUtf8(c.turkish))
            << c.status;
        EXPECT_EQ(MovieDetailDisplay::statusText(status, AppLanguage::english), QString::fromUtf8(c.english))
            << c.status;
    }
    const MovieDetailDisplay turkish
        = MovieDetailDisplay::make(providerFilm(), tmdbFilm(), images(), AppLanguage::turkish);
    QStringList tiles;
    for (const MovieDetailDisplay::InfoTile &tile : turkish.infoTiles)
        tiles.append(tile.label + u'=' + tile.value);
    // The tile label is translated as well, and make runs the status through the same statusText
    // mapping.
    EXPECT_TRUE(tiles.contains(u"Durum=Yayınlandı"_s)) << qPrintable(tiles.join(u" | "_s));
}

TEST(MovieDetailDisplayTest, EdgeValuesOfTheProviderRecord)
{
    Movie movie = providerFilm();
    movie.releaseDate = u"201"_s; // too short for a year
    movie.rating5based = 0;
    // With the cover gone, the poster falls back to the stream icon.
    movie.cover.reset();
    movie.streamIcon = u"http://cdn/icon.png"_s;
    // Without TMDB, the first provider backdrop becomes the backdrop.
    movie.backdropPath = QStringList { u"http://cdn/back.jpg"_s };
    movie.genre.reset();
    const MovieDetailDisplay d
        = MovieDetailDisplay::make(movie, std::nullopt, images(), AppLanguage::turkish);
    // Too short a date yields no year, but the release date text still passes through unchanged.
    EXPECT_TRUE(d.year.isEmpty());
    EXPECT_EQ(d.releaseDate, u"201"_s);
    // A zero rating shows no text at all, rather than a zero score.
    EXPECT_TRUE(d.ratingText.isEmpty());
    EXPECT_EQ(d.posterURL, u"http://cdn/icon.png"_s);
    EXPECT_EQ(d.backdropURL, u"http://cdn/back.jpg"_s);
    EXPECT_TRUE(d.genres.isEmpty());
    // Removing the genre removes its tile, which leaves only the director, labelled in Turkish.
    ASSERT_EQ(d.infoTiles.size(), 1);
    EXPECT_EQ(d.infoTiles.at(0).label, u"Yönetmen"_s);
}

TEST(MovieDetailDisplayTest, TrailerAddressKeepsTheKeyAsGiven)
{
    // The key is placed into the watch query unchanged.
    EXPECT_EQ(MovieDetailDisplay::trailerURL(u"m8e-FF8MsqU"_s)->toString(),
        u"https://www.youtube.com/watch?v=m8e-FF8MsqU"_s);
    // A key containing a space produces no address.
    EXPECT_FALSE(MovieDetailDisplay::trailerURL(u"a b"_s).has_value());
}

} // namespace
