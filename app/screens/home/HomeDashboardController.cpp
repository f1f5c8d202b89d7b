/*
 * Keeps copies of the saved playlists and the active one, loaded from the store, mirrors them into
 * the playlist model, and builds the hero's texts from the view model's counts and the store's
 * cache age. Each change writes the store and the copies, and posts the refresh notification when
 * the active playlist changes; the handler, reached by its own posts too, reloads from the store
 * and refreshes the view model. `updateContent` picks the screen to show; `updateShown` rebuilds
 * the sync texts and the active row's state, and emits `shownChanged` only when what they are made
 * from has changed.
 */
#include "HomeDashboardController.h"

#include "DashboardText.h"
#include "PlaylistDataRemoval.h"
#include "PlaylistFormRules.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/platform/NotificationNames.h"
#include "shared/services/LocalizationManager.h"
#include "shared/services/ReviewManager.h"
#include "shared/viewmodels/HomeViewModel.h"

#include <algorithm>

namespace {

// The meta type must match exactly: an empty variant, or one holding anything else, yields none
// instead of a default Playlist.
std::optional<Playlist> playlistFrom(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<Playlist>())
        return std::nullopt;
    return value.value<Playlist>();
}

} // namespace

// Besides delegating, it rebuilds the shown texts whenever the interface language changes, because
// they are worded through `m_language`.
HomeDashboardController::HomeDashboardController(QObject *parent)
    : HomeDashboardController(
        StorageService::shared(), new HomeViewModel(), NotificationCenter::shared(),
        [] { ReviewManager::shared().requestReviewIfAppropriate(); },
        [] { return LocalizationManager::shared().currentLanguage(); }, parent)
{
    connect(&LocalizationManager::shared(), &LocalizationManager::currentLanguageChanged, this,
        &HomeDashboardController::updateShown);
}

HomeDashboardController::HomeDashboardController(StorageService &storage, HomeViewModel *viewModel,
    NotificationCenter &notifications, ReviewRequest requestReview, LanguageSource language, QObject *parent)
    : QObject(parent)
    , m_storage(storage)
    , m_viewModel(viewModel)
    , m_notifications(notifications)
    , m_requestReview(std::move(requestReview))
    , m_language(std::move(language))
    , m_model(new PlaylistDashboardModel(this))
{
    // The controller takes ownership of the view model, which is deleted with it.
    m_viewModel->setParent(this);
    // A change of loading affects both which screen is chosen and the counts shown.
    connect(m_viewModel, &HomeViewModel::isLoadingChanged, this, [this] {
        updateContent();
        updateShown();
    });
    connect(m_viewModel, &HomeViewModel::countsChanged, this, &HomeDashboardController::updateShown);
    connect(m_viewModel, &HomeViewModel::playlistChanged, this, &HomeDashboardController::updateShown);
    connect(m_viewModel, &HomeViewModel::errorMessageChanged, this, &HomeDashboardController::updateShown);
    connect(m_viewModel, &HomeViewModel::loadingStageChanged, this, &HomeDashboardController::loadingChanged);
    connect(
        m_viewModel, &HomeViewModel::loadingProgressChanged, this, &HomeDashboardController::loadingChanged);
    m_notifications.observe(
        NotificationNames::refreshPlaylistData, this, [this](const QVariant &) { onRefreshPlaylistData(); });
}

HomeDashboardController::~HomeDashboardController() = default;

std::optional<Playlist> HomeDashboardController::shownPlaylist() const
{
    // The controller's copy, read from the store, wins; the view model's playlist stands in only
    // while the controller holds none.
    return m_currentPlaylist ? m_currentPlaylist : m_viewModel->playlist();
}

bool HomeDashboardController::isActive(const Playlist &playlist) const
{
    const std::optional<Playlist> shown = shownPlaylist();
    // Compared by id only, so an edited copy of the active playlist still counts as active.
    return shown && shown->id == playlist.id;
}

QString HomeDashboardController::shownName() const
{
    const std::optional<Playlist> shown = shownPlaylist();
    return shown ? shown->name : QString();
}

