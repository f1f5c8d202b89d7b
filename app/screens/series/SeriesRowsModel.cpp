/*
 * Implements the row replacement. setRows compares the new rows with the old ones by position and
 * announces the common rows that differ as one dataChanged span, then inserts or removes the tail.
 * Role numbers start at Qt::UserRole + 1 in the order of the constructor's name list, and data
 * turns a role number back into a key of the row map.
 */
#include "SeriesRowsModel.h"

#include <algorithm>

SeriesRowsModel::SeriesRowsModel(QByteArrayList roles, QObject *parent)
    : QAbstractListModel(parent)
    , m_roles(std::move(roles))
{ }

void SeriesRowsModel::setRows(QList<QVariantMap> rows)
{
    // Equal lists emit nothing, not even countChanged, so bound views are left untouched.
    if (rows == m_rows)
        return;
    const int oldCount = int(m_rows.size());
    const int newCount = int(rows.size());
    const int common = std::min(oldCount, newCount);

    // Rows both lists have change in place, so their delegates stay.
    int firstChanged = -1;
    int lastChanged = -1;
    // The span runs from the first to the last differing row. Example: if rows 1 and 4 differ,
    // dataChanged covers rows 1 to 4, unchanged rows 2 and 3 included.
    for (int i = 0; i < common; ++i) {
        if (m_rows.at(i) != rows.at(i)) {
            m_rows[i] = rows.at(i);
            firstChanged = firstChanged < 0 ? i : firstChanged;
            lastChanged = i;
        }
    }
    if (firstChanged >= 0)
        emit dataChanged(index(firstChanged), index(lastChanged));

    // Growth appends only the new tail between begin and end so views add delegates for those rows
    // alone.
    if (newCount > oldCount) {
        beginInsertRows(QModelIndex(), oldCount, newCount - 1);
        for (int i = oldCount; i < newCount; ++i)
            m_rows.append(rows.at(i));
        endInsertRows();
    } else if (newCount < oldCount) {
        // Example: going from 5 rows to 3 removes rows 3 to 4.
        beginRemoveRows(QModelIndex(), newCount, oldCount - 1);
        m_rows.resize(newCount);
        endRemoveRows();
    }
    if (newCount != oldCount)
        emit countChanged();
}

QVariant SeriesRowsModel::value(int row, const QString &role) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows.at(row).value(role);
}

int SeriesRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SeriesRowsModel::data(const QModelIndex &index, int role) const
{
    // Qt::UserRole + 1 maps to column 0; Qt's own roles such as DisplayRole give a negative column
    // and an invalid value.
    const int column = role - Qt::UserRole - 1;
    if (!index.isValid() || index.row() >= m_rows.size() || column < 0 || column >= m_roles.size())
        return {};
    // A row map without that key yields an invalid QVariant.
    return m_rows.at(index.row()).value(QString::fromLatin1(m_roles.at(column)));
}

QHash<int, QByteArray> SeriesRowsModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + 1 + i, m_roles.at(i));
    return names;
}
