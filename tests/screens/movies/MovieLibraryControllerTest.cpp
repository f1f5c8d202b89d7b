/*
 * Drives MovieLibraryController through the ViewModelTest fixture, whose queued background jobs
 * run only on drain(), so each test can inspect state between starting a query and receiving its
 * result. indexFilms activates a playlist and fills both the stored movie data and the film index.
 * makeController wires a fresh controller to the fixture's preferences, localization, navigation
 * and ScreenPlaces objects. The tests cover the pending-genre handoff, how many reads each change
 * starts, the status panel, the rail and count labels, paging, restoring the scroll place across
 * controller instances, tile texts, favourites and the featured banner. Most tests follow the
 * order appear, drain, then check.
 */
#include "app/screens/movies/MovieLibraryController.h"
#include "shared/persistence/MovieIndexStore.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/services/LocalizationManager.h"
#include "shared/viewmodels/MovieLibraryViewModel.h"
#include "tests/viewmodels/ViewModelTestSupport.h"

#include <QLocale>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

class MovieLibraryControllerTest : public ViewModelTest
{
protected:
    // A United States English default locale makes grouped counts such as 12,348 predictable; the
    // destructor restores the C locale so later tests do not inherit it.
    MovieLibraryControllerTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~MovieLibraryControllerTest() override { QLocale::setDefault(QLocale::c()); }

    // An active playlist whose film index holds `movies` and whose cached
    // categories are `categories`.
    void indexFilms(const QList<Movie> &movies, const QList<Category> &categories)
    {
        // The controller needs both the cached categories saved in the store and the films written
        // to the SQLite index, so both are filled for the same active playlist.
        const Playlist playlist = xtream(u"http://films.example"_s);
        activate(playlist);
        store->saveMovieData(movies, categories, playlist, false);
        MovieIndexStore(indexFile(u"movie_index.sqlite"_s)).replaceAll(movies);
    }

    std::unique_ptr<MovieLibraryController> makeController()
    {
        // The controller takes ownership of its view model; the store, preferences and
        // localization are fixture members that outlive it.
        auto controller = std::make_unique<MovieLibraryController>(
            std::make_unique<MovieLibraryViewModel>(context(), true, std::nullopt), *store, screenPrefs,
            localization);
        controller->setNavigation(&navigation);
        controller->setPlaces(places);
        return controller;
    }

    // First-page reads started since the last call (each is a fixed set of
    // background jobs).
    std::size_t queriesSince(std::size_t &before)
    {
        // Dividing by firstPageJobs turns a raw job count into a count of reads: if firstPageJobs
        // were 2, four new jobs would count as two reads. The count is only valid when nothing was
        // drained since before was taken, so callers re-read before after each drain.
        const std::size_t now = jobs.pending();
        const std::size_t reads = (now - before) / ManualRunner::firstPageJobs;
        before = now;
        return reads;
    }

    static QList<Movie> films(int count, const QString &category = u"10"_s, int from = 1)
    {
        return vods<Movie>(count, category, from);
    }

    // The preferences and places outlive each controller, so state left by one controller reaches
    // the next one made in the same test.
    MemoryPreferences screenPrefs;
    NotificationCenter notifications;
    // The supplied language list holds only en-US, and the English expectations in the tests rely
    // on the interface starting in English.
    LocalizationManager localization { screenPrefs, notifications,
        [] { return QStringList { u"en-US"_s }; } };
    NavigationManager navigation;
    ScreenPlaces places;
};

TEST_F(MovieLibraryControllerTest, APendingGenreIsTakenOnceAndRemoved)
{
    indexFilms(films(3, u"10"_s) + films(2, u"20"_s, 4),
        { category(u"10"_s, Category::CategoryType::movie),
            category(u"20"_s, Category::CategoryType::movie) });
    // A genre chosen elsewhere waits under this key until the screen appears.
    screenPrefs.setString(u"pendingSelectedMovieCategory"_s, u"20"_s);
    auto controller = makeController();

    controller->appear();
    jobs.drain();
    EXPECT_EQ(controller->selectedCategory(), u"20"_s);
    // The key is removed once it has been read, so a later appearance does not apply it again.
    EXPECT_FALSE(screenPrefs.contains(u"pendingSelectedMovieCategory"_s));
    EXPECT_EQ(controller->viewModel().visibleItems().size(), 2);
    // The content title comes from the name of the matching category.
    EXPECT_EQ(controller->contentTitle(), u"Kategori 20"_s);

    // After clearing the selection, appearing again finds no pending genre and lists all five
    // films.
    controller->setSelectedCategory(std::nullopt);
    jobs.drain();
    controller->appear();
    jobs.drain();
    EXPECT_FALSE(controller->selectedCategory().has_value());
    EXPECT_EQ(controller->viewModel().visibleItems().size(), 5);
}

