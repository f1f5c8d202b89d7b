/*
 * Passes the view model's visible model through unchanged and adds five roles, read by row from
 * the view model's visibleItems. Selection state lives here. setSelection announces only the rows
 * whose selected flag or second line can change, and count follows the source's countChanged.
 */
#include "LiveTVChannelRows.h"

#include "LiveTVFormat.h"

LiveTVChannelRows::LiveTVChannelRows(ChannelListViewModel &viewModel, QObject *parent)
    : QIdentityProxyModel(parent)
    , m_viewModel(viewModel)
{
    setSourceModel(viewModel.visibleModel());
    connect(
        viewModel.visibleModel(), &LibraryListModel::countChanged, this, &LiveTVChannelRows::countChanged);
}

void LiveTVChannelRows::setSelection(
    const std::optional<QString> &channelId, const std::optional<QString> &nowTitle)
{
    // An unchanged selection and title emit nothing.
    if (channelId == m_selectedId && nowTitle == m_nowTitle)
        return;
    const std::optional<QString> previous = m_selectedId;
    m_selectedId = channelId;
    m_nowTitle = nowTitle;
    // Example: moving from A to B announces A's row and then B's. A new title for the same channel
    // announces that row once.
    if (previous && previous != channelId)
        announce(rowOf(*previous));
    if (channelId)
        announce(rowOf(*channelId));
}

int LiveTVChannelRows::rowOf(const QString &id) const
{
    // A linear scan over the loaded rows that returns the first match.
    const QList<Channel> &items = m_viewModel.visibleItems();
    for (qsizetype row = 0; row < items.size(); ++row) {
        if (items.at(row).id == id)
            return int(row);
    }
    return -1;
}

void LiveTVChannelRows::announce(int row)
{
    // A channel that is not loaded gets no signal.
    if (row < 0)
        return;
    const QModelIndex changed = index(row, 0);
    emit dataChanged(changed, changed, { NowTitleRole, SelectedRole });
}

QVariant LiveTVChannelRows::data(const QModelIndex &index, int role) const
{
    // Every role numbered below NumberTextRole, the record's own included, is answered by the
    // source.
    if (role < NumberTextRole)
        return QIdentityProxyModel::data(index, role);
    const QList<Channel> &items = m_viewModel.visibleItems();
    if (!index.isValid() || index.row() >= items.size())
        return {};
    const Channel &channel = items.at(index.row());
    const bool selected = m_selectedId && *m_selectedId == channel.id;
    switch (role) {
    case NumberTextRole:
        return LiveTVFormat::channelNumber(channel.num);
    case InitialsRole:
        return LiveTVFormat::initials(channel.name);
    case CategoryNameRole:
        return channel.categoryName ? QVariant(*channel.categoryName) : QVariant();
    case NowTitleRole:
        if (selected && m_nowTitle)
            return *m_nowTitle;
        // For unselected rows, or while no title is known, the category name is the second line.
        return channel.categoryName ? QVariant(*channel.categoryName) : QVariant();
    case SelectedRole:
        return selected;
    default:
        return {};
    }
}

QHash<int, QByteArray> LiveTVChannelRows::roleNames() const
{
    QHash<int, QByteArray> names = QIdentityProxyModel::roleNames();
    names.insert(NumberTextRole, "numberText");
    names.insert(InitialsRole, "initials");
    names.insert(CategoryNameRole, "categoryName");
    names.insert(NowTitleRole, "nowTitle");
    names.insert(SelectedRole, "selected");
    return names;
}
