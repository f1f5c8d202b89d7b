/*
 * Serves season chips to QML from a list of season numbers and one optional chosen number. A row
 * is marked when its number equals the chosen one, so duplicate numbers are all marked.
 */
#include "EpisodeSeasonChipsModel.h"

int EpisodeSeasonChipsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_numbers.size());
}

QVariant EpisodeSeasonChipsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_numbers.size())
        return {};
    switch (role) {
    case SeasonNumberRole:
        return m_numbers.at(index.row());
    case LabelRole:
        return QStringLiteral("S") + QString::number(m_numbers.at(index.row()));
    case SelectedRole:
        return isSelected(index.row());
    default:
        return {};
    }
}

QHash<int, QByteArray> EpisodeSeasonChipsModel::roleNames() const
{
    return { { SeasonNumberRole, "seasonNumber" }, { LabelRole, "label" }, { SelectedRole, "selected" } };
}

void EpisodeSeasonChipsModel::setSeasons(const QList<qint64> &numbers)
{
    // An equal list keeps the chips, so views don't rebuild them.
    if (numbers == m_numbers)
        return;
    beginResetModel();
    m_numbers = numbers;
    endResetModel();
}

void EpisodeSeasonChipsModel::setSelected(std::optional<qint64> number)
{
    if (number == m_selected)
        return;
    const std::optional<qint64> before = m_selected;
    m_selected = number;
    // Only the chips whose mark flips are told: those of the old number and
    // those of the new one.
    for (int row = 0; row < m_numbers.size(); ++row) {
        const qint64 season = m_numbers.at(row);
        if ((before && season == *before) || (number && season == *number))
            emit dataChanged(index(row), index(row), { SelectedRole });
    }
}
