/*
 * Tests how user lists are stored. MacUserList turns a list of lists into a JSON array and back.
 * MacListStore reads that array from one MemoryPreferences key, shows the lists newest first and
 * writes the whole array back after each change. Unreadable elements are copied once to a backup
 * key and reported through a notice until it is acknowledged. StepClock drives the store so every
 * change gets a known stamp, and MacListsModel is checked to follow the store with row moves
 * rather than resets. Background loading is checked by waiting for listsChanged, and by changing
 * the store before that signal arrives.
 */
#include "app/screens/lists/MacListStore.h"
#include "app/screens/lists/MacListsModel.h"
#include "shared/model/JsonReader.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/MemoryPreferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The preferences key that every test seeds or inspects. The backup key for unreadable data comes
// from StorageService::undecodableBackupKey applied to it.
const QString key = u"mac.user.lists.v1"_s;

// A clock the test moves by hand, one millisecond at a time by default.
struct StepClock
{
    // Starting moment of the clock. Each call advances the time before returning it, so the first
    // stamp handed out is stepMs later than this value, and clock.time always holds the last stamp
    // given.
    QDateTime time = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    // Setting this to zero makes every call return the same moment. Tests use that to check
    // ordering that cannot come from the stamps.
    int stepMs = 1;
    QDateTime operator()()
    {
        time = time.addMSecs(stepMs);
        return time;
    }
};

// Gives a new list with a fresh id, with its stamps taken from `updated`, and only the name set.
// Loaded lists are sorted by the stamp passed here.
MacUserList makeList(const QString &name, const QDateTime &updated)
{
    MacUserList list = MacUserList::makeNew(updated);
    list.name = name;
    return list;
}

// Reads the store's current order as names, the form that most ordering checks compare against.
QStringList names(const MacListStore &store)
{
    QStringList result;
    for (const MacUserList &list : store.lists())
        result.append(list.name);
    return result;
}

// Parses the value last written under key. It dereferences the optional, so it may only be called
// once something has been stored there.
QJsonArray storedArray(const MemoryPreferences &preferences)
{
    return QJsonDocument::fromJson(*preferences.data(key)).array();
}

} // namespace

TEST(MacUserListCodec, RoundTripKeepsEveryFieldAndFractionsOfSeconds)
{
    // The 123 milliseconds check that fractions of a second survive both the seconds-based stored
    // form and decoding.
    MacUserList list = MacUserList::makeNew(QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::UTC));
    list.name = u"Akşam"_s;
    list.note = u"hafta sonu"_s;
    list.icon = u"star.fill"_s;
    list.accentHex = u"FF7A59"_s;
    list.movieIds = { 7, 3, 9 };
    list.seriesIds = { 42 };
    list.channelIds = { u"trt1"_s, u"7"_s };
    // updatedAt differs from createdAt, so a codec that swapped the two or wrote one value for
    // both would fail the equality below.
    list.updatedAt = list.createdAt.addMSecs(456);

    const QByteArray bytes = MacUserList::encode({ list });
    const QJsonObject object = QJsonDocument::fromJson(bytes).array().at(0).toObject();
    // The stored form: upper-case id, dates in seconds since 2001 with fractions.
    EXPECT_EQ(object.value("id"_L1).toString(), list.id.toString(QUuid::WithoutBraces).toUpper());
    // Worked value: 1,700,000,000.123 seconds since 1970 minus 978,307,200 gives 721,692,800.123
    // seconds since 2001.
    EXPECT_DOUBLE_EQ(object.value("createdAt"_L1).toDouble(), 1'700'000'000.123 - 978'307'200.0);
    // The encoded object has exactly ten keys, so adding or dropping a stored field changes this
    // count.
    EXPECT_EQ(object.keys().size(), 10);

    const QList<MacUserList> decoded = MacUserList::decode(bytes);
    ASSERT_EQ(decoded.size(), 1);
    // List equality covers every field set above, including the millisecond-precise stamps.
    EXPECT_EQ(decoded[0], list);
}

