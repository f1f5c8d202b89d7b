#pragma once

#include "MacListContentRef.h"
#include "MacUserList.h"

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class Preferences;

// Owns every personal list, keeps them in the preferences as one JSON value
// and performs every change to them. Lists are kept newest change first.
// Main thread only.
//
// Stored lists are read one by one: every list that decodes is kept. The
// elements that do not (or the whole value, when it is no JSON array) are
// kept aside under "<key>.undecodable" (a later, different set under a key
// of its own; nothing kept aside is ever overwritten), and the store tells
// once that some list data could not be read. Of several stored lists with
// one id (merged or hand-edited data) the newest is shown; the others are
// written back with the lists and one of them takes its place when it is
// deleted.
class MacListStore : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    static constexpr auto defaultsKey = "mac.user.lists.v1";

    enum class Loading {
        now, // decoded in the constructor
        inBackground, // decoded on the thread pool and published on this thread
    };

    // What a stored value holds.
    struct Decoded
    {
        QList<MacUserList> lists; // newest first, one per id
        QList<MacUserList> hidden; // lists whose id an earlier list has
        QHash<QUuid, qsizetype> rows; // id -> index in `lists`
        // The unreadable elements as a JSON array, or the whole value when
        // it is not a JSON array.
        std::optional<QByteArray> unreadable;
    };
    // Decodes list by list and indexes the lists by id. Any thread.
    static Decoded decode(const QByteArray &bytes);

    // Reads the stored lists once.
    explicit MacListStore(Preferences &preferences, Clock clock = {}, QObject *parent = nullptr);
    MacListStore(Preferences &preferences, Loading loading, Clock clock = {}, QObject *parent = nullptr);
    ~MacListStore() override;

    // The store of the running program, over the shared preferences; its
    // lists arrive from the thread pool.
    static MacListStore &shared();

    // Empty until a background load is published.
    const QList<MacUserList> &lists() const { return m_lists; }
    bool isLoaded() const { return m_loaded; }
    // The list with this id, if any.
    const MacUserList *list(const QUuid &id) const;

    // Whether some stored list data could not be read and was kept aside,
    // and the user has not been told yet.
    bool hasUnreadableNotice() const { return m_unreadableNotice; }
    // The user has been told.
    void acknowledgeUnreadableNotice();

    // Every change first waits for a background load still running.
    // Inserts a new list or replaces the one with the same id (whole); trims
    // name and note, stamps updatedAt, persists. Returns the stored record.
    MacUserList upsert(const MacUserList &list);
    // Removes the list with this id (a hidden list with the same id takes
    // its place).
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
    void unreadableNoticeChanged();

private:
    void apply(Decoded decoded);
    void finishBackgroundLoad();
    // Keeps unreadable bytes aside; false when the same bytes are kept
    // already (the user was told then).
    bool keepAside(const QByteArray &bytes);
    void sortLists();
    // The id -> row index of `lists`.
    static QHash<QUuid, qsizetype> indexed(const QList<MacUserList> &lists);
    qsizetype indexOf(const QUuid &id) const;
    // Runs `change` on the list with this id, then stamps and persists.
    void changeList(const QUuid &listId, const std::function<void(MacUserList &)> &change);

    Preferences &m_preferences;
    Clock m_clock;
    QList<MacUserList> m_lists;
    QList<MacUserList> m_hidden;
    QHash<QUuid, qsizetype> m_rows; // id -> index in m_lists
    bool m_loaded = false;
    bool m_unreadableNotice = false;
    QFuture<Decoded> m_loading;
};
