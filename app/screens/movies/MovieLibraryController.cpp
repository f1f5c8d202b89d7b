/*
 * Drives the film library screen on top of a MovieLibraryViewModel. The search text, category,
 * sort and view mode live here and reach the view model only through applyQuery. The view model's
 * signals are routed to three refreshes (panel, rail and featured film), each of which emits only
 * when its result changed. Opening a film stores the screen's place before the page is presented,
 * and appear takes that place back. followRestore then pages through the list until the kept top
 * row is loaded and publishes it as restoreRow, which stays set until rowRestored clears it.
 */
#include "MovieLibraryController.h"

#include "MovieArtwork.h"

#include "app/screens/details/CardRules.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/Preferences.h"
#include "shared/services/LocalizationManager.h"
#include "shared/services/TitleSummary.h"
#include "shared/viewmodels/MovieLibraryViewModel.h"
#include "shared/services/CountText.h"

#include <QLocale>

using namespace Qt::StringLiterals;

// The tile model is built over the view model that was just moved in, so it reads the same lists
// the controller reads.
MovieLibraryController::MovieLibraryController(std::unique_ptr<MovieLibraryViewModel> viewModel,
    StorageService &storage, Preferences &preferences, LocalizationManager &localization, QObject *parent)
    : QObject(parent)
    , m_viewModel(std::move(viewModel))
    , m_storage(storage)
    , m_preferences(preferences)
    , m_localization(localization)
    , m_tiles(std::make_unique<MovieTileModel>(*m_viewModel, storage, localization))
{
    MovieLibraryViewModel *model = m_viewModel.get();
    // Loading, error and status changes only alter the loading, error or empty panel; category and
    // count changes only alter the rail.
    for (auto signal : { &LibraryViewModelBase::isLoadingChanged, &LibraryViewModelBase::errorMessageChanged,
             &LibraryViewModelBase::loadingStatusChanged })
        connect(model, signal, this, &MovieLibraryController::refreshPanel);
    for (auto signal :
        { &LibraryViewModelBase::categoriesChanged, &LibraryViewModelBase::countByCategoryChanged })
        connect(model, signal, this, &MovieLibraryController::refreshRail);
    // The total count feeds both the rail and the count caption, so it refreshes the rail and also
    // signals the content texts.
    connect(model, &LibraryViewModelBase::totalCountChanged, this, [this] {
        refreshRail();
        emit contentChanged();
    });
    connect(model, &LibraryViewModelBase::categoriesChanged, this, &MovieLibraryController::contentChanged);
    connect(model, &LibraryViewModelBase::isLoadingNextPageChanged, this,
        &MovieLibraryController::isLoadingNextPageChanged);

    LibraryListModel *visible = model->visibleModel();
    // A change in how many films are listed can switch the panel on or off and can change the
    // first film, which is the featured one.
    connect(visible, &LibraryListModel::countChanged, this, [this] {
        refreshPanel();
        refreshFeatured();
    });
    connect(visible, &QAbstractItemModel::modelReset, this, &MovieLibraryController::refreshFeatured);
    // Each of these three signals can mark the moment the kept row becomes reachable: more rows
    // were listed, a next page finished, or the first load finished.
    connect(visible, &LibraryListModel::countChanged, this, &MovieLibraryController::followRestore);
    connect(model, &LibraryViewModelBase::isLoadingNextPageChanged, this, &MovieLibraryController::followRestore);
    connect(model, &LibraryViewModelBase::isLoadingChanged, this, &MovieLibraryController::followRestore);

    // A favourites change made anywhere re-reads the featured film's heart from the store.
    connect(&m_storage, &StorageService::favoritesVersionChanged, this,
        &MovieLibraryController::refreshFeaturedFavorite);
    // A language switch rebuilds the panel and the rail, and the notify signals make every other
    // localized text be read again.
    connect(&m_localization, &LocalizationManager::currentLanguageChanged, this, [this] {
        refreshPanel();
        refreshRail();
        emit textsChanged();
        emit sortOptionChanged();
        emit contentChanged();
        emit featuredChanged();
    });

    refreshPanel();
    refreshRail();
}

// The form QML can create: a new view model over the shared store, preferences and localization.
MovieLibraryController::MovieLibraryController(QObject *parent)
    : MovieLibraryController(std::make_unique<MovieLibraryViewModel>(true, std::nullopt),
        StorageService::shared(), Preferences::shared(), LocalizationManager::shared(), parent)
{ }