TEST(MacUserListCodec, AnyBadElementMakesTheWholeValueUnreadable)
{
    const MacUserList good = MacUserList::makeNew(QDateTime::currentDateTimeUtc());
    const QJsonObject goodObject = good.toJson();
    struct Case
    {
        const char *what;
        std::function<void(QJsonObject &)> spoil;
    };
    // Each case damages one field of an otherwise valid object in a different way: a missing key,
    // a null, wrong element types in either id array, an id that is not a UUID, and a date given
    // as text.
    const Case cases[] = {
        { "missing note", [](QJsonObject &o) { o.remove("note"_L1); } },
        { "null name", [](QJsonObject &o) { o.insert("name"_L1, QJsonValue::Null); } },
        { "text in movie ids", [](QJsonObject &o) { o.insert("movieIds"_L1, QJsonArray { u"5"_s }); } },
        { "number in channel ids", [](QJsonObject &o) { o.insert("channelIds"_L1, QJsonArray { 5 }); } },
        { "bad id", [](QJsonObject &o) { o.insert("id"_L1, u"not-a-uuid"_s); } },
        { "date as text", [](QJsonObject &o) { o.insert("updatedAt"_L1, u"2026-01-01"_s); } },
    };
    for (const Case &c : cases) {
        QJsonObject spoiled = goodObject;
        c.spoil(spoiled);
        // The spoiled object follows a good one. The throw therefore shows that
        // MacUserList::decode rejects the whole array instead of returning its readable part.
        const QByteArray bytes = QJsonDocument(QJsonArray { goodObject, spoiled }).toJson();
        EXPECT_THROW(MacUserList::decode(bytes), JsonDecodeError) << c.what;
    }
    // Unknown keys are ignored.
    QJsonObject extra = goodObject;
    extra.insert("colour"_L1, u"red"_s);
    // value(0) gives a default-built list when the result is empty, and that would not equal good,
    // so this also proves that the element was decoded.
    EXPECT_EQ(MacUserList::decode(QJsonDocument(QJsonArray { extra }).toJson()).value(0), good);
}

TEST(MacListStore, LoadsNewestFirstAndKeepsTiesInStoredOrder)
{
    MemoryPreferences preferences;
    const QDateTime t0 = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    // old is stored first. tieA and tieB both come 60 seconds after it, and new comes 120 seconds
    // after it. tieA is stored before tieB, so only a stable sort gives the order checked below.
    const QList<MacUserList> stored { makeList(u"old"_s, t0), makeList(u"tieA"_s, t0.addSecs(60)),
        makeList(u"new"_s, t0.addSecs(120)), makeList(u"tieB"_s, t0.addSecs(60)) };
    preferences.setData(key, MacUserList::encode(stored));

    // The lists are read in the constructor here, so they can be inspected immediately.
    MacListStore store(preferences, StepClock {});
    EXPECT_EQ(names(store), (QStringList { u"new"_s, u"tieA"_s, u"tieB"_s, u"old"_s }));
}

TEST(MacListStore, FirstStartHasNoListsAndWritesNothing)
{
    MemoryPreferences preferences;
    MacListStore store(preferences, StepClock {});
    EXPECT_TRUE(store.lists().isEmpty());
    // With no stored value, loading writes nothing back, not even an empty array.
    EXPECT_FALSE(preferences.contains(key));
}

