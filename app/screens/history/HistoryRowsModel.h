#pragma once

#include "shared/persistence/WatchHistoryItem.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QVariantMap>

// The entries of one history grid with what their tiles show: title, kind
// (raw value, label, symbol and colour), age, watched share (-1: no bar)
// and artwork address.
class HistoryRowsModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        EntryIdRole = Qt::UserRole + 1,
        TitleRole,
        KindRole,
        KindLabelRole,
        KindSymbolRole,
        KindColorRole,
        AgeRole,
        ProgressRole,
        ImageRole,
    };

    explicit HistoryRowsModel(QObject *parent = nullptr);

    int count() const { return int(m_items.size()); }
    const QList<WatchHistoryItem> &items() const { return m_items; }
    // The entries, the language of their texts and the moment their ages
    // are told from.
    void reset(QList<WatchHistoryItem> items, bool turkish, const QDateTime &now);
    // Every role of one row by its name (empty for a row that is not there).
    Q_INVOKABLE QVariantMap at(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<WatchHistoryItem> m_items;
    bool m_turkish = false;
    QDateTime m_now;
};
