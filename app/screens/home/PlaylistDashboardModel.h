#pragma once

#include "shared/model/Playlist.h"
#include "shared/services/AppLanguage.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The saved playlists as rows of the dashboard's list. The active row
// carries the catalogue's counts and age; the others show none ("—").
//
// Roles: `name`, `isM3U`, `detailText` (the link, else the server address),
// `isActive`, `hasCounts`, `channelCountText`, `movieCountText`,
// `seriesCountText` (grouped digits, "—" without counts), `lastSyncText`.
class PlaylistDashboardModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the home dashboard")

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        IsM3URole,
        DetailTextRole,
        IsActiveRole,
        HasCountsRole,
        ChannelCountTextRole,
        MovieCountTextRole,
        SeriesCountTextRole,
        LastSyncTextRole,
    };

    struct ActiveState
    {
        std::optional<QUuid> activeId;
        qint64 channels = 0;
        qint64 movies = 0;
        qint64 series = 0;
        QString lastSync;
        // The language the counts are grouped in.
        AppLanguage language = AppLanguage::turkish;

        bool operator==(const ActiveState &) const = default;
    };

    explicit PlaylistDashboardModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Playlist> &playlists() const { return m_playlists; }
    void setPlaylists(const QList<Playlist> &playlists);
    // Which row is active and what it shows; only changed rows redraw.
    void setActiveState(const ActiveState &state);

private:
    QList<Playlist> m_playlists;
    ActiveState m_active;
};
