/*
 * Loads, holds and writes the personal lists, which are kept as one JSON value in the preferences.
 * decode turns the stored bytes into newest-first lists with one per id, the extra lists sharing
 * an id, and an id index. apply installs that result, either in the constructor or, for a
 * background load, once the thread-pool future finishes. Every change first publishes a pending
 * background load and edits m_lists; persist then re-sorts, rebuilds the index, signals, and
 * writes the visible and hidden lists back.
 */
#include "MacListStore.h"

#include "shared/model/JsonReader.h"
#include "shared/model/JsonWriter.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/Preferences.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

void sortNewestFirst(QList<MacUserList> &lists)
{
    // The sort is stable, so lists with equal stamps keep their current order; upsert and
    // changeList rely on this to keep a just-changed list in front.
    std::stable_sort(lists.begin(), lists.end(),
        [](const MacUserList &a, const MacUserList &b) { return a.updatedAt > b.updatedAt; });
}

} // namespace

MacListStore::Decoded MacListStore::decode(const QByteArray &bytes)
{
    Decoded decoded;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Parse errors and non-array values return no lists at all, and the whole byte string is kept
    // as unreadable.
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        decoded.unreadable = bytes;
        return decoded;
    }
    const QJsonArray array = document.array();
    QList<MacUserList> lists;
    lists.reserve(array.size());
    QJsonArray unreadable;
    for (const QJsonValue &element : array) {
        // One bad element costs only itself: it goes into the unreadable array, and the remaining
        // elements still decode.
        if (!element.isObject()) {
            unreadable.append(element);
            continue;
        }
        try {
            lists.append(MacUserList::fromJson(element.toObject()));
        } catch (const JsonDecodeError &) {
            unreadable.append(element);
        }
    }
    if (!unreadable.isEmpty())
        decoded.unreadable = QJsonDocument(unreadable).toJson(QJsonDocument::Compact);

    // Sorting before deduplication makes the kept list of each id its newest one. The hidden lists
    // stay newest-first too, and remove relies on that order when it picks a replacement.
    sortNewestFirst(lists);
    // The first of an id is shown and indexed; later ones are hidden.
    decoded.rows.reserve(lists.size());
    decoded.lists.reserve(lists.size());
    for (MacUserList &list : lists) {
        if (decoded.rows.contains(list.id)) {
            decoded.hidden.append(std::move(list));
        } else {
            decoded.rows.insert(list.id, decoded.lists.size());
            decoded.lists.append(std::move(list));
        }
    }
    return decoded;
}

MacListStore::MacListStore(Preferences &preferences, Clock clock, QObject *parent)
    : MacListStore(preferences, Loading::now, std::move(clock), parent)
{ }

MacListStore::MacListStore(Preferences &preferences, Loading loading, Clock clock, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_clock(std::move(clock))
{
    const QString key = QString::fromLatin1(defaultsKey);
    if (loading == Loading::now) {
        // When no value is stored, the store simply starts empty and still counts as loaded.
        if (const auto bytes = m_preferences.data(key))
            apply(decode(*bytes));
        m_loaded = true;
        return;
    }
    // A long or large stored value takes seconds to decode: the screens show
    // no lists until it is done.
    Preferences *source = &m_preferences;
    // The task captures only the preferences and the key, not this object; its result reaches the
    // store through the watcher on this thread.
    m_loading = QtConcurrent::run([source, key]() -> Decoded {
        const auto bytes = source->data(key);
        return bytes ? decode(*bytes) : Decoded {};
    });
    auto *watcher = new QFutureWatcher<Decoded>(this);
    // The watcher is parented to the store, so finished is delivered on the store's thread;
    // deleteLater removes the watcher after the call returns.
    connect(watcher, &QFutureWatcher<Decoded>::finished, this, [this, watcher] {
        watcher->deleteLater();
        finishBackgroundLoad();
    });
    watcher->setFuture(m_loading);
}

MacListStore::~MacListStore()
{
    // This blocks until a decode still running on the thread pool has ended.
    m_loading.waitForFinished();
}

MacListStore &MacListStore::shared()
{
    static MacListStore *store = new MacListStore(Preferences::shared(), Loading::inBackground);
    return *store;
}

void MacListStore::finishBackgroundLoad()
{
    // finishBackgroundLoad runs both from the watcher and from any change made before the load
    // ends. Whichever call comes second returns here.
    if (m_loaded)
        return;
    // This blocks the caller when a change arrives before the decode has finished.
    m_loading.waitForFinished();
    m_loaded = true;
    // Taken, not copied: a copy would share the lists with the finished
    // future, and the first change would then copy all of them here.
    apply(m_loading.takeResult());
    m_loading = {};
    emit listsChanged();
}

QDateTime MacListStore::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
}

const MacUserList *MacListStore::list(const QUuid &id) const
{
    const qsizetype index = indexOf(id);
    // The pointer addresses an element of m_lists, so it is only good until the next change
    // reorders or removes lists.
    return index < 0 ? nullptr : &m_lists[index];
}

