/*
 * Backs the favourites screen by copying the active playlist's favourite movies, series and
 * channels from the storage service into three lists. Three FavoriteRowsModel instances then build
 * their tile maps lazily from those lists. Storage signals for a favourites or playlist change
 * call reload, which refills the lists and resets the models, while the tab and the language only
 * change which sections and texts show. Open and remove actions take a row index into the current
 * lists. Removal writes only to storage and never edits these lists directly.
 */
#include "FavoritesController.h"

#include "FavoriteTileText.h"

#include "shared/persistence/StorageService.h"
#include "shared/services/CaptionCase.h"
#include "shared/services/TitleSummary.h"
#include "shared/services/LocalizationManager.h"
#include "shared/services/CountText.h"

#include <algorithm>

namespace {

// Role order fixes the role numbers ("name" is Qt::UserRole + 1, "image" + 2, and so on); these
// keys must match the maps built in rebuildRows.
const QList<QByteArray> posterRoles { "name", "image", "metaLine", "rating", "seasonBadge" };
// Channel tiles have no rating or season badge, but they do have initials and a category line.
const QList<QByteArray> channelRoles { "name", "image", "initials", "categoryLine" };

AppLanguage language(bool turkish)
{
    return turkish ? AppLanguage::turkish : AppLanguage::english;
}

// Guards every row-based action against stale or negative indices coming from the view.
template<typename T> bool validRow(const QList<T> &list, int row)
{
    return row >= 0 && row < list.size();
}

} // namespace

FavoritesController::FavoritesController(QObject *parent)
    : FavoritesController(StorageService::shared(), parent)
{ }

FavoritesController::FavoritesController(StorageService &storage, QObject *parent)
    : QObject(parent)
    , m_storage(storage)
    , m_movieRows(posterRoles)
    , m_seriesRows(posterRoles)
    , m_channelRows(channelRoles)
{
    // Either a favourites change or a playlist switch leaves the held lists stale, so both reload
    // them.
    connect(&storage, &StorageService::favoritesVersionChanged, this, &FavoritesController::reload);
    connect(&storage, &StorageService::currentPlaylistChanged, this, &FavoritesController::reload);
    // Only forwarded: the notice state is read from storage each time it is asked for.
    connect(&storage, &StorageService::overLimitNoticeChanged, this,
        &FavoritesController::overLimitNoticeChanged);
    // Fills the lists, or starts the background load, before QML binds to anything.
    reload();
}

void FavoritesController::setNavigation(NavigationManager *navigation)
{
    if (navigation == m_navigation)
        return;
    m_navigation = navigation;
    emit navigationChanged();
}

void FavoritesController::setTurkish(bool turkish)
{
    if (turkish == m_turkish)
        return;
    m_turkish = turkish;
    emit turkishChanged();
    // The row callbacks read m_turkish when called, but the models must still be reset so that
    // views ask for the new texts.
    rebuildRows();
    emit contentChanged();
}

void FavoritesController::selectTab(const QString &raw)
{
    const std::optional<FavoriteTab> tab = FavoriteTabs::fromRawValue(raw);
    // Unknown strings and the tab already selected are ignored and emit nothing.
    if (!tab || *tab == m_tab)
        return;
    m_tab = *tab;
    emit selectedTabChanged();
    // Section visibility depends on the tab, so the bindings on content must be evaluated again.
    emit contentChanged();
}

void FavoritesController::reload()
{
    // Read in memory, or not at all: a large stored list is decoded on the
    // thread pool and the store's change signal brings it here.
    m_loading = !m_storage.isPersonalDataLoaded();
    // While loading, the lists are emptied and showsEmptyState stays false because m_loading is
    // set, so the screen shows neither stale rows nor the "no favourites" state.
    if (m_loading) {
        m_storage.loadPersonalDataInBackground();
        m_movies.clear();
        m_series.clear();
        m_channels.clear();
    } else {
        m_movies = m_storage.getFavoriteMovies();
        m_series = m_storage.getFavoriteSeries();
        m_channels = m_storage.getFavoriteChannels();
    }
    // The models are reset only after the lists are replaced, so no callback can index a list
    // whose size differs from the model's count.
    rebuildRows();
    emit contentChanged();
}

bool FavoritesController::showsOverLimitNotice() const
{
    return m_storage.hasOverLimitNotice(StorageService::OverLimit::favorites);
}

void FavoritesController::dismissOverLimitNotice()
{
    m_storage.acknowledgeOverLimitNotice(StorageService::OverLimit::favorites);
}

