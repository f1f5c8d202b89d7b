/*
 * Checks ChannelIndexStore, an SQLite file of channels that replaceAll fills and that fetchPage,
 * count, categoryCounts, fetchPageAround and fetchChannels read back. Each test gets a fresh
 * temporary directory, so every store starts empty and tests share no state. Reads are checked for
 * saved order and folded-name order, for the category filter with its uncategorized id, for search
 * text, and for paging. Duplicate ids, the raw stored columns, and when the database file gets
 * opened are checked too.
 */
#include "shared/persistence/ChannelIndexStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Every channel gets num 1, so num cannot decide any order, and the position sort can only follow
// the order of the list given to replaceAll.
Channel channel(const QString &id, const QString &name, std::optional<QString> categoryId = std::nullopt)
{
    Channel c;
    c.id = id;
    c.num = 1;
    c.name = name;
    c.streamType = u"live"_s;
    c.categoryId = std::move(categoryId);
    return c;
}

// Turns a page into its ids, so each expected result can be written as a plain QStringList.
QStringList idsOf(const QList<Channel> &channels)
{
    QStringList ids;
    for (const Channel &c : channels)
        ids.append(c.id);
    return ids;
}

class ChannelIndexStoreTest : public ::testing::Test
{
protected:
    // The store file sits in a subfolder of the temporary directory.
    // ChannelsByIdFollowTheGivenOrder deletes that folder to see when the store touches its file.
    QString path() const { return directory.path() + u"/playlist/channel_index.sqlite"_s; }

    // Declared before store on purpose: members are built in declaration order, so path() already
    // has a live QTemporaryDir when store's initializer calls it.
    QTemporaryDir directory;
    ChannelIndexStore store { path() };
};

} // namespace

// Name sorts compare folded names. Ascending, the keys are alpha (c1), alpha (c3), beta (c4),
// eclair (c2), izmir (c5), zeta (c0). Descending reverses the keys, but the tied c1 and c3 keep
// their saved order.
TEST_F(ChannelIndexStoreTest, EachSortOrder)
{
    store.replaceAll({
        channel(u"c0"_s, u"Zeta"_s, u"1"_s), channel(u"c1"_s, u"alpha"_s, u"2"_s),
        channel(u"c2"_s, u"Éclair"_s, u"1"_s), // folds to "eclair"
        channel(u"c3"_s, u"ALPHA"_s), // ties with c1 after folding
        channel(u"c4"_s, u"beta"_s, u"1"_s), channel(u"c5"_s, u"İzmir"_s, u"2"_s), // folds to "izmir"
    });
    struct Case
    {
        ChannelQuerySort sort;
        std::optional<QString> categoryId;
        QStringList expected;
    };
    const QList<Case> cases {
        { ChannelQuerySort::position, std::nullopt,
            { u"c0"_s, u"c1"_s, u"c2"_s, u"c3"_s, u"c4"_s, u"c5"_s } },
        { ChannelQuerySort::nameAscending, std::nullopt,
            { u"c1"_s, u"c3"_s, u"c4"_s, u"c2"_s, u"c5"_s, u"c0"_s } },
        // Ties stay in saved order either way.
        { ChannelQuerySort::nameDescending, std::nullopt,
            { u"c0"_s, u"c5"_s, u"c2"_s, u"c4"_s, u"c1"_s, u"c3"_s } },
        { ChannelQuerySort::position, u"1"_s, { u"c0"_s, u"c2"_s, u"c4"_s } },
        { ChannelQuerySort::nameAscending, u"1"_s, { u"c4"_s, u"c2"_s, u"c0"_s } },
        { ChannelQuerySort::nameDescending, u"2"_s, { u"c5"_s, u"c1"_s } },
        { ChannelQuerySort::nameDescending, u"__uncategorized__"_s, { u"c3"_s } },
    };
    // Both traces are printed on failure, so a broken case is named by its sort value and its
    // category.
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.sort));
        SCOPED_TRACE(c.categoryId.value_or(u"(all)"_s).toStdString());
        // The limit of 100 is larger than the six rows, so each case reads its whole result in one
        // page.
        EXPECT_EQ(idsOf(store.fetchPage(c.categoryId, QString(), c.sort, 100, 0)), c.expected);
    }
}

