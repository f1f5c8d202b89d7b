/*
 * Presents the fixed bottom-bar entries as a QML list model. Titles come from the
 * LocalizationManager, and rows are refreshed when the language changes. The lit state comes from
 * an optional NavigationManager: setNavigation rewires the selection signal, and a click passes
 * the raw item back through select(). Title and selection refreshes always cover every row, since
 * the entries never change.
 */
#include "BottomNavigationModel.h"

#include "NavigationManager.h"
#include "shared/services/LocalizationManager.h"

// Uses LocalizationManager::shared(), so QML can create the element with no arguments.
BottomNavigationModel::BottomNavigationModel(QObject *parent)
    : BottomNavigationModel(LocalizationManager::shared(), parent)
{ }

BottomNavigationModel::BottomNavigationModel(LocalizationManager &localization, QObject *parent)
    : QAbstractListModel(parent)
    , m_localization(localization)
{
    connect(&localization, &LocalizationManager::currentLanguageChanged, this,
        &BottomNavigationModel::languageChanged);
}

const QList<BottomNavigationModel::Entry> &BottomNavigationModel::entries()
{
    // The order here is the row order, so row i is entries()[i].
    static const QList<Entry> all {
        { NavigationItem::home, "house", LocalizedKey::home },
        { NavigationItem::liveTV, "dot.radiowaves.left.and.right", LocalizedKey::liveTV },
        { NavigationItem::movies, "film", LocalizedKey::movies },
        { NavigationItem::series, "tv", LocalizedKey::series },
        { NavigationItem::lists, "list.bullet.rectangle", LocalizedKey::lists },
        { NavigationItem::favorites, "heart", LocalizedKey::favorites },
        { NavigationItem::history, "clock.arrow.circlepath", LocalizedKey::history },
        { NavigationItem::search, "magnifyingglass", LocalizedKey::search },
        { NavigationItem::settings, "gearshape", LocalizedKey::settings },
    };
    return all;
}

bool BottomNavigationModel::isSelected(NavigationItem entry, NavigationItem current)
{
    // Example: while favoriteMovies is shown, only the favorites row is lit, and the programme
    // guide lights liveTV. Any other item lights only its own entry.
    switch (current) {
    case NavigationItem::epg:
        return entry == NavigationItem::liveTV;
    case NavigationItem::favoriteChannels:
    case NavigationItem::favoriteMovies:
    case NavigationItem::favoriteSeries:
        return entry == NavigationItem::favorites;
    case NavigationItem::historyChannels:
    case NavigationItem::historyMovies:
    case NavigationItem::historySeries:
        return entry == NavigationItem::history;
    default:
        return entry == current;
    }
}

void BottomNavigationModel::setNavigation(NavigationManager *navigation)
{
    // Setting the same manager again does nothing and emits no signals.
    if (navigation == m_navigation)
        return;
    // The old connection is dropped first, so the previous manager's changes no longer refresh
    // rows.
    disconnect(m_selectionConnection);
    m_navigation = navigation;
    if (navigation) {
        m_selectionConnection = connect(navigation, &NavigationManager::selectedItemChanged, this,
            &BottomNavigationModel::selectionChanged);
    }
    // Runs even when navigation becomes null, so every row then reports false for SelectedRole.
    selectionChanged();
    emit navigationChanged();
}

void BottomNavigationModel::select(const QString &item)
{
    // Without a navigation manager, the click is ignored. The raw text is passed on unchecked.
    if (m_navigation)
        m_navigation->setSelectedItemRaw(item);
}

int BottomNavigationModel::rowCount(const QModelIndex &parent) const
{
    // The model is a flat list: any valid parent has no children.
    return parent.isValid() ? 0 : int(entries().size());
}

QVariant BottomNavigationModel::data(const QModelIndex &index, int role) const
{
    // Negative rows are already excluded by isValid.
    if (!index.isValid() || index.row() >= entries().size())
        return {};
    const Entry &entry = entries().at(index.row());
    switch (role) {
    case ItemRole:
        return toRaw(entry.item);
    case IconRole:
        return QString::fromLatin1(entry.icon);
    case TitleRole:
    case Qt::DisplayRole:
        return m_localization.string(entry.title);
    case SelectedRole:
        // Reports false while no manager is set. QPointer also becomes null if the manager is
        // destroyed.
        return m_navigation && isSelected(entry.item, m_navigation->selectedItem());
    default:
        return {};
    }
}

QHash<int, QByteArray> BottomNavigationModel::roleNames() const
{
    return { { ItemRole, "item" }, { IconRole, "icon" }, { TitleRole, "title" },
        { SelectedRole, "selected" } };
}

void BottomNavigationModel::selectionChanged()
{
    // Only SelectedRole changes, and it changes for all rows, since moving the selection can
    // relight any entry.
    emit dataChanged(index(0), index(rowCount() - 1), { SelectedRole });
}

void BottomNavigationModel::languageChanged()
{
    // Both roles are refreshed because data() returns the same localised text for TitleRole and
    // Qt::DisplayRole.
    emit dataChanged(index(0), index(rowCount() - 1), { TitleRole, Qt::DisplayRole });
}
