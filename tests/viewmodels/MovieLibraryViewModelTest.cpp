/*
 * Tests MovieLibraryViewModel in paged mode, which reads pages from the movie index, and in list
 * mode, which holds every film in memory. It uses the fake provider, storage and manual job runner
 * from ViewModelTestSupport. Tests seed the movie cache or index, or neither, and call loadMovies,
 * refresh, applyQuery, loadMoreIfNeeded or loadCategoryPreview. Jobs then run in a chosen order
 * (drain, runNewest, runAt) to check status texts, page sizes, totals, hero films and saved data.
 * Out-of-order answers check that only the newest request's results are shown. The fixture records
 * each non-empty loading status.
 */
#include "shared/viewmodels/MovieLibraryViewModel.h"
#include "shared/metadata/TMDBPersonDetail.h"
#include "shared/persistence/MovieIndexStore.h"
#include "shared/persistence/SeriesIndexStore.h"
#include "tests/viewmodels/ViewModelTestSupport.h"

#include <QSet>
#include <QSignalSpy>

namespace {

// Movie ids in list order, for comparing results as plain strings.
QStringList ids(const QList<Movie> &movies)
{
    QStringList list;
    for (const Movie &movie : movies)
        list.append(movie.id);
    return list;
}

class MovieLibraryTest : public ViewModelTest
{
protected:
    // Paged mode is the default. Empty statuses are skipped, so the reset after a load is not
    // recorded.
    std::unique_ptr<MovieLibraryViewModel> makeModel(bool paged = true)
    {
        auto model = std::make_unique<MovieLibraryViewModel>(context(), paged, std::nullopt);
        QObject::connect(
            model.get(), &LibraryViewModelBase::loadingStatusChanged, model.get(), [this, raw = model.get()] {
                if (!raw->loadingStatus().isEmpty())
                    statuses.append(raw->loadingStatus());
            });
        return model;
    }

    // Saves the films to the cache with the one movie category "1" and fills the index file
    // directly, so loadMovies finds an index and reads from it.
    Playlist indexedPlaylist(const QList<Movie> &movies)
    {
        const Playlist playlist = xtream(QStringLiteral("http://a.example"));
        activate(playlist);
        store->saveMovieData(movies, { category("1", Category::CategoryType::movie) }, playlist, false);
        MovieIndexStore(indexFile(QStringLiteral("movie_index.sqlite"))).replaceAll(movies);
        return playlist;
    }

