#pragma once

#include "OpenSubtitlesAccount.h"
#include "PinSheetSettings.h"
#include "PlaylistDataCard.h"
#include "PlaylistRowsModel.h"
#include "SettingsSection.h"
#include "SettingsToast.h"
#include "SettingsValues.h"

#include "shared/model/Playlist.h"
#include "shared/services/LocalizedKey.h"

#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class Analytics;
class LocalizationManager;
class NotificationCenter;
class OpenSubtitlesService;
class PlaylistRefresher;
class SettingsEngines;
class StorageService;
class ThemeManager;

// The settings screen: its working copy of the settings record and the
// routine that stores and applies it, the saved playlists and the active
// one with their handlers, the counts of the storage section, the four
// confirmations, the sheets it hosts and its toast. The sections' controls
// write the working copy (`values`); each edit is stored at once.
//
// Nothing is saved when the screen goes; it loads its data every time it
// appears. Everything runs on the main thread; work still running when the
// screen goes writes nothing.
class SettingsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsValues *values READ values CONSTANT)
    Q_PROPERTY(SettingsToast *toast READ toast CONSTANT)
    Q_PROPERTY(PlaylistRowsModel *playlistRows READ playlistRows CONSTANT)
    Q_PROPERTY(OpenSubtitlesAccount *account READ account CONSTANT)
    Q_PROPERTY(PlaylistDataCard *playlistData READ playlistData CONSTANT)
    Q_PROPERTY(bool turkish READ turkish NOTIFY languageChanged)
    Q_PROPERTY(QVariantList sections READ sections NOTIFY languageChanged)
    Q_PROPERTY(QString selectedSection READ selectedSection WRITE selectSection NOTIFY selectedSectionChanged)
    Q_PROPERTY(QString selectedSectionTitle READ selectedSectionTitle NOTIFY selectedSectionChanged)
    Q_PROPERTY(bool didReveal READ didReveal NOTIFY didRevealChanged)

    Q_PROPERTY(bool hasCurrentPlaylist READ hasCurrentPlaylist NOTIFY currentPlaylistChanged)
    Q_PROPERTY(QString currentPlaylistName READ currentPlaylistName NOTIFY currentPlaylistChanged)
    Q_PROPERTY(QString profileInitial READ profileInitial NOTIFY currentPlaylistChanged)
    Q_PROPERTY(QString profileName READ profileName NOTIFY currentPlaylistChanged)
    Q_PROPERTY(QString profileSummary READ profileSummary NOTIFY currentPlaylistChanged)
    Q_PROPERTY(bool accountSyncEnabled MEMBER m_accountSyncEnabled NOTIFY profileSwitchesChanged)
    Q_PROPERTY(bool rememberSessionEnabled MEMBER m_rememberSessionEnabled NOTIFY profileSwitchesChanged)

    Q_PROPERTY(int watchHistoryCount READ watchHistoryCount NOTIFY countsChanged)
    Q_PROPERTY(QString watchHistoryText READ watchHistoryText NOTIFY countsChanged)
    Q_PROPERTY(QString favoritesText READ favoritesText NOTIFY countsChanged)

    // "", "clearHistory", "clearFavorites", "clearCache" or "resetSettings".
    Q_PROPERTY(QString alert READ alert NOTIFY alertChanged)
    Q_PROPERTY(QString alertTitle READ alertTitle NOTIFY alertChanged)
    Q_PROPERTY(QString alertMessage READ alertMessage NOTIFY alertChanged)
    // The destructive button's word: "Reset" for the settings, "Delete" for
    // what is thrown away.
    Q_PROPERTY(QString alertConfirmTitle READ alertConfirmTitle NOTIFY alertChanged)

    Q_PROPERTY(bool showAddPlaylistSheet READ showAddPlaylistSheet NOTIFY sheetsChanged)
    // The playlist of the open edit or delete sheet (a Playlist), or null.
    Q_PROPERTY(QVariant playlistToEdit READ playlistToEdit NOTIFY sheetsChanged)
    Q_PROPERTY(QVariant playlistToDelete READ playlistToDelete NOTIFY sheetsChanged)
    Q_PROPERTY(bool showParentControlSheet READ showParentControlSheet NOTIFY sheetsChanged)
    // What the PIN sheet writes into.
    Q_PROPERTY(PinSheetSettings *pinSheet READ pinSheet CONSTANT)

    Q_PROPERTY(QString themeMode READ themeMode NOTIFY appearanceChanged)
    Q_PROPERTY(QString palette READ palette NOTIFY appearanceChanged)
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)

