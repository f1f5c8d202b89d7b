#include "app/screens/lists/MacListStore.h"
#include "app/screens/lists/MacListsModel.h"
#include "shared/model/JsonReader.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/MemoryPreferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString key = u"mac.user.lists.v1"_s;

// A clock the test moves by hand, one millisecond at a time by default.
struct StepClock
{
    QDateTime time = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    int stepMs = 1;
    QDateTime operator()()
    {
        time = time.addMSecs(stepMs);
        return time;
    }
};

MacUserList makeList(const QString &name, const QDateTime &updated)
{
    MacUserList list = MacUserList::makeNew(updated);
    list.name = name;
    return list;
}

QStringList names(const MacListStore &store)
{
    QStringList result;
    for (const MacUserList &list : store.lists())
        result.append(list.name);
    return result;
}

QJsonArray storedArray(const MemoryPreferences &preferences)
{
    return QJsonDocument::fromJson(*preferences.data(key)).array();
}

} // namespace

TEST(MacUserListCodec, RoundTripKeepsEveryFieldAndFractionsOfSeconds)
{
    MacUserList list = MacUserList::makeNew(QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::UTC));
    list.name = u"Akşam"_s;
    list.note = u"hafta sonu"_s;
    list.icon = u"star.fill"_s;
    list.accentHex = u"FF7A59"_s;
    list.movieIds = { 7, 3, 9 };
    list.seriesIds = { 42 };
    list.channelIds = { u"trt1"_s, u"7"_s };
    list.updatedAt = list.createdAt.addMSecs(456);

    const QByteArray bytes = MacUserList::encode({ list });
    const QJsonObject object = QJsonDocument::fromJson(bytes).array().at(0).toObject();
    // The stored form: upper-case id, dates in seconds since 2001 with fractions.
    EXPECT_EQ(object.value("id"_L1).toString(), list.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_DOUBLE_EQ(object.value("createdAt"_L1).toDouble(), 1'700'000'000.123 - 978'307'200.0);
    EXPECT_EQ(object.keys().size(), 10);

    const QList<MacUserList> decoded = MacUserList::decode(bytes);
    ASSERT_EQ(decoded.size(), 1);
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
        const QByteArray bytes = QJsonDocument(QJsonArray { goodObject, spoiled }).toJson();
        EXPECT_THROW(MacUserList::decode(bytes), JsonDecodeError) << c.what;
    }
    // Unknown keys are ignored.
    QJsonObject extra = goodObject;
    extra.insert("colour"_L1, u"red"_s);
    EXPECT_EQ(MacUserList::decode(QJsonDocument(QJsonArray { extra }).toJson()).value(0), good);
}

TEST(MacListStore, LoadsNewestFirstAndKeepsTiesInStoredOrder)
{
    MemoryPreferences preferences;
    const QDateTime t0 = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    const QList<MacUserList> stored { makeList(u"old"_s, t0), makeList(u"tieA"_s, t0.addSecs(60)),
        makeList(u"new"_s, t0.addSecs(120)), makeList(u"tieB"_s, t0.addSecs(60)) };
    preferences.setData(key, MacUserList::encode(stored));

    MacListStore store(preferences, StepClock {});
    EXPECT_EQ(names(store), (QStringList { u"new"_s, u"tieA"_s, u"tieB"_s, u"old"_s }));
}

TEST(MacListStore, FirstStartHasNoListsAndWritesNothing)
{
    MemoryPreferences preferences;
    MacListStore store(preferences, StepClock {});
    EXPECT_TRUE(store.lists().isEmpty());
    EXPECT_FALSE(preferences.contains(key));
}

TEST(MacListStore, UnreadableValueIsKeptAsideBeforeTheFirstWrite)
{
    MemoryPreferences preferences;
    QJsonObject broken = makeList(u"mine"_s, QDateTime::currentDateTimeUtc()).toJson();
    broken.remove("note"_L1);
    const QByteArray original = QJsonDocument(QJsonArray { broken }).toJson();
    preferences.setData(key, original);

    MacListStore store(preferences, StepClock {});
    EXPECT_TRUE(store.lists().isEmpty());
    // Loading alone touches nothing.
    EXPECT_EQ(*preferences.data(key), original);
    EXPECT_FALSE(preferences.contains(StorageService::undecodableBackupKey(key)));

    store.upsert(makeList(u"fresh"_s, QDateTime::currentDateTimeUtc()));
    EXPECT_EQ(preferences.data(StorageService::undecodableBackupKey(key)), original);
    EXPECT_EQ(storedArray(preferences).size(), 1);

    // Later writes do not replace the kept bytes.
    store.upsert(makeList(u"second"_s, QDateTime::currentDateTimeUtc()));
    EXPECT_EQ(preferences.data(StorageService::undecodableBackupKey(key)), original);
}

