/*
 * List model of one section (films, series or channels) of a personal list. m_keys holds the
 * list's ids in order, and m_resolution holds the records they resolved to. Row texts come on
 * demand from the record of the section's kind, and a key with no record gives a row with found
 * false and empty texts. setContent and setTurkish bump a revision counter so bindings can refresh
 * alongside the row signals.
 */
#include "MacListSectionModel.h"

#include "ListTileText.h"

#include <algorithm>

MacListSectionModel::MacListSectionModel(Kind kind, QObject *parent)
    : QAbstractListModel(parent)
    , m_kind(kind)
{ }

int MacListSectionModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: children of a valid index have no rows.
    return parent.isValid() ? 0 : count();
}

const Movie *MacListSectionModel::movie(int row) const
{
    if (m_kind != Kind::movies || row < 0 || row >= count())
        return nullptr;
    // Film and series keys are stored as text and read back as numbers; a non-numeric key reads as
    // 0.
    const auto it = m_resolution.movies.constFind(m_keys[row].toLongLong());
    return it == m_resolution.movies.cend() ? nullptr : &*it;
}

const Series *MacListSectionModel::series(int row) const
{
    if (m_kind != Kind::series || row < 0 || row >= count())
        return nullptr;
    const auto it = m_resolution.series.constFind(m_keys[row].toLongLong());
    return it == m_resolution.series.cend() ? nullptr : &*it;
}

const Channel *MacListSectionModel::channel(int row) const
{
    if (m_kind != Kind::channels || row < 0 || row >= count())
        return nullptr;
    const auto it = m_resolution.channels.constFind(m_keys[row]);
    return it == m_resolution.channels.cend() ? nullptr : &*it;
}

QVariant MacListSectionModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || row >= count())
        return {};
    // The key answers even for unresolved rows, so a view can still name them.
    if (role == KeyRole)
        return m_keys[row];
    const Movie *film = movie(row);
    const Series *show = series(row);
    const Channel *live = channel(row);
    // Found only when the key resolved in this section's kind; lookups for the other kinds return
    // null.
    if (role == FoundRole)
        return film || show || live;
    if (film) {
        switch (role) {
        case TitleRole:
            return film->name;
        case SubtitleRole:
            return ListTileText::movieSubtitle(*film, m_turkish);
        case ImageRole:
            return ListTileText::posterAddress(film->cover, film->streamIcon);
        }
    } else if (show) {
        switch (role) {
        case TitleRole:
            return show->name;
        case SubtitleRole:
            return ListTileText::seriesSubtitle(*show, m_turkish);
        case ImageRole:
            return ListTileText::posterAddress(show->cover, show->streamIcon);
        }
    } else if (live) {
        switch (role) {
        case TitleRole:
            return live->name;
        case SubtitleRole:
            return ListTileText::channelCaption(*live, m_turkish);
        case ImageRole:
            // Channels have no cover, so only the stream icon is tried.
            return ListTileText::posterAddress(std::nullopt, live->streamIcon);
        }
    }
    // Unresolved rows and unknown roles give an empty string rather than an invalid value, so text
    // bindings show nothing.
    return QString();
}

// One row's roles as a map, under the same names as roleNames, for QML code that works outside a
// delegate.
QVariantMap MacListSectionModel::entry(int row) const
{
    if (row < 0 || row >= count())
        return {};
    const QModelIndex at = index(row);
    return {
        { QStringLiteral("row"), row },
        { QStringLiteral("key"), m_keys[row] },
        { QStringLiteral("found"), data(at, FoundRole) },
        { QStringLiteral("title"), data(at, TitleRole) },
        { QStringLiteral("subtitle"), data(at, SubtitleRole) },
        { QStringLiteral("imageURL"), data(at, ImageRole) },
    };
}

QHash<int, QByteArray> MacListSectionModel::roleNames() const
{
    return {
        { KeyRole, "key" },
        { FoundRole, "found" },
        { TitleRole, "title" },
        { SubtitleRole, "subtitle" },
        { ImageRole, "imageURL" },
    };
}

void MacListSectionModel::setContent(const QStringList &keys, const MacListResolution &resolution)
{
    // Another list keeps the views' tiles: rows beyond the new length go,
    // new ones are added at the end, and the rows both lists have are told
    // to show their new entries. A reset would make every tile again.
    const int before = count();
    const int after = int(keys.size());
    m_resolution = resolution;
    if (after < before) {
        // Lengths are changed inside the begin/end pairs so the model's count matches what views
        // were told; the contents are set in full below.
        beginRemoveRows({}, after, before - 1);
        m_keys.resize(after);
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows({}, before, after - 1);
        m_keys.append(keys.mid(before));
        endInsertRows();
    }
    // Now the shared rows take the new keys, and dataChanged below repaints them in place.
    m_keys = keys;
    const int kept = std::min(before, after);
    // For 5 rows becoming 3, rows 3 and 4 were removed above and rows 0 to 2 are told to refresh.
    if (kept > 0)
        emit dataChanged(index(0), index(kept - 1));
    if (after != before)
        emit countChanged();
    // Bumped even when the keys did not change, because the resolution may have.
    ++m_revision;
    emit revisionChanged();
}

void MacListSectionModel::setTurkish(bool turkish)
{
    if (turkish == m_turkish)
        return;
    m_turkish = turkish;
    if (!m_keys.isEmpty())
        emit dataChanged(index(0), index(count() - 1), { SubtitleRole });
    ++m_revision;
    emit revisionChanged();
}
