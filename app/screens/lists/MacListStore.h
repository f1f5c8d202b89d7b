#pragma once

#include "MacListContentRef.h"
#include "MacUserList.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <functional>

class Preferences;

// Owns every personal list, keeps them in the preferences as one JSON value
// and performs every change to them. Lists are kept newest change first.
// Main thread only.
class MacListStore : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    static constexpr auto defaultsKey = "mac.user.lists.v1";

    // Reads the stored lists once.
    explicit MacListStore(Preferences &preferences, Clock clock = {}, QObject *parent = nullptr);

    // The store of the running program, over the shared preferences.
    static MacListStore &shared();

    const QList<MacUserList> &lists() const { return m_lists; }
    // The first list with this id, if any.
    const MacUserList *list(const QUuid &id) const;

    // Inserts a new list or replaces the one with the same id (whole); trims
    // name and note, stamps updatedAt, persists. Returns the stored record.
    MacUserList upsert(const MacUserList &list);
    // Removes every list with this id.
    void remove(const QUuid &listId);
    // Takes the item out of the list (every occurrence); stamps and persists
    // even when the list did not hold it. Nothing happens for an unknown id.
    void removeItem(const MacListContentRef &item, const QUuid &listId);
    // Adds the item when the list lacks it, else removes it; stamps and
    // persists. Nothing happens for an unknown id.
    void toggle(const MacListContentRef &item, const QUuid &listId);
    // Sorts the lists and writes them to the preferences.
    void persist();

    QDateTime now() const;

signals:
    // After every change of the lists.
    void listsChanged();

private:
    void load();
    void sortLists();
    qsizetype indexOf(const QUuid &id) const;
    // Runs `change` on the list with this id, then stamps and persists.
    void changeList(const QUuid &listId, const std::function<void(MacUserList &)> &change);

    Preferences &m_preferences;
    Clock m_clock;
    QList<MacUserList> m_lists;
    // Bytes read at start that did not decode: kept aside before the first
    // write replaces them.
    std::optional<QByteArray> m_unreadable;
};
