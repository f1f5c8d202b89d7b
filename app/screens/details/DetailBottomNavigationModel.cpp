/*
 * Is the list model for the detail pages' bottom bar, over a fixed static table whose rows map one
 * to one to entries(). Titles are looked up in LocalizationManager on each data() call, and the
 * active flag is computed there too. A language change or a new active item therefore only needs
 * refreshAll to re-emit dataChanged over all rows for views to read them again. select only emits
 * the raw item; nothing here changes the active item in response.
 */
#include "DetailBottomNavigationModel.h"

#include "shared/services/LocalizationManager.h"

using namespace Qt::StringLiterals;

// Uses the shared LocalizationManager; the reference kept must outlive the model.
DetailBottomNavigationModel::DetailBottomNavigationModel(QObject *parent)
    : DetailBottomNavigationModel(LocalizationManager::shared(), parent)
{ }

DetailBottomNavigationModel::DetailBottomNavigationModel(LocalizationManager &localization, QObject *parent)
    : QAbstractListModel(parent)
    , m_localization(localization)
{
    // The connection is tied to this object, so it ends when the model is destroyed.
    connect(&m_localization, &LocalizationManager::currentLanguageChanged, this,
        &DetailBottomNavigationModel::refreshAll);
}

const QList<DetailBottomNavigationModel::Entry> &DetailBottomNavigationModel::entries()
{
    static const QList<Entry> all {
        { NavigationItem::home, u"house"_s, LocalizedKey::home },
        { NavigationItem::liveTV, u"dot.radiowaves.left.and.right"_s, LocalizedKey::liveTV },
        { NavigationItem::movies, u"film"_s, LocalizedKey::movies },
        { NavigationItem::series, u"tv"_s, LocalizedKey::series },
        { NavigationItem::lists, u"list.bullet.rectangle"_s, LocalizedKey::lists },
        { NavigationItem::search, u"magnifyingglass"_s, LocalizedKey::search },
        { NavigationItem::settings, u"gearshape"_s, LocalizedKey::settings },
    };
    return all;
}

void DetailBottomNavigationModel::setActiveItem(const QString &item)
{
    if (item == m_activeItem)
        return;
    m_activeItem = item;
    emit activeItemChanged();
    // Only the active role changes, but all rows are refreshed because the previous active row is
    // not kept.
    refreshAll();
}

void DetailBottomNavigationModel::select(int row)
{
    // Rows outside the table are ignored and emit nothing.
    if (row < 0 || row >= entries().size())
        return;
    emit selected(toRaw(entries().at(row).item));
}

int DetailBottomNavigationModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(entries().size());
}

QVariant DetailBottomNavigationModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= entries().size())
        return {};
    const Entry &entry = entries().at(index.row());
    switch (role) {
    case ItemRole:
        return toRaw(entry.item);
    case IconRole:
        return entry.icon;
    case TitleRole:
        return m_localization.string(entry.title);
    case ActiveRole:
        // Compares raw text, so an activeItem matching no entry lights no row.
        return toRaw(entry.item) == m_activeItem;
    default:
        return {};
    }
}

QHash<int, QByteArray> DetailBottomNavigationModel::roleNames() const
{
    return { { ItemRole, "item" }, { IconRole, "icon" }, { TitleRole, "title" }, { ActiveRole, "active" } };
}

void DetailBottomNavigationModel::refreshAll()
{
    // No roles list is given, so views treat every role of every row as changed.
    if (!entries().isEmpty())
        emit dataChanged(index(0), index(int(entries().size()) - 1));
}
