#pragma once

#include <QAbstractListModel>

// The base of the record lists the library screens bind to (one row per
// channel, film or series; roles in CatalogueRoles.h). Adds a notifying
// row count for views that show it.
class LibraryListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    int count() const { return rowCount(); }

signals:
    void countChanged();
};
