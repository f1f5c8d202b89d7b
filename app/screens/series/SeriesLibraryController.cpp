/*
 * Drives the series library screen: it holds the query (category, search text, sort, grid or list
 * mode) and hands it to the feed, whose visible series the tile model reads, while the rail model
 * is rebuilt from the feed's categories and counts. Feed changes come back through onChange, which
 * rebuilds the rail, signals the state and follows any pending scroll restore. Opening a series
 * keeps the screen's place under placeKey; appear on the newly made screen takes it back, and
 * followRestore asks for further pages until the saved row is listed.
 */
#include "SeriesLibraryController.h"

#include "SeriesCategoryIcon.h"
#include "SeriesLibraryFeed.h"
#include "SeriesViewModelFeed.h"

#include "shared/platform/Preferences.h"
#include "shared/services/LocalizationManager.h"
#include "shared/services/CountText.h"

#include <QLocale>

using namespace Qt::StringLiterals;

SeriesLibraryController::SeriesLibraryController(
    std::shared_ptr<SeriesLibraryFeed> feed, Preferences &preferences, QObject *parent)
    : QObject(parent)
    , m_feed(std::move(feed))
    , m_preferences(preferences)
    , m_language(LocalizationManager::shared().currentLanguage())
    , m_rail({ "categoryId", "title", "icon", "count", "selected", "isAll" })
{
    SeriesLibraryFeed *raw = m_feed.get();
    // The lambda captures the raw feed pointer, so the tiles read the feed's current visible list
    // on each call.
    m_tiles = std::make_unique<SeriesTileModel>(
        raw->visibleModel(), [raw]() -> const QList<Series> & { return raw->visibleSeries(); });
    m_tiles->setLanguage(m_language);
    // The callback captures this; the destructor clears it because the shared feed may outlive the
    // controller.
    m_feed->onChange = [this] { feedChanged(); };
    // Built now so the rail is filled before the first feed change arrives.
    rebuildRail();
}

SeriesLibraryController::SeriesLibraryController(QObject *parent)
    : SeriesLibraryController(std::make_shared<SeriesViewModelFeed>(), Preferences::shared(), parent)
{ }

SeriesLibraryController::~SeriesLibraryController()
{
    m_feed->onChange = nullptr;
}

void SeriesLibraryController::setNavigation(NavigationManager *navigation)
{
    if (m_navigation == navigation)
        return;
    m_navigation = navigation;
    emit navigationChanged();
}

void SeriesLibraryController::setLanguage(AppLanguage language)
{
    if (m_language == language)
        return;
    m_language = language;
    // Tile texts, rail titles and counts, and the sort titles all depend on the language, hence
    // the rebuild and all three signals.
    m_tiles->setLanguage(language);
    rebuildRail();
    emit languageChanged();
    emit sortOptionChanged();
    emit stateChanged();
}

void SeriesLibraryController::setLanguageCode(const QString &code)
{
    // A code that names no language is ignored.
    if (const auto language = fromRaw<AppLanguage>(code))
        setLanguage(*language);
}

// ---- the query ----

void SeriesLibraryController::setSelectedCategory(const std::optional<QString> &categoryId)
{
    if (m_selectedCategory == categoryId)
        return;
    m_selectedCategory = categoryId;
    rebuildRail();
    emit stateChanged();
    // The rail is rebuilt first so its selected flags match the category being queried.
    query();
}

void SeriesLibraryController::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    emit searchTextChanged();
    emit stateChanged();
    // Every change requeries, including an added blank.
    query();
}

void SeriesLibraryController::setSortOption(SeriesSortOption option)
{
    if (m_sortOption == option)
        return;
    m_sortOption = option;
    // The sort changes no state texts, so only sortOptionChanged is raised.
    emit sortOptionChanged();
    query();
}

void SeriesLibraryController::setSortIndex(int index)
{
    // An index outside the option list is ignored.
    if (index >= 0 && index < int(allSeriesSortOptions.size()))
        setSortOption(allSeriesSortOptions.at(index));
}

void SeriesLibraryController::setViewMode(const QString &mode)
{
    // Any mode other than "list" or "grid" is ignored.
    const bool list = mode == u"list";
    if (!list && mode != u"grid")
        return;
    if (m_listMode == list)
        return;
    m_listMode = list;
    emit viewModeChanged();
}

void SeriesLibraryController::query()
{
    m_feed->applyQuery(m_selectedCategory, m_searchText, querySort(m_sortOption));
}