// 97 channels reuse seven names that differ only in case or accents, so the name sorts are full of
// ties that paging must break the same way every time.
TEST_F(ChannelIndexStoreTest, PagesFollowOnWithoutRepeatsOrGaps)
{
    QList<Channel> channels;
    const QStringList names { u"News"_s, u"Sport"_s, u"news"_s, u"Çocuk"_s, u"Film"_s, u"NEWS HD"_s,
        u"Müzik"_s };
    // Category is i % 4, except that remainder 3 gets none. For example, i = 5 goes to "1" and i =
    // 7 is uncategorized.
    for (int i = 0; i < 97; ++i) {
        std::optional<QString> category;
        if (i % 4 != 3)
            category = QString::number(i % 4);
        channels.append(channel(u"ch%1"_s.arg(i), names.at(i % names.size()), category));
    }
    store.replaceAll(channels);

    const std::optional<QString> categories[] = { std::nullopt, u"1"_s, u"__uncategorized__"_s };
    const QString searches[] = { QString(), u"news"_s };
    for (const ChannelQuerySort sort :
        { ChannelQuerySort::position, ChannelQuerySort::nameAscending, ChannelQuerySort::nameDescending }) {
        for (const auto &category : categories) {
            for (const QString &search : searches) {
                SCOPED_TRACE(
                    u"%1 %2 %3"_s.arg(int(sort)).arg(category.value_or(u"-"_s), search).toStdString());
                // The reference result: a limit of 1000 exceeds all 97 rows, so it is the whole
                // answer.
                const QStringList whole = idsOf(store.fetchPage(category, search, sort, 1000, 0));
                QStringList paged;
                // Reads pages of 9 until one comes back short. If the total is a multiple of 9,
                // one extra empty page ends the loop.
                for (qint64 offset = 0;; offset += 9) {
                    const QList<Channel> page = store.fetchPage(category, search, sort, 9, offset);
                    paged += idsOf(page);
                    if (page.size() < 9)
                        break;
                }
                // The joined pages must equal the whole list and hold no id twice, which rules out
                // gaps and overlaps. Their length must also match count().
                EXPECT_EQ(paged, whole);
                EXPECT_EQ(QSet<QString>(paged.begin(), paged.end()).size(), paged.size());
                EXPECT_EQ(paged.size(), store.count(category, search));
            }
        }
    }
    // An offset equal to the row count, and a limit of 0, must both give an empty page.
    EXPECT_TRUE(store.fetchPage(std::nullopt, QString(), ChannelQuerySort::position, 10, 97).isEmpty());
    EXPECT_TRUE(store.fetchPage(std::nullopt, QString(), ChannelQuerySort::position, 0, 0).isEmpty());
}