TEST_F(MovieLibraryControllerTest, APendingGenreThatNoCategoryNamesStillFiltersAndTitlesAllMovies)
{
    indexFilms(films(3), { category(u"10"_s, Category::CategoryType::movie) });
    screenPrefs.setString(u"pendingSelectedMovieCategory"_s, u"99"_s);
    auto controller = makeController();
    controller->appear();
    jobs.drain();
    // An id that matches no category still filters the query, which empties the list; the title
    // falls back to All Movies.
    EXPECT_TRUE(controller->viewModel().visibleItems().isEmpty());
    EXPECT_EQ(controller->contentTitle(), u"All Movies"_s);
    EXPECT_EQ(controller->panelKind(), u"empty"_s);
    EXPECT_EQ(controller->panelMessage(), u"No movies in this genre."_s);
}

TEST_F(MovieLibraryControllerTest, AppearanceLoadsOnlyWithoutFilmsAndWithoutAnError)
{
    indexFilms(films(3), {});
    auto controller = makeController();
    controller->appear();
    jobs.drain();
    ASSERT_EQ(controller->viewModel().visibleItems().size(), 3);

    QSignalSpy loading(&controller->viewModel(), &LibraryViewModelBase::isLoadingChanged);
    controller->appear();
    jobs.drain();
    // Films are already listed and no error occurred, so a second appearance starts no load.
    EXPECT_EQ(loading.count(), 0);
    EXPECT_EQ(jobs.pending(), 0u);
}

TEST_F(MovieLibraryControllerTest, EveryQueryChangeIsOneQueryAndViewModesNone)
{
    indexFilms(films(3), { category(u"10"_s, Category::CategoryType::movie) });
    auto controller = makeController();
    controller->appear();
    jobs.drain();

    std::size_t before = jobs.pending();
    // Each of the four changes starts its own read, even the return to an earlier text; nothing is
    // skipped or cached.
    for (const QString &text : { u"a"_s, u"ab"_s, u"a"_s, QString() })
        controller->setSearchText(text);
    EXPECT_EQ(queriesSince(before), 4u);
    jobs.drain();
    EXPECT_EQ(controller->viewModel().visibleItems().size(), 3); // the unfiltered first page again
    before = jobs.pending();

    // Blanks query like an empty text: nothing new to read.
    controller->setSearchText(u"   "_s);
    // Blank text trims to empty, which equals the current query, so no new read starts.
    EXPECT_EQ(queriesSince(before), 0u);

    controller->setSelectedCategory(u"10"_s);
    EXPECT_EQ(queriesSince(before), 1u);
    controller->setSortOption(MovieSortOption::nameAZ);
    EXPECT_EQ(queriesSince(before), 1u);
    controller->setViewMode(MovieViewMode::list);
    controller->setViewMode(MovieViewMode::grid);
    // Switching the view mode changes only how tiles are laid out, so it starts no read.
    EXPECT_EQ(queriesSince(before), 0u);

    // The sort change kept genre and search.
    EXPECT_EQ(controller->viewModel().currentCategoryId(), u"10"_s);
    EXPECT_EQ(controller->viewModel().currentSort(), MovieQuerySort::nameAZ);
    // The search text is stored as typed, even though the query itself treats it as empty.
    EXPECT_EQ(controller->searchText(), u"   "_s);
}

TEST_F(MovieLibraryControllerTest, PanelFollowsLoadingErrorAndEmptyStates)
{
    indexFilms(films(3), {});
    auto controller = makeController();
    // A freshly made view model starts out loading, so the panel shows loading before appear is
    // called.
    EXPECT_EQ(controller->panelKind(), u"loading"_s); // a new view model is loading
    controller->appear();
    jobs.drain();
    EXPECT_FALSE(controller->panelVisible());

    controller->setSearchText(u"zzz"_s);
    EXPECT_EQ(controller->panelKind(), u"loading"_s);
    // The new search starts a read, so the panel returns to loading while it waits.
    EXPECT_EQ(controller->panelMessage(), u"Film index'i okunuyor..."_s);
    jobs.drain();
    EXPECT_EQ(controller->panelKind(), u"empty"_s);
    EXPECT_EQ(controller->panelTitle(), u"Movie not found"_s);
    // An empty result for a search gets search messages, unlike the genre message shown when there
    // is no search.
    EXPECT_EQ(controller->panelMessage(), u"No results match your search criteria"_s);

    localization.setCurrentLanguage(AppLanguage::turkish);
    // The panel title is recomputed on a language switch without starting a new query.
    EXPECT_EQ(controller->panelTitle(), u"Film bulunamadı"_s);
}