TEST(MacListStore, OneUnreadableListHidesNoOtherAndIsKeptAside)
{
    MemoryPreferences preferences;
    const QDateTime t0 = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    // The broken element lacks its note. It sits between two good lists, and a bare number follows
    // them. first and second have different stamps, so their shown order comes from sorting.
    QJsonObject broken = makeList(u"broken"_s, t0).toJson();
    broken.remove("note"_L1);
    const QJsonArray stored { makeList(u"first"_s, t0.addSecs(2)).toJson(), broken,
        makeList(u"second"_s, t0.addSecs(1)).toJson(), 42 };
    const QByteArray original = QJsonDocument(stored).toJson();
    preferences.setData(key, original);
    // Where unreadable elements are copied.
    const QString aside = StorageService::undecodableBackupKey(key);

    MacListStore store(preferences, StepClock {});
    EXPECT_EQ(names(store), (QStringList { u"first"_s, u"second"_s }));
    EXPECT_TRUE(store.hasUnreadableNotice());
    // Only the unreadable elements are kept aside, as they were; the stored
    // value is untouched until a change.
    EXPECT_EQ(QJsonDocument::fromJson(preferences.data(aside).value_or(QByteArray())).array(),
        (QJsonArray { broken, 42 }));
    // The main value still holds all four elements, byte for byte, until a change is written.
    EXPECT_EQ(*preferences.data(key), original);

    // "New List" keeps every readable list.
    store.upsert(makeList(u"fresh"_s, QDateTime::currentDateTimeUtc()));
    // The rewritten array holds first, second and fresh. The broken element and the number are now
    // kept only under the backup key.
    EXPECT_EQ(storedArray(preferences).size(), 3);
    store.acknowledgeUnreadableNotice();
    EXPECT_FALSE(store.hasUnreadableNotice());

    // The next start reads all three and has nothing to tell.
    const QStringList keysBefore = preferences.keys();
    // Comparing the keys before and after this start shows that it adds no new backup entry.
    MacListStore again(preferences, StepClock {});
    EXPECT_EQ(again.lists().size(), 3);
    EXPECT_FALSE(again.hasUnreadableNotice());
    EXPECT_EQ(preferences.keys(), keysBefore);
}

TEST(MacListStore, DataKeptAsideIsNeverOverwrittenNorToldTwice)
{
    MemoryPreferences preferences;
    const QString aside = StorageService::undecodableBackupKey(key);
    QJsonObject broken = makeList(u"x"_s, QDateTime::currentDateTimeUtc()).toJson();
    // movieIds given as a string spoils the only element, so nothing at all is readable.
    broken.insert("movieIds"_L1, u"not a list"_s);
    const QByteArray firstValue = QJsonDocument(QJsonArray { broken }).toJson();
    preferences.setData(key, firstValue);
    {
        MacListStore store(preferences, StepClock {});
        EXPECT_TRUE(store.lists().isEmpty());
        EXPECT_TRUE(store.hasUnreadableNotice());
    }
    // The first backup is kept here to show, further down, that later damage does not replace it.
    const QByteArray keptFirst = *preferences.data(aside);
    {
        // The same data again (nothing was written meanwhile): kept already,
        // told already.
        MacListStore store(preferences, StepClock {});
        EXPECT_FALSE(store.hasUnreadableNotice());
    }
    // Other damage, later: a value that is no JSON at all is kept whole.
    const QByteArray notJson = "[{\"id\": \"cut short";
    preferences.setData(key, notJson);
    {
        MacListStore store(preferences, StepClock {});
        EXPECT_TRUE(store.lists().isEmpty());
        EXPECT_TRUE(store.hasUnreadableNotice());
        // This write replaces the damaged main value, which is the case where the backup is what
        // keeps the old data.
        store.upsert(makeList(u"fresh"_s, QDateTime::currentDateTimeUtc()));
    }
    EXPECT_EQ(preferences.data(aside), keptFirst);
    QList<QByteArray> kept;
    // The later backup has a key that starts with the first backup key, so a prefix scan finds
    // both kept values.
    for (const QString &stored : preferences.keys()) {
        if (stored.startsWith(aside))
            kept.append(*preferences.data(stored));
    }
    EXPECT_EQ(kept.size(), 2);
    EXPECT_TRUE(kept.contains(notJson));
    // Only fresh remains in the main value.
    EXPECT_EQ(storedArray(preferences).size(), 1);
}

