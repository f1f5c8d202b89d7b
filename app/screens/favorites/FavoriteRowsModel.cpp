/*
 * A list model whose row maps come from a callback given to reset, with role numbers taken from
 * the role-name list passed at construction. Because reset swaps the count and the callback inside
 * one model reset, views never see a new count paired with the old callback.
 */
#include "FavoriteRowsModel.h"

FavoriteRowsModel::FavoriteRowsModel(QList<QByteArray> roles, QObject *parent)
    : QAbstractListModel(parent)
    , m_roles(std::move(roles))
{ }

void FavoriteRowsModel::reset(int count, RowMaker make)
{
    // Compared before the reset so countChanged fires only when the row count really moves, after
    // views have already seen the new rows.
    const bool countChanges = count != m_count;
    beginResetModel();
    // A negative count gives zero rows.
    m_count = std::max(0, count);
    m_make = std::move(make);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

QVariantMap FavoriteRowsModel::at(int row) const
{
    // A row out of range, or no maker yet, gives an empty map instead of calling the callback.
    return row >= 0 && row < m_count && m_make ? m_make(row) : QVariantMap();
}

int FavoriteRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

QVariant FavoriteRowsModel::data(const QModelIndex &index, int role) const
{
    // Roles start at Qt::UserRole + 1, so Qt::UserRole + 3 gives column 2, the third role name.
    const int column = role - Qt::UserRole - 1;
    if (!index.isValid() || column < 0 || column >= m_roles.size())
        return {};
    // The whole row map is built for each call; the role only picks one key from it.
    return at(index.row()).value(QString::fromLatin1(m_roles.at(column)));
}

QHash<int, QByteArray> FavoriteRowsModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + 1 + i, m_roles.at(i));
    return names;
}
