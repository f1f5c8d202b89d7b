/*
 * Serves the saved playlists to the dashboard list, one row per playlist, and fills the counts and
 * last-sync text only in the row whose id matches the active state. setPlaylists swaps the whole
 * list with a reset, while setActiveState repaints just the rows that were active or become
 * active. Counts are grouped in the active state's language.
 */
#include "PlaylistDashboardModel.h"

#include "DashboardText.h"
#include "PlaylistFormRules.h"

namespace {

const QString kNoValue = QStringLiteral("—");

} // namespace

PlaylistDashboardModel::PlaylistDashboardModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

int PlaylistDashboardModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_playlists.size());
}

QVariant PlaylistDashboardModel::data(const QModelIndex &index, int role) const
{
    // A row past the end of the list gives an empty variant rather than reading out of range.
    if (!index.isValid() || index.row() >= m_playlists.size())
        return {};
    const Playlist &playlist = m_playlists.at(index.row());
    // Without an active id no row is active, so every row shows "—".
    const bool active = m_active.activeId && *m_active.activeId == playlist.id;
    switch (role) {
    case NameRole:
        return playlist.name;
    case IsM3URole:
        return playlist.playlistType == PlaylistType::m3u;
    case DetailTextRole:
        return PlaylistFormRules::sourceAddress(playlist);
    case IsActiveRole:
    // Only the active row carries counts, so hasCounts always equals isActive.
    case HasCountsRole:
        return active;
    case ChannelCountTextRole:
        return active ? DashboardText::groupedCount(m_active.channels, m_active.language) : kNoValue;
    case MovieCountTextRole:
        return active ? DashboardText::groupedCount(m_active.movies, m_active.language) : kNoValue;
    case SeriesCountTextRole:
        return active ? DashboardText::groupedCount(m_active.series, m_active.language) : kNoValue;
    case LastSyncTextRole:
        return active ? m_active.lastSync : kNoValue;
    default:
        return {};
    }
}

QHash<int, QByteArray> PlaylistDashboardModel::roleNames() const
{
    return {
        { NameRole, "name" },
        { IsM3URole, "isM3U" },
        { DetailTextRole, "detailText" },
        { IsActiveRole, "isActive" },
        { HasCountsRole, "hasCounts" },
        { ChannelCountTextRole, "channelCountText" },
        { MovieCountTextRole, "movieCountText" },
        { SeriesCountTextRole, "seriesCountText" },
        { LastSyncTextRole, "lastSyncText" },
    };
}

void PlaylistDashboardModel::setPlaylists(const QList<Playlist> &playlists)
{
    // The home screen reads the playlists again each time it shows: the
    // same ones keep their cards.
    if (playlists == m_playlists)
        return;
    // A reset rather than row inserts, because the new list may add, drop or reorder playlists at
    // any position.
    beginResetModel();
    m_playlists = playlists;
    endResetModel();
}

void PlaylistDashboardModel::setActiveState(const ActiveState &state)
{
    // An equal state emits nothing, so repeated refreshes with the same numbers cause no redraw.
    if (state == m_active)
        return;
    const ActiveState previous = m_active;
    m_active = state;
    // Switching the active playlist from row 1 to row 3 repaints rows 1 and 3; a change of counts
    // alone repaints only the active row, where was and is are both true.
    for (int row = 0; row < m_playlists.size(); ++row) {
        const QUuid id = m_playlists.at(row).id;
        const bool was = previous.activeId == id;
        const bool is = state.activeId == id;
        if (was || is)
            emit dataChanged(index(row), index(row));
    }
}