TEST(MacListStore, UpsertTrimsStampsAndPutsTheListFirst)
{
    MemoryPreferences preferences;
    StepClock clock;
    // std::ref shares the clock with the store, so clock.time reads the stamp of the store's
    // latest call.
    MacListStore store(preferences, std::ref(clock));
    const MacUserList first = store.upsert(makeList(u"first"_s, clock.time));

    MacUserList draft = MacUserList::makeNew(clock.time);
    // Surrounding spaces and the newline are trimmed. A note made only of a space becomes empty.
    draft.name = u"  Favourites\n"_s;
    draft.note = u" "_s;
    const QDateTime created = draft.createdAt;
    const MacUserList stored = store.upsert(draft);
    EXPECT_EQ(stored.name, u"Favourites"_s);
    EXPECT_EQ(stored.note, QString());
    // The store restamps the list with its own clock instead of keeping the draft's updatedAt.
    EXPECT_EQ(stored.updatedAt, clock.time);
    EXPECT_EQ(names(store), (QStringList { u"Favourites"_s, u"first"_s }));

    // Replacing an existing id: whole record, moved to the front, createdAt as given.
    MacUserList edited = first;
    edited.name = u"renamed"_s;
    edited.movieIds = { 1, 2 };
    // first was last in the order. Replacing it by id moves it to the front without adding a
    // second entry.
    const MacUserList replaced = store.upsert(edited);
    EXPECT_EQ(store.lists().size(), 2);
    EXPECT_EQ(store.lists().first(), replaced);
    EXPECT_EQ(replaced.createdAt, first.createdAt);
    // The other list keeps the createdAt it was made with.
    EXPECT_EQ(store.lists().last().createdAt, created);
    // The stored array decodes to exactly the shown order, so each change writes the full array in
    // that order.
    EXPECT_EQ(MacUserList::decode(*preferences.data(key)), store.lists());
}

TEST(MacListStore, ToggleAndRemoveFollowMembershipAndMoveTheListFirst)
{
    MemoryPreferences preferences;
    StepClock clock;
    clock.stepMs = 0; // every stamp the same: the changed list must still come first
    MacListStore store(preferences, std::ref(clock));
    const MacUserList a = store.upsert(makeList(u"a"_s, clock.time));
    const MacUserList b = store.upsert(makeList(u"b"_s, clock.time));
    // Each upsert puts its list first, so b, added later, leads.
    ASSERT_EQ(names(store), (QStringList { u"b"_s, u"a"_s }));

    const auto film = MacListContentRef::movie(77);
    // The film was absent from a, so it is added. a then moves to the front even though its stamp
    // equals b's.
    store.toggle(film, a.id);
    EXPECT_EQ(names(store), (QStringList { u"a"_s, u"b"_s }));
    EXPECT_EQ(store.list(a.id)->movieIds, QList<qint64> { 77 });

    // Adding the film to b and then toggling it in a again removes it from a. a stays first
    // because it was changed last.
    store.toggle(film, b.id);
    store.toggle(film, a.id);
    EXPECT_EQ(names(store), (QStringList { u"a"_s, u"b"_s }));
    EXPECT_TRUE(store.list(a.id)->movieIds.isEmpty());
    EXPECT_EQ(store.list(b.id)->movieIds, QList<qint64> { 77 });

    // Removing what the list does not hold still stamps, moves and writes.
    store.removeItem(MacListContentRef::series(5), b.id);
    EXPECT_EQ(names(store), (QStringList { u"b"_s, u"a"_s }));
    EXPECT_EQ(MacUserList::decode(*preferences.data(key)), store.lists());
}

TEST(MacListStore, SameDigitsInDifferentKindsNeverCollide)
{
    MemoryPreferences preferences;
    MacListStore store(preferences, StepClock {});
    const MacUserList list = store.upsert(makeList(u"mix"_s, QDateTime::currentDateTimeUtc()));
    // Channel ids are text while movie and series ids are numbers. The same digits under another
    // kind must not match.
    store.toggle(MacListContentRef::channel(u"12"_s), list.id);
    const MacUserList *stored = store.list(list.id);
    EXPECT_TRUE(stored->contains(MacListContentRef::channel(u"12"_s)));
    EXPECT_FALSE(stored->contains(MacListContentRef::movie(12)));
    EXPECT_FALSE(stored->contains(MacListContentRef::series(12)));
}

