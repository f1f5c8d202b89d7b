/*
 * Drives the settings screen: the selected section, the profile and count texts, the confirmation
 * alert, the playlist list with its sheets, and edits of the setting values. State is read from
 * storage on appear, and each change is written back through StorageService. Changes other screens
 * depend on are announced with the refreshPlaylistData notification. Language and theme changes
 * from the shared managers are turned into this object's own change signals so bound texts
 * re-evaluate. The parameterless constructor builds its engines and catalogue download itself and
 * keeps them alive in m_owned.
 */
#include "SettingsController.h"

#include "CatalogueRefresher.h"
#include "PlaylistProfile.h"
#include "SettingsEngines.h"
#include "SharedSettingsEngines.h"

#include "app/screens/home/PlaylistDataRemoval.h"
#include "app/services/ThemeManager.h"
#include "shared/metadata/ImageCacheManager.h"
#include "shared/metadata/OpenSubtitlesService.h"
#include "shared/metadata/TMDBService.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/platform/NotificationNames.h"
#include "shared/providers/XtreamAPIService.h"
#include "shared/services/Analytics.h"
#include "shared/services/LocalizationManager.h"
#include "shared/services/CountText.h"

#include <QVariantMap>

namespace {

// The four confirmation kinds QML may ask for. requestAlert accepts no other string, so m_alert
// holds one of these or is empty.
const QString kClearHistory = QStringLiteral("clearHistory");
const QString kClearFavorites = QStringLiteral("clearFavorites");
const QString kClearCache = QStringLiteral("clearCache");
const QString kResetSettings = QStringLiteral("resetSettings");

// Whether the playlist reaches its catalogue elsewhere or as someone else.
bool sourceChanged(const Playlist &before, const Playlist &after)
{
    // Only the fields that address the catalogue are compared, so a rename alone gives false and
    // sends no refresh announcement.
    return before.playlistType != after.playlistType || before.serverURL != after.serverURL
        || before.username != after.username || before.password != after.password
        || before.m3uURL != after.m3uURL;
}

std::optional<Playlist> playlistFrom(const QVariant &value)
{
    // A variant that holds no Playlist yields nullopt, and the sheet callers then do nothing.
    if (!value.canConvert<Playlist>())
        return std::nullopt;
    return value.value<Playlist>();
}

} // namespace

// The program's engines and catalogue download, made for a screen built
// without services of its own.
struct SettingsController::Owned
{
    SharedSettingsEngines engines;
    CatalogueRefresher refresher;
};

