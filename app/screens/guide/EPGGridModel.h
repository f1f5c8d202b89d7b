#pragma once

#include "EPGProgrammeLoader.h"

#include "shared/model/Channel.h"
#include "shared/model/EPGItem.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QHash>

#include <functional>
#include <optional>

class EPGViewModel;

// One row per channel the guide lists, in the view model's order: the
// channel cell's texts and the row's 24 hour cells for the selected day.
//
// Roles: channelId, number ("007"), name, logo (address, empty when none),
// initials, categoryName (empty when none), cells (24 maps, hour 0 first:
// hasItem, title, timeRange "HH:mm - HH:mm", current), loadingRow (first
// load running: every empty hour shows a placeholder), errorRow.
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
        CellsRole,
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
    QVariantList cells(const QString &channelId) const;
    void rebuildRows();
    void appendRows(int first);
    void onRowChanged(const QString &channelId);

    EPGViewModel &m_viewModel;
    EPGProgrammeLoader &m_loader;
    Clock m_clock;
    QDateTime m_selectedDate;
    // The rows as last announced to the views.
    QList<Channel> m_channels;
    QHash<QString, int> m_rowOf;
};