TEST(MacListStore, ListsWithOneIdShowAsOneAndDeletingRemovesOnlyIt)
{
    MemoryPreferences preferences;
    const QDateTime t0 = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    MacUserList stored = makeList(u"dup"_s, t0.addSecs(10));
    // x appears twice in one list. The single toggle below removes both copies and leaves only y.
    stored.channelIds = { u"x"_s, u"y"_s, u"x"_s };
    MacUserList twin = makeList(u"twin"_s, t0.addSecs(5));
    // twin shares stored's id but is five seconds older.
    twin.id = stored.id;
    const MacUserList other = makeList(u"other"_s, t0);
    // twin is stored first, so the newer duplicate is shown whatever its position in the array.
    preferences.setData(key, MacUserList::encode({ twin, other, stored }));
    MacListStore store(preferences);
    MacListsModel model(store);

    // The newest of the two is shown, once.
    EXPECT_EQ(names(store), (QStringList { u"dup"_s, u"other"_s }));
    EXPECT_EQ(model.count(), 2);
    EXPECT_FALSE(store.hasUnreadableNotice());

    // The toggle takes x away because it is present.
    store.toggle(MacListContentRef::channel(u"x"_s), stored.id);
    EXPECT_EQ(store.list(stored.id)->channelIds, QStringList { u"y"_s });
    // Changes keep the hidden twin in the stored value.
    EXPECT_EQ(storedArray(preferences).size(), 3);

    // Deleting the shown list deletes it alone; the twin takes its place.
    store.remove(stored.id);
    EXPECT_EQ(names(store), (QStringList { u"twin"_s, u"other"_s }));
    EXPECT_EQ(model.count(), 2);
    // Only the one shown record with that id was removed. twin stays stored and is now the one
    // shown for that id.
    EXPECT_EQ(storedArray(preferences).size(), 2);
    // A second remove with the same id deletes twin.
    store.remove(stored.id);
    EXPECT_EQ(names(store), QStringList { u"other"_s });
}