TEST_F(MovieLibraryControllerTest, WithoutAPlaylistTheEmptyPanelShowsTheGenreMessage)
{
    auto controller = makeController();
    controller->appear();
    jobs.drain();
    EXPECT_EQ(controller->panelKind(), u"empty"_s);
    EXPECT_EQ(controller->panelMessage(), u"No movies in this genre."_s);
}

TEST_F(MovieLibraryControllerTest, RailCountsUseGroupingAndAllShowsTheQueryTotal)
{
    QList<Category> categories;
    for (int i = 1; i <= 12; ++i)
        categories.append(category(QString::number(i), Category::CategoryType::movie));
    // The second group starts at id 20000, so its ids stay clear of the 12345 films in category 1.
    indexFilms(films(12345, u"1"_s) + films(3, u"2"_s, 20000), categories);
    auto controller = makeController();
    controller->appear();
    jobs.drain();

    EXPECT_EQ(controller->railCountLabel(), u"13 GENRES"_s);
    // The total of 12345 + 3 films is shown with locale grouping as 12,348.
    EXPECT_EQ(controller->countLabel(), u"12,348 MOVIES"_s);
    MovieCategoryRailModel *rail = controller->rail();
    // The rail has twelve category rows plus the All row, which is row 0.
    ASSERT_EQ(rail->rowCount(), 13);
    const auto row = [rail](int r, int role) { return rail->data(rail->index(r), role); };
    EXPECT_EQ(row(0, MovieCategoryRailModel::TitleRole).toString(), u"All"_s);
    EXPECT_EQ(row(0, MovieCategoryRailModel::IconRole).toString(), u"rectangle.stack.fill"_s);
    EXPECT_EQ(row(0, MovieCategoryRailModel::CountTextRole).toString(), u"12,348"_s);
    EXPECT_TRUE(row(0, MovieCategoryRailModel::SelectedRole).toBool());
    EXPECT_EQ(row(1, MovieCategoryRailModel::CountTextRole).toString(), u"12,345"_s);
    // Category 12 has no films, so its count is zero.
    EXPECT_EQ(row(12, MovieCategoryRailModel::CountTextRole).toString(), u"0"_s);

    controller->setSelectedCategory(u"2"_s);
    jobs.drain();
    // With a genre selected, the All row shows the current query total of 3 rather than the
    // library total.
    EXPECT_EQ(row(0, MovieCategoryRailModel::CountTextRole).toString(), u"3"_s);
    EXPECT_EQ(row(2, MovieCategoryRailModel::CountTextRole).toString(), u"3"_s);
    EXPECT_FALSE(row(0, MovieCategoryRailModel::SelectedRole).toBool());
    EXPECT_TRUE(row(2, MovieCategoryRailModel::SelectedRole).toBool());
    EXPECT_EQ(controller->countLabel(), u"3 MOVIES"_s);

    localization.setCurrentLanguage(AppLanguage::turkish);
    // The Turkish label has no plural form.
    EXPECT_EQ(controller->railCountLabel(), u"13 TÜR"_s);
    EXPECT_EQ(row(0, MovieCategoryRailModel::TitleRole).toString(), u"Tümü"_s);
}

TEST_F(MovieLibraryControllerTest, APlaylistWithoutCategoriesHasOnlyTheAllRow)
{
    indexFilms(films(2), {});
    auto controller = makeController();
    controller->appear();
    jobs.drain();
    // A single row gives the singular label.
    EXPECT_EQ(controller->railCountLabel(), u"1 GENRE"_s);
    EXPECT_EQ(controller->rail()->rowCount(), 1);
}

