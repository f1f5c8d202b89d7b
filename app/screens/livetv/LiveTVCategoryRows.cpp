/*
 * Keeps its own copy of the categories, counts and selection. Row 0 is the all row, and row n
 * shows m_categories[n-1]. update compares ids and names to choose between a full reset, when the
 * rows differ, and a dataChanged limited to counts and selection, so views keep their delegates
 * while only numbers or the highlight change.
 */
#include "LiveTVCategoryRows.h"

#include "LiveTVFormat.h"

#include <algorithm>

void LiveTVCategoryRows::update(const QList<Category> &categories, qint64 total,
    const QHash<QString, qint64> &counts, const std::optional<QString> &selected)
{
    // Example: the same ids with one category renamed count as different rows and cause a reset.
    const bool sameRows = categories.size() == m_categories.size()
        && std::equal(categories.begin(), categories.end(), m_categories.begin(),
            [](const Category &a, const Category &b) {
                return a.categoryId == b.categoryId && a.categoryName == b.categoryName;
            });
    if (!sameRows) {
        beginResetModel();
        m_categories = categories;
        m_total = total;
        m_counts = counts;
        m_selected = selected;
        endResetModel();
        // countChanged fires on every reset, even when the number of rows is unchanged.
        emit countChanged();
        return;
    }
    m_total = total;
    m_counts = counts;
    m_selected = selected;
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), { CountRole, SelectedRole });
}

int LiveTVCategoryRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_categories.size()) + 1;
}

QVariant LiveTVCategoryRows::data(const QModelIndex &index, int role) const
{
    // Valid rows run from 0 to the category count inclusive because of the all row.
    if (!index.isValid() || index.row() < 0 || index.row() > m_categories.size())
        return {};
    if (index.row() == 0) {
        switch (role) {
        case CategoryIdRole:
        case TitleRole:
            return QString();
        case IconRole:
            return QStringLiteral("tv.fill");
        case CountRole:
            return m_total;
        case SelectedRole:
            // The all row is selected exactly when no category is.
            return !m_selected.has_value();
        default:
            return {};
        }
    }
    const Category &category = m_categories.at(index.row() - 1);
    switch (role) {
    case CategoryIdRole:
        return category.categoryId;
    case TitleRole:
        return category.categoryName;
    case IconRole:
        return LiveTVFormat::categoryIconName(category.categoryName);
    case CountRole:
        // A category missing from the counts shows 0.
        return m_counts.value(category.categoryId, 0);
    case SelectedRole:
        return m_selected.has_value() && *m_selected == category.categoryId;
    default:
        return {};
    }
}

QHash<int, QByteArray> LiveTVCategoryRows::roleNames() const
{
    return { { CategoryIdRole, "categoryId" }, { TitleRole, "title" }, { IconRole, "icon" },
        { CountRole, "count" }, { SelectedRole, "selected" } };
}
