#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QVariantMap>

// The rows of one favourites section, each a map of the texts its tile
// shows (role names are the map's keys, the same for every row).
class FavoriteRowsModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit FavoriteRowsModel(QList<QByteArray> roles, QObject *parent = nullptr);

    int count() const { return int(m_rows.size()); }
    void reset(QList<QVariantMap> rows);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<QByteArray> m_roles;
    QList<QVariantMap> m_rows;
};