// Only a channel with no category id is uncategorized. An empty-string id is a category of its own
// when counting, yet as a filter the empty string selects everything.
TEST_F(ChannelIndexStoreTest, ChannelsWithoutACategoryAreUncategorized)
{
    store.replaceAll({
        channel(u"none"_s, u"Kanal A"_s),
        channel(u"empty"_s, u"Kanal B"_s, u""_s),
        channel(u"five"_s, u"Kanal C"_s, u"5"_s),
        channel(u"five2"_s, u"Haber"_s, u"5"_s),
    });
    // The constant and the literal used on the next line pick out the same single row here.
    EXPECT_EQ(store.count(ChannelIndexStore::uncategorizedCategoryId, QString()), 1);
    EXPECT_EQ(idsOf(store.fetchPage(u"__uncategorized__"_s, QString(), ChannelQuerySort::position, 10, 0)),
        QStringList { u"none"_s });
    // An empty category id filters nothing.
    EXPECT_EQ(store.count(u""_s, QString()), 4);
    EXPECT_EQ(store.count(std::nullopt, QString()), 4);
    EXPECT_EQ(idsOf(store.fetchPage(u""_s, QString(), ChannelQuerySort::position, 10, 0)).size(), 4);
    // The empty text is a category of its own, not "no category".
    EXPECT_EQ(store.categoryCounts(QString()),
        (QHash<QString, qint64> { { u"__uncategorized__"_s, 1 }, { u""_s, 1 }, { u"5"_s, 2 } }));
    // The search ignores case, so "kanal" matches all three "Kanal" names and category "5" drops
    // to 1 because "Haber" does not match.
    EXPECT_EQ(store.categoryCounts(u"kanal"_s),
        (QHash<QString, qint64> { { u"__uncategorized__"_s, 1 }, { u""_s, 1 }, { u"5"_s, 1 } }));
    EXPECT_EQ(store.categoryCounts(u"haber"_s), (QHash<QString, qint64> { { u"5"_s, 1 } }));
    // Categories with no match are left out of the hash instead of being listed with 0.
    EXPECT_TRUE(store.categoryCounts(u"nothing"_s).isEmpty());
    EXPECT_EQ(store.count(u"5"_s, u"kanal"_s), 1);
}

// The second "x" replaces the first one's name and also its place, so "x" comes after "y" and only
// two rows remain.
TEST_F(ChannelIndexStoreTest, ALaterChannelWithTheSameIdReplacesTheEarlierOne)
{
    store.replaceAll(
        { channel(u"x"_s, u"First"_s), channel(u"y"_s, u"Middle"_s), channel(u"x"_s, u"Last"_s) });
    const QList<Channel> page = store.fetchPage(std::nullopt, QString(), ChannelQuerySort::position, 10, 0);
    EXPECT_EQ(idsOf(page), (QStringList { u"y"_s, u"x"_s }));
    EXPECT_EQ(page.value(1).name, u"Last"_s);
    EXPECT_EQ(store.count(std::nullopt, QString()), 2);
}