void FavoritesController::rebuildRows()
{
    // The maps are made from the lists held here when a tile asks; every
    // reload or change of language resets the models with the new lists.
    m_movieRows.reset(int(m_movies.size()), [this](int row) {
        // The callback indexes the member list through this, so each model's count must equal its
        // list's size; FavoriteRowsModel::at keeps row below that count.
        const Movie &movie = m_movies.at(row);
        // Movies carry an empty seasonBadge so that movie and series tiles share one role set.
        return QVariantMap { { QStringLiteral("name"), movie.name },
            { QStringLiteral("image"), FavoriteTileText::posterAddress(movie.cover, movie.streamIcon) },
            { QStringLiteral("metaLine"), TitleSummary::metaLine(movie, language(m_turkish)) },
            { QStringLiteral("rating"), FavoriteTileText::ratingText(movie.rating5based) },
            { QStringLiteral("seasonBadge"), QString() } };
    });
    m_seriesRows.reset(int(m_series.size()), [this](int row) {
        const Series &show = m_series.at(row);
        // The language is resolved once per row and used for both the meta line and the badge.
        const AppLanguage lang = language(m_turkish);
        return QVariantMap { { QStringLiteral("name"), show.name },
            { QStringLiteral("image"), FavoriteTileText::posterAddress(show.cover, show.streamIcon) },
            { QStringLiteral("metaLine"), TitleSummary::metaLine(show, lang) },
            { QStringLiteral("rating"), FavoriteTileText::ratingText(show.rating5based) },
            { QStringLiteral("seasonBadge"), TitleSummary::seasonBadgeText(show, lang) } };
    });
    m_channelRows.reset(int(m_channels.size()), [this](int row) {
        const Channel &channel = m_channels.at(row);
        return QVariantMap { { QStringLiteral("name"), channel.name },
            { QStringLiteral("image"), FavoriteTileText::posterAddress(std::nullopt, channel.streamIcon) },
            { QStringLiteral("initials"), FavoriteTileText::initials(channel.name) },
            { QStringLiteral("categoryLine"), FavoriteTileText::categoryLine(channel, m_turkish) } };
    });
}

bool FavoritesController::showsKind(FavoriteTab kind) const
{
    // The all tab shows every kind; for example, the series tab shows only series.
    return m_tab == FavoriteTab::all || m_tab == kind;
}

bool FavoritesController::showsMovies() const
{
    // A section shows only when there are favourites at all, the tab matches its kind, and it has
    // at least one item.
    return !showsEmptyState() && showsKind(FavoriteTab::movies) && !m_movies.isEmpty();
}

bool FavoritesController::showsSeries() const
{
    return !showsEmptyState() && showsKind(FavoriteTab::series) && !m_series.isEmpty();
}

bool FavoritesController::showsChannels() const
{
    return !showsEmptyState() && showsKind(FavoriteTab::channels) && !m_channels.isEmpty();
}

bool FavoritesController::showsTabEmpty() const
{
    // For example, the series tab with 0 series and 4 movies gives true. The all tab never uses
    // this flag, because a zero total is handled by showsEmptyState.
    return !showsEmptyState() && m_tab != FavoriteTab::all && countFor(selectedTab()) == 0;
}

QString FavoritesController::tabEmptyText() const
{
    switch (m_tab) {
    case FavoriteTab::movies:
        return LocalizationManager::text(LocalizedKey::noMoviesFavoritesMatch, language(m_turkish));
    case FavoriteTab::series:
        return LocalizationManager::text(LocalizedKey::noSeriesFavoritesMatch, language(m_turkish));
    case FavoriteTab::channels:
        return LocalizationManager::text(LocalizedKey::noLiveTVFavoritesMatch, language(m_turkish));
    case FavoriteTab::all:
        break;
    }
    // The all tab has no empty text of its own.
    return {};
}

QString FavoritesController::badgeText() const
{
    // The total across all three kinds, worded with the favourites caption in the current
    // language.
    return CountText::plainCounted(totalCount(), LocalizedKey::favoritesCountCaption, language(m_turkish));
}

QVariantMap FavoritesController::statCaptions() const
{
    QVariantMap captions;
    // These keys are the raw tab strings, so statCaption can parse them with fromRawValue.
    for (const QString &kind :
        { QStringLiteral("movies"), QStringLiteral("series"), QStringLiteral("channels") })
        captions.insert(kind, statCaption(kind));
    return captions;
}

QVariantList FavoritesController::tabRows() const
{
    QVariantList rows;
    // One row per tab in allCases order, each with its count from countFor.
    for (const QString &raw : tabs()) {
        rows.append(
            QVariantMap { { QStringLiteral("raw"), raw }, { QStringLiteral("caption"), tabCaption(raw) },
                { QStringLiteral("symbol"), tabSymbol(raw) }, { QStringLiteral("count"), countFor(raw) } });
    }
    return rows;
}

