/*
 * Lists the two fixed actions of a playlist row's menu, edit and delete, with titles in the
 * interface language and a flag that marks delete as destructive. The view reads `action` to know
 * which entry was picked. Only setLanguage changes what the rows show.
 */
#include "PlaylistRowMenuModel.h"

#include "shared/services/LocalizationManager.h"
#include "shared/services/LocalizedKey.h"

#include <array>

namespace {

struct Entry
{
    const char *action;
    LocalizedKey title;
    bool destructive;
};

// The table's order is the menu's order, and its action strings are the values the view receives.
constexpr std::array<Entry, 2> kEntries { {
    { "edit", LocalizedKey::edit, false },
    { "delete", LocalizedKey::delete_, true },
} };

} // namespace

PlaylistRowMenuModel::PlaylistRowMenuModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void PlaylistRowMenuModel::setLanguage(const QString &code)
{
    // A code that names no AppLanguage, or the language already set, changes nothing and emits no
    // signal.
    const auto language = fromRaw<AppLanguage>(code);
    if (!language || *language == m_language)
        return;
    m_language = *language;
    // Only the titles depend on the language, so TitleRole is announced for both rows.
    emit dataChanged(index(0), index(rowCount() - 1), { TitleRole });
    emit languageChanged();
}

int PlaylistRowMenuModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(kEntries.size());
}

QVariant PlaylistRowMenuModel::data(const QModelIndex &index, int role) const
{
    // checkIndex turns away indexes from another parent and rows out of range before the table is
    // read.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry &entry = kEntries[size_t(index.row())];
    switch (role) {
    case ActionRole:
        return QString::fromLatin1(entry.action);
    case TitleRole:
    // The display role gives the same localized title as `title`.
    case Qt::DisplayRole:
        return LocalizationManager::text(entry.title, m_language);
    case DestructiveRole:
        return entry.destructive;
    default:
        return {};
    }
}

QHash<int, QByteArray> PlaylistRowMenuModel::roleNames() const
{
    return { { ActionRole, "action" }, { TitleRole, "title" }, { DestructiveRole, "destructive" } };
}
