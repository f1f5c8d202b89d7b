#pragma once

#include "EPGDaySchedule.h"
#include "EPGProgrammeLoader.h"
#include "EPGRowCells.h"

#include "shared/model/Channel.h"
#include "shared/model/EPGItem.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <functional>
#include <optional>

class EPGViewModel;

// One row per channel the guide lists, in the view model's order: the
// channel cell's texts and the row's 24 hour cells for the selected day.
//
// Roles: channelId, number ("007"), name, logo (address, empty when none),
// initials, categoryName (empty when none), the row's 24 hour cells (hour 0
// first) as titles (empty where no programme), timeRanges ("HH:mm - HH:mm",
// empty where no programme) and filledHours (bit h set: hour h shows a
// programme), the same three together as cells (an EPGRowCells, what the
// row's view draws), currentHour (the hour of the clock when the selected
// day is today, else -1), loadingRow (first load running: every empty hour
// shows a placeholder), errorRow.
//
// A row's cells are worked out when first asked for and kept while the row
// is on screen; a new load of the row, another day or other rows drop them.
class EPGGridModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using Clock = std::function<QDateTime()>;

    enum Role {
        ChannelIdRole = Qt::UserRole + 1,
        NumberRole,
        NameRole,
        LogoRole,
        InitialsRole,
        CategoryNameRole,
        TitlesRole,
        TimeRangesRole,
        FilledHoursRole,
        CellsRole,
        CurrentHourRole,
        LoadingRowRole,
        ErrorRowRole,
    };

    EPGGridModel(EPGViewModel &viewModel, EPGProgrammeLoader &loader, Clock clock, QObject *parent = nullptr);

    int count() const { return rowCount(); }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QDateTime &selectedDate() const { return m_selectedDate; }
    void setSelectedDate(const QDateTime &date);

    std::optional<Channel> channel(const QString &channelId) const;
    // The programme shown in `hour` of the channel's row, if any.
    std::optional<EPGItem> programAt(const QString &channelId, int hour) const;

    // A delegate of the row came on screen / went off it.
    void rowShown(const QString &channelId);
    void rowHidden(const QString &channelId);

signals:
    void countChanged();

private:
    EPGRowCells cells(const QString &channelId) const;
    static QList<int> cellRoles();
    void rebuildRows();
    void appendRows(int first);
    void onRowChanged(const QString &channelId);

    EPGViewModel &m_viewModel;
    EPGProgrammeLoader &m_loader;
    Clock m_clock;
    QDateTime m_selectedDate;
    // The day of m_selectedDate.
    EPGDaySchedule m_schedule;
    // The rows as last announced to the views.
    QList<Channel> m_channels;
    QHash<QString, int> m_rowOf;
    // The cells of rows on screen (only), by channel id.
    mutable QHash<QString, EPGRowCells> m_cells;
};
