/*
 * Checks that the series index stores a series once for each category it belongs to, while
 * counting and listing it only once. Records are built from ShowFields through show() and shows(),
 * written with replaceAll, and read back through the store's count, categoryCounts, fetchPage,
 * fetchByStreamIds and findByTitle. rowKeys goes past those queries to show the raw table rows,
 * with row key, category and position in insertion order. Each test gets a fresh temporary
 * directory, and the store is built on a path inside its "playlist" folder.
 */
#include "shared/persistence/SeriesIndexStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Fields are in declaration order, so a brace list can stop after any field and the rest stay
// nullopt.
struct ShowFields
{
    QString id;
    qint64 streamId;
    QString name;
    std::optional<QString> categoryId = std::nullopt;
    std::optional<QList<qint64>> categoryIds = std::nullopt;
    std::optional<double> rating = std::nullopt;
    std::optional<QString> added = std::nullopt;
    std::optional<QString> lastModified = std::nullopt;
    std::optional<QString> releaseDate = std::nullopt;
};

Series show(const ShowFields &fields)
{
    Series s;
    s.id = fields.id;
    s.num = 1;
    s.name = fields.name;
    s.streamType = u"series"_s;
    s.streamId = fields.streamId;
    s.categoryId = fields.categoryId;
    s.categoryIds = fields.categoryIds;
    s.rating5based = fields.rating;
    s.added = fields.added;
    s.lastModified = fields.lastModified;
    s.releaseDate = fields.releaseDate;
    return s;
}

QList<Series> shows(const QList<ShowFields> &entries)
{
    QList<Series> series;
    for (const ShowFields &fields : entries)
        series.append(show(fields));
    return series;
}

QStringList idsOf(const QList<Series> &series)
{
    QStringList ids;
    for (const Series &s : series)
        ids.append(s.id);
    return ids;
}

class SeriesIndexStoreTest : public ::testing::Test
{
protected:
    QString path() const { return directory.path() + u"/playlist/series_index.sqlite"_s; }

    // Each row is rendered as "row_key|category|position", with a NULL category as the text
    // "NULL", in rowid order, which is the order the build inserted the rows.
    QStringList rowKeys() const
    {
        return store.database().withConnection([](sqlite3 *connection) {
            const auto statement = SQLiteIndexDatabase::prepare(
                "SELECT row_key, IFNULL(category_id, 'NULL'), position FROM series_index ORDER BY rowid",
                connection);
            QStringList result;
            while (SQLiteIndexDatabase::step(statement)) {
                result.append(
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)))
                    + u'|'
                    + QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 1)))
                    + u'|' + QString::number(sqlite3_column_int64(statement, 2)));
            }
            return result;
        });
    }

    QTemporaryDir directory;
    // Declared after directory, so the temporary directory exists before path() is called in this
    // initializer. Swapping the two members would build the path from a QTemporaryDir not yet
    // constructed.
    SeriesIndexStore store { path() };
};

} // namespace

// categoryId and categoryIds merge into one list of text ids, with duplicates and the empty string
// dropped, sorted as text. "7" with {7, 12} gives "12" before "7"; {-3, 3, 3} gives "-3" then "3";
// "abc" with {100} gives "100" then "abc".
TEST(SeriesMembershipTest, CategoriesOfASeries)
{
    struct Case
    {
        std::optional<QString> categoryId;
        std::optional<QList<qint64>> categoryIds;
        QStringList expected;
    };
    const QList<Case> cases {
        { u"7"_s, QList<qint64> { 7, 12 }, { u"12"_s, u"7"_s } },
        { u""_s, std::nullopt, {} },
        { std::nullopt, QList<qint64> {}, {} },
        { std::nullopt, QList<qint64> { -3, 3, 3 }, { u"-3"_s, u"3"_s } },
        { u"abc"_s, QList<qint64> { 100 }, { u"100"_s, u"abc"_s } },
    };
    for (const Case &c : cases) {
        // Only the first five ShowFields are given; the rest stay nullopt.
        Series s = show({ u"1"_s, 1, u"S"_s, c.categoryId, c.categoryIds });
        EXPECT_EQ(SeriesIndexStore::categoryMemberships(s), c.expected);
    }
}