QStringList FavoritesController::tabs() const
{
    QStringList raws;
    for (FavoriteTab tab : FavoriteTabs::allCases())
        raws.append(FavoriteTabs::rawValue(tab));
    return raws;
}

QString FavoritesController::tabTitle(const QString &raw) const
{
    // An unknown string falls back to the title of the all tab.
    return FavoriteTabs::title(FavoriteTabs::fromRawValue(raw).value_or(FavoriteTab::all), m_turkish);
}

QString FavoritesController::tabCaption(const QString &raw) const
{
    return CaptionCase::upper(tabTitle(raw));
}

QString FavoritesController::statCaption(const QString &kind) const
{
    const std::optional<FavoriteTab> tab = FavoriteTabs::fromRawValue(kind);
    QString caption;
    // Unknown kinds and "all" leave the caption empty, so the result is an empty string.
    switch (tab.value_or(FavoriteTab::all)) {
    case FavoriteTab::movies:
        caption = LocalizationManager::text(LocalizedKey::moviesStat, language(m_turkish));
        break;
    case FavoriteTab::series:
        caption = LocalizationManager::text(LocalizedKey::seriesStat, language(m_turkish));
        break;
    case FavoriteTab::channels:
        caption = LocalizationManager::text(LocalizedKey::channels, language(m_turkish));
        break;
    case FavoriteTab::all:
        break;
    }
    return CaptionCase::upper(caption);
}

QString FavoritesController::tabSymbol(const QString &raw) const
{
    return FavoriteTabs::symbol(FavoriteTabs::fromRawValue(raw).value_or(FavoriteTab::all));
}

int FavoritesController::countFor(const QString &raw) const
{
    switch (FavoriteTabs::fromRawValue(raw).value_or(FavoriteTab::all)) {
    case FavoriteTab::all:
        return totalCount();
    case FavoriteTab::movies:
        return movieCount();
    case FavoriteTab::series:
        return seriesCount();
    case FavoriteTab::channels:
        return channelCount();
    }
    return 0;
}

qreal FavoritesController::sidebarWidth(qreal screenWidth)
{
    // For example, W 1000 gives 240, raised to 250; W 1100 gives 264; W 1500 gives 360, lowered to
    // 300.
    return std::clamp<qreal>(screenWidth * 0.24, 250, 300);
}

qreal FavoritesController::contentWidth(qreal screenWidth)
{
    // The extra 1 is the divider: W 1000 gives 1000 - 250 - 1 = 749.
    return std::max<qreal>(0, screenWidth - sidebarWidth(screenWidth) - 1);
}

qreal FavoritesController::contentPadding(qreal contentWidth)
{
    // For example, 749 gives 30 and 600 gives 18.
    return contentWidth < 680 ? 18 : 30;
}

void FavoritesController::openMovie(int row)
{
    // Does nothing until navigation is set, or when the row is outside the current list.
    if (m_navigation && validRow(m_movies, row))
        m_navigation->setPresentedMovie(m_movies.at(row));
}

void FavoritesController::openSeries(int row)
{
    if (m_navigation && validRow(m_series, row))
        m_navigation->setPresentedSeries(m_series.at(row));
}

void FavoritesController::openChannel(int row)
{
    // A channel opens inside the live TV section rather than in its own presentation.
    if (m_navigation && validRow(m_channels, row))
        m_navigation->openChannelInLiveTV(m_channels.at(row));
}

void FavoritesController::removeMovie(int row)
{
    // Removal needs no navigation, only a valid row.
    if (validRow(m_movies, row))
        m_storage.removeFavoriteMovie(m_movies.at(row));
}

void FavoritesController::removeSeries(int row)
{
    if (validRow(m_series, row))
        m_storage.removeFavoriteSeries(m_series.at(row));
}

void FavoritesController::removeChannel(int row)
{
    if (validRow(m_channels, row))
        m_storage.removeFavoriteChannel(m_channels.at(row));
}

void FavoritesController::seeAll(const QString &kind)
{
    // Without navigation the request is dropped.
    if (!m_navigation)
        return;
    switch (FavoriteTabs::fromRawValue(kind).value_or(FavoriteTab::all)) {
    case FavoriteTab::movies:
        m_navigation->setSelectedItem(NavigationItem::movies);
        break;
    case FavoriteTab::series:
        m_navigation->setSelectedItem(NavigationItem::series);
        break;
    case FavoriteTab::channels:
        m_navigation->setSelectedItem(NavigationItem::liveTV);
        break;
    // The all tab has no single library to jump to.
    case FavoriteTab::all:
        break;
    }
}
