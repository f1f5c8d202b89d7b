/*
 * Presents the EPG view model's categories as chips, with an extra first row for "all", so row n
 * shows category n - 1. The row count is reset whenever the categories change, while counts,
 * selection and titles are refreshed in place through dataChanged for just the role that moved.
 * The selection and the language are held here and set from outside.
 */
#include "EPGCategoryChipModel.h"

#include "shared/viewmodels/CategoryIconName.h"
#include "shared/viewmodels/EPGViewModel.h"
#include "shared/services/LocalizationManager.h"

EPGCategoryChipModel::EPGCategoryChipModel(EPGViewModel &viewModel, QObject *parent)
    : QAbstractListModel(parent)
    , m_viewModel(viewModel)
    , m_rows(int(viewModel.categories().size()) + 1)
{
    connect(&m_viewModel, &EPGViewModel::categoriesChanged, this, [this] {
        beginResetModel();
        // The whole model is reset because any category may differ; for example, 5 categories give
        // 6 rows.
        m_rows = int(m_viewModel.categories().size()) + 1;
        endResetModel();
        emit countChanged();
    });
    // Every signal that can change a count refreshes only CountRole, across all rows.
    const auto counts = [this] { refreshRoles({ CountRole }); };
    connect(&m_viewModel, &EPGViewModel::totalChannelCountChanged, this, counts);
    connect(&m_viewModel, &EPGViewModel::channelCountByCategoryChanged, this, counts);
    // Without a known count a chip counts the listed rows of its category.
    connect(&m_viewModel, &EPGViewModel::channelsChanged, this, counts);
    connect(&m_viewModel, &EPGViewModel::channelsAppended, this, counts);
}

int EPGCategoryChipModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant EPGCategoryChipModel::data(const QModelIndex &index, int role) const
{
    // Rejects rows beyond the category count plus the all chip.
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows)
        return {};
    const bool all = index.row() == 0;
    // Row 0 has no category; every other row is shifted down by one into the category list.
    const Category *category = all ? nullptr : &m_viewModel.categories().at(index.row() - 1);
    switch (role) {
    case CategoryIdRole:
        return all ? QString() : category->categoryId;
    case TitleRole:
        if (all)
            return LocalizationManager::text(
                LocalizedKey::all, m_turkish ? AppLanguage::turkish : AppLanguage::english);
        return category->categoryName;
    case IconRole:
        return all ? QStringLiteral("square.grid.2x2.fill") : categoryIconName(category->categoryName);
    case CountRole:
        // nullopt asks the view model for the total count; otherwise it asks for that category
        // id's count.
        return m_viewModel.channelCount(all ? std::nullopt : std::optional<QString>(category->categoryId));
    case SelectedRole:
        // The all chip is selected when no category is; a category chip is selected when its id
        // equals the selection.
        return all ? !m_selected.has_value() : m_selected == category->categoryId;
    default:
        return {};
    }
}

QHash<int, QByteArray> EPGCategoryChipModel::roleNames() const
{
    return {
        { CategoryIdRole, "categoryId" },
        { TitleRole, "title" },
        { IconRole, "icon" },
        { CountRole, "count" },
        { SelectedRole, "selected" },
    };
}

void EPGCategoryChipModel::setSelectedCategory(const std::optional<QString> &categoryId)
{
    if (m_selected == categoryId)
        return;
    m_selected = categoryId;
    // Only the selected flags are signalled; titles and counts stay as they are.
    refreshRoles({ SelectedRole });
}

void EPGCategoryChipModel::setTurkish(bool turkish)
{
    if (m_turkish == turkish)
        return;
    m_turkish = turkish;
    refreshRoles({ TitleRole });
}

void EPGCategoryChipModel::refreshRoles(const QList<int> &roles)
{
    // m_rows is always at least 1, so the range from the all chip to the last category is never
    // empty.
    emit dataChanged(index(0), index(m_rows - 1), roles);
}