QString HomeDashboardController::shownSourceLine() const
{
    const std::optional<Playlist> shown = shownPlaylist();
    return shown ? PlaylistFormRules::sourceLine(*shown) : QString();
}

QString HomeDashboardController::lastSyncText() const
{
    return m_lastSync;
}

QString HomeDashboardController::syncBadgeText() const
{
    return DashboardText::syncBadgeText(m_syncState, m_language());
}

QString HomeDashboardController::channelCountText() const
{
    return DashboardText::groupedCount(m_viewModel->channelCount(), m_language());
}

QString HomeDashboardController::movieCountText() const
{
    return DashboardText::groupedCount(m_viewModel->movieCount(), m_language());
}

QString HomeDashboardController::seriesCountText() const
{
    return DashboardText::groupedCount(m_viewModel->seriesCount(), m_language());
}

QString HomeDashboardController::loadingSymbol() const
{
    return DashboardText::stageSymbol(m_viewModel->loadingStage());
}

QString HomeDashboardController::loadingPercent() const
{
    return DashboardText::percentText(m_viewModel->loadingProgress());
}

void HomeDashboardController::appear()
{
    reloadPlaylists();
    if (m_requestReview)
        m_requestReview();
}

void HomeDashboardController::reloadPlaylists()
{
    // Playlists first, then the active one, so `updateShown` sees both; `updateContent` runs last
    // to pick the screen for the state just loaded.
    setPlaylists(m_storage.loadPlaylists());
    setCurrentPlaylist(m_storage.getCurrentPlaylist());
    m_viewModel->loadData();
    updateContent();
}

QVariant HomeDashboardController::playlistAt(int row) const
{
    if (row < 0 || row >= m_playlists.size())
        return {};
    return QVariant::fromValue(m_playlists.at(row));
}

void HomeDashboardController::addPlaylist(const Playlist &playlist)
{
    // Built on a copy so that `setPlaylists` still sees a difference from `m_playlists` and
    // updates the model.
    QList<Playlist> playlists = m_playlists;
    playlists.append(playlist);
    m_storage.savePlaylists(playlists);
    setPlaylists(playlists);
    // The first playlist added while none is active becomes active at once.
    if (!m_currentPlaylist)
        activatePlaylist(playlist);
}

void HomeDashboardController::updatePlaylist(const Playlist &playlist)
{
    const auto it = std::find_if(m_playlists.cbegin(), m_playlists.cend(),
        [&](const Playlist &candidate) { return candidate.id == playlist.id; });
    // A playlist whose id is not saved is ignored; nothing is written.
    if (it == m_playlists.cend())
        return;
    QList<Playlist> playlists = m_playlists;
    // The offset found in `m_playlists` indexes the copy, which has the same order.
    playlists[std::distance(m_playlists.cbegin(), it)] = playlist;
    setPlaylists(playlists);
    m_storage.savePlaylists(playlists);
    // Only an edit of the active playlist rewrites the store's current record and triggers a
    // refresh.
    if (m_currentPlaylist && m_currentPlaylist->id == playlist.id) {
        m_storage.setCurrentPlaylist(playlist);
        setCurrentPlaylist(playlist);
        postRefresh();
    }
}

void HomeDashboardController::deletePlaylist(const Playlist &playlist)
{
    QList<Playlist> remaining = m_playlists;
    remaining.removeIf([&](const Playlist &candidate) { return candidate.id == playlist.id; });
    setPlaylists(remaining);
    // Taken from the copy still holding the deleted playlist, before anything makes another one
    // active.
    const bool wasActive = m_currentPlaylist && m_currentPlaylist->id == playlist.id;
    // Before another playlist becomes active: the store clears the cache of
    // the active one only, which must still be the deleted one.
    PlaylistDataRemoval::remove(m_storage, playlist, remaining);
    m_storage.savePlaylists(remaining);
    if (wasActive) {
        // The first remaining playlist takes over; with none left, `updateContent` shows "login"
        // unless the store still reports a current playlist.
        const std::optional<Playlist> next
            = remaining.isEmpty() ? std::nullopt : std::optional<Playlist>(remaining.first());
        m_storage.setCurrentPlaylist(next);
        setCurrentPlaylist(next);
        postRefresh();
    }
    // Runs for every deletion, active or not.
    updateContent();
}

