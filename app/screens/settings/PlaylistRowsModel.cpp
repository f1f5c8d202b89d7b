/*
 * Exposes the saved playlists as a flat list model. setPlaylists swaps the whole list and the
 * active id inside one model reset. data maps each role to a field of the row's playlist, using
 * the static typeBadge and address helpers, which other code can also call directly.
 */
#include "PlaylistRowsModel.h"

void PlaylistRowsModel::setPlaylists(const QList<Playlist> &playlists, const std::optional<QUuid> &activeId)
{
    // The size before the reset decides whether count changes: replacing two playlists with two
    // others resets the rows but emits no countChanged.
    const int before = m_playlists.size();
    beginResetModel();
    m_playlists = playlists;
    m_activeId = activeId;
    endResetModel();
    if (before != m_playlists.size())
        emit countChanged();
}

std::optional<Playlist> PlaylistRowsModel::playlistAt(int row) const
{
    if (row < 0 || row >= m_playlists.size())
        return std::nullopt;
    return m_playlists.at(row);
}

int PlaylistRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_playlists.size());
}

QVariant PlaylistRowsModel::data(const QModelIndex &index, int role) const
{
    // playlistAt checks the row range, so an index outside the list yields an empty variant
    // instead of reading past the end.
    const std::optional<Playlist> playlist = playlistAt(index.row());
    if (!index.isValid() || !playlist)
        return {};
    switch (role) {
    case PlaylistIdRole:
        return playlist->id.toString(QUuid::WithoutBraces);
    case NameRole:
        return playlist->name;
    case TypeBadgeRole:
        return typeBadge(*playlist);
    case IsM3URole:
        return playlist->playlistType == PlaylistType::m3u;
    case AddressRole:
        return address(*playlist);
    case IsActiveRole:
        // False for every row when no playlist is active.
        return m_activeId && *m_activeId == playlist->id;
    default:
        return {};
    }
}

QHash<int, QByteArray> PlaylistRowsModel::roleNames() const
{
    return { { PlaylistIdRole, "playlistId" }, { NameRole, "name" }, { TypeBadgeRole, "typeBadge" },
        { IsM3URole, "isM3U" }, { AddressRole, "address" }, { IsActiveRole, "isActive" } };
}

QString PlaylistRowsModel::typeBadge(const Playlist &playlist)
{
    return playlist.playlistType == PlaylistType::m3u ? QStringLiteral("M3U") : QStringLiteral("API");
}

QString PlaylistRowsModel::address(const Playlist &playlist)
{
    if (playlist.playlistType == PlaylistType::m3u)
        return playlist.m3uURL.value_or(QString());
    return playlist.serverURL;
}
