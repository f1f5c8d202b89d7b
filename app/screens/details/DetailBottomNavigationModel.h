#pragma once

#include "shared/services/LocalizedKey.h"
#include "app/shell/NavigationItem.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

class LocalizationManager;

// The floating bar along the bottom of the film and series pages: seven
// sections in a fixed order (home, live TV, films, series, lists, search,
// settings), each with its symbol, its title in the current language
// (Turkish while the language is "tr", English otherwise) and whether it is
// the page's own section. Pressing an item only reports it (`selected`);
// the page decides what happens.
class DetailBottomNavigationModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    // A raw NavigationItem value; a section without an item lights nothing.
    Q_PROPERTY(QString activeItem READ activeItem WRITE setActiveItem NOTIFY activeItemChanged)

public:
    enum Role { ItemRole = Qt::UserRole + 1, IconRole, TitleRole, ActiveRole };

    struct Entry
    {
        NavigationItem item;
        QString icon;
        LocalizedKey title;
    };

    explicit DetailBottomNavigationModel(QObject *parent = nullptr);
    DetailBottomNavigationModel(LocalizationManager &localization, QObject *parent = nullptr);

    static const QList<Entry> &entries();

    QString activeItem() const { return m_activeItem; }
    void setActiveItem(const QString &item);

    // Reports the item of `row` through `selected`, also the active one.
    Q_INVOKABLE void select(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void activeItemChanged();
    void selected(const QString &item);

private:
    void refreshAll();

    LocalizationManager &m_localization;
    QString m_activeItem;
};
