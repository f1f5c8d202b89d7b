#pragma once

#include "MacListContentRef.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QUuid>

#include <optional>

class MacListStore;

// The personal lists as rows for QML, in the store's order. Follows every
// change of the store with row moves, inserts and removals, so views can
// animate a list that moves to the top. With an item set (the add-to-list
// sheet), each row also tells whether the list holds it. A row's count text
// is in plain digits ("1200 items", "1200 içerik"), in the language set.
class MacListsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the lists controllers")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        ListIdRole = Qt::UserRole + 1,
        NameRole,
        NoteRole,
        IconRole,
        AccentHexRole,
        ItemCountRole,
        MovieCountRole,
        SeriesCountRole,
        ChannelCountRole,
        IsMemberRole,
        AccentRole, // the accent as a colour (black when the text is no colour)
        ItemCountTextRole, // the item count with its word
    };

    explicit MacListsModel(MacListStore &store, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_ids.size()); }
    void setItem(std::optional<MacListContentRef> item);
    const std::optional<MacListContentRef> &item() const { return m_item; }
    bool turkish() const { return m_turkish; }
    void setTurkish(bool turkish);

signals:
    void countChanged();

private:
    void sync();

    MacListStore &m_store;
    QList<QUuid> m_ids;
    std::optional<MacListContentRef> m_item;
    bool m_turkish = true;
};
