/*
 * Keeps only the store's list ids, in the store's order, and answers every role by looking the
 * list up in the store by id, so rows carry no copy of list data. The constructor takes the ids
 * once, and sync then follows each listsChanged signal, turning the difference into row removals,
 * moves and inserts, or into a reset past a step limit. setItem and setTurkish change only what
 * IsMemberRole and ItemCountTextRole report, and announce those roles for every row.
 */
#include "MacListsModel.h"

#include "MacListStore.h"

#include "app/services/HexColor.h"
#include "shared/services/CountText.h"

#include <QSet>

MacListsModel::MacListsModel(MacListStore &store, QObject *parent)
    : QAbstractListModel(parent)
    , m_store(store)
{
    // The ids are taken without begin/end calls because no view can be attached while the
    // constructor runs.
    for (const MacUserList &list : store.lists())
        m_ids.append(list.id);
    connect(&store, &MacListStore::listsChanged, this, &MacListsModel::sync);
}

int MacListsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_ids.size());
}

QVariant MacListsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_ids.size())
        return {};
    // An id the store no longer finds gives an empty value for every role.
    const MacUserList *list = m_store.list(m_ids[index.row()]);
    if (!list)
        return {};
    switch (role) {
    case ListIdRole:
        return list->id.toString(QUuid::WithoutBraces);
    case NameRole:
        return list->shownName();
    case NoteRole:
        return list->shownNote();
    case IconRole:
        return list->icon;
    case AccentHexRole:
        return list->accentHex;
    case ItemCountRole:
        return int(list->itemCount());
    case MovieCountRole:
        return int(list->movieIds.size());
    case SeriesCountRole:
        return int(list->seriesIds.size());
    case ChannelCountRole:
        return int(list->channelIds.size());
    case IsMemberRole:
        // Without an item set, every row reports that it is not a member.
        return m_item ? list->contains(*m_item) : false;
    case AccentRole:
        return colorFromHex(list->accentHex);
    case ItemCountTextRole:
        return CountText::plainCounted(qint64(list->itemCount()), LocalizedKey::itemCountSuffix,
            m_turkish ? AppLanguage::turkish : AppLanguage::english);
    default:
        return {};
    }
}

QHash<int, QByteArray> MacListsModel::roleNames() const
{
    return {
        { ListIdRole, "listId" },
        { NameRole, "name" },
        { NoteRole, "note" },
        { IconRole, "icon" },
        { AccentHexRole, "accentHex" },
        { ItemCountRole, "itemCount" },
        { MovieCountRole, "movieCount" },
        { SeriesCountRole, "seriesCount" },
        { ChannelCountRole, "channelCount" },
        { IsMemberRole, "isMember" },
        { AccentRole, "accent" },
        { ItemCountTextRole, "itemCountText" },
    };
}

void MacListsModel::setItem(std::optional<MacListContentRef> item)
{
    m_item = std::move(item);
    // The guard keeps index(-1) out of an empty model. The roles are announced even when the same
    // item is set again.
    if (!m_ids.isEmpty())
        emit dataChanged(index(0), index(int(m_ids.size()) - 1), { IsMemberRole });
}

void MacListsModel::setTurkish(bool turkish)
{
    if (turkish == m_turkish)
        return;
    m_turkish = turkish;
    if (!m_ids.isEmpty())
        emit dataChanged(index(0), index(int(m_ids.size()) - 1), { ItemCountTextRole });
}

void MacListsModel::sync()
{
    const QList<MacUserList> &lists = m_store.lists();
    // The count from before is compared at the end, so countChanged fires only when the number of
    // rows differs, on the step path and on the reset path alike.
    const int before = count();
    const auto reset = [&] {
        beginResetModel();
        m_ids.clear();
        m_ids.reserve(lists.size());
        for (const MacUserList &list : lists)
            m_ids.append(list.id);
        endResetModel();
        if (count() != before)
            emit countChanged();
    };
    // A change is one list added, removed or moved to the top; row by row
    // steps let views animate it. Anything larger (the lists arriving from
    // storage) is a reset: the steps would cost a pass over the rows each.
    constexpr qsizetype stepLimit = 16;
    // Example: the store goes from 0 to 40 lists on loading; 40 exceeds 16, so the model resets
    // without counting steps.
    if (qAbs(lists.size() - m_ids.size()) > stepLimit) {
        reset();
        return;
    }
    QSet<QUuid> target;
    target.reserve(lists.size());
    for (const MacUserList &list : lists)
        target.insert(list.id);

    // Removals, moves and inserts share one budget. Passing 16 at any point resets to the store's
    // current order, including rows already changed.
    qsizetype steps = 0;
    // Rows whose list is gone, from the bottom up.
    for (qsizetype row = m_ids.size() - 1; row >= 0; --row) {
        if (!target.contains(m_ids[row])) {
            if (++steps > stepLimit) {
                reset();
                return;
            }
            beginRemoveRows({}, int(row), int(row));
            m_ids.removeAt(row);
            endRemoveRows();
        }
    }
    // Then each position in turn: move the row that belongs there, or insert it.
    for (qsizetype row = 0; row < lists.size(); ++row) {
        const QUuid &id = lists[row].id;
        if (row < m_ids.size() && m_ids[row] == id)
            continue;
        if (++steps > stepLimit) {
            reset();
            return;
        }
        // Rows above `row` already match the store, so the search starts at `row`; -1 means the id
        // is new. Example: ids [A,B,C] and store [C,A,B]: C is found at 2 and moved to 0, then
        // rows 1 and 2 match, so one step is used.
        const qsizetype from = m_ids.indexOf(id, row);
        if (from > row) {
            beginMoveRows({}, int(from), int(from), {}, int(row));
            m_ids.move(from, row);
            endMoveRows();
        } else {
            beginInsertRows({}, int(row), int(row));
            m_ids.insert(row, id);
            endInsertRows();
        }
    }
    // Every row is announced because a list's name, note or counts can change without its position
    // changing.
    if (!m_ids.isEmpty())
        emit dataChanged(index(0), index(int(m_ids.size()) - 1));
    if (count() != before)
        emit countChanged();
}
