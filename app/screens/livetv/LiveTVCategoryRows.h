#pragma once

#include "shared/model/Category.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The rows of the category rail: "all" first, then the categories in the
// order given. Roles: `categoryId` (empty for all), `title` (the category
// name; empty for all, which the view names), `icon` (symbol name),
// `count` (the channels counted for the row), `selected`.
class LiveTVCategoryRows : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the live TV screen")
    // The number of rows, the all row included.
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { CategoryIdRole = Qt::UserRole + 1, TitleRole, IconRole, CountRole, SelectedRole };

    using QAbstractListModel::QAbstractListModel;

    int count() const { return rowCount(); }
    // Replaces the categories, the counts (the total under no id) and the
    // selected category.
    void update(const QList<Category> &categories, qint64 total, const QHash<QString, qint64> &counts,
        const std::optional<QString> &selected);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<Category> m_categories;
    qint64 m_total = 0;
    QHash<QString, qint64> m_counts;
    std::optional<QString> m_selected;
};
