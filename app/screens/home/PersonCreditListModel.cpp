#include "PersonCreditListModel.h"

PersonCreditListModel::PersonCreditListModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

// A flat list of credit rows handed in whole by the person page; `data` reads one `Row` field per
// role, and `setRows` replaces all rows with a model reset, so views reload rather than diff.
int PersonCreditListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PersonCreditListModel::data(const QModelIndex &index, int role) const
{
    // Rows beyond the list give an empty value.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case TitleRole:
        return row.title;
    case YearRole:
        return row.year;
    case RoleLineRole:
        return row.roleLine;
    case ArtworkUrlRole:
        return row.artworkUrl;
    default:
        return {};
    }
}

QHash<int, QByteArray> PersonCreditListModel::roleNames() const
{
    return { { TitleRole, "title" }, { YearRole, "year" }, { RoleLineRole, "roleLine" },
        { ArtworkUrlRole, "artworkUrl" } };
}

void PersonCreditListModel::setRows(const QList<Row> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}