TEST_F(SeriesIndexStoreTest, OneRowPerSeriesAndCategoryListedAndCountedOnce)
{
    store.replaceAll(shows({
        { u"41"_s, 41, u"Kara Sevda"_s, u"7"_s, QList<qint64> { 7, 12 } },
        { u"42"_s, 42, u"Yalnız"_s, u""_s },
        { u"43"_s, 43, u"Diriliş"_s, std::nullopt, QList<qint64> { 12 } },
    }));
    // Series 41 has two rows, "41:12" and "41:7" in membership order, both at position 0. Series
    // 42's empty category gives the key "42:_" with a NULL category, at position 1.
    EXPECT_EQ(rowKeys(), (QStringList { u"41:12|12|0"_s, u"41:7|7|0"_s, u"42:_|NULL|1"_s, u"43:12|12|2"_s }));

    // Three series although there are four rows, because 41 counts once.
    EXPECT_EQ(store.count(std::nullopt, QString()), 3);
    EXPECT_EQ(store.count(u"7"_s, QString()), 1);
    // Category 12 holds 41 and 43.
    EXPECT_EQ(store.count(u"12"_s, QString()), 2);
    // Series 42 belongs to no category, so it has no entry.
    EXPECT_EQ(store.categoryCounts(QString()), (QHash<QString, qint64> { { u"7"_s, 1 }, { u"12"_s, 2 } }));
    // Only 41 matches "KARA", and it counts once in each of its two categories.
    EXPECT_EQ(store.categoryCounts(u"KARA"_s), (QHash<QString, qint64> { { u"7"_s, 1 }, { u"12"_s, 1 } }));
    EXPECT_EQ(idsOf(store.fetchPage(std::nullopt, QString(), SeriesQuerySort::recommended, 10, 0)),
        (QStringList { u"41"_s, u"42"_s, u"43"_s }));
    EXPECT_EQ(idsOf(store.fetchPage(u"7"_s, QString(), SeriesQuerySort::recommended, 10, 0)),
        QStringList { u"41"_s });
    // By name, "Diriliş" comes before "Kara Sevda".
    EXPECT_EQ(idsOf(store.fetchPage(u"12"_s, QString(), SeriesQuerySort::nameAZ, 10, 0)),
        (QStringList { u"43"_s, u"41"_s }));
    // The series without a category is under no category id.
    EXPECT_EQ(store.count(u"__uncategorized__"_s, QString()), 0);
    // Results follow the order of the requested stream ids, not the stored positions.
    EXPECT_EQ(idsOf(store.fetchByStreamIds({ 43, 41, 42 })), (QStringList { u"43"_s, u"41"_s, u"42"_s }));
}

TEST_F(SeriesIndexStoreTest, LaterRowsReplaceEarlierOnesAndSharedStreamIdsCollapse)
{
    store.replaceAll(shows({
        { u"1"_s, 10, u"Old name"_s, u"5"_s },
        { u"2"_s, 10, u"Twin"_s, u"6"_s },
        { u"1"_s, 11, u"New name"_s, u"5"_s },
        { u"3"_s, 10, u"Twin two"_s, u"7"_s },
    }));
    // The first entry for id 1 is gone, and its later entry takes position 2, its index in the
    // input list. All three rows for stream 10 and stream 11 stay in the table.
    EXPECT_EQ(rowKeys(), (QStringList { u"2:6|6|1"_s, u"1:5|5|2"_s, u"3:7|7|3"_s }));
    // Ids 2 and 3 share stream id 10 and count as one; id 1 makes two.
    EXPECT_EQ(store.count(std::nullopt, QString()), 2);
    const QList<Series> page = store.fetchPage(std::nullopt, QString(), SeriesQuerySort::recommended, 10, 0);
    // Of the two entries sharing a stream id, the earlier one, 2, is listed and 3 is not.
    EXPECT_EQ(idsOf(page), (QStringList { u"2"_s, u"1"_s }));
    EXPECT_EQ(page.value(1).name, u"New name"_s);
}