    QStringList statuses;
};

TEST_F(MovieLibraryTest, IndexRoadReadsTheFirstPageAndTheHeroFilms)
{
    QList<Movie> movies = vods<Movie>(400);
    for (int i = 0; i < movies.size(); ++i)
        movies[i].added = QString::number(1000 + (i * 37) % 400); // distinct, unordered
    indexedPlaylist(movies);
    auto model = makeModel();

    model->loadMovies();
    jobs.drain();

    // The index road shows only the cache check and the index read, then clears the status.
    EXPECT_EQ(statuses, (QStringList { "Cache kontrol ediliyor...", "Film index'i okunuyor..." }));
    EXPECT_EQ(model->loadingStatus(), QString());
    // The first page holds 180 of the 400 films. In paged mode movies() stays empty, and nothing
    // is requested.
    EXPECT_EQ(model->visibleItems().size(), 180);
    EXPECT_EQ(model->totalCount(), 400);
    EXPECT_TRUE(model->isLoadingFromCache());
    EXPECT_TRUE(model->movies().isEmpty());
    EXPECT_TRUE(provider.requests.isEmpty());
    ASSERT_EQ(model->heroCandidates().size(), 50);
    EXPECT_EQ(model->heroCandidates().first().added, QStringLiteral("1399"));
    // The 50 hero films are the newest by added, descending: 1399 down to 1399 - 49 = 1350.
    EXPECT_EQ(model->heroCandidates().last().added, QStringLiteral("1350"));
}

TEST_F(MovieLibraryTest, FileRoadBuildsTheIndexWithItsTexts)
{
    const Playlist playlist = xtream(QStringLiteral("http://a.example"));
    activate(playlist);
    // Cached films but no index file, so the model prepares the 1200 films and builds the index,
    // with counts in both texts.
    store->saveMovieData(vods<Movie>(1200), {}, playlist, false);
    auto model = makeModel();

    model->loadMovies();
    jobs.drain();

    EXPECT_EQ(statuses,
        (QStringList { "Cache kontrol ediliyor...", "Filmler hazırlanıyor (1200)...",
            "Film index'i oluşturuluyor (1200)..." }));
    EXPECT_EQ(model->visibleItems().size(), 180);
    EXPECT_EQ(model->totalCount(), 1200);
    EXPECT_TRUE(model->isLoadingFromCache());
}

TEST_F(MovieLibraryTest, XtreamDownloadTextsThenSaveWithoutSecondIndexRebuild)
{
    const Playlist playlist = xtream(QStringLiteral("http://a.example"));
    activate(playlist);
    auto model = makeModel();
    model->loadMovies();
    jobs.drain();
    // With nothing cached, the model asks for the films and their categories.
    ASSERT_EQ(provider.requests, (QStringList { "movies", "movie_categories" }));
    provider.answer("movies", vods<Movie>(5000));
    provider.answer("movie_categories", QList<Category> { category("1", Category::CategoryType::movie) });
    jobs.drain();

    EXPECT_EQ(statuses,
        (QStringList { "Cache kontrol ediliyor...",
            "Filmler indiriliyor (provider'a göre 30sn-2dk sürebilir)...", "İşleniyor (5000 film)...",
            "Film index'i oluşturuluyor (5000)..." }));
    EXPECT_EQ(model->visibleItems().size(), 180);
    // Data that came from the provider is not flagged as loaded from cache.
    EXPECT_FALSE(model->isLoadingFromCache());
    EXPECT_EQ(store->loadCachedMovieData().value().movies.size(), 5000);
}

TEST_F(MovieLibraryTest, FailedDownloadKeepsTheShownFilms)
{
    indexedPlaylist(vods<Movie>(10));
    auto model = makeModel();
    model->loadMovies();
    jobs.drain();
    ASSERT_EQ(model->visibleItems().size(), 10);

    model->refresh();
    jobs.drain();
    // Refresh keeps the shown films until a download publishes new ones.
    EXPECT_EQ(model->visibleItems().size(), 10) << "shown until the download publishes";
    provider.fail("movies", std::make_exception_ptr(APIError::networkError(QStringLiteral("kapalı"))));
    jobs.drain();

    // On failure the films, the index and a cleared status remain, and the error is the APIError's
    // own message.
    EXPECT_EQ(model->errorMessage(), APIError::networkError(QStringLiteral("kapalı")).message());
    EXPECT_EQ(model->visibleItems().size(), 10);
    EXPECT_FALSE(model->isLoading());
    EXPECT_EQ(model->loadingStatus(), QString());
    EXPECT_EQ(MovieIndexStore(indexFile(QStringLiteral("movie_index.sqlite"))).count(std::nullopt, {}), 10);
}

TEST_F(MovieLibraryTest, M3UDownloadSavesFilmsSeriesAndChannels)
{
    const Playlist playlist = m3u(QStringLiteral("http://lists.example/a.m3u"));
    activate(playlist);
    auto model = makeModel();
    model->loadMovies();
    jobs.drain();
    M3UPlaylistData data;
    data.channels = channels(2);
    data.movies = vods<Movie>(6);
    data.series = vods<Series>(3);
    // The check is on answer's return value, before the drain runs the parse.
    ASSERT_TRUE(provider.answer("m3u", data));
    jobs.drain();
    ASSERT_TRUE(store->waitForIndexRebuilds(10000));

    // An M3U download from the movie screen saves every kind: 6 films shown, 2 channels in the
    // live cache, 3 series in the series index.
    EXPECT_TRUE(statuses.contains(QStringLiteral("M3U çalma listesi indiriliyor...")));
    EXPECT_TRUE(statuses.contains(QStringLiteral("İşleniyor (6 film)...")));
    EXPECT_EQ(model->visibleItems().size(), 6);
    EXPECT_EQ(store->loadCachedLiveData().value().channels.size(), 2);
    EXPECT_EQ(SeriesIndexStore(indexFile(QStringLiteral("series_index.sqlite"))).count(std::nullopt, {}), 3);
}

TEST_F(MovieLibraryTest, PagingFollowsTheLast36Rows)
{
    indexedPlaylist(vods<Movie>(400));
    auto model = makeModel();
    model->loadMovies();
    jobs.drain();
    QList<Movie> shown = model->visibleItems();

    // Of the 180 shown rows, index 143 (size - 37) is outside the last 36, so no job starts. Index
    // 144 (size - 36) starts the next page, taking the offset to 360.
    model->loadMoreIfNeeded(shown.at(shown.size() - 37).id);
    EXPECT_EQ(jobs.pending(), 0u);
    model->loadMoreIfNeeded(shown.at(shown.size() - 36).id);
    jobs.drain();
    EXPECT_EQ(model->cursor().offset(), 360);
    EXPECT_TRUE(model->cursor().canLoadMore());

    // With no id there is no row check: the last 40 rows load, the offset reaches 400 and paging
    // stops, with all 400 in the visible model.
    model->loadMoreIfNeeded(std::nullopt);
    jobs.drain();
    EXPECT_EQ(model->cursor().offset(), 400);
    EXPECT_FALSE(model->cursor().canLoadMore());
    EXPECT_EQ(model->visibleModel()->rowCount(), 400);
}

// A next page that a newer first page overtook answers after the page
// asked for since: it leaves that page in flight, so no third read of the
// same rows starts and nothing is listed twice.
TEST_F(MovieLibraryTest, AnOvertakenNextPageLeavesTheNewerOneInFlight)
{
    indexedPlaylist(vods<Movie>(400));
    auto model = makeModel();
    model->loadMovies();
    jobs.drain();
    ASSERT_EQ(model->visibleItems().size(), 180);

    // A next page is queued and then overtaken by a new first page, whose jobs run first. A new
    // next page is asked for, leaving the old and the new next page pending.
    model->loadMoreIfNeeded(std::nullopt); // overtaken below
    model->loadPage(true);
    jobs.runNewest(ManualRunner::firstPageJobs);
    ASSERT_EQ(model->visibleItems().size(), 180);
    model->loadMoreIfNeeded(std::nullopt);
    ASSERT_EQ(jobs.pending(), 2u);

    // The overtaken page runs and is dropped while the newer next page stays in flight, so asking
    // again adds no job: one stays pending.
    jobs.runAt(0); // the overtaken page
    EXPECT_TRUE(model->isLoadingNextPage());
    model->loadMoreIfNeeded(std::nullopt);
    EXPECT_EQ(jobs.pending(), 1u) << "the same page asked for again";
    jobs.drain();
    QSet<QString> ids;
    for (const Movie &movie : model->visibleItems())
        ids.insert(movie.id);
    EXPECT_EQ(model->visibleItems().size(), 360);
    EXPECT_EQ(ids.size(), 360) << "films listed twice";
    EXPECT_FALSE(model->isLoadingNextPage());
}

// Paged to its end, a query lists each matching film once, and as many as
// its total says, whatever its category, text and sort.
TEST_F(MovieLibraryTest, PagingAQueryListsEachMatchOnce)
{
    // 400 films in category "10" and 5 in category "20", the latter numbered from 401.
    indexedPlaylist(vods<Movie>(400, QStringLiteral("10")) + vods<Movie>(5, QStringLiteral("20"), 401));
    const struct
    {
        std::optional<QString> category;
        QString text;
        MovieQuerySort sort;
        int matches;
    } cases[] = {
        { std::nullopt, QString(), MovieQuerySort::recommended, 405 },
        { QStringLiteral("10"), QString(), MovieQuerySort::recommended, 400 },
        { QStringLiteral("10"), QStringLiteral("Title"), MovieQuerySort::recommended, 400 },
        { QStringLiteral("10"), QStringLiteral("Title"), MovieQuerySort::newest, 400 },
        { QStringLiteral("10"), QStringLiteral("Title"), MovieQuerySort::nameAZ, 400 },
        { std::nullopt, QStringLiteral("Title"), MovieQuerySort::ratingDesc, 405 },
        { QStringLiteral("20"), QStringLiteral("Title 40"), MovieQuerySort::newest, 5 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.category.value_or(QStringLiteral("all")).toStdString() + " / " + c.text.toStdString()
            + " / " + std::to_string(int(c.sort)));
        auto model = makeModel();
        model->loadMovies();
        jobs.drain();
        model->applyQuery(c.category, c.text, c.sort);
        jobs.drain();
        // Up to five next pages; at 180 rows a page, 405 matches need only two after the first
        // page.
        for (int i = 0; i < 5 && model->cursor().canLoadMore(); ++i) {
            model->loadMoreIfNeeded(std::nullopt);
            jobs.drain();
        }
        QSet<QString> ids;
        for (const Movie &movie : model->visibleItems())
            ids.insert(movie.id);
        EXPECT_EQ(model->totalCount(), c.matches);
        EXPECT_EQ(model->visibleItems().size(), c.matches);
        EXPECT_EQ(ids.size(), c.matches);
    }
}

TEST_F(MovieLibraryTest, EqualQueryDoesNothingEvenOverAnEmptyList)
{
    indexedPlaylist(vods<Movie>(5));
    auto model = makeModel();
    model->loadMovies();
    jobs.drain();
    // Category "9" has no films, so the list is empty. The same query with whitespace-only text
    // counts as equal and starts no job.
    model->applyQuery(QStringLiteral("9"), QString(), MovieQuerySort::recommended);
    jobs.drain();
    ASSERT_TRUE(model->visibleItems().isEmpty());
    model->applyQuery(QStringLiteral("9"), QStringLiteral("  "), MovieQuerySort::recommended);
    EXPECT_EQ(jobs.pending(), 0u);
}

TEST_F(MovieLibraryTest, EveryKeystrokeIsAQueryAndOnlyTheNewestIsShown)
{
    QList<Movie> movies = vods<Movie>(6);
    movies[0].name = QStringLiteral("Matrix");
    movies[1].name = QStringLiteral("Matrix Reloaded");
    movies[2].name = QStringLiteral("Mad Max");
    indexedPlaylist(movies);
    auto model = makeModel();
    model->loadMovies();
    jobs.drain();
    // Cleared so only the search events of the queries below are checked.
    tracked->events.clear();

    // "m", "ma", "mat" typed before any answer; the answers come in reverse.
    for (const char *text : { "m", "ma", "mat" })
        model->applyQuery(std::nullopt, QString::fromUtf8(text), MovieQuerySort::recommended);
    // Each query queues its own first-page jobs. "mat"'s jobs run first, and the older "m" and
    // "ma" answers that come after are dropped.
    ASSERT_EQ(jobs.pending(), 3 * ManualRunner::firstPageJobs);
    jobs.runNewest(ManualRunner::firstPageJobs); // "mat" first
    jobs.drain(); // then "m" and "ma"

    // Only the two Matrix titles match "mat", and a single search_used event, carrying 2, is
    // tracked.
    EXPECT_EQ(ids(model->visibleItems()), (QStringList { "1", "2" }));
    EXPECT_EQ(model->totalCount(), 2);
    EXPECT_FALSE(model->isLoading());
    EXPECT_EQ(tracked->events, QStringList { "search_used:2" });
}

TEST_F(MovieLibraryTest, PlaylistSwitchDuringDownloadKeepsTheOtherIndexClean)
{
    const Playlist first = xtream(QStringLiteral("http://a.example"));
    activate(first);
    // Index path taken while the first playlist is still current.
    const QString firstIndex = indexFile(QStringLiteral("movie_index.sqlite"));
    auto model = makeModel();
    model->loadMovies();
    jobs.drain();

    const Playlist second = xtream(QStringLiteral("http://b.example"));
    store->setCurrentPlaylist(second);
    jobs.drain();
    // The answers arrive after the switch to the second playlist.
    provider.answer("movies", vods<Movie>(8));
    provider.answer("movie_categories", QList<Category> {});
    jobs.drain();

    // They land in neither playlist's index or cache, and nothing is shown.
    EXPECT_FALSE(MovieIndexStore(firstIndex).hasData());
    EXPECT_FALSE(MovieIndexStore(indexFile(QStringLiteral("movie_index.sqlite"))).hasData());
    EXPECT_TRUE(model->visibleItems().isEmpty());
    EXPECT_FALSE(store->loadCachedMovieData().has_value());
}

TEST_F(MovieLibraryTest, ListModeGroupsDuplicatesAndTitles)
{
    const Playlist playlist = xtream(QStringLiteral("http://a.example"));
    activate(playlist);
    // Id 1 appears twice in category "1"; id 3 has no category and a title of only a tag.
    QList<Movie> movies {
        vod<Movie>(1, QStringLiteral("1"), QStringLiteral("[4K] Film Adı (2019)")),
        vod<Movie>(2, QStringLiteral("2"), QStringLiteral("Film Adı - Yönetmen Kurgusu")),
        vod<Movie>(1, QStringLiteral("1"), QStringLiteral("[HD] Film Adı")),
        vod<Movie>(3, std::nullopt, QStringLiteral("[HD]")),
    };
    movies[0].releaseDate = QStringLiteral("2018-05-01");
    movies[1].releaseDate = QStringLiteral("2019-03-02");
    store->saveMovieData(movies, {}, playlist, false);
    auto model = makeModel(false);
    model->loadMovies();
    jobs.drain();

    // List mode keeps all four entries. uniqueMovies keeps the first of each id, id 1 groups two
    // entries, and category "1" counts both of them.
    EXPECT_EQ(model->movies().size(), 4);
    EXPECT_EQ(model->visibleItems().size(), 4);
    EXPECT_EQ(model->totalCount(), 4);
    EXPECT_EQ(ids(model->uniqueMovies()), (QStringList { "1", "2", "3" }));
    EXPECT_EQ(model->moviesByIdGroups().value(QStringLiteral("1")).size(), 2);
    EXPECT_EQ(model->countByCategory().value(QStringLiteral("1")), 2);
    // All three "Film Adı" titles share one normalized key, listed once per id. The title that is
    // only a tag gets an empty key and joins no group.
    EXPECT_EQ(
        ids(model->moviesByNormalizedTitle().value(QStringLiteral("film adı"))), (QStringList { "1", "2" }));
    EXPECT_EQ(model->moviesByNormalizedTitle().size(), 1) << "an empty title key is in no group";

    struct Case
    {
        const char *title;
        std::optional<QString> year;
        std::optional<QString> expected;
    };
    // A year in the title or as an argument selects the film with that release year (2019 picks id
    // 2). An unmatched year falls back to id 1, and an empty or unknown title finds nothing.
    for (const Case &c : {
             Case { "[HD] Film Adı (2019)", std::nullopt, QStringLiteral("1") },
             Case { "Film Adı", QStringLiteral("2019"), QStringLiteral("2") },
             Case { "Film Adı", QStringLiteral("2020"), QStringLiteral("1") },
             Case { "[HD]", std::nullopt, std::nullopt },
             Case { "Başka", std::nullopt, std::nullopt },
         }) {
        SCOPED_TRACE(c.title);
        const std::optional<Movie> found = model->findMovie(QString::fromUtf8(c.title), c.year);
        EXPECT_EQ(found ? std::optional<QString>(found->id) : std::nullopt, c.expected);
    }

    // List-mode previews appear without draining jobs, and they keep the duplicate entries of id
    // 1.
    model->loadCategoryPreview(QStringLiteral("1"), 10);
    EXPECT_EQ(ids(model->categoryPreviewMovies().value(QStringLiteral("1"))), (QStringList { "1", "1" }));
    EXPECT_EQ(ids(model->movies(QStringLiteral("2"))), QStringList { "2" });
}

TEST_F(MovieLibraryTest, PagedLookupGoesToTheIndexAndCreditsMustBeFilms)
{
    QList<Movie> movies { vod<Movie>(1, QStringLiteral("1"), QStringLiteral("Yol")),
        vod<Movie>(2, QStringLiteral("1"), QStringLiteral("Yol")) };
    movies[1].releaseDate = QStringLiteral("1982-01-01");
    indexedPlaylist(movies);
    auto model = makeModel();
    model->loadMovies();
    jobs.drain();

    EXPECT_EQ(
        model->findMovie(QStringLiteral("Yol"), QStringLiteral("1982")).value().id, QStringLiteral("2"));
    TMDBPersonCredit credit;
    credit.title = QStringLiteral("Yol");
    credit.mediaType = QStringLiteral("movie");
    // A credit with no year finds id 1. Only a credit of media type movie matches; tv or no type
    // gives nothing.
    EXPECT_EQ(model->libraryMovie(credit).value().id, QStringLiteral("1"));
    credit.mediaType = QStringLiteral("tv");
    EXPECT_FALSE(model->libraryMovie(credit).has_value());
    credit.mediaType.reset();
    EXPECT_FALSE(model->libraryMovie(credit).has_value());
}

TEST_F(MovieLibraryTest, PreviewIsReadOncePerCategory)
{
    indexedPlaylist(vods<Movie>(30));
    auto model = makeModel();
    model->loadMovies();
    jobs.drain();
    // Repeat calls for "1" while its read is pending and a call with an empty category add
    // nothing, so one job is pending. Once it is read, asking again starts none.
    model->loadCategoryPreview(QStringLiteral("1"), 10);
    model->loadCategoryPreview(QStringLiteral("1"), 10);
    model->loadCategoryPreview(QString(), 10);
    EXPECT_EQ(jobs.pending(), 1u);
    jobs.drain();
    EXPECT_EQ(model->categoryPreviewMovies().value(QStringLiteral("1")).size(), 10);
    model->loadCategoryPreview(QStringLiteral("1"), 10);
    EXPECT_EQ(jobs.pending(), 0u);
}

} // namespace