MovieLibraryController::~MovieLibraryController() = default;

void MovieLibraryController::setNavigation(NavigationManager *navigation)
{
    if (navigation == m_navigation)
        return;
    m_navigation = navigation;
    emit navigationChanged();
}

// ---- the query ----

void MovieLibraryController::setSearchText(const QString &text)
{
    // Typing re-runs the query and refreshes the panel, whose empty-state wording depends on the
    // search text.
    if (text == m_searchText)
        return;
    m_searchText = text;
    emit searchTextChanged();
    applyQuery();
    refreshPanel();
}

void MovieLibraryController::setSelectedCategory(const std::optional<QString> &categoryId)
{
    // Categories are compared as optionals, where nullopt is the all-films selection.
    if (categoryId == m_selectedCategory)
        return;
    m_selectedCategory = categoryId;
    emit selectedCategoryChanged();
    emit contentChanged();
    refreshRail();
    applyQuery();
}

void MovieLibraryController::setSelectedCategoryText(const QString &categoryId)
{
    // An empty id from QML means all films.
    setSelectedCategory(categoryId.isEmpty() ? std::nullopt : std::optional<QString>(categoryId));
}

void MovieLibraryController::setSortOption(MovieSortOption option)
{
    if (option == m_sortOption)
        return;
    m_sortOption = option;
    emit sortOptionChanged();
    applyQuery();
}

void MovieLibraryController::setSortOptionIndex(int index)
{
    // Indices out of range, including -1, are ignored.
    if (index >= 0 && index < int(allMovieSortOptions.size()))
        setSortOption(allMovieSortOptions.at(index));
}

void MovieLibraryController::setViewMode(MovieViewMode mode)
{
    if (mode == m_viewMode)
        return;
    m_viewMode = mode;
    emit viewModeChanged();
}

QString MovieLibraryController::viewModeText() const
{
    return m_viewMode == MovieViewMode::grid ? u"grid"_s : u"list"_s;
}

// Any text other than "grid" or "list" leaves the mode unchanged.
void MovieLibraryController::setViewModeText(const QString &mode)
{
    if (mode == u"grid"_s)
        setViewMode(MovieViewMode::grid);
    else if (mode == u"list"_s)
        setViewMode(MovieViewMode::list);
}

void MovieLibraryController::applyQuery()
{
    // followRestore compares the view model's current query against these same values, with the
    // search text trimmed.
    m_viewModel->applyQuery(m_selectedCategory, m_searchText, toQuerySort(m_sortOption));
}

// ---- screen actions ----

void MovieLibraryController::appear()
{
    // Back from a film page: the screen is new, the user's place is not.
    if (const std::optional<ScreenPlace> place = m_places->take(QString::fromLatin1(placeKey))) {
        // The fields are set directly, not through the setters, so no query runs for each field; a
        // single applyQuery runs below once all of them are in place.
        m_searchText = place->searchText;
        m_selectedCategory = place->category;
        // A stored sort index that is out of range keeps the current sort.
        if (place->sort >= 0 && place->sort < int(allMovieSortOptions.size()))
            m_sortOption = allMovieSortOptions.at(place->sort);
        // Any mode text other than "list" restores grid.
        m_viewMode = place->mode == u"list"_s ? MovieViewMode::list : MovieViewMode::grid;
        m_topRow = place->topRow;
        // A top row of 0 needs no scrolling, so no restore is left pending (-1).
        m_pendingRow = place->topRow > 0 ? place->topRow : -1;
        emit searchTextChanged();
        emit selectedCategoryChanged();
        emit sortOptionChanged();
        emit viewModeChanged();
        emit contentChanged();
        refreshRail();
        refreshPanel();
    }
    // A category asked for through preferences is used once. It is removed before it is applied,
    // so a later appear does not apply it again.
    if (const std::optional<QString> pending = m_preferences.string(QLatin1StringView(pendingCategoryKey))) {
        m_preferences.remove(QLatin1StringView(pendingCategoryKey));
        setSelectedCategory(*pending);
    }
    // A first load runs only when nothing is listed and no error is shown; after an error, retry
    // is what loads again.
    if (m_viewModel->visibleItems().isEmpty() && !m_viewModel->errorMessage())
        m_viewModel->loadMovies();
    applyQuery();
    // Called here in case the rows are already listed; otherwise the connected signals call it
    // again as loads finish.
    followRestore();
}