TEST(MacListStore, NamesAndNotesAreBounded)
{
    MemoryPreferences preferences;
    // The name is half a million characters, far above maxNameLength. It is seeded directly, so
    // the store's write path never cut it.
    MacUserList huge = makeList(QString(500'000, u'n'), QDateTime::currentDateTimeUtc());
    huge.note = QString(20'000, u'o');
    preferences.setData(key, MacUserList::encode({ huge }));
    MacListStore store(preferences, StepClock {});
    MacListsModel model(store);
    // Read as stored, shown cut.
    EXPECT_EQ(store.lists().value(0).name.size(), 500'000);
    // The model cuts the text for display while the store keeps it whole.
    EXPECT_EQ(model.index(0).data(MacListsModel::NameRole).toString().size(), MacUserList::maxNameLength);
    EXPECT_EQ(model.index(0).data(MacListsModel::NoteRole).toString().size(), MacUserList::maxNoteLength);

    // What the store accepts is cut, never inside a surrogate pair.
    MacUserList written = makeList(QString(MacUserList::maxNameLength - 1, u'a') + u"😀😀"_s, huge.createdAt);
    const MacUserList kept = store.upsert(written);
    EXPECT_EQ(kept.name, QString(MacUserList::maxNameLength - 1, u'a'));
    // Upserting the oversized list cuts both its name and its note to their limits.
    EXPECT_EQ(store.upsert(huge).name.size(), MacUserList::maxNameLength);
    EXPECT_EQ(store.list(huge.id)->note.size(), MacUserList::maxNoteLength);
}

TEST(MacListStore, ABackgroundLoadPublishesOnceAndChangesWaitForIt)
{
    MemoryPreferences preferences;
    QList<MacUserList> many;
    for (int i = 0; i < 2000; ++i)
        many.append(makeList(u"list %1"_s.arg(i), QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).addSecs(i)));
    preferences.setData(key, MacUserList::encode(many));

    {
        MacListStore store(preferences, MacListStore::Loading::inBackground, StepClock {});
        QSignalSpy changed(&store, &MacListStore::listsChanged);
        ASSERT_TRUE(changed.wait(10000) || changed.count() > 0) << "the lists were never published";
        EXPECT_TRUE(store.isLoaded());
        EXPECT_EQ(store.lists().size(), 2000);
        EXPECT_EQ(store.lists().first().name, u"list 1999"_s);
    }
    // A change made before the load ends keeps every stored list.
    MacListStore store(preferences, MacListStore::Loading::inBackground, StepClock {});
    // This change waits for the stored lists first, so the written array holds all 2000 lists plus
    // early.
    store.upsert(makeList(u"early"_s, QDateTime::currentDateTimeUtc()));
    EXPECT_EQ(store.lists().size(), 2001);
    EXPECT_EQ(storedArray(preferences).size(), 2001);
    QSignalSpy changed(&store, &MacListStore::listsChanged);
    // Any load result delivered now must not replace the lists that the early change already
    // merged.
    QCoreApplication::processEvents();
    EXPECT_EQ(store.lists().size(), 2001);
}

TEST(MacListStore, TheIndexBuiltWithTheDecodingFindsEveryShownList)
{
    const QDateTime t0 = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    QList<MacUserList> many;
    for (int i = 0; i < 300; ++i)
        many.append(makeList(u"list %1"_s.arg(i), t0.addSecs(i)));
    // An older list that shares the id of list 150: the index leads to the
    // newer one.
    MacUserList twin = makeList(u"twin"_s, t0.addSecs(-5));
    // twin is older than list 150 and shares its id, so it is hidden and the index leads to list
    // 150.
    twin.id = many[150].id;
    QJsonArray mixed = QJsonDocument::fromJson(MacUserList::encode(many + QList { twin })).array();
    // The string inserted at position 7 shifts the later elements. Rows must still match positions
    // among the shown lists.
    mixed.insert(7, u"not a list"_s);

    struct Case
    {
        const char *what;
        QByteArray bytes;
        qsizetype shown;
    };
    const Case cases[] = {
        { "plain", MacUserList::encode(many.mid(0, 20)), 20 },
        { "with a twin and an unreadable element", QJsonDocument(mixed).toJson(), 300 },
        { "unreadable as a whole", "{", 0 },
        { "empty", "[]", 0 },
    };
    for (const Case &c : cases) {
        // decode is static, so the index can be checked without a store. rows maps each shown id
        // to its row.
        const MacListStore::Decoded decoded = MacListStore::decode(c.bytes);
        ASSERT_EQ(decoded.lists.size(), c.shown) << c.what;
        EXPECT_EQ(decoded.rows.size(), c.shown) << c.what;
        for (qsizetype row = 0; row < decoded.lists.size(); ++row)
            EXPECT_EQ(decoded.rows.value(decoded.lists[row].id, -1), row) << c.what << " row " << row;

        // The store publishes the index with the lists: each is found by
        // its id as soon as the lists are in.
        MemoryPreferences preferences;
        preferences.setData(key, c.bytes);
        MacListStore store(preferences, MacListStore::Loading::inBackground, StepClock {});
        QSignalSpy changed(&store, &MacListStore::listsChanged);
        ASSERT_TRUE(changed.wait(10000) || changed.count() > 0) << c.what;
        ASSERT_EQ(store.lists().size(), c.shown) << c.what;
        for (const MacUserList &list : store.lists()) {
            const MacUserList *found = store.list(list.id);
            ASSERT_NE(found, nullptr) << c.what << ": " << qPrintable(list.name);
            EXPECT_EQ(found->name, list.name) << c.what;
        }
    }
    MemoryPreferences preferences;
    preferences.setData(key, QJsonDocument(mixed).toJson());
    MacListStore store(preferences, MacListStore::Loading::inBackground, StepClock {});
    QSignalSpy changed(&store, &MacListStore::listsChanged);
    ASSERT_TRUE(changed.wait(10000) || changed.count() > 0);
    EXPECT_EQ(store.list(twin.id)->name, u"list 150"_s);
    // A change after the load finds the list where the index says.
    store.toggle(MacListContentRef::movie(9), many[3].id);
    EXPECT_EQ(store.lists().first().name, u"list 3"_s);
    EXPECT_TRUE(store.list(many[3].id)->contains(MacListContentRef::movie(9)));
    // list 299 was row 0 before the toggle and is one row lower now, so this lookup checks the
    // index after a move.
    EXPECT_EQ(store.list(many[299].id)->name, u"list 299"_s);

    // A change made while the read runs waits for it and finds its list
    // through the index that came with it; nothing stored is lost.
    StepClock later;
    later.time = later.time.addSecs(60);
    // This clock starts a minute later than the default one.
    MacListStore early(preferences, MacListStore::Loading::inBackground, later);
    early.toggle(MacListContentRef::series(4), many[42].id);
    ASSERT_EQ(early.lists().size(), 300);
    EXPECT_EQ(early.lists().first().name, u"list 42"_s);
    EXPECT_TRUE(early.list(many[42].id)->contains(MacListContentRef::series(4)));
    EXPECT_EQ(storedArray(preferences).size(), 301); // the 300 and the hidden twin
}

TEST(MacListStore, UnknownListChangesNothingAndWritesNothing)
{
    MemoryPreferences preferences;
    MacListStore store(preferences, StepClock {});
    QSignalSpy changed(&store, &MacListStore::listsChanged);
    // Fresh random ids match no list, so neither call emits listsChanged or writes the key.
    store.toggle(MacListContentRef::movie(1), QUuid::createUuid());
    store.removeItem(MacListContentRef::movie(1), QUuid::createUuid());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(preferences.contains(key));
}

TEST(MacListsModel, FollowsTheStoreWithMovesAndTellsMembership)
{
    MemoryPreferences preferences;
    StepClock clock;
    MacListStore store(preferences, std::ref(clock));
    const MacUserList a = store.upsert(makeList(u"a"_s, clock.time));
    const MacUserList b = store.upsert(makeList(u"b"_s, clock.time));
    const MacUserList c = store.upsert(makeList(u"c"_s, clock.time));

    // The model is built after the three upserts, so it starts from the store's order c, b, a.
    MacListsModel model(store);
    const auto film = MacListContentRef::movie(5);
    // IsMemberRole answers whether each list holds this film.
    model.setItem(film);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    auto rowNames = [&] {
        QStringList result;
        for (int row = 0; row < model.rowCount(); ++row)
            result.append(model.index(row).data(MacListsModel::NameRole).toString());
        return result;
    };
    ASSERT_EQ(rowNames(), (QStringList { u"c"_s, u"b"_s, u"a"_s }));

    store.toggle(film, a.id);
    // a goes from row 2 to row 0 through a single rowsMoved, with no reset.
    EXPECT_EQ(rowNames(), (QStringList { u"a"_s, u"c"_s, u"b"_s }));
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_TRUE(model.index(0).data(MacListsModel::IsMemberRole).toBool());
    EXPECT_EQ(model.index(0).data(MacListsModel::ItemCountRole).toInt(), 1);
    EXPECT_FALSE(model.index(1).data(MacListsModel::IsMemberRole).toBool());

    // Removing c and then adding d must leave the model matching the store, with d first.
    store.remove(c.id);
    const MacUserList d = store.upsert(makeList(u"d"_s, clock.time));
    EXPECT_EQ(rowNames(), (QStringList { u"d"_s, u"a"_s, u"b"_s }));
    EXPECT_EQ(model.count(), 3);
    Q_UNUSED(b);
    Q_UNUSED(d);
}
