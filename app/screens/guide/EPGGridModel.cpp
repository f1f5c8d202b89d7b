/*
 * Exposes one list row per view-model channel, combining the channel's labels with 24 hour cells
 * built from EPGProgrammeLoader's items through the EPGDaySchedule of the selected date. A reset
 * of the channels rebuilds every row, and appended channels insert rows at the end. Loader signals
 * refresh one row's roles. Cells are worked out in cells() and kept in m_cells only while the
 * loader reports the row as shown. rowHidden, onRowChanged, setSelectedDate and rebuildRows each
 * drop kept cells.
 */
#include "EPGGridModel.h"

#include "EPGChannelLabels.h"
#include "EPGDaySchedule.h"

#include "shared/viewmodels/EPGViewModel.h"

// m_selectedDate is declared before m_schedule, so it already holds the clock's time when the
// schedule is built from it.
EPGGridModel::EPGGridModel(EPGViewModel &viewModel, EPGProgrammeLoader &loader, Clock clock, QObject *parent)
    : QAbstractListModel(parent)
    , m_viewModel(viewModel)
    , m_loader(loader)
    , m_clock(std::move(clock))
    , m_selectedDate(m_clock())
    , m_schedule(m_selectedDate)
{
    connect(&m_viewModel, &EPGViewModel::channelsChanged, this, &EPGGridModel::rebuildRows);
    connect(&m_viewModel, &EPGViewModel::channelsAppended, this, &EPGGridModel::appendRows);
    connect(&m_loader, &EPGProgrammeLoader::rowChanged, this, &EPGGridModel::onRowChanged);
    // Only the loading role changes here, so kept cells stay; unknown channel ids are ignored.
    connect(&m_loader, &EPGProgrammeLoader::rowLoadingChanged, this, [this](const QString &channelId) {
        const int row = m_rowOf.value(channelId, -1);
        if (row >= 0)
            emit dataChanged(index(row), index(row), { LoadingRowRole });
    });
    // The first build also has the loader keep only the listed channels.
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
    case TitlesRole:
        // Each of these three roles reads kept cells or builds them; for a row that is not shown,
        // each role builds them again.
        return cells(channel.id).titles();
    case TimeRangesRole:
        return cells(channel.id).timeRanges();
    case FilledHoursRole:
        return cells(channel.id).filledHours();
    case CellsRole:
        return QVariant::fromValue(cells(channel.id));
    case CurrentHourRole: {
        const int hour = m_clock().toLocalTime().time().hour();
        // The hour of the clock is given only when the selected date is today; every other day
        // gives -1.
        return EPGDaySchedule::isCurrentHour(m_selectedDate, m_clock(), hour) ? hour : -1;
    }
    case LoadingRowRole: {
        const EPGProgrammeLoader::RowState state = m_loader.state(channel.id);
        // A reload that already has items shows them instead of the placeholder.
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
        { TitlesRole, "titles" },
        { TimeRangesRole, "timeRanges" },
        { FilledHoursRole, "filledHours" },
        { CellsRole, "cells" },
        { CurrentHourRole, "currentHour" },
        { LoadingRowRole, "loadingRow" },
        { ErrorRowRole, "errorRow" },
    };
}

void EPGGridModel::setSelectedDate(const QDateTime &date)
{
    m_selectedDate = date;
    // The row count is unchanged, but every row's cells depend on the day, so all kept cells are
    // dropped and the cell roles of all rows are announced.
    m_schedule = EPGDaySchedule(date);
    m_cells.clear();
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), cellRoles());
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
    // Builds the day's list from the loader's items on every call, not from the kept cells.
    return m_schedule.programForHour(m_schedule.programsForDay(m_loader.state(channelId).items), hour);
}

void EPGGridModel::rowShown(const QString &channelId)
{
    // An id with no row is ignored.
    if (const std::optional<Channel> shown = channel(channelId))
        m_loader.rowShown(*shown);
}

void EPGGridModel::rowHidden(const QString &channelId)
{
    m_cells.remove(channelId);
    m_loader.rowHidden(channelId);
}

EPGRowCells EPGGridModel::cells(const QString &channelId) const
{
    if (const auto kept = m_cells.constFind(channelId); kept != m_cells.cend())
        return kept.value();
    const QList<EPGItem> day = m_schedule.programsForDay(m_loader.state(channelId).items);
    EPGRowCells cells;
    // A programme usually fills several hours and ends when the next starts:
    // each instant is written once.
    QHash<double, QString> clockTexts;
    // Example: a programme from 05:00 to 08:00 fills hours 5, 6 and 7, but its two clock texts are
    // written once each.
    const auto clockText = [&](double timestamp) {
        auto found = clockTexts.find(timestamp);
        if (found == clockTexts.end())
            found = clockTexts.insert(timestamp, m_schedule.clockText(timestamp));
        return found.value();
    };
    // A programme spanning several hours repeats its title and time range in each of them.
    for (int hour = 0; hour < EPGDaySchedule::hoursPerDay; ++hour) {
        if (const std::optional<EPGItem> item = m_schedule.programForHour(day, hour)) {
            cells.setProgramme(hour, item->title,
                clockText(item->startTimestamp) + QStringLiteral(" - ") + clockText(item->endTimestamp));
        }
    }
    // Only shown rows are kept, so m_cells holds no more entries than there are rows on screen.
    if (m_loader.isShown(channelId))
        m_cells.insert(channelId, cells);
    return cells;
}

void EPGGridModel::rebuildRows()
{
    beginResetModel();
    m_channels = m_viewModel.channels();
    m_rowOf.clear();
    m_cells.clear();
    for (int row = 0; row < m_channels.size(); ++row)
        m_rowOf.insert(m_channels.at(row).id, row);
    // Done before endResetModel, so the loader keeps only the new channels before any view asks
    // for data.
    m_loader.retainOnly(m_channels);
    endResetModel();
    emit countChanged();
}

void EPGGridModel::appendRows(int first)
{
    const QList<Channel> &channels = m_viewModel.channels();
    // An insert is announced only when `first` continues the rows already announced and new
    // channels exist. Example: 50 rows and 80 channels with first 50 insert rows 50 to 79. Any
    // other case resets the model.
    if (first != m_channels.size() || first >= channels.size()) {
        rebuildRows();
        return;
    }
    beginInsertRows(QModelIndex(), first, int(channels.size()) - 1);
    // Earlier rows keep their m_rowOf entries and kept cells.
    m_channels = channels;
    for (int row = first; row < m_channels.size(); ++row)
        m_rowOf.insert(m_channels.at(row).id, row);
    endInsertRows();
    emit countChanged();
}

void EPGGridModel::onRowChanged(const QString &channelId)
{
    // Dropped even for an id with no row.
    m_cells.remove(channelId);
    const int row = m_rowOf.value(channelId, -1);
    if (row >= 0) {
        QList<int> roles = cellRoles();
        // A load also changes the loading and error state, so these roles are announced with the
        // cell roles.
        roles << LoadingRowRole << ErrorRowRole;
        emit dataChanged(index(row), index(row), roles);
    }
}

QList<int> EPGGridModel::cellRoles()
{
    // CurrentHourRole belongs here because it depends on the selected day.
    return { TitlesRole, TimeRangesRole, FilledHoursRole, CellsRole, CurrentHourRole };
}