void MovieLibraryController::followRestore()
{
    // Nothing is pending, or a load is running whose end will call this again.
    if (m_pendingRow < 0 || m_viewModel->isLoading() || m_viewModel->isLoadingNextPage())
        return;
    // Only the list of the kept query counts.
    const PagingCursor &cursor = m_viewModel->cursor();
    // If the query has changed since, the listed rows belong to another list, so the restore stays
    // pending.
    if (m_viewModel->currentCategoryId() != m_selectedCategory
        || m_viewModel->currentSearchText() != m_searchText.trimmed()
        || m_viewModel->currentSort() != toQuerySort(m_sortOption))
        return;
    const int listed = int(m_viewModel->visibleItems().size());
    // For example, row 37 with 40 rows listed is restored now; with 30 listed and more pages
    // available, another page is requested instead.
    if (listed > m_pendingRow) {
        finishRestore(m_pendingRow);
        return;
    }
    // For example, with 30 rows listed and no more pages, row 29 is restored in place of row 37.
    if (!cursor.canLoadMore()) {
        // The list ends before the row: its last row (none when empty).
        if (listed == 0)
            m_pendingRow = -1;
        else
            finishRestore(listed - 1);
        return;
    }
    // The row's page is read first; the next page is asked for at once.
    m_viewModel->loadMoreIfNeeded(std::nullopt);
}

void MovieLibraryController::finishRestore(int row)
{
    // Clearing the pending row first means later load signals stop asking for pages.
    m_pendingRow = -1;
    m_restoreRow = row;
    emit restoreRowChanged();
}

void MovieLibraryController::rowRestored()
{
    // Repeated calls emit only once.
    if (m_restoreRow < 0)
        return;
    m_restoreRow = -1;
    emit restoreRowChanged();
}

void MovieLibraryController::retry()
{
    // Loads again whatever the current state, which appear does not do after an error.
    m_viewModel->loadMovies();
}

void MovieLibraryController::openMovie(int row)
{
    const QList<Movie> &items = m_viewModel->visibleItems();
    // Rows outside the visible list are ignored.
    if (row >= 0 && row < items.size())
        present(items.at(row));
}

void MovieLibraryController::openFeatured()
{
    if (m_featured)
        present(*m_featured);
}

void MovieLibraryController::present(const Movie &movie)
{
    // Without navigation no place is kept, so a later appear has nothing to restore.
    if (!m_navigation)
        return;
    // The page covers the screen, which is made anew after it: its place is
    // kept for the new one.
    m_places->keep(QString::fromLatin1(placeKey),
        ScreenPlace { m_selectedCategory, m_searchText, sortOptionIndex(), viewModeText(), m_topRow });
    m_navigation->setPresentedMovie(movie);
}

void MovieLibraryController::entryShown(int row)
{
    const QList<Movie> &items = m_viewModel->visibleItems();
    // The id of each shown row goes to the view model's paging check.
    if (row >= 0 && row < items.size())
        m_viewModel->loadMoreIfNeeded(std::optional<QString>(items.at(row).id));
}

void MovieLibraryController::toggleFeaturedFavorite()
{
    if (!m_featured)
        return;
    // The store's change signal may already have set the mark (the store
    // kept the change); either way the heart shows what the store holds
    // now, so an add the full favourites refused leaves it empty.
    bool next = false;
    if (m_featuredIsFavorite)
        m_storage.removeFavoriteMovie(*m_featured);
    else
        next = m_storage.addFavoriteMovie(*m_featured);
    if (m_featuredIsFavorite == next)
        return;
    m_featuredIsFavorite = next;
    emit featuredFavoriteChanged();
}

// ---- texts ----

QStringList MovieLibraryController::sortTitles() const
{
    QStringList titles;
    // One title for each option, in allMovieSortOptions order, so a title's index is the index
    // setSortOptionIndex takes.
    for (MovieSortOption option : allMovieSortOptions)
        titles.append(sortTitle(option, m_localization.currentLanguage()));
    return titles;
}

QString MovieLibraryController::sortShortTitle() const
{
    return ::sortShortTitle(m_sortOption, m_localization.currentLanguage());
}

QString MovieLibraryController::contentTitle() const
{
    // A selected id that is no longer among the categories falls back to the all-films title.
    if (m_selectedCategory) {
        for (const Category &category : m_viewModel->categories()) {
            if (category.categoryId == *m_selectedCategory)
                return category.categoryName;
        }
    }
    return m_localization.string(LocalizedKey::allMovies);
}

