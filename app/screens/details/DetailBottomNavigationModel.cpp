#include "DetailBottomNavigationModel.h"

#include "shared/services/LocalizationManager.h"

using namespace Qt::StringLiterals;

DetailBottomNavigationModel::DetailBottomNavigationModel(QObject *parent)
    : DetailBottomNavigationModel(LocalizationManager::shared(), parent)
{ }

DetailBottomNavigationModel::DetailBottomNavigationModel(LocalizationManager &localization, QObject *parent)
    : QAbstractListModel(parent)
    , m_localization(localization)
{
    connect(&m_localization, &LocalizationManager::currentLanguageChanged, this,
        &DetailBottomNavigationModel::refreshAll);
}

const QList<DetailBottomNavigationModel::Entry> &DetailBottomNavigationModel::entries()
{
    static const QList<Entry> all {
        { NavigationItem::home, u"house"_s, u"Ana Sayfa"_s, u"Home"_s },
        { NavigationItem::liveTV, u"dot.radiowaves.left.and.right"_s, u"Canlı TV"_s, u"Live TV"_s },
        { NavigationItem::movies, u"film"_s, u"Filmler"_s, u"Movies"_s },
        { NavigationItem::series, u"tv"_s, u"Diziler"_s, u"Series"_s },
        { NavigationItem::lists, u"list.bullet.rectangle"_s, u"Listeler"_s, u"Lists"_s },
        { NavigationItem::search, u"magnifyingglass"_s, u"Ara"_s, u"Search"_s },
        { NavigationItem::settings, u"gearshape"_s, u"Ayarlar"_s, u"Settings"_s },
    };
    return all;
}

void DetailBottomNavigationModel::setActiveItem(const QString &item)
{
    if (item == m_activeItem)
        return;
    m_activeItem = item;
    emit activeItemChanged();
    refreshAll();
}

void DetailBottomNavigationModel::select(int row)
{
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
        return m_localization.currentLanguage() == AppLanguage::turkish ? entry.turkishTitle
                                                                        : entry.englishTitle;
    case ActiveRole:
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
    if (!entries().isEmpty())
        emit dataChanged(index(0), index(int(entries().size()) - 1));
}
