/*
 * List model for one history grid. It holds the entries, their language and the moment their ages
 * are measured from. It computes each tile's values through HistoryTileText at read time. reset
 * replaces all three inside one model reset, and at collects every role of a row by name for QML.
 */
#include "HistoryRowsModel.h"

#include "HistoryTileText.h"

HistoryRowsModel::HistoryRowsModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

void HistoryRowsModel::reset(QList<WatchHistoryItem> items, bool turkish, const QDateTime &now)
{
    // countChanged fires only when the size changes. A reset to the same number of different
    // entries still refreshes the rows, but it does not emit countChanged.
    const int before = count();
    beginResetModel();
    m_items = std::move(items);
    m_turkish = turkish;
    // Ages are measured from this stored moment rather than the live clock, so they stay fixed
    // until the next reset.
    m_now = now;
    endResetModel();
    if (count() != before)
        emit countChanged();
}

int HistoryRowsModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent has no rows.
    return parent.isValid() ? 0 : count();
}

QVariant HistoryRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const WatchHistoryItem &item = m_items.at(index.row());
    switch (role) {
    case EntryIdRole:
        return item.id;
    case TitleRole:
        return item.title;
    case KindRole:
        return toRaw(item.itemType);
    case KindLabelRole:
        return HistoryTileText::kindLabel(item.itemType, m_turkish);
    case KindSymbolRole:
        return HistoryTileText::kindSymbol(item.itemType);
    case KindColorRole:
        return HistoryTileText::kindColor(item.itemType);
    case AgeRole:
        return HistoryTileText::age(item.watchedAt, m_now, m_turkish);
    case ProgressRole:
        // -1 means the tile shows no bar, for example when the entry has no total duration.
        return HistoryTileText::progress(item).value_or(-1.0);
    case ImageRole:
        // Anything other than an http or https address with a host becomes an empty string.
        return HistoryTileText::imageAddress(item.imageURL);
    default:
        return {};
    }
}

QVariantMap HistoryRowsModel::at(int row) const
{
    QVariantMap values;
    if (row < 0 || row >= count())
        return values;
    const QModelIndex position = index(row);
    // Because the keys come from roleNames, a role added there also appears in at.
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.constBegin(); it != names.constEnd(); ++it)
        values.insert(QString::fromLatin1(it.value()), data(position, it.key()));
    return values;
}

QHash<int, QByteArray> HistoryRowsModel::roleNames() const
{
    return {
        { EntryIdRole, "entryId" },
        { TitleRole, "title" },
        { KindRole, "kind" },
        { KindLabelRole, "kindLabel" },
        { KindSymbolRole, "kindSymbol" },
        { KindColorRole, "kindColor" },
        { AgeRole, "age" },
        { ProgressRole, "progress" },
        { ImageRole, "image" },
    };
}