void SeriesLibraryController::appear()
{
    // Back from a series page: the screen is new, the user's place is not.
    if (const std::optional<ScreenPlace> place = m_places->take(QString::fromLatin1(placeKey))) {
        // The fields are set directly, not through the setters, so nothing queries here; the
        // single query at the end covers them all.
        m_selectedCategory = place->category;
        m_searchText = place->searchText;
        // A saved sort index outside the option list keeps the current sort.
        if (place->sort >= 0 && place->sort < int(allSeriesSortOptions.size()))
            m_sortOption = allSeriesSortOptions.at(place->sort);
        m_listMode = place->mode == u"list";
        m_topRow = place->topRow;
        // Row 0 needs no restore, so only a row above 0 becomes pending.
        m_pendingRow = place->topRow > 0 ? place->topRow : -1;
        rebuildRail();
        emit searchTextChanged();
        emit sortOptionChanged();
        emit viewModeChanged();
        emit stateChanged();
    }
    const QVariant pending = m_preferences.value(QString::fromLatin1(pendingCategoryKey));
    if (pending.isValid() && !pending.isNull()) {
        // Removed before use so it applies once; set after the restored place, it overrides that
        // place's category.
        m_preferences.remove(QString::fromLatin1(pendingCategoryKey));
        // Queried below, with the load first when one is due.
        m_selectedCategory = pending.toString();
        rebuildRail();
        emit stateChanged();
    }
    // No load while an error stands: the error card stays until retry rather than reloading on
    // each appear.
    if (m_feed->visibleSeries().isEmpty() && !m_feed->errorMessage())
        m_feed->loadSeries();
    query();
}

void SeriesLibraryController::retry()
{
    // Loads whatever the feed's current state.
    m_feed->loadSeries();
}

void SeriesLibraryController::selectCategory(const QString &categoryId)
{
    setSelectedCategory(categoryId);
}

void SeriesLibraryController::selectAllSeries()
{
    setSelectedCategory(std::nullopt);
}

// ---- texts ----

QStringList SeriesLibraryController::sortTitles() const
{
    QStringList titles;
    // Same order as allSeriesSortOptions, so a title's index is the one setSortIndex takes.
    for (SeriesSortOption option : allSeriesSortOptions)
        titles.append(::title(option, m_language));
    return titles;
}

QString SeriesLibraryController::title() const
{
    // A selected id missing from the feed's categories falls back to the "All series" title.
    if (m_selectedCategory) {
        for (const Category &category : m_feed->categories()) {
            if (category.categoryId == *m_selectedCategory)
                return category.categoryName;
        }
    }
    return LocalizationManager::text(LocalizedKey::allSeries, m_language);
}

QString SeriesLibraryController::totalCaption() const
{
    return CountText::counted(m_feed->totalSeriesCount(), LocalizedKey::seriesLabel, m_language);
}

QString SeriesLibraryController::railCaption() const
{
    // The +1 counts the rail's "All" entry.
    return CountText::counted(m_feed->categories().size() + 1, LocalizedKey::categoryCountSuffix, m_language);
}

bool SeriesLibraryController::hasFeatured() const
{
    return !m_feed->visibleSeries().isEmpty();
}

QVariantMap SeriesLibraryController::featured() const
{
    // An empty map when no tiles are listed; otherwise the first tile's value for each role, keyed
    // by role name.
    QVariantMap values;
    if (m_tiles->rowCount() == 0)
        return values;
    const QModelIndex first = m_tiles->index(0, 0);
    const QHash<int, QByteArray> roles = m_tiles->roleNames();
    for (auto it = roles.begin(); it != roles.end(); ++it)
        values.insert(QString::fromLatin1(it.value()), m_tiles->data(first, it.key()));
    return values;
}

bool SeriesLibraryController::isLoadingNextPage() const
{
    return m_feed->isLoadingNextPage();
}

SeriesLibraryController::Card SeriesLibraryController::card() const
{
    // Loading wins over an error and an error over an empty list; none lets the grid show.
    if (m_feed->isLoading())
        return Card::loading;
    if (m_feed->errorMessage())
        return Card::error;
    if (m_feed->visibleSeries().isEmpty())
        return Card::empty;
    return Card::none;
}

QString SeriesLibraryController::cardIcon() const
{
    switch (card()) {
    case Card::loading:
        return u"play.tv.fill"_s;
    case Card::error:
        return u"exclamationmark.triangle.fill"_s;
    case Card::empty:
        return u"rectangle.stack.fill"_s;
    case Card::none:
        break;
    }
    return {};
}

QString SeriesLibraryController::cardTitle() const
{
    switch (card()) {
    case Card::loading:
        return LocalizationManager::text(LocalizedKey::seriesLoading, m_language);
    case Card::error:
        return LocalizationManager::text(LocalizedKey::error, m_language);
    case Card::empty:
        return LocalizationManager::text(LocalizedKey::seriesNotFound, m_language);
    case Card::none:
        break;
    }
    return {};
}

