#pragma once

#include "shared/services/LocalizedKey.h"
#include "NavigationManager.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class LocalizationManager;

// The entries of the shell's floating bottom bar: nine sections in a fixed
// order, each with its symbol, its title in the current language (Turkish
// while the language is "tr", English otherwise) and whether it is lit for
// the navigation's current item (the programme guide lights live TV, the
// favourites and history tabs light their section).
class BottomNavigationModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NavigationManager *navigation READ navigation WRITE setNavigation NOTIFY navigationChanged)

public:
    enum Role { ItemRole = Qt::UserRole + 1, IconRole, TitleRole, SelectedRole };

    struct Entry
    {
        NavigationItem item;
        const char *icon;
        LocalizedKey title;
    };

    explicit BottomNavigationModel(QObject *parent = nullptr);
    BottomNavigationModel(LocalizationManager &localization, QObject *parent = nullptr);

    static const QList<Entry> &entries();
    // Whether the entry of `entry` is lit while `current` is shown.
    static bool isSelected(NavigationItem entry, NavigationItem current);

    NavigationManager *navigation() const { return m_navigation; }
    void setNavigation(NavigationManager *navigation);

    // What a click on the entry of `item` (a raw value) does: selects it.
    Q_INVOKABLE void select(const QString &item);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void navigationChanged();

private:
    void selectionChanged();
    void languageChanged();

    LocalizationManager &m_localization;
    QPointer<NavigationManager> m_navigation;
    QMetaObject::Connection m_selectionConnection;
};
