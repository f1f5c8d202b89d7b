#pragma once

#include "shared/viewmodels/ChannelListViewModel.h"

#include <QIdentityProxyModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The rows of the channel column: the view model's loaded pages with what a
// row shows besides the record's own roles (CatalogueRoles.h):
// - `numberText`: the number, at least three digits;
// - `initials`: what the logo tile shows without a logo;
// - `categoryName`: the channel's category name, null when it has none;
// - `nowTitle`: the row's second line: the programme on air for the
//   selected channel, else the category name; null when neither is known
//   (the view then writes the live text);
// - `selected`: whether the row is the selected channel.
class LiveTVChannelRows : public QIdentityProxyModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the live TV screen")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        NumberTextRole = CatalogueRoles::GenreRole + 100,
        InitialsRole,
        CategoryNameRole,
        NowTitleRole,
        SelectedRole,
    };

    explicit LiveTVChannelRows(ChannelListViewModel &viewModel, QObject *parent = nullptr);

    int count() const { return rowCount(); }
    // The selected channel's id and its programme on air; rows whose
    // selection or second line changes are announced.
    void setSelection(const std::optional<QString> &channelId, const std::optional<QString> &nowTitle);
    // The row of the first channel with `id`, -1 when none is loaded.
    int rowOf(const QString &id) const;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    void announce(int row);

    ChannelListViewModel &m_viewModel;
    std::optional<QString> m_selectedId;
    std::optional<QString> m_nowTitle;
};