TEST_F(SeriesIndexStoreTest, EachSortOrder)
{
    store.replaceAll(shows({
        { u"s0"_s, 100, u"Beta"_s, u"1"_s, std::nullopt, 3.0, u"1000"_s },
        // No "added": "lastModified" stands in.
        { u"s1"_s, 101, u"alpha"_s, u"1"_s, QList<qint64> { 2 }, std::nullopt, std::nullopt, u"999"_s },
        { u"s2"_s, 102, u"Alpha"_s, u"2"_s, std::nullopt, 4.5 },
        { u"s3"_s, 103, u"Émile"_s, std::nullopt, QList<qint64> { 1, 2 }, 3.0, u"2000"_s, u"9999"_s },
        { u"s4"_s, 104, u"zed"_s, std::nullopt, std::nullopt, 0.0, u""_s },
    }));
    struct Case
    {
        SeriesQuerySort sort;
        std::optional<QString> categoryId;
        QStringList expected;
    };
    // Newest puts s1 ("999", from lastModified) ahead of s3 ("2000") and s0 ("1000"), then s2
    // (none) and s4 (empty); s3 is placed by its added value, and its lastModified "9999" does not
    // count. In both rating orders, s1 (none) and s4 (0.0) sit together in position order, as do
    // s0 and s3 at 3.0, so a missing rating ranks like 0.0. By name, alpha and Alpha tie and keep
    // position order, and Émile sorts after zed.
    const QList<Case> cases {
        { SeriesQuerySort::recommended, std::nullopt, { u"s0"_s, u"s1"_s, u"s2"_s, u"s3"_s, u"s4"_s } },
        { SeriesQuerySort::newest, std::nullopt, { u"s1"_s, u"s3"_s, u"s0"_s, u"s2"_s, u"s4"_s } },
        { SeriesQuerySort::ratingDesc, std::nullopt, { u"s2"_s, u"s0"_s, u"s3"_s, u"s1"_s, u"s4"_s } },
        { SeriesQuerySort::ratingAsc, std::nullopt, { u"s1"_s, u"s4"_s, u"s0"_s, u"s3"_s, u"s2"_s } },
        { SeriesQuerySort::nameAZ, std::nullopt, { u"s1"_s, u"s2"_s, u"s0"_s, u"s4"_s, u"s3"_s } },
        { SeriesQuerySort::recommended, u"2"_s, { u"s1"_s, u"s2"_s, u"s3"_s } },
        { SeriesQuerySort::newest, u"2"_s, { u"s1"_s, u"s3"_s, u"s2"_s } },
        { SeriesQuerySort::ratingDesc, u"1"_s, { u"s0"_s, u"s3"_s, u"s1"_s } },
        { SeriesQuerySort::ratingAsc, u"2"_s, { u"s1"_s, u"s3"_s, u"s2"_s } },
        { SeriesQuerySort::nameAZ, u"1"_s, { u"s1"_s, u"s0"_s, u"s3"_s } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.sort));
        SCOPED_TRACE(c.categoryId.value_or(u"(all)"_s).toStdString());
        // A limit of 100 covers all five series.
        EXPECT_EQ(idsOf(store.fetchPage(c.categoryId, QString(), c.sort, 100, 0)), c.expected);
    }
}