QString MovieLibraryController::countLabel() const
{
    return CountText::counted(m_viewModel->totalCount(), LocalizedKey::moviesCaption, m_localization.currentLanguage());
}

QString MovieLibraryController::railCountLabel() const
{
    // One more than the categories, for the all-films entry.
    return CountText::counted(
        m_viewModel->categories().size() + 1, LocalizedKey::genresCountCaption, m_localization.currentLanguage());
}

bool MovieLibraryController::isLoadingNextPage() const
{
    return m_viewModel->isLoadingNextPage();
}

QString MovieLibraryController::panelKind() const
{
    // An empty kind means the list is shown without a panel.
    if (!m_panel)
        return {};
    switch (m_panel->kind) {
    case MovieLibraryPanel::Kind::loading:
        return u"loading"_s;
    case MovieLibraryPanel::Kind::error:
        return u"error"_s;
    case MovieLibraryPanel::Kind::empty:
        return u"empty"_s;
    }
    return {};
}

QVariant MovieLibraryController::featuredMovie() const
{
    return m_featured ? QVariant::fromValue(*m_featured) : QVariant();
}

QVariantMap MovieLibraryController::featured() const
{
    // An empty map when no film is featured; absent values become empty texts below.
    if (!m_featured)
        return {};
    const Movie &movie = *m_featured;
    return {
        { u"streamId"_s, movie.streamId },
        { u"name"_s, movie.name },
        { u"artwork"_s, MovieArtwork::bannerAddress(movie) },
        { u"rating"_s, CardRules::ratingText(movie.rating5based) },
        { u"year"_s, TitleSummary::releaseYear(movie).value_or(QString()) },
        { u"duration"_s, movie.duration.value_or(QString()) },
        { u"genre"_s, movie.genre.value_or(QString()) },
        { u"plot"_s, movie.plot.value_or(QString()) },
    };
}

// ---- refreshes ----

void MovieLibraryController::refreshPanel()
{
    MovieLibraryPanel::Inputs inputs;
    inputs.isLoading = m_viewModel->isLoading();
    inputs.errorMessage = m_viewModel->errorMessage();
    inputs.hasFilms = !m_viewModel->visibleItems().isEmpty();
    inputs.searchText = m_searchText;
    inputs.loadingStatus = m_viewModel->loadingStatus();
    std::optional<MovieLibraryPanel> panel
        = MovieLibraryPanel::decide(inputs, m_localization.currentLanguage());
    // The panel is compared by kind, title and message, so repeated signals that give the same
    // result emit nothing.
    const bool same = panel.has_value() == m_panel.has_value()
        && (!panel
            || (panel->kind == m_panel->kind && panel->title == m_panel->title
                && panel->message == m_panel->message));
    if (same)
        return;
    m_panel = std::move(panel);
    emit panelChanged();
}

void MovieLibraryController::refreshRail()
{
    MovieCategoryRailModel::State state;
    // The rail is given the whole state, rebuilt from the view model, on every call.
    state.categories = m_viewModel->categories();
    state.counts = m_viewModel->countByCategory();
    state.total = m_viewModel->totalCount();
    state.selected = m_selectedCategory;
    state.language = m_localization.currentLanguage();
    m_rail.setState(std::move(state));
}

void MovieLibraryController::refreshFeatured()
{
    const QList<Movie> &items = m_viewModel->visibleItems();
    // The first visible film is the featured one. It counts as changed only when its id differs,
    // so a reload that keeps the same first film leaves the banner as it is.
    std::optional<Movie> first = items.isEmpty() ? std::nullopt : std::optional<Movie>(items.first());
    const bool same = first.has_value() == m_featured.has_value() && (!first || first->id == m_featured->id);
    if (same)
        return;
    m_featured = std::move(first);
    emit featuredChanged();
    // The heart follows the new featured film.
    refreshFeaturedFavorite();
}

void MovieLibraryController::refreshFeaturedFavorite()
{
    // Read from the store, so a change made on another screen shows here.
    const bool favorite = m_featured && m_storage.isFavoriteMovie(*m_featured);
    if (favorite == m_featuredIsFavorite)
        return;
    m_featuredIsFavorite = favorite;
    emit featuredFavoriteChanged();
}