void MacListStore::apply(Decoded decoded)
{
    // Swapped in whole: the index was built beside the decoding, so a long
    // stored value costs this thread nothing here.
    m_lists = std::move(decoded.lists);
    m_hidden = std::move(decoded.hidden);
    m_rows = std::move(decoded.rows);
    if (!decoded.unreadable)
        return;
    qWarning().noquote() << "[Lists] some stored personal list data does not decode; the lists that do are"
                         << m_lists.size();
    // The notice is raised only when these bytes were not already kept, so the same bad data is
    // reported only once.
    if (keepAside(*decoded.unreadable)) {
        m_unreadableNotice = true;
        emit unreadableNoticeChanged();
    }
}

bool MacListStore::keepAside(const QByteArray &bytes)
{
    const QString base = StorageService::undecodableBackupKey(QString::fromLatin1(defaultsKey));
    const QStringList keys = m_preferences.keys();
    for (const QString &key : keys) {
        // Identical bytes under the base key or any "base.<n>" key count as already kept.
        if ((key == base || key.startsWith(base + u'.')) && m_preferences.data(key) == bytes)
            return false;
    }
    QString target = base;
    // When the base key is taken, a millisecond suffix is tried and incremented until it is free.
    // For example, with base taken and now at 1000 ms, it tries base.1000, then base.1001.
    for (qint64 stamp = now().toMSecsSinceEpoch(); keys.contains(target); ++stamp)
        target = base + u'.' + QString::number(stamp);
    m_preferences.setData(target, bytes);
    qWarning().noquote() << "[Lists] the unreadable personal list data is kept under" << target;
    return true;
}

void MacListStore::acknowledgeUnreadableNotice()
{
    if (!m_unreadableNotice)
        return;
    m_unreadableNotice = false;
    emit unreadableNoticeChanged();
}

void MacListStore::sortLists()
{
    sortNewestFirst(m_lists);
    // Any reorder shifts positions, so the id index has to be rebuilt from scratch.
    m_rows = indexed(m_lists);
}

QHash<QUuid, qsizetype> MacListStore::indexed(const QList<MacUserList> &lists)
{
    QHash<QUuid, qsizetype> rows;
    rows.reserve(lists.size());
    for (qsizetype i = 0; i < lists.size(); ++i)
        rows.insert(lists[i].id, i);
    return rows;
}

qsizetype MacListStore::indexOf(const QUuid &id) const
{
    return m_rows.value(id, -1);
}

void MacListStore::persist()
{
    Q_ASSERT(
        !QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
    // Without this, a write made before the load was published would replace the stored value with
    // the still-empty lists.
    finishBackgroundLoad();
    sortLists();
    // The signal goes out before encoding, so the screens see the change even when the write below
    // is skipped.
    emit listsChanged();
    QByteArray bytes;
    try {
        // Hidden lists are written back as well, so stored lists that share an id are not lost.
        bytes = MacUserList::encode(m_lists + m_hidden);
    } catch (const JsonEncodeError &) {
        // The lists in memory keep the change; the stored value stays as it was.
        return;
    }
    m_preferences.setData(QString::fromLatin1(defaultsKey), bytes);
}

MacUserList MacListStore::upsert(const MacUserList &list)
{
    // The load must be published first, because indexOf answers for the loaded lists only.
    finishBackgroundLoad();
    MacUserList copy = list;
    copy.name = MacUserList::bounded(copy.name.trimmed(), MacUserList::maxNameLength);
    copy.note = MacUserList::bounded(copy.note.trimmed(), MacUserList::maxNoteLength);
    copy.updatedAt = now();
    const qsizetype index = indexOf(copy.id);
    if (index >= 0)
        m_lists.removeAt(index);
    // The new stamp, together with the stable sort, keeps this record first. Hidden lists with the
    // same id are left untouched.
    m_lists.prepend(copy);
    persist();
    return copy;
}

void MacListStore::remove(const QUuid &listId)
{
    finishBackgroundLoad();
    const qsizetype index = indexOf(listId);
    // For an unknown id nothing is removed, but persist still runs and listsChanged is still
    // emitted.
    if (index >= 0) {
        m_lists.removeAt(index);
        // The first match is the newest hidden list, because decode keeps m_hidden sorted
        // newest-first. persist then sorts it into place by its own stamp.
        const auto twin = std::find_if(
            m_hidden.begin(), m_hidden.end(), [&](const MacUserList &list) { return list.id == listId; });
        if (twin != m_hidden.end()) {
            m_lists.append(std::move(*twin));
            m_hidden.erase(twin);
        }
    }
    persist();
}

void MacListStore::changeList(const QUuid &listId, const std::function<void(MacUserList &)> &change)
{
    finishBackgroundLoad();
    const qsizetype index = indexOf(listId);
    // For an unknown id the lists are neither stamped nor written.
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
    // The lambda captures item by reference. That is fine here because changeList calls it before
    // returning.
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
