#include "EPGGridModel.h"

#include "EPGChannelLabels.h"
#include "EPGDaySchedule.h"

#include "app/services/DateFormatting.h"
#include "shared/viewmodels/EPGViewModel.h"

EPGGridModel::EPGGridModel(EPGViewModel &viewModel, EPGProgrammeLoader &loader, Clock clock, QObject *parent)
    : QAbstractListModel(parent)
    , m_viewModel(viewModel)
    , m_loader(loader)
    , m_clock(std::move(clock))
    , m_selectedDate(m_clock())
{
    connect(&m_viewModel, &EPGViewModel::channelsChanged, this, &EPGGridModel::rebuildRows);
    connect(&m_viewModel, &EPGViewModel::channelsAppended, this, &EPGGridModel::appendRows);
    connect(&m_loader, &EPGProgrammeLoader::rowChanged, this, &EPGGridModel::onRowChanged);
    connect(&m_loader, &EPGProgrammeLoader::rowLoadingChanged, this, [this](const QString &channelId) {
        const int row = m_rowOf.value(channelId, -1);
        if (row >= 0)
            emit dataChanged(index(row), index(row), { LoadingRowRole });
    });
    rebuildRows();
}

int EPGGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_channels.size());
}

QVariant EPGGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const Channel &channel = m_channels.at(index.row());
    switch (role) {
    case ChannelIdRole:
        return channel.id;
    case NumberRole:
        return EPGChannelLabels::number(channel.num);
    case NameRole:
        return channel.name;
    case LogoRole:
        return channel.streamIcon.value_or(QString());
    case InitialsRole:
        return EPGChannelLabels::initials(channel.name);
    case CategoryNameRole:
        return channel.categoryName.value_or(QString());
    case CellsRole:
        return cells(channel.id);
    case LoadingRowRole: {
        const EPGProgrammeLoader::RowState state = m_loader.state(channel.id);
        return state.isLoading && state.items.isEmpty();
    }
    case ErrorRowRole:
        return m_loader.state(channel.id).hasError;
    default:
        return {};
    }
}

QHash<int, QByteArray> EPGGridModel::roleNames() const
{
    return {
        { ChannelIdRole, "channelId" },
        { NumberRole, "number" },
        { NameRole, "name" },
        { LogoRole, "logo" },
        { InitialsRole, "initials" },
        { CategoryNameRole, "categoryName" },
        { CellsRole, "cells" },
        { LoadingRowRole, "loadingRow" },
        { ErrorRowRole, "errorRow" },
    };
}

void EPGGridModel::setSelectedDate(const QDateTime &date)
{
    m_selectedDate = date;
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), { CellsRole });
}

std::optional<Channel> EPGGridModel::channel(const QString &channelId) const
{
    const int row = m_rowOf.value(channelId, -1);
    if (row < 0)
        return std::nullopt;
    return m_channels.at(row);
}

std::optional<EPGItem> EPGGridModel::programAt(const QString &channelId, int hour) const
{
    if (!m_rowOf.contains(channelId))
        return std::nullopt;
    const EPGDaySchedule schedule(m_selectedDate);
    return schedule.programForHour(schedule.programsForDay(m_loader.state(channelId).items), hour);
}

void EPGGridModel::rowShown(const QString &channelId)
{
    if (const std::optional<Channel> shown = channel(channelId))
        m_loader.rowShown(*shown);
}

void EPGGridModel::rowHidden(const QString &channelId)
{
    m_loader.rowHidden(channelId);
}

QVariantList EPGGridModel::cells(const QString &channelId) const
{
    const EPGDaySchedule schedule(m_selectedDate);
    const QList<EPGItem> day = schedule.programsForDay(m_loader.state(channelId).items);
    const QDateTime now = m_clock();
    QVariantList list;
    list.reserve(EPGDaySchedule::hoursPerDay);
    for (int hour = 0; hour < EPGDaySchedule::hoursPerDay; ++hour) {
        QVariantMap cell;
        const std::optional<EPGItem> item = schedule.programForHour(day, hour);
        cell.insert(QStringLiteral("hasItem"), item.has_value());
        cell.insert(QStringLiteral("current"), EPGDaySchedule::isCurrentHour(m_selectedDate, now, hour));
        if (item) {
            cell.insert(QStringLiteral("title"), item->title);
            cell.insert(QStringLiteral("timeRange"),
                formattedString(item->startDate(), QStringLiteral("HH:mm")) + QStringLiteral(" - ")
                    + formattedString(item->endDate(), QStringLiteral("HH:mm")));
        }
        list.append(cell);
    }
    return list;
}

void EPGGridModel::rebuildRows()
{
    beginResetModel();
    m_channels = m_viewModel.channels();
    m_rowOf.clear();
    for (int row = 0; row < m_channels.size(); ++row)
        m_rowOf.insert(m_channels.at(row).id, row);
    m_loader.retainOnly(m_channels);
    endResetModel();
    emit countChanged();
}

void EPGGridModel::appendRows(int first)
{
    const QList<Channel> &channels = m_viewModel.channels();
    if (first != m_channels.size() || first >= channels.size()) {
        rebuildRows();
        return;
    }
    beginInsertRows(QModelIndex(), first, int(channels.size()) - 1);
    m_channels = channels;
    for (int row = first; row < m_channels.size(); ++row)
        m_rowOf.insert(m_channels.at(row).id, row);
    endInsertRows();
    emit countChanged();
}

void EPGGridModel::onRowChanged(const QString &channelId)
{
    const int row = m_rowOf.value(channelId, -1);
    if (row >= 0)
        emit dataChanged(index(row), index(row), { CellsRole, LoadingRowRole, ErrorRowRole });
}