// Without a clock in the services, the playlist-data card falls back to the current local time.
// The card reads texts and the language through lambdas on this object, so they follow the
// language at the moment of each call.
SettingsController::SettingsController(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_toast(m_services.scheduler)
    , m_values([this](SettingsValues::Field field) { handleEdit(field); })
    , m_account(m_services.openSubtitles)
    , m_playlistData(
          m_services.storage, m_services.refresher, m_services.notifications, m_toast,
          [this](LocalizedKey key) { return text(key); }, [this] { return turkish(); },
          m_services.clock ? m_services.clock
                           : std::function<QDateTime()>([] { return QDateTime::currentDateTime(); }))
    , m_pinSheet(*this)
{
    // Re-emits every signal whose texts are worded in the current language, including the card's
    // cacheInfoChanged, since its counts and last-update texts are localized.
    connect(&m_services.localization, &LocalizationManager::currentLanguageChanged, this, [this] {
        emit languageChanged();
        emit selectedSectionChanged();
        emit countsChanged();
        emit alertChanged();
        emit m_playlistData.cacheInfoChanged();
    });
    connect(&m_services.theme, &ThemeManager::themeModeChanged, this, &SettingsController::appearanceChanged);
    connect(&m_services.theme, &ThemeManager::currentPaletteChanged, this,
        &SettingsController::appearanceChanged);
}

// Builds the owned engines and download first, then hands them to the overload that wires them
// into the shared services.
SettingsController::SettingsController(QObject *parent)
    : SettingsController(std::make_unique<Owned>(), parent)
{ }

// owned is still a live parameter while the delegated constructor runs, so the engines and
// refresher it hands over exist. Moving the unique_ptr into m_owned afterwards keeps the same heap
// objects alive for the controller's lifetime.
SettingsController::SettingsController(std::unique_ptr<Owned> owned, QObject *parent)
    : SettingsController(Services {
                             .storage = StorageService::shared(),
                             .localization = LocalizationManager::shared(),
                             .theme = ThemeManager::shared(),
                             .analytics = Analytics::shared(),
                             .notifications = NotificationCenter::shared(),
                             .openSubtitles = OpenSubtitlesService::shared(),
                             .engines = owned->engines,
                             .refresher = owned->refresher,
                             .configureClient =
                                 [](const Playlist &playlist) {
                                     // Configures the Xtream client from the playlist's server,
                                     // user name and password. announceActivePlaylist passes a
                                     // default Playlist here when none is active.
                                     XtreamAPIService::shared().configure(
                                         playlist.serverURL, playlist.username, playlist.password);
                                 },
                             .clearMetadataCaches =
                                 [] {
                                     TMDBService::shared().clearCache();
                                     ImageCacheManager::shared().clearCache();
                                 },
                         },
        parent)
{
    m_owned = std::move(owned);
}

SettingsController::~SettingsController() = default;

QString SettingsController::text(LocalizedKey key) const
{
    return m_services.localization.string(key);
}

bool SettingsController::turkish() const
{
    return m_services.localization.currentLanguage() == AppLanguage::turkish;
}

// ---- sections

QVariantList SettingsController::sections() const
{
    // One map per section, in SettingsSections::all order, with titles in the language current at
    // the call.
    QVariantList list;
    const bool tr = turkish();
    for (SettingsSection section : SettingsSections::all) {
        list.append(QVariantMap { { QStringLiteral("raw"), SettingsSections::toRaw(section) },
            { QStringLiteral("title"), SettingsSections::title(section, tr) },
            { QStringLiteral("upperTitle"), SettingsSections::upperTitle(section, tr) },
            { QStringLiteral("icon"), SettingsSections::icon(section) } });
    }
    return list;
}

void SettingsController::selectSection(const QString &raw)
{
    const std::optional<SettingsSection> section = SettingsSections::fromRaw(raw);
    // An unknown raw value, or the section already shown, changes nothing and emits no signal.
    if (!section || *section == m_selectedSection)
        return;
    m_selectedSection = *section;
    emit selectedSectionChanged();
}

QString SettingsController::selectedSectionTitle() const
{
    return SettingsSections::title(m_selectedSection, turkish());
}

// ---- profile

QString SettingsController::profileInitial() const
{
    return PlaylistProfile::initial(m_currentPlaylist);
}

QString SettingsController::profileName() const
{
    return PlaylistProfile::name(m_currentPlaylist);
}

QString SettingsController::profileSummary() const
{
    return PlaylistProfile::summary(m_currentPlaylist);
}

// ---- counts

QString SettingsController::watchHistoryText() const
{
    return CountText::counted(m_watchHistoryCount, LocalizedKey::records, m_services.localization.currentLanguage());
}

QString SettingsController::favoritesText() const
{
    // Reuses the card's counts line so favourites read in the same wording as the cached catalogue
    // counts: channels, movies, series.
    return PlaylistDataCard::countsLine(m_favoriteChannelsCount, m_favoriteMoviesCount, m_favoriteSeriesCount,
        [this](LocalizedKey key) { return text(key); }, m_services.localization.currentLanguage());
}

void SettingsController::loadCounts()
{
    StorageService &storage = m_services.storage;
    // Before the personal data is loaded the lists would read empty. The method instead waits for
    // the next historyVersionChanged and calls itself again; the single-shot connection drops the
    // link after that first call.
    if (!storage.isPersonalDataLoaded()) {
        // Large stored lists are decoded off the main thread; the counts
        // follow when the store has them.
        connect(&storage, &StorageService::historyVersionChanged, this, &SettingsController::loadCounts,
            Qt::SingleShotConnection);
        storage.loadPersonalDataInBackground();
        return;
    }
    m_favoriteChannelsCount = int(storage.getFavoriteChannels().size());
    m_favoriteMoviesCount = int(storage.getFavoriteMovies().size());
    m_favoriteSeriesCount = int(storage.getFavoriteSeries().size());
    m_watchHistoryCount = int(storage.getWatchHistory().size());
    emit countsChanged();
}

// ---- frame

void SettingsController::appear()
{
    StorageService &storage = m_services.storage;
    // Everything is reloaded from storage each time the screen appears, so changes made elsewhere
    // show up. The reveal flag turns true once and then stays.
    m_values.replace(storage.loadSettings());
    m_playlists = storage.loadPlaylists();
    m_currentPlaylist = storage.getCurrentPlaylist();
    refreshRows();
    emit currentPlaylistChanged();
    loadCounts();
    if (!m_didReveal) {
        m_didReveal = true;
        emit didRevealChanged();
    }
}

void SettingsController::saveAndApplySettings()
{
    StorageService &storage = m_services.storage;
    const AppSettings stored = storage.loadSettings();
    const AppSettings &settings = m_values.record();
    // The stored record is read before saving so it can be compared. VLC is restarted only when
    // the subtitle settings or buffer level changed while it plays a stream, and the toast then
    // says the settings are being applied rather than saved.
    const bool subtitlesUnchanged = stored.subtitleSettings == settings.subtitleSettings;
    const bool bufferUnchanged = stored.bufferLevel == settings.bufferLevel;

    storage.saveSettings(settings);
    m_services.engines.reloadSettings();

    if (!(subtitlesUnchanged && bufferUnchanged) && m_services.engines.vlcHasStream()) {
        m_services.engines.restartVlc();
        showToast(text(LocalizedKey::settingsApplying));
        return;
    }
    showToast(text(LocalizedKey::settingsSaved));
}

void SettingsController::showToast(const QString &message)
{
    m_toast.show(message);
}

// Called through the SettingsValues callback for each edited field. Parental control and analytics
// need their own steps before saving; every other field is saved at once.
void SettingsController::handleEdit(SettingsValues::Field field)
{
    switch (field) {
    case SettingsValues::Field::parentControlEnabled:
        parentControlChanged();
        return;
    case SettingsValues::Field::analyticsEnabled:
        analyticsChanged();
        return;
    case SettingsValues::Field::bufferLevel: {
        saveAndApplySettings();
        // Read after saveAndApplySettings, so stored already holds the new buffer level; it goes
        // to the engines together with the chosen level.
        const AppSettings stored = m_services.storage.loadSettings();
        m_services.engines.applyBufferLevel(m_values.record().bufferLevel, stored);
        return;
    }
    default:
        saveAndApplySettings();
        return;
    }
}

void SettingsController::selectBufferLevel(const QString &level)
{
    m_values.setBufferLevel(level);
}

// ---- confirmations

void SettingsController::requestAlert(const QString &alert)
{
    // Unknown alert names are ignored, so m_alert only ever holds one of the four kinds or is
    // empty.
    if (alert != kClearHistory && alert != kClearFavorites && alert != kClearCache && alert != kResetSettings)
        return;
    m_alert = alert;
    emit alertChanged();
}

void SettingsController::dismissAlert()
{
    if (m_alert.isEmpty())
        return;
    m_alert.clear();
    emit alertChanged();
}

QString SettingsController::alertTitle() const
{
    if (m_alert == kClearHistory)
        return text(LocalizedKey::clearHistory);
    if (m_alert == kClearFavorites)
        return text(LocalizedKey::clearFavorites);
    if (m_alert == kClearCache)
        return text(LocalizedKey::clearCache);
    if (m_alert == kResetSettings)
        return text(LocalizedKey::resetSettings);
    return QString();
}

QString SettingsController::alertMessage() const
{
    if (m_alert == kClearHistory)
        return text(LocalizedKey::deleteHistory);
    if (m_alert == kClearFavorites)
        return text(LocalizedKey::deleteFavorites);
    if (m_alert == kClearCache)
        return text(LocalizedKey::clearCacheConfirm);
    if (m_alert == kResetSettings)
        return text(LocalizedKey::resetSettingsConfirm);
    return QString();
}

QString SettingsController::alertConfirmTitle() const
{
    if (m_alert.isEmpty())
        return QString();
    // Only the reset alert confirms with the reset word; the other three confirm with delete.
    return text(m_alert == kResetSettings ? LocalizedKey::resetAction : LocalizedKey::delete_);
}

void SettingsController::confirmAlert()
{
    // The alert is copied and dismissed first, so the dialog closes before the action runs, and
    // the copy picks the action. An empty alert matches none and does nothing.
    const QString alert = m_alert;
    dismissAlert();
    if (alert == kClearHistory)
        confirmClearHistory();
    else if (alert == kClearFavorites)
        confirmClearFavorites();
    else if (alert == kClearCache)
        confirmClearCache();
    else if (alert == kResetSettings)
        confirmResetSettings();
}

void SettingsController::confirmClearHistory()
{
    m_services.storage.clearWatchHistory();
    // The count is set to zero here rather than reloaded, since the store was just cleared.
    m_watchHistoryCount = 0;
    emit countsChanged();
    showToast(text(LocalizedKey::historyCleared));
}

void SettingsController::confirmClearFavorites()
{
    StorageService &storage = m_services.storage;
    storage.saveFavoriteChannels({});
    storage.saveFavoriteMovies({});
    storage.saveFavoriteSeries({});
    m_favoriteChannelsCount = 0;
    m_favoriteMoviesCount = 0;
    m_favoriteSeriesCount = 0;
    emit countsChanged();
    showToast(text(LocalizedKey::favoritesCleared));
}

void SettingsController::confirmClearCache()
{
    StorageService &storage = m_services.storage;
    // Clears the catalogue caches and watch positions, then the metadata caches when a callback
    // was given; the parameterless constructor supplies the TMDB and image caches. The card then
    // re-reads its cache summary.
    storage.clearAllCaches();
    storage.clearWatchPositions();
    if (m_services.clearMetadataCaches)
        m_services.clearMetadataCaches();
    m_playlistData.loadCacheInfo();
    // The screens drop the catalogue they still hold.
    m_services.notifications.post(NotificationNames::refreshPlaylistData);
    showToast(text(LocalizedKey::cacheCleared));
}

void SettingsController::confirmResetSettings()
{
    // Only the settings record and the statistics switch are reset here; the theme and
    // localization managers are not called.
    m_values.replace(AppSettings());
    m_services.storage.saveSettings(m_values.record());
    // The statistics switch shows the default again: the events follow it at
    // once, as they do when the switch itself is turned.
    m_services.analytics.setEnabled(m_values.analyticsEnabled());
    showToast(text(LocalizedKey::settingsReset));
}

// ---- playlists

void SettingsController::refreshRows()
{
    // Rows mark the active playlist by id, so a playlist edited under the same id stays marked.
    m_playlistRows.setPlaylists(
        m_playlists, m_currentPlaylist ? std::optional<QUuid>(m_currentPlaylist->id) : std::nullopt);
}

void SettingsController::setPlaylists(const QList<Playlist> &playlists)
{
    m_playlists = playlists;
    refreshRows();
}

void SettingsController::setCurrentPlaylist(const std::optional<Playlist> &playlist)
{
    m_currentPlaylist = playlist;
    refreshRows();
    emit currentPlaylistChanged();
}

void SettingsController::announceActivePlaylist(const std::optional<Playlist> &playlist)
{
    // With no active playlist, the client is configured from a default Playlist, while an M3U
    // playlist leaves the client as it is. The notification is posted in every case.
    if (!playlist)
        m_services.configureClient(Playlist());
    else if (playlist->playlistType == PlaylistType::xtreamCodes)
        m_services.configureClient(*playlist);
    m_services.notifications.post(NotificationNames::refreshPlaylistData);
}

void SettingsController::activatePlaylist(const Playlist &playlist)
{
    StorageService &storage = m_services.storage;
    storage.clearAllCaches(); // the cache of the playlist active until now
    // The playlist is stored first, then mirrored into the controller, announced and toasted. For
    // a playlist named Kids, the toast reads 'Kids' followed by the activated text.
    storage.setCurrentPlaylist(playlist);
    setCurrentPlaylist(playlist);
    announceActivePlaylist(playlist);
    showToast(u'\'' + playlist.name + QStringLiteral("' ") + text(LocalizedKey::playlistActivated));
}

void SettingsController::addPlaylist(const Playlist &playlist)
{
    // Works on a copy, and storage is saved before the rows are updated. The first playlist added
    // while none is active becomes active, so the activated toast is shown and then the added one.
    QList<Playlist> playlists = m_playlists;
    playlists.append(playlist);
    m_services.storage.savePlaylists(playlists);
    setPlaylists(playlists);
    if (!m_currentPlaylist)
        activatePlaylist(playlist);
    showToast(text(LocalizedKey::playlistAdded));
}

void SettingsController::updatePlaylist(const Playlist &playlist)
{
    QList<Playlist> playlists = m_playlists;
    const auto found = std::find_if(
        playlists.begin(), playlists.end(), [&](const Playlist &entry) { return entry.id == playlist.id; });
    // An id that is not in the list changes nothing, not even a toast.
    if (found == playlists.end())
        return;
    *found = playlist;
    setPlaylists(playlists);
    m_services.storage.savePlaylists(playlists);
    // When the edited playlist is the active one, the stored current playlist is replaced too. The
    // client is reconfigured and the screens told only when the source changed, so a rename alone
    // leaves their loaded catalogue in place.
    if (m_currentPlaylist && m_currentPlaylist->id == playlist.id) {
        const Playlist before = *m_currentPlaylist;
        setCurrentPlaylist(playlist);
        m_services.storage.setCurrentPlaylist(playlist);
        if (sourceChanged(before, playlist))
            announceActivePlaylist(playlist);
    }
    showToast(text(LocalizedKey::playlistUpdated));
}

void SettingsController::deletePlaylist(const Playlist &playlist)
{
    QList<Playlist> remaining;
    for (const Playlist &entry : std::as_const(m_playlists)) {
        if (entry.id != playlist.id)
            remaining.append(entry);
    }
    StorageService &storage = m_services.storage;
    // The sheet promises that the playlist's data goes with it. While the
    // deleted playlist is still the active one, so that the store clears
    // its cache and not that of the next one.
    PlaylistDataRemoval::remove(storage, playlist, remaining);
    storage.savePlaylists(remaining);
    setPlaylists(remaining);
    if (m_currentPlaylist && m_currentPlaylist->id == playlist.id) {
        // The first remaining playlist becomes active, or none when the list is now empty. Storage
        // is updated before the announcement.
        const std::optional<Playlist> next
            = remaining.isEmpty() ? std::nullopt : std::optional<Playlist>(remaining.first());
        setCurrentPlaylist(next);
        storage.setCurrentPlaylist(next);
        announceActivePlaylist(next);
    }
    showToast(text(LocalizedKey::playlistDeleted));
}

void SettingsController::activatePlaylistAt(int row)
{
    // playlistAt returns nothing for a row out of range, so stale row numbers from QML are
    // ignored.
    if (const std::optional<Playlist> playlist = m_playlistRows.playlistAt(row))
        activatePlaylist(*playlist);
}

void SettingsController::editPlaylistAt(int row)
{
    if (const std::optional<Playlist> playlist = m_playlistRows.playlistAt(row)) {
        m_playlistToEdit = playlist;
        emit sheetsChanged();
    }
}

void SettingsController::askDeletePlaylistAt(int row)
{
    if (const std::optional<Playlist> playlist = m_playlistRows.playlistAt(row)) {
        m_playlistToDelete = playlist;
        emit sheetsChanged();
    }
}

void SettingsController::openAddPlaylistSheet()
{
    m_showAddPlaylistSheet = true;
    emit sheetsChanged();
}

QVariant SettingsController::playlistToEdit() const
{
    // QML receives the playlist as a variant, or an invalid variant when none is pending.
    return m_playlistToEdit ? QVariant::fromValue(*m_playlistToEdit) : QVariant();
}

QVariant SettingsController::playlistToDelete() const
{
    return m_playlistToDelete ? QVariant::fromValue(*m_playlistToDelete) : QVariant();
}

bool SettingsController::addPlaylistFromSheet(const QVariant &playlist)
{
    const std::optional<Playlist> added = playlistFrom(playlist);
    // Returns whether the variant held a Playlist, so the sheet can tell whether it was added.
    if (added)
        addPlaylist(*added);
    return added.has_value();
}

void SettingsController::updatePlaylistFromSheet(const QVariant &playlist)
{
    if (const std::optional<Playlist> edited = playlistFrom(playlist))
        updatePlaylist(*edited);
}

void SettingsController::deletePlaylistFromSheet()
{
    // Uses the playlist stored by askDeletePlaylistAt; with none pending, nothing happens. The
    // delete sheet stays set until closePlaylistSheets resets it.
    if (const std::optional<Playlist> playlist = m_playlistToDelete)
        deletePlaylist(*playlist);
}

void SettingsController::closePlaylistSheets()
{
    // Resets all three playlist sheets at once with a single signal.
    m_showAddPlaylistSheet = false;
    m_playlistToEdit.reset();
    m_playlistToDelete.reset();
    emit sheetsChanged();
}

// ---- parental control and statistics

void SettingsController::parentControlChanged()
{
    // Turning the switch on only opens the PIN sheet, and the flag is saved later by
    // parentControlPinSaved. Turning it off drops the PIN and saves at once.
    if (m_values.parentControlEnabled()) {
        // The PIN sheet stores the PIN and the flag when a PIN is confirmed.
        openParentControlSheet();
        return;
    }
    m_values.setPin(std::nullopt);
    saveAndApplySettings();
}

void SettingsController::analyticsChanged()
{
    // At once, so the very next event already follows the choice.
    m_services.analytics.setEnabled(m_values.analyticsEnabled());
    saveAndApplySettings();
}

void SettingsController::openParentControlSheet()
{
    m_showParentControlSheet = true;
    emit sheetsChanged();
}

void SettingsController::parentControlPinSaved(const QString &pin)
{
    // The PIN and the flag are set before saving, so both reach storage in one record.
    m_values.setPin(pin);
    m_values.setParentControlFlag(true);
    m_showParentControlSheet = false;
    emit sheetsChanged();
    saveAndApplySettings();
}

void SettingsController::parentControlSheetCancelled()
{
    m_showParentControlSheet = false;
    emit sheetsChanged();
    // A stored PIN keeps protecting: cancelling a change of it changes nothing.
    if (!m_values.hasPin())
        m_values.setParentControlEnabled(false);
}

// Unlike cancelling, closing leaves the switch as it is.
void SettingsController::parentControlSheetClosed()
{
    m_showParentControlSheet = false;
    emit sheetsChanged();
}

// ---- appearance

QString SettingsController::themeMode() const
{
    return toRaw(m_services.theme.themeMode());
}

QString SettingsController::palette() const
{
    return toRaw(m_services.theme.currentPalette());
}

QString SettingsController::language() const
{
    return toRaw(m_services.localization.currentLanguage());
}

void SettingsController::chooseTheme(const QString &mode)
{
    // An unknown raw mode is ignored. The mode is also written into the settings record, so a
    // later save keeps it.
    const std::optional<AppThemeMode> chosen = fromRaw<AppThemeMode>(mode);
    if (!chosen)
        return;
    m_services.theme.setThemeMode(*chosen); // stores the mode and recomputes the scheme
    m_values.setTheme(toRaw(*chosen));
    saveAndApplySettings();
}

void SettingsController::choosePalette(const QString &palette)
{
    // The palette is stored by the theme manager alone; the settings record is not written.
    if (const std::optional<ColorPalette> chosen = fromRaw<ColorPalette>(palette))
        m_services.theme.setCurrentPalette(*chosen); // stores the palette
}

void SettingsController::chooseLanguage(const QString &language)
{
    const std::optional<AppLanguage> chosen = fromRaw<AppLanguage>(language);
    if (!chosen)
        return;
    // The manager switches first, and its currentLanguageChanged refreshes the bound texts. The
    // record then keeps the choice and is saved.
    m_services.localization.setCurrentLanguage(*chosen);
    m_values.setLanguage(toRaw(*chosen));
    saveAndApplySettings();
}
