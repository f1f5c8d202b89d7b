#pragma once

#include "shared/model/Playlist.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The saved playlists of the settings screen, one row each in their saved
// order. Roles: `playlistId`, `name`, `typeBadge` ("API" or "M3U"),
// `isM3U`, `address` (the M3U link of an M3U playlist, empty without one;
// the server address otherwise) and `isActive` (the id of the active one).
class PlaylistRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings controller")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        PlaylistIdRole = Qt::UserRole + 1,
        NameRole,
        TypeBadgeRole,
        IsM3URole,
        AddressRole,
        IsActiveRole
    };

    using QAbstractListModel::QAbstractListModel;

    void setPlaylists(const QList<Playlist> &playlists, const std::optional<QUuid> &activeId);
    const QList<Playlist> &playlists() const { return m_playlists; }
    std::optional<Playlist> playlistAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    static QString typeBadge(const Playlist &playlist);
    static QString address(const Playlist &playlist);

signals:
    void countChanged();

private:
    QList<Playlist> m_playlists;
    std::optional<QUuid> m_activeId;
};
