#pragma once

#include "DashboardText.h"
#include "PlaylistDashboardModel.h"
#include "shared/model/Playlist.h"
#include "shared/services/AppLanguage.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

#include "shared/viewmodels/HomeViewModel.h"
class NotificationCenter;
class StorageService;

// The home dashboard: the saved playlists and the active one, kept in step
// with the store, and the home view model that loads the active catalogue.
// It adds, edits, deletes and activates playlists and posts
// "RefreshPlaylistData" when the active playlist changes (activation of
// another one, an edit of the active one, deletion of the active one); on
// that notification, its own included, it reloads and refreshes the
// catalogue.
//
// Deleting a playlist removes its password, favourites, history, resume
// positions and cache folder, unless another saved playlist shares its
// scope (the same account), whose data they also are; nothing of the other
// playlists is touched.
//
// `content` is "login" without any active playlist, "loading" while the
// view model loads, else "dashboard". Main thread; the notification is
// observed for as long as the controller lives (the view is made anew each
// time the home section is shown).
class HomeDashboardController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HomeViewModel *viewModel READ viewModel CONSTANT)
    Q_PROPERTY(PlaylistDashboardModel *playlists READ playlistModel CONSTANT)
    Q_PROPERTY(int playlistCount READ playlistCount NOTIFY playlistsChanged)
    Q_PROPERTY(QString content READ content NOTIFY contentChanged)
    Q_PROPERTY(bool hasShownPlaylist READ hasShownPlaylist NOTIFY shownChanged)
    Q_PROPERTY(QString shownName READ shownName NOTIFY shownChanged)
    Q_PROPERTY(QString shownSourceLine READ shownSourceLine NOTIFY shownChanged)
    Q_PROPERTY(QString lastSyncText READ lastSyncText NOTIFY shownChanged)
    Q_PROPERTY(QString syncBadgeText READ syncBadgeText NOTIFY shownChanged)
    Q_PROPERTY(QString channelCountText READ channelCountText NOTIFY shownChanged)
    Q_PROPERTY(QString movieCountText READ movieCountText NOTIFY shownChanged)
    Q_PROPERTY(QString seriesCountText READ seriesCountText NOTIFY shownChanged)
    Q_PROPERTY(QString loadingSymbol READ loadingSymbol NOTIFY loadingChanged)
    Q_PROPERTY(QString loadingPercent READ loadingPercent NOTIFY loadingChanged)

public:
    using LanguageSource = std::function<AppLanguage()>;
    using ReviewRequest = std::function<void()>;

    // Over the program's store, notification centre, review prompt and
    // localisation manager, with a home view model of its own.
    explicit HomeDashboardController(QObject *parent = nullptr);
    HomeDashboardController(StorageService &storage, HomeViewModel *viewModel,
        NotificationCenter &notifications, ReviewRequest requestReview, LanguageSource language,
        QObject *parent = nullptr);
    ~HomeDashboardController() override;

    HomeViewModel *viewModel() const { return m_viewModel; }
    PlaylistDashboardModel *playlistModel() const { return m_model; }
    int playlistCount() const { return int(m_playlists.size()); }
    const QList<Playlist> &playlists() const { return m_playlists; }
    const std::optional<Playlist> &currentPlaylist() const { return m_currentPlaylist; }
    QString content() const { return m_content; }

    // The active playlist as the dashboard shows it: the screen's copy,
    // else the view model's.
    std::optional<Playlist> shownPlaylist() const;
    bool isActive(const Playlist &playlist) const;
    bool hasShownPlaylist() const { return shownPlaylist().has_value(); }
    QString shownName() const;
    QString shownSourceLine() const;
    QString lastSyncText() const;
    QString syncBadgeText() const;
    QString channelCountText() const;
    QString movieCountText() const;
    QString seriesCountText() const;
    QString loadingSymbol() const;
    QString loadingPercent() const;

    // Each time the screen comes on screen: reload and ask about a review.
    Q_INVOKABLE void appear();
    // Reload the saved playlists and the active one and load the catalogue.
    Q_INVOKABLE void reloadPlaylists();
    // The playlist of a row (a Playlist in the variant), for the sheets.
    Q_INVOKABLE QVariant playlistAt(int row) const;

    void addPlaylist(const Playlist &playlist);
    void updatePlaylist(const Playlist &playlist);
    void deletePlaylist(const Playlist &playlist);
    void activatePlaylist(const Playlist &playlist);
    // The add sheet's save action: true once the playlist is stored
    // (false for a variant that holds none).
    Q_INVOKABLE bool addPlaylist(const QVariant &playlist);
    Q_INVOKABLE void updatePlaylist(const QVariant &playlist);
    Q_INVOKABLE void deletePlaylist(const QVariant &playlist);
    Q_INVOKABLE void activateRow(int row);

signals:
    void playlistsChanged();
    void contentChanged();
    void shownChanged();
    void loadingChanged();

private:
    void onRefreshPlaylistData();
    void setPlaylists(const QList<Playlist> &playlists);
    void setCurrentPlaylist(const std::optional<Playlist> &playlist);
    void postRefresh();
    void updateContent();
    void updateShown();

    StorageService &m_storage;
    HomeViewModel *m_viewModel;
    NotificationCenter &m_notifications;
    ReviewRequest m_requestReview;
    LanguageSource m_language;
    PlaylistDashboardModel *m_model;

    QList<Playlist> m_playlists;
    std::optional<Playlist> m_currentPlaylist;
    QString m_content = QStringLiteral("login");
    DashboardText::SyncState m_syncState;
    // What the shown texts were last made from.
    struct ShownState
    {
        std::optional<Playlist> playlist;
        PlaylistDashboardModel::ActiveState active;
        DashboardText::SyncState sync;

        bool operator==(const ShownState &) const = default;
    };
    std::optional<ShownState> m_shownState;
    QString m_lastSync;
};
