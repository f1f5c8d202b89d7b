#pragma once

#include <QAbstractListModel>

#include <optional>

class EPGViewModel;

// The guide's category chips: "all channels" first, then one per live
// category in the view model's order.
//
// Roles: categoryId (empty for all channels), title, icon (symbol name),
// count (the view model's count for the chip), selected.
class EPGCategoryChipModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        CategoryIdRole = Qt::UserRole + 1,
        TitleRole,
        IconRole,
        CountRole,
        SelectedRole,
    };

    explicit EPGCategoryChipModel(EPGViewModel &viewModel, QObject *parent = nullptr);

    int count() const { return rowCount(); }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setSelectedCategory(const std::optional<QString> &categoryId);
    void setTurkish(bool turkish);

signals:
    void countChanged();

private:
    void refreshRoles(const QList<int> &roles);

    EPGViewModel &m_viewModel;
    std::optional<QString> m_selected;
    bool m_turkish = true;
    int m_rows = 1;
};