TEST_F(MovieLibraryControllerTest, TilesOpenTheirFilmAndPageNearTheEnd)
{
    indexFilms(films(400), {});
    auto controller = makeController();
    controller->appear();
    jobs.drain();
    // The first page holds 180 tiles.
    ASSERT_EQ(controller->tiles()->rowCount(), 180);

    // Tile index 7 is the eighth film, whose id is 8.
    controller->openMovie(7);
    ASSERT_TRUE(navigation.presentedMovie().has_value());
    EXPECT_EQ(navigation.presentedMovie()->id, u"8"_s);

    controller->entryShown(100); // not among the last 36
    EXPECT_EQ(jobs.pending(), 0u);
    // Row 150 is at or past 180 − 36 = 144, so it is among the last 36 rows and starts reading the
    // next page.
    controller->entryShown(150);
    EXPECT_TRUE(controller->isLoadingNextPage());
    jobs.drain();
    // The next page adds 180 rows, which gives 360.
    EXPECT_EQ(controller->tiles()->rowCount(), 360);
    EXPECT_FALSE(controller->isLoadingNextPage());
}

TEST_F(MovieLibraryControllerTest, ComingBackFromAFilmPageRestoresThePlace)
{
    indexFilms(films(400, u"10"_s) + films(5, u"20"_s, 401),
        { category(u"10"_s, Category::CategoryType::movie), category(u"20"_s, Category::CategoryType::movie) });
    const struct
    {
        int topRow;
        int restored;
        int listed;
    } cases[] = {
        { 40, 40, 180 }, // on the first page
        { 250, 250, 360 }, // on the second page: it is read first
        { 1000, 399, 400 }, // past the end: the last row
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.topRow);
        auto controller = makeController();
        controller->appear();
        jobs.drain();
        controller->setSelectedCategory(u"10"_s);
        controller->setSearchText(u"Title"_s);
        controller->setSortOptionIndex(1);
        controller->setViewModeText(u"list"_s);
        jobs.drain();
        // The top row noted before opening a film is what the next controller restores.
        controller->noteTopRow(c.topRow);
        controller->openMovie(3);
        ASSERT_TRUE(navigation.presentedMovie().has_value());
        // Destroying the controller stands in for the shell dropping the screen when a film page
        // opens.
        controller.reset();

        // The shell makes the screen anew when the page closes.
        auto again = makeController();
        again->appear();
        EXPECT_EQ(again->selectedCategory(), u"10"_s);
        EXPECT_EQ(again->searchText(), u"Title"_s);
        EXPECT_EQ(again->sortOptionIndex(), 1);
        EXPECT_EQ(again->viewModeText(), u"list"_s);
        // No row is offered for restoring until the restored query has been read.
        EXPECT_EQ(again->restoreRow(), -1);
        jobs.drain();
        EXPECT_EQ(again->tiles()->rowCount(), c.listed);
        EXPECT_EQ(again->restoreRow(), c.restored);
        // Acknowledging the restore clears the row, so it is applied only once.
        again->rowRestored();
        EXPECT_EQ(again->restoreRow(), -1);

        // Taken once: a later appearance (a tab change) starts afresh.
        again.reset();
        // The saved place was consumed by the second controller, so the third starts with no genre
        // and the grid mode.
        auto third = makeController();
        third->appear();
        EXPECT_FALSE(third->selectedCategory().has_value());
        EXPECT_EQ(third->viewModeText(), u"grid"_s);
        jobs.drain();
        EXPECT_EQ(third->restoreRow(), -1);
    }
}

TEST_F(MovieLibraryControllerTest, TileTextsFollowTheRecordAndTheLanguage)
{
    QList<Movie> movies = films(2);
    movies[0].releaseDate = u"2019-05-12"_s;
    movies[0].genre = u"Drama"_s;
    // A rating of 4.26 shows rounded to one decimal as 4.3; unlike the detail page, it is not
    // doubled.
    movies[0].rating5based = 4.26;
    movies[0].director = u"Ava"_s;
    movies[0].cover = u"http://img/1.jpg"_s;
    // An empty cover string, as opposed to a missing cover, keeps the poster empty even though a
    // stream icon exists.
    movies[1].cover = QString();
    movies[1].streamIcon = u"http://img/2.jpg"_s;
    indexFilms(movies, {});
    auto controller = makeController();
    controller->appear();
    jobs.drain();

    MovieTileModel *tiles = controller->tiles();
    const auto cell = [tiles](int r, int role) { return tiles->data(tiles->index(r, 0), role); };
    EXPECT_EQ(cell(0, MovieTileModel::MetaLineRole).toString(), u"2019 · Drama"_s);
    EXPECT_EQ(cell(0, MovieTileModel::RatingTextRole).toString(), u"4.3"_s);
    EXPECT_EQ(cell(0, MovieTileModel::DirectorTextRole).toString(), u"Ava"_s);
    EXPECT_EQ(cell(0, MovieTileModel::PosterRole).toString(), u"http://img/1.jpg"_s);
    // Without a year or a genre, the meta line falls back to a generic word, and a missing
    // director gets its own text.
    EXPECT_EQ(cell(1, MovieTileModel::MetaLineRole).toString(), u"Movie"_s);
    EXPECT_EQ(cell(1, MovieTileModel::RatingTextRole).toString(), QString());
    EXPECT_EQ(cell(1, MovieTileModel::DirectorTextRole).toString(), u"No director"_s);
    EXPECT_EQ(cell(1, MovieTileModel::PosterRole).toString(), QString()); // an empty cover wins

    QSignalSpy changed(tiles, &QAbstractItemModel::dataChanged);
    localization.setCurrentLanguage(AppLanguage::turkish);
    // A language change emits dataChanged, so bound views redraw the fallback texts.
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(cell(1, MovieTileModel::MetaLineRole).toString(), u"Film"_s);
    EXPECT_EQ(cell(1, MovieTileModel::DirectorTextRole).toString(), u"Yönetmen yok"_s);
}