// Even-numbered channels are in "even" and odd ones have no category. Each page starts at the
// channel's index within the filter minus limit / 2, clamped at 0, and ends early at the end of
// the list.
TEST_F(ChannelIndexStoreTest, PageAroundAChannel)
{
    QList<Channel> channels;
    for (int i = 0; i < 20; ++i)
        channels.append(channel(
            u"c%1"_s.arg(i), u"Channel %1"_s.arg(i), i % 2 == 0 ? std::optional(u"even"_s) : std::nullopt));
    store.replaceAll(channels);
    struct Case
    {
        QString id;
        std::optional<QString> categoryId;
        qint64 limit;
        QStringList expected;
    };
    // More worked cases. c2 with limit 6 gives 1 - 3, clamped to 0. c19 among all 20 gives 19 - 2
    // = 17, and only three rows are left from there. For c7 in "even", four even channels come
    // before it, so 4 - 1 = 3, which gives c6 and c8.
    const QList<Case> cases {
        // c10 has 5 even channels before it: offset 5 - 2 = 3.
        { u"c10"_s, u"even"_s, 5, { u"c6"_s, u"c8"_s, u"c10"_s, u"c12"_s, u"c14"_s } },
        // Near the start the page begins at the top.
        { u"c2"_s, u"even"_s, 6, { u"c0"_s, u"c2"_s, u"c4"_s, u"c6"_s, u"c8"_s, u"c10"_s } },
        { u"c0"_s, u"even"_s, 3, { u"c0"_s, u"c2"_s, u"c4"_s } },
        // Limit 1: the offset is the number of channels before it.
        { u"c7"_s, u"__uncategorized__"_s, 1, { u"c7"_s } },
        { u"c19"_s, std::nullopt, 4, { u"c17"_s, u"c18"_s, u"c19"_s } },
        { u"c19"_s, u""_s, 4, { u"c17"_s, u"c18"_s, u"c19"_s } },
        // The channel's own category is not compared with the one given.
        { u"c7"_s, u"even"_s, 2, { u"c6"_s, u"c8"_s } },
        { u"missing"_s, std::nullopt, 5, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(idsOf(store.fetchPageAround(c.id, c.categoryId, c.limit)), c.expected);
    }
}

TEST_F(ChannelIndexStoreTest, ChannelsByIdFollowTheGivenOrder)
{
    // Every optional field is filled, so the toJson comparison below covers the whole record, not
    // just the id.
    Channel full = channel(u"a"_s, u"Kanal A"_s, u"3"_s);
    full.num = 7;
    full.streamId = 77;
    full.streamIcon = u"http://logo/a.png"_s;
    full.epgChannelId = u"a.tr"_s;
    full.added = u"1700000000"_s;
    full.categoryName = u"Ulusal"_s;
    full.containerExtension = u"ts"_s;
    full.tvArchive = 1;
    full.tvArchiveDuration = 3;
    full.directSource = u"http://direct/a"_s;
    store.replaceAll({ full, channel(u"b"_s, u"Kanal B"_s) });

    // The result follows the order of the ids asked for, repeats "a", and leaves out the unknown
    // id.
    const QList<Channel> channels = store.fetchChannels({ u"a"_s, u"b"_s, u"a"_s, u"missing"_s });
    EXPECT_EQ(idsOf(channels), (QStringList { u"a"_s, u"b"_s, u"a"_s }));
    // The payload is the whole record.
    EXPECT_EQ(channels.value(0).toJson(), full.toJson());

    // An empty list does not open the database (here: its folder is gone).
    QDir(QFileInfo(path()).path()).removeRecursively();
    // With the folder gone, an empty list still returns empty and does not recreate the folder. A
    // non-empty list has to open the file, so it throws StoreError.
    EXPECT_TRUE(store.fetchChannels({}).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(path()).path()));
    EXPECT_THROW(store.fetchChannels({ u"a"_s }), SQLiteIndexDatabase::StoreError);
}

// Reads the channel_index table directly. name is kept verbatim, while normalized_name is trimmed,
// lowercased and stripped of accents. position is the list index.
TEST_F(ChannelIndexStoreTest, StoredColumnsOfAChannel)
{
    Channel c = channel(u"id1"_s, u"  Éléphant TV  "_s, u"9"_s);
    c.streamId = 42;
    c.added = u"123"_s;
    store.replaceAll({ c, channel(u"id2"_s, u"Bare"_s) });
    // withConnection runs the lambda on a raw connection, and the lambda's QStringList comes back
    // as rows.
    const QStringList rows = store.database().withConnection([](sqlite3 *connection) {
        // IFNULL turns SQL NULL into the text NULL, because sqlite3_column_text gives a null
        // pointer for NULL values.
        const auto statement
            = SQLiteIndexDatabase::prepare("SELECT id, IFNULL(stream_id, 'NULL'), position, name, "
                                           "normalized_name, IFNULL(category_id, 'NULL'), "
                                           "IFNULL(added, 'NULL') FROM channel_index ORDER BY position",
                connection);
        QStringList result;
        while (SQLiteIndexDatabase::step(statement)) {
            QStringList columns;
            // Seven columns, matching the SELECT list, joined with '|'.
            for (int i = 0; i < 7; ++i)
                columns.append(
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, i))));
            result.append(columns.join(u'|'));
        }
        return result;
    });
    EXPECT_EQ(rows,
        (QStringList {
            u"id1|42|0|  Éléphant TV  |elephant tv|9|123"_s, u"id2|NULL|1|Bare|bare|NULL|NULL"_s }));
}