TEST(MacListStore, UpsertTrimsStampsAndPutsTheListFirst)
{
    MemoryPreferences preferences;
    StepClock clock;
    MacListStore store(preferences, std::ref(clock));
    const MacUserList first = store.upsert(makeList(u"first"_s, clock.time));

    MacUserList draft = MacUserList::makeNew(clock.time);
    draft.name = u"  Favourites\n"_s;
    draft.note = u" "_s;
    const QDateTime created = draft.createdAt;
    const MacUserList stored = store.upsert(draft);
    EXPECT_EQ(stored.name, u"Favourites"_s);
    EXPECT_EQ(stored.note, QString());
    EXPECT_EQ(stored.updatedAt, clock.time);
    EXPECT_EQ(names(store), (QStringList { u"Favourites"_s, u"first"_s }));

    // Replacing an existing id: whole record, moved to the front, createdAt as given.
    MacUserList edited = first;
    edited.name = u"renamed"_s;
    edited.movieIds = { 1, 2 };
    const MacUserList replaced = store.upsert(edited);
    EXPECT_EQ(store.lists().size(), 2);
    EXPECT_EQ(store.lists().first(), replaced);
    EXPECT_EQ(replaced.createdAt, first.createdAt);
    EXPECT_EQ(store.lists().last().createdAt, created);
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
    ASSERT_EQ(names(store), (QStringList { u"b"_s, u"a"_s }));

    const auto film = MacListContentRef::movie(77);
    store.toggle(film, a.id);
    EXPECT_EQ(names(store), (QStringList { u"a"_s, u"b"_s }));
    EXPECT_EQ(store.list(a.id)->movieIds, QList<qint64> { 77 });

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
    store.toggle(MacListContentRef::channel(u"12"_s), list.id);
    const MacUserList *stored = store.list(list.id);
    EXPECT_TRUE(stored->contains(MacListContentRef::channel(u"12"_s)));
    EXPECT_FALSE(stored->contains(MacListContentRef::movie(12)));
    EXPECT_FALSE(stored->contains(MacListContentRef::series(12)));
}

TEST(MacListStore, DuplicatesFromStorageGoInOneStep)
{
    MemoryPreferences preferences;
    MacUserList stored = makeList(u"dup"_s, QDateTime::currentDateTimeUtc());
    stored.channelIds = { u"x"_s, u"y"_s, u"x"_s };
    MacUserList twin = makeList(u"twin"_s, QDateTime::currentDateTimeUtc().addSecs(-5));
    twin.id = stored.id;
    preferences.setData(key, MacUserList::encode({ stored, twin }));
    MacListStore store(preferences);

    store.toggle(MacListContentRef::channel(u"x"_s), stored.id);
    EXPECT_EQ(store.list(stored.id)->channelIds, QStringList { u"y"_s });

    store.remove(stored.id);
    EXPECT_TRUE(store.lists().isEmpty());
}

TEST(MacListStore, UnknownListChangesNothingAndWritesNothing)
{
    MemoryPreferences preferences;
    MacListStore store(preferences, StepClock {});
    QSignalSpy changed(&store, &MacListStore::listsChanged);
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

    MacListsModel model(store);
    const auto film = MacListContentRef::movie(5);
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
    EXPECT_EQ(rowNames(), (QStringList { u"a"_s, u"c"_s, u"b"_s }));
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_TRUE(model.index(0).data(MacListsModel::IsMemberRole).toBool());
    EXPECT_EQ(model.index(0).data(MacListsModel::ItemCountRole).toInt(), 1);
    EXPECT_FALSE(model.index(1).data(MacListsModel::IsMemberRole).toBool());

    store.remove(c.id);
    const MacUserList d = store.upsert(makeList(u"d"_s, clock.time));
    EXPECT_EQ(rowNames(), (QStringList { u"d"_s, u"a"_s, u"b"_s }));
    EXPECT_EQ(model.count(), 3);
    Q_UNUSED(b);
    Q_UNUSED(d);
}
