/*
 * Backs the film genre rail as a list model whose row 0 is "All" and whose later rows follow the
 * categories. setState swaps in a whole State, and data reads titles, symbols, counts and
 * selection from it on demand.
 */
#include "MovieCategoryRailModel.h"

#include "GenreSymbols.h"
#include "shared/services/LocalizationManager.h"
#include "shared/services/CountText.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// Rows count as the same only when ids and names match pair by pair in order, so a reorder or a
// rename counts as a change.
bool sameRows(const QList<Category> &a, const QList<Category> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).categoryId != b.at(i).categoryId || a.at(i).categoryName != b.at(i).categoryName)
            return false;
    }
    return true;
}

} // namespace

MovieCategoryRailModel::MovieCategoryRailModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

void MovieCategoryRailModel::setState(State state)
{
    if (!sameRows(state.categories, m_state.categories)) {
        beginResetModel();
        m_state = std::move(state);
        endResetModel();
        return;
    }
    m_state = std::move(state);
    // The rows are unchanged, so only the texts that depend on language, counts or selection are
    // refreshed. The "All" row keeps rowCount at least 1, so this range is never empty.
    emit dataChanged(index(0), index(rowCount() - 1), { TitleRole, CountTextRole, SelectedRole });
}

qint64 MovieCategoryRailModel::countFor(const std::optional<QString> &categoryId) const
{
    if (!categoryId)
        return m_state.total;
    return m_state.counts.value(*categoryId, 0);
}

int MovieCategoryRailModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_state.categories.size()) + 1;
}

QVariant MovieCategoryRailModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const bool all = index.row() == 0;
    // Rows are offset by one for "All": with categories [A, B], rowCount is 3 and row 2 reads B.
    const Category *category = all ? nullptr : &m_state.categories.at(index.row() - 1);
    const std::optional<QString> id = all ? std::nullopt : std::optional<QString>(category->categoryId);
    switch (role) {
    case CategoryIdRole:
        return id.value_or(QString());
    case TitleRole:
        if (all)
            return LocalizationManager::text(LocalizedKey::all, m_state.language);
        return category->categoryName;
    case IconRole:
        return all ? GenreSymbols::allSymbol() : GenreSymbols::symbolFor(category->categoryName);
    case CountTextRole:
        return CountText::grouped(countFor(id), m_state.language);
    case SelectedRole:
        // "All" has no id, so it is selected exactly when no genre is chosen, both sides being
        // empty optionals.
        return m_state.selected == id;
    default:
        return {};
    }
}

QHash<int, QByteArray> MovieCategoryRailModel::roleNames() const
{
    return { { CategoryIdRole, "categoryId" }, { TitleRole, "title" }, { IconRole, "icon" },
        { CountTextRole, "countText" }, { SelectedRole, "selected" } };
}