void HomeDashboardController::activatePlaylist(const Playlist &playlist)
{
    // Activating the playlist already shown clears nothing and posts nothing.
    if (isActive(playlist))
        return;
    // Caches are cleared before the new playlist is stored as current.
    m_storage.clearAllCaches();
    m_storage.setCurrentPlaylist(playlist);
    setCurrentPlaylist(playlist);
    postRefresh();
}

bool HomeDashboardController::addPlaylist(const QVariant &playlist)
{
    const std::optional<Playlist> p = playlistFrom(playlist);
    if (p)
        addPlaylist(*p);
    return p.has_value();
}

void HomeDashboardController::updatePlaylist(const QVariant &playlist)
{
    if (const std::optional<Playlist> p = playlistFrom(playlist))
        updatePlaylist(*p);
}

void HomeDashboardController::deletePlaylist(const QVariant &playlist)
{
    if (const std::optional<Playlist> p = playlistFrom(playlist))
        deletePlaylist(*p);
}

void HomeDashboardController::activateRow(int row)
{
    // Rows outside the list are ignored.
    if (row >= 0 && row < m_playlists.size())
        activatePlaylist(m_playlists.at(row));
}

void HomeDashboardController::onRefreshPlaylistData()
{
    setPlaylists(m_storage.loadPlaylists());
    setCurrentPlaylist(m_storage.getCurrentPlaylist());
    // `refresh` here, where the first load uses `loadData`.
    m_viewModel->refresh();
    updateContent();
}

void HomeDashboardController::postRefresh()
{
    m_notifications.post(NotificationNames::refreshPlaylistData);
}

void HomeDashboardController::setPlaylists(const QList<Playlist> &playlists)
{
    // An equal list skips the model reset and the signal, but the shown texts are still
    // recomputed.
    if (playlists != m_playlists) {
        m_playlists = playlists;
        m_model->setPlaylists(playlists);
        emit playlistsChanged();
    }
    updateShown();
}

void HomeDashboardController::setCurrentPlaylist(const std::optional<Playlist> &playlist)
{
    m_currentPlaylist = playlist;
    updateShown();
}

void HomeDashboardController::updateContent()
{
    QString content;
    // "login" only when neither the controller's copy nor the store has a current playlist.
    if (!m_currentPlaylist && !m_storage.currentPlaylist())
        content = QStringLiteral("login");
    else if (m_viewModel->isLoading())
        content = QStringLiteral("loading");
    else
        content = QStringLiteral("dashboard");
    if (content == m_content)
        return;
    m_content = content;
    emit contentChanged();
}

void HomeDashboardController::updateShown()
{
    // A load that failed, or left no catalogue, is never worded as a sync.
    const bool empty
        = m_viewModel->channelCount() == 0 && m_viewModel->movieCount() == 0 && m_viewModel->seriesCount() == 0;
    // The sync state gathers the store's cache-age text, the view model's error flag and whether
    // all three counts are zero.
    m_syncState = DashboardText::SyncState { m_storage.cacheAgeDescription(), m_viewModel->hasError(), empty };
    m_lastSync = DashboardText::lastSyncText(m_syncState, m_language());
    const std::optional<Playlist> shown = shownPlaylist();
    const PlaylistDashboardModel::ActiveState active {
        shown ? std::optional<QUuid>(shown->id) : std::nullopt,
        m_viewModel->channelCount(),
        m_viewModel->movieCount(),
        m_viewModel->seriesCount(),
        m_lastSync,
        m_language(),
    };
    m_model->setActiveState(active);
    // Shown again with nothing changed, the hero keeps its texts as they are.
    ShownState now { shown, active, m_syncState };
    if (m_shownState && *m_shownState == now)
        return;
    m_shownState = std::move(now);
    emit shownChanged();
}
