#pragma once

#include "shared/viewmodels/CatalogueRoles.h"
#include "shared/viewmodels/LibraryListModel.h"

#include <QList>

// A list model over records of one kind (Channel, Movie or Series): the
// whole list is replaced by a first page and grown by further pages, each
// as one model change. Roles: CatalogueRoles.h.
template<typename T> class RecordListModel final : public LibraryListModel
{
public:
    using LibraryListModel::LibraryListModel;

    const QList<T> &items() const { return m_items; }

    void reset(QList<T> items)
    {
        if (items.isEmpty() && m_items.isEmpty())
            return;
        beginResetModel();
        m_items = std::move(items);
        endResetModel();
        emit countChanged();
    }

    // Room for `count` records in all: pages appended up to that many never
    // move the records already held. Growing a list of tens of thousands of
    // records moves every one of them, on the main thread, for over 100 ms.
    void reserve(qsizetype count)
    {
        if (count > m_items.size())
            m_items.reserve(count);
    }

    void append(const QList<T> &items)
    {
        if (items.isEmpty())
            return;
        beginInsertRows(QModelIndex(), int(m_items.size()), int(m_items.size() + items.size() - 1));
        m_items += items;
        endInsertRows();
        emit countChanged();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_items.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() < 0 || index.row() >= m_items.size())
            return {};
        return CatalogueRoles::data(m_items.at(index.row()), role);
    }

    QHash<int, QByteArray> roleNames() const override
    {
        return CatalogueRoles::names(static_cast<const T *>(nullptr));
    }

private:
    QList<T> m_items;
};