TEST_F(MovieLibraryControllerTest, AFavouriteChangeReachesEveryTileAndTheBanner)
{
    indexFilms(films(3), {});
    auto controller = makeController();
    controller->appear();
    jobs.drain();
    MovieTileModel *tiles = controller->tiles();
    const auto favorite
        = [tiles](int r) { return tiles->data(tiles->index(r, 0), MovieTileModel::IsFavoriteRole).toBool(); };
    ASSERT_EQ(controller->featured().value(u"name"_s).toString(), u"Title 1"_s);
    EXPECT_FALSE(controller->featuredIsFavorite());

    // From elsewhere (another screen): every mark follows.
    QSignalSpy tileChanges(tiles, &QAbstractItemModel::dataChanged);
    // The favourite is added through the store directly, as another screen would add it; both the
    // tile and the banner pick up the change.
    store->addFavoriteMovie(controller->viewModel().visibleItems().at(0));
    EXPECT_TRUE(favorite(0));
    EXPECT_FALSE(favorite(1));
    EXPECT_TRUE(controller->featuredIsFavorite());
    EXPECT_GE(tileChanges.count(), 1);

    // From the banner: the tile follows.
    controller->toggleFeaturedFavorite();
    EXPECT_FALSE(controller->featuredIsFavorite());
    EXPECT_FALSE(store->isFavoriteMovie(controller->viewModel().visibleItems().at(0)));
    EXPECT_FALSE(favorite(0));

    // With full favourites the banner's add is refused: its heart stays
    // empty.
    QList<Movie> others;
    // Filling the store up to favoritesLimit, with ids from 100001 so they do not clash with the
    // indexed films, makes the next add fail.
    for (qsizetype i = 1; i <= StorageService::favoritesLimit; ++i) {
        Movie other;
        other.id = QString::number(100000 + i);
        other.streamId = 100000 + i;
        others.append(other);
    }
    store->saveFavoriteMovies(others);
    // The add is refused, so the banner's mark stays off.
    controller->toggleFeaturedFavorite();
    EXPECT_FALSE(controller->featuredIsFavorite());
    EXPECT_FALSE(store->isFavoriteMovie(controller->viewModel().visibleItems().at(0)));

    // The banner opens its own film, which is the first film of the query, with id 1.
    controller->openFeatured();
    ASSERT_TRUE(navigation.presentedMovie().has_value());
    EXPECT_EQ(navigation.presentedMovie()->id, u"1"_s);
}

TEST_F(MovieLibraryControllerTest, TheFeaturedFilmFollowsTheFirstFilmOfTheQuery)
{
    QList<Movie> movies = films(3);
    // Aardvark is last in the default order but first by name, so the sort change moves it to the
    // banner.
    movies[2].name = u"Aardvark"_s;
    indexFilms(movies, {});
    auto controller = makeController();
    controller->appear();
    jobs.drain();
    EXPECT_EQ(controller->featured().value(u"name"_s).toString(), u"Title 1"_s);

    QSignalSpy featured(controller.get(), &MovieLibraryController::featuredChanged);
    controller->setSortOption(MovieSortOption::nameAZ);
    // The new query clears the list, which leaves the banner empty until the result arrives.
    EXPECT_TRUE(controller->featured().isEmpty()); // the list empties for the new query
    jobs.drain();
    EXPECT_EQ(controller->featured().value(u"name"_s).toString(), u"Aardvark"_s);
    // The banner changes twice: once when the list clears and once when the new first film
    // arrives.
    EXPECT_EQ(featured.count(), 2);
}

} // namespace