TEST_F(SeriesIndexStoreTest, PagesFollowOnWithoutRepeatsOrGapsInEverySort)
{
    QList<Series> series;
    const QStringList names { u"Kara Sevda"_s, u"kara sevda"_s, u"Aşk"_s, u"Diriliş"_s, u"Yol"_s };
    const std::optional<double> ratings[] = { std::nullopt, 2.5, 4.0, 2.5 };
    // 89 series, so with no filter the pages of 8 end with a short page of 1.
    for (int i = 0; i < 89; ++i) {
        // Names repeat every five series and ratings every four, so many rows tie on the sort key,
        // and paging must break those ties the same way on every call.
        ShowFields fields { u"s%1"_s.arg(i), 500 + i, names.at(i % names.size()) };
        // Most series sit in two or three categories.
        fields.categoryId = QString::number(i % 3);
        if (i % 4 != 0)
            fields.categoryIds = QList<qint64> { (i + 1) % 3, 7 };
        fields.rating = ratings[i % 4];
        // Every fifth series has no timestamp, which adds ties under newest.
        if (i % 5 != 0)
            fields.lastModified = QString::number(1600000000 + (i * 7919) % 1000);
        series.append(show(fields));
    }
    store.replaceAll(series);

    const std::optional<QString> categories[] = { std::nullopt, u"1"_s, u"7"_s };
    const QString searches[] = { QString(), u"sevda"_s };
    for (const SeriesQuerySort sort : { SeriesQuerySort::recommended, SeriesQuerySort::newest,
             SeriesQuerySort::ratingDesc, SeriesQuerySort::ratingAsc, SeriesQuerySort::nameAZ }) {
        for (const auto &category : categories) {
            for (const QString &search : searches) {
                SCOPED_TRACE(
                    u"%1 %2 %3"_s.arg(int(sort)).arg(category.value_or(u"-"_s), search).toStdString());
                // The reference list comes from one call large enough to hold everything.
                const QStringList whole = idsOf(store.fetchPage(category, search, sort, 1000, 0));
                QStringList paged;
                for (qint64 offset = 0;; offset += 8) {
                    const QList<Series> page = store.fetchPage(category, search, sort, 8, offset);
                    paged += idsOf(page);
                    // A short page is the last one; a total that is a multiple of 8 ends with an
                    // empty page.
                    if (page.size() < 8)
                        break;
                }
                EXPECT_EQ(paged, whole);
                // No id appears twice, even for series listed under several categories.
                EXPECT_EQ(QSet<QString>(paged.begin(), paged.end()).size(), paged.size());
                EXPECT_EQ(paged.size(), store.count(category, search));
            }
        }
    }
    EXPECT_EQ(store.count(std::nullopt, QString()), 89);
}

TEST_F(SeriesIndexStoreTest, FindByTitleComparesTheYearWithTheReleaseDate)
{
    store.replaceAll(shows({
        { u"a"_s, 1, u"TR: Kara Sevda"_s, u"1"_s, QList<qint64> { 1, 2 }, std::nullopt, std::nullopt,
            std::nullopt, u"2015-10-14"_s },
        { u"b"_s, 2, u"Kara Sevda (2024) / Endless Love"_s, std::nullopt, std::nullopt, std::nullopt,
            std::nullopt, std::nullopt, u"2024-01-01"_s },
        { u"c"_s, 3, u"Kara Sevda"_s, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
            u"2015"_s },
    }));
    struct Case
    {
        QString title;
        std::optional<QString> year;
        std::optional<QString> expected;
    };
    // "Kara Sevda (2024)" is no series' exact name, and the year 2024 matches only b's release
    // date 2024-01-01. "Sevda" alone finds no series.
    const QList<Case> cases {
        { u"Kara Sevda"_s, std::nullopt, u"c"_s }, // exact
        { u"KARA SEVDA"_s, u"2024"_s, u"c"_s }, // exact hit kept, year ignored past it
        { u"Endless Love"_s, std::nullopt, u"b"_s },
        // Not an exact name: the LIKE candidate whose keys hold "kara sevda".
        { u"Kara Sevda (2024)"_s, u"2024"_s, u"b"_s },
        { u"TR: Kara Sevda"_s, u"2015"_s, u"a"_s },
        { u"Sevda"_s, std::nullopt, std::nullopt },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const std::optional<Series> found = store.findByTitle(c.title, c.year);
        // Ids are compared, with nullopt meaning not found.
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, c.expected);
    }
    // Series in two categories are one candidate.
    EXPECT_EQ(store.findByTitle(u"tr: kara sevda"_s, std::nullopt).value().id, u"a"_s);

    // Nothing to look up: the database is not opened (its folder is gone).
    QDir(QFileInfo(path()).path()).removeRecursively();
    // Unlike count or fetchPage on a missing folder, these calls return empty without throwing and
    // without creating the folder again.
    EXPECT_EQ(store.findByTitle(u"[HD] (2020)"_s, u"2020"_s), std::nullopt);
    EXPECT_TRUE(store.fetchByStreamIds({}).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(path()).path()));
}