QString SeriesLibraryController::cardMessage() const
{
    switch (card()) {
    case Card::loading: {
        // The feed's own status text wins; the generic preparing text fills in when it is empty.
        const QString status = m_feed->loadingStatus();
        if (!status.isEmpty())
            return status;
        return LocalizationManager::text(LocalizedKey::preparingSeriesIndex, m_language);
    }
    case Card::error:
        return m_feed->errorMessage().value_or(QString());
    case Card::empty:
        // The text as typed: blanks alone count as a search.
        if (!m_searchText.isEmpty())
            return LocalizationManager::text(LocalizedKey::searchNoMatch, m_language);
        return LocalizationManager::text(LocalizedKey::noSeriesInGenre, m_language);
    case Card::none:
        break;
    }
    return {};
}

// ---- rail ----

void SeriesLibraryController::rebuildRail()
{
    QList<QVariantMap> rows;
    // The "All" row comes first with an empty categoryId and is selected when no category is.
    QVariantMap all;
    all.insert(u"categoryId"_s, QString());
    all.insert(u"title"_s, LocalizationManager::text(LocalizedKey::all, m_language));
    all.insert(u"icon"_s, u"tv.fill"_s);
    all.insert(u"count"_s, CountText::grouped(m_feed->totalSeriesCount(), m_language));
    all.insert(u"selected"_s, !m_selectedCategory.has_value());
    all.insert(u"isAll"_s, true);
    rows.append(all);
    for (const Category &category : m_feed->categories()) {
        QVariantMap row;
        row.insert(u"categoryId"_s, category.categoryId);
        row.insert(u"title"_s, category.categoryName);
        row.insert(u"icon"_s, seriesCategoryIcon(category.categoryName));
        row.insert(u"count"_s, CountText::grouped(m_feed->seriesCount(category.categoryId), m_language));
        row.insert(u"selected"_s, m_selectedCategory && *m_selectedCategory == category.categoryId);
        row.insert(u"isAll"_s, false);
        rows.append(row);
    }
    // Replaces every row at once.
    m_rail.setRows(std::move(rows));
}

void SeriesLibraryController::feedChanged()
{
    rebuildRail();
    emit stateChanged();
    followRestore();
}

void SeriesLibraryController::followRestore()
{
    // Nothing to follow without a pending row, and nothing during a full load.
    if (m_pendingRow < 0 || m_feed->isLoading())
        return;
    const int listed = m_tiles->rowCount();
    if (listed == 0)
        return;
    // The row is listed, or all there is: the view goes there. Else the
    // next page is asked for (once at a time) until it is.
    const bool all = listed >= m_feed->seriesCount(std::nullopt);
    // Pending row 120 with 100 of 300 listed asks for the next page through row 99; once 150 are
    // listed the restore row becomes 120. With only 110 series in all, it becomes min(120, 109) =
    // 109.
    if (listed > m_pendingRow || all) {
        m_restoreRow = std::min(m_pendingRow, listed - 1);
        m_pendingRow = -1;
        emit restoreRowChanged();
        return;
    }
    // One page request at a time; the next feed change calls followRestore again.
    if (!m_feed->isLoadingNextPage())
        seriesShown(listed - 1);
}

void SeriesLibraryController::rowRestored()
{
    if (m_restoreRow < 0)
        return;
    // QML reports the scroll done; resetting to -1 keeps it from scrolling there again.
    m_restoreRow = -1;
    emit restoreRowChanged();
}

// ---- series ----

void SeriesLibraryController::openSeries(int row)
{
    const std::optional<Series> series = m_tiles->seriesAt(row);
    // An invalid row or a missing navigation manager does nothing, and no place is kept.
    if (!series || !m_navigation)
        return;
    // The page covers the screen, which is made anew after it: its place is
    // kept for the new one.
    m_places->keep(QString::fromLatin1(placeKey),
        ScreenPlace { m_selectedCategory, m_searchText, sortIndex(), viewMode(), m_topRow });
    m_navigation->setPresentedSeries(*series);
}

void SeriesLibraryController::seriesShown(int row)
{
    // The feed decides whether this row calls for another page.
    if (const std::optional<Series> series = m_tiles->seriesAt(row))
        m_feed->loadMoreIfNeeded(*series);
}

bool SeriesLibraryController::isFavorite(int row) const
{
    const std::optional<Series> series = m_tiles->seriesAt(row);
    return series && m_feed->isFavorite(*series);
}

bool SeriesLibraryController::toggleFavorite(int row, bool current)
{
    const std::optional<Series> series = m_tiles->seriesAt(row);
    // An invalid row changes nothing and hands back the flag the caller passed.
    if (!series)
        return current;
    if (current)
        m_feed->removeFavorite(*series);
    else
        m_feed->addFavorite(*series);
    // What the store holds: an add the full favourites refused leaves the
    // heart empty.
    return m_feed->isFavorite(*series);
}
