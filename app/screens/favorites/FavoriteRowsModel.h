#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QVariantMap>

#include <functional>

// The rows of one favourites section, each a map of the texts its tile
// shows (role names are the map's keys, the same for every row). A row's
// map is made when a tile asks for it, so a long list costs only the tiles
// in sight.
class FavoriteRowsModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using RowMaker = std::function<QVariantMap(int row)>;

    explicit FavoriteRowsModel(QList<QByteArray> roles, QObject *parent = nullptr);

    int count() const { return m_count; }
    // `count` rows whose maps `make` gives on demand.
    void reset(int count, RowMaker make);
    // Every role of one row by its name (empty for a row that is not there).
    Q_INVOKABLE QVariantMap at(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<QByteArray> m_roles;
    int m_count = 0;
    RowMaker m_make;
};