public:
    // What the screen works with; the references outlive the controller.
    struct Services
    {
        StorageService &storage;
        LocalizationManager &localization;
        ThemeManager &theme;
        Analytics &analytics;
        NotificationCenter &notifications;
        OpenSubtitlesService &openSubtitles;
        SettingsEngines &engines;
        PlaylistRefresher &refresher;
        // Gives the shared Xtream Codes client the playlist's credentials.
        std::function<void(const Playlist &)> configureClient;
        // Empties the metadata and image caches.
        std::function<void()> clearMetadataCaches;
        SettingsToast::Scheduler scheduler = {};
        std::function<QDateTime()> clock = {};
    };

    SettingsController(Services services, QObject *parent = nullptr);
    // Over the program's shared services and engines.
    explicit SettingsController(QObject *parent = nullptr);
    ~SettingsController() override;

    SettingsValues *values() { return &m_values; }
    SettingsToast *toast() { return &m_toast; }
    PlaylistRowsModel *playlistRows() { return &m_playlistRows; }
    OpenSubtitlesAccount *account() { return &m_account; }
    PlaylistDataCard *playlistData() { return &m_playlistData; }
    PinSheetSettings *pinSheet() { return &m_pinSheet; }

    bool turkish() const;
    QVariantList sections() const;
    QString selectedSection() const { return SettingsSections::toRaw(m_selectedSection); }
    void selectSection(const QString &raw);
    QString selectedSectionTitle() const;
    bool didReveal() const { return m_didReveal; }

    const QList<Playlist> &playlists() const { return m_playlists; }
    const std::optional<Playlist> &currentPlaylist() const { return m_currentPlaylist; }
    bool hasCurrentPlaylist() const { return m_currentPlaylist.has_value(); }
    QString currentPlaylistName() const { return m_currentPlaylist ? m_currentPlaylist->name : QString(); }
    QString profileInitial() const;
    QString profileName() const;
    QString profileSummary() const;

    int watchHistoryCount() const { return m_watchHistoryCount; }
    int favoriteChannelsCount() const { return m_favoriteChannelsCount; }
    int favoriteMoviesCount() const { return m_favoriteMoviesCount; }
    int favoriteSeriesCount() const { return m_favoriteSeriesCount; }
    QString watchHistoryText() const;
    QString favoritesText() const;

    QString alert() const { return m_alert; }
    QString alertTitle() const;
    QString alertMessage() const;
    QString alertConfirmTitle() const;

    bool showAddPlaylistSheet() const { return m_showAddPlaylistSheet; }
    QVariant playlistToEdit() const;
    QVariant playlistToDelete() const;
    const std::optional<Playlist> &editedPlaylist() const { return m_playlistToEdit; }
    const std::optional<Playlist> &deletedPlaylist() const { return m_playlistToDelete; }
    bool showParentControlSheet() const { return m_showParentControlSheet; }

    QString themeMode() const;
    QString palette() const;
    QString language() const;

    // ---- the frame ----
    // Loads the record, the playlists, the active one and the counts; the
    // first time also reveals the page.
    Q_INVOKABLE void appear();
    // Stores the working copy and has the engines read it; restarts libvlc's
    // stream when the buffer level or the subtitle style changed and it has
    // one, then says "Applying settings...", else "Settings saved".
    Q_INVOKABLE void saveAndApplySettings();
    Q_INVOKABLE void showToast(const QString &message);

    // ---- confirmations ----
    Q_INVOKABLE void requestAlert(const QString &alert);
    Q_INVOKABLE void dismissAlert();
    // Runs the open confirmation and closes it.
    Q_INVOKABLE void confirmAlert();
    void confirmClearHistory();
    void confirmClearFavorites();
    // Removes the active playlist's catalogue cache and its positions and
    // empties the metadata and image caches, as the confirmation says.
    void confirmClearCache();
    void confirmResetSettings();

    // ---- playlists ----
    void activatePlaylist(const Playlist &playlist);
    void addPlaylist(const Playlist &playlist);
    void updatePlaylist(const Playlist &playlist);
    // Removes the playlist with its favourites, history, positions and
    // cache (all kept while another saved playlist is the same account).
    void deletePlaylist(const Playlist &playlist);
    // The row's buttons.
    Q_INVOKABLE void activatePlaylistAt(int row);
    Q_INVOKABLE void editPlaylistAt(int row);
    Q_INVOKABLE void askDeletePlaylistAt(int row);
    Q_INVOKABLE void openAddPlaylistSheet();
    // The sheets' results (a Playlist inside the variant) and their closing.
    // true once the added playlist is stored (false for a variant that
    // holds none).
    Q_INVOKABLE bool addPlaylistFromSheet(const QVariant &playlist);
    Q_INVOKABLE void updatePlaylistFromSheet(const QVariant &playlist);
    Q_INVOKABLE void deletePlaylistFromSheet();
    Q_INVOKABLE void closePlaylistSheets();

    // ---- player ----
    // The buffer level buttons: stores the level and brings both engines to it.
    Q_INVOKABLE void selectBufferLevel(const QString &level);

    // ---- parental control ----
    Q_INVOKABLE void openParentControlSheet();
    // The PIN sheet saved a valid PIN: it is stored with protection on.
    Q_INVOKABLE void parentControlPinSaved(const QString &pin);
    // The PIN sheet's Cancel: turns protection off only while no PIN is
    // stored; a stored PIN and the protection stay as they were.
    Q_INVOKABLE void parentControlSheetCancelled();
    // The PIN sheet's close button: changes nothing.
    Q_INVOKABLE void parentControlSheetClosed();

    // ---- appearance ----
    Q_INVOKABLE void chooseTheme(const QString &mode);
    Q_INVOKABLE void choosePalette(const QString &palette);
    Q_INVOKABLE void chooseLanguage(const QString &language);

