#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The season chips of the episode player's side panel: one per season, in
// the order given ("S1", "S12"), those with the chosen season's number
// marked. Choosing another season only moves the marks, so the chips stay
// as they are; they are made anew only when the seasons themselves change.
//
// Roles: seasonNumber, label, selected.
class EpisodeSeasonChipsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the episode player")

public:
    enum Role { SeasonNumberRole = Qt::UserRole + 1, LabelRole, SelectedRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The season numbers of the chips, in order.
    void setSeasons(const QList<qint64> &numbers);
    // The chosen season's number; none marks no chip.
    void setSelected(std::optional<qint64> number);
    const QList<qint64> &seasons() const { return m_numbers; }

private:
    bool isSelected(int row) const { return m_selected && m_numbers.at(row) == *m_selected; }

    QList<qint64> m_numbers;
    std::optional<qint64> m_selected;
};
