#include "MacListStore.h"

#include "shared/model/JsonReader.h"
#include "shared/model/JsonWriter.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/Preferences.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

#include <algorithm>

using namespace Qt::StringLiterals;

MacListStore::MacListStore(Preferences &preferences, Clock clock, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_clock(std::move(clock))
{
    load();
}

MacListStore &MacListStore::shared()
{
    static MacListStore *store = new MacListStore(Preferences::shared());
    return *store;
}

QDateTime MacListStore::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
}

const MacUserList *MacListStore::list(const QUuid &id) const
{
    const qsizetype index = indexOf(id);
    return index < 0 ? nullptr : &m_lists[index];
}

void MacListStore::load()
{
    const auto bytes = m_preferences.data(QString::fromLatin1(defaultsKey));
    if (!bytes)
        return;
    try {
        m_lists = MacUserList::decode(*bytes);
    } catch (const JsonDecodeError &error) {
        m_lists.clear();
        m_unreadable = *bytes;
        qWarning().noquote() << "[Lists] the stored personal lists do not decode (" << error.path()
                             << "); they are kept aside before anything is written";
        return;
    }
    sortLists();
}

void MacListStore::sortLists()
{
    std::stable_sort(m_lists.begin(), m_lists.end(),
        [](const MacUserList &a, const MacUserList &b) { return a.updatedAt > b.updatedAt; });
}

qsizetype MacListStore::indexOf(const QUuid &id) const
{
    for (qsizetype i = 0; i < m_lists.size(); ++i) {
        if (m_lists[i].id == id)
            return i;
    }
    return -1;
}

void MacListStore::persist()
{
    Q_ASSERT(
        !QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
    sortLists();
    emit listsChanged();
    QByteArray bytes;
    try {
        bytes = MacUserList::encode(m_lists);
    } catch (const JsonEncodeError &) {
        // The lists in memory keep the change; the stored value stays as it was.
        return;
    }
    const QString key = QString::fromLatin1(defaultsKey);
    if (m_unreadable) {
        const QString backup = StorageService::undecodableBackupKey(key);
        m_preferences.setData(backup, *m_unreadable);
        qWarning().noquote() << "[Lists] the unreadable personal lists are kept under" << backup;
        m_unreadable.reset();
    }
    m_preferences.setData(key, bytes);
}

MacUserList MacListStore::upsert(const MacUserList &list)
{
    MacUserList copy = list;
    copy.name = copy.name.trimmed();
    copy.note = copy.note.trimmed();
    copy.updatedAt = now();
    const qsizetype index = indexOf(copy.id);
    if (index >= 0)
        m_lists.removeAt(index);
    m_lists.prepend(copy);
    persist();
    return copy;
}

void MacListStore::remove(const QUuid &listId)
{
    m_lists.removeIf([&](const MacUserList &list) { return list.id == listId; });
    persist();
}

void MacListStore::changeList(const QUuid &listId, const std::function<void(MacUserList &)> &change)
{
    const qsizetype index = indexOf(listId);
    if (index < 0)
        return;
    change(m_lists[index]);
    m_lists[index].updatedAt = now();
    // Ahead of lists stamped in the same millisecond, so the list just
    // changed is always the first.
    m_lists.move(index, 0);
    persist();
}

void MacListStore::removeItem(const MacListContentRef &item, const QUuid &listId)
{
    changeList(listId, [&](MacUserList &list) { list.strip(item); });
}

void MacListStore::toggle(const MacListContentRef &item, const QUuid &listId)
{
    changeList(listId, [&](MacUserList &list) {
        if (list.contains(item))
            list.strip(item);
        else
            list.add(item);
    });
}