signals:
    void languageChanged();
    void selectedSectionChanged();
    void didRevealChanged();
    void currentPlaylistChanged();
    void profileSwitchesChanged();
    void countsChanged();
    void alertChanged();
    void sheetsChanged();
    void appearanceChanged();

private:
    struct Owned;
    SettingsController(std::unique_ptr<Owned> owned, QObject *parent);

    QString text(LocalizedKey key) const;
    void handleEdit(SettingsValues::Field field);
    void parentControlChanged();
    void analyticsChanged();
    void setPlaylists(const QList<Playlist> &playlists);
    void setCurrentPlaylist(const std::optional<Playlist> &playlist);
    void refreshRows();
    void loadCounts();
    // The client follows the active playlist and the screens load again.
    void announceActivePlaylist(const std::optional<Playlist> &playlist);

    std::unique_ptr<Owned> m_owned; // the shared-service defaults, first so they outlive the rest
    Services m_services;
    SettingsToast m_toast;
    SettingsValues m_values;
    PlaylistRowsModel m_playlistRows;
    OpenSubtitlesAccount m_account;
    PlaylistDataCard m_playlistData;
    PinSheetSettings m_pinSheet;

    SettingsSection m_selectedSection = SettingsSection::appearance;
    bool m_didReveal = false;
    QList<Playlist> m_playlists;
    std::optional<Playlist> m_currentPlaylist;
    bool m_accountSyncEnabled = true;
    bool m_rememberSessionEnabled = true;
    int m_favoriteChannelsCount = 0;
    int m_favoriteMoviesCount = 0;
    int m_favoriteSeriesCount = 0;
    int m_watchHistoryCount = 0;
    QString m_alert;
    bool m_showAddPlaylistSheet = false;
    std::optional<Playlist> m_playlistToEdit;
    std::optional<Playlist> m_playlistToDelete;
    bool m_showParentControlSheet = false;
};
