/*
 * Checks MovieIndexStore against a SQLite file inside a temporary folder. Each case fills the
 * index with replaceAll, then reads it back through fetchPage, count, categoryCounts,
 * fetchByStreamIds and findByTitle(s), or through raw SQL via database().withConnection. The order
 * of the list passed to replaceAll becomes the stored position, which the recommended sort follows
 * and which breaks ties in the other sorts. Rows sharing a stream id show as one entry, and a
 * later row with an earlier row's id replaces that row. Some cases delete the database folder
 * afterwards to show which reads never open the database.
 */
#include "shared/persistence/MovieIndexStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Only the fields the index stores or sorts on. The four optional ones default to absent, so a
// brace list may stop right after the name.
struct FilmFields
{
    QString id;
    qint64 streamId;
    QString name;
    std::optional<QString> categoryId = std::nullopt;
    std::optional<double> rating = std::nullopt;
    std::optional<QString> added = std::nullopt;
    std::optional<QString> releaseDate = std::nullopt;
};

// Every film built here has num 1 and streamType "movie", so films differ only in the FilmFields
// values.
Movie film(const FilmFields &fields)
{
    Movie m;
    m.id = fields.id;
    m.num = 1;
    m.name = fields.name;
    m.streamType = u"movie"_s;
    m.streamId = fields.streamId;
    m.categoryId = fields.categoryId;
    // The stored rating column is taken from rating5based, not from rating: StoredColumnsOfAFilm
    // reads 3.5 back from this field.
    m.rating5based = fields.rating;
    m.added = fields.added;
    m.releaseDate = fields.releaseDate;
    return m;
}

QList<Movie> films(const QList<FilmFields> &entries)
{
    QList<Movie> movies;
    for (const FilmFields &fields : entries)
        movies.append(film(fields));
    return movies;
}

// Keeps the fetched order, so comparing these lists checks order as well as membership.
QStringList idsOf(const QList<Movie> &movies)
{
    QStringList ids;
    for (const Movie &m : movies)
        ids.append(m.id);
    return ids;
}

class MovieIndexStoreTest : public ::testing::Test
{
protected:
    // The database sits in a "playlist" subfolder of the temporary folder, and some cases delete
    // that subfolder to make any opening of the database fail.
    QString path() const { return directory.path() + u"/playlist/movie_index.sqlite"_s; }

    QTemporaryDir directory;
    // The store is built from path(), which reads directory. directory is declared above store, so
    // it is constructed first; reordering the two members would call path() on an unbuilt
    // QTemporaryDir.
    MovieIndexStore store { path() };
};

} // namespace

TEST_F(MovieIndexStoreTest, EachSortOrder)
{
    store.replaceAll(films({
        { u"m0"_s, 100, u"Beta"_s, u"10"_s, 3.0, u"1000"_s },
        { u"m1"_s, 101, u"alpha"_s, u"10"_s, std::nullopt, u"999"_s }, // no rating: 0
        { u"m2"_s, 102, u"Alpha"_s, u"20"_s, 4.5, std::nullopt }, // no added: last under newest
        { u"m3"_s, 103, u"Émile"_s, u"10"_s, 3.0, u"2000"_s },
        { u"m4"_s, 104, u"zed"_s, u"20"_s, 0.0, u""_s },
    }));
    struct Case
    {
        MovieQuerySort sort;
        std::optional<QString> categoryId;
        QStringList expected;
    };
    // ratingDesc gives m2 (4.5), then m0 and m3 tied at 3.0 in saved order, then m1 (no rating, so
    // 0) and m4 (0.0), again tied in saved order. ratingAsc also keeps ties in saved order, which
    // is why m1 comes before m4 in both directions. A category filter keeps the same relative
    // order, limited to that category's rows.
    const QList<Case> cases {
        { MovieQuerySort::recommended, std::nullopt, { u"m0"_s, u"m1"_s, u"m2"_s, u"m3"_s, u"m4"_s } },
        // "added" compares as text: "999" before "2000" before "1000"; none
        // and the empty text last, in saved order.
        { MovieQuerySort::newest, std::nullopt, { u"m1"_s, u"m3"_s, u"m0"_s, u"m2"_s, u"m4"_s } },
        { MovieQuerySort::ratingDesc, std::nullopt, { u"m2"_s, u"m0"_s, u"m3"_s, u"m1"_s, u"m4"_s } },
        { MovieQuerySort::ratingAsc, std::nullopt, { u"m1"_s, u"m4"_s, u"m0"_s, u"m3"_s, u"m2"_s } },
        // NOCASE folds ASCII only: alpha/Alpha tie in saved order, É after z.
        { MovieQuerySort::nameAZ, std::nullopt, { u"m1"_s, u"m2"_s, u"m0"_s, u"m4"_s, u"m3"_s } },
        { MovieQuerySort::recommended, u"10"_s, { u"m0"_s, u"m1"_s, u"m3"_s } },
        { MovieQuerySort::newest, u"10"_s, { u"m1"_s, u"m3"_s, u"m0"_s } },
        { MovieQuerySort::ratingDesc, u"20"_s, { u"m2"_s, u"m4"_s } },
        { MovieQuerySort::ratingAsc, u"10"_s, { u"m1"_s, u"m0"_s, u"m3"_s } },
        { MovieQuerySort::nameAZ, u"20"_s, { u"m2"_s, u"m4"_s } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.sort));
        SCOPED_TRACE(c.categoryId.value_or(u"(all)"_s).toStdString());
        // Arguments: category, search text, sort, limit, offset. A limit of 100 is above the five
        // rows, so each result is the whole ordered list.
        EXPECT_EQ(idsOf(store.fetchPage(c.categoryId, QString(), c.sort, 100, 0)), c.expected);
    }
}

TEST_F(MovieIndexStoreTest, FilmsSharingAStreamIdAreOneEntryAndCountOnce)
{
    store.replaceAll(films({
        { u"a"_s, 7, u"Shared One"_s, u"1"_s, 1.0 },
        { u"c"_s, 8, u"Other"_s, u"1"_s, 2.0 },
        { u"b"_s, 7, u"Shared Two"_s, u"2"_s, 5.0 },
        { u"d"_s, 7, u"Shared Three"_s, u"1"_s, 3.0 },
    }));
    // Four rows but two streams (7 and 8), so 2. Category "1" holds a and d for stream 7 plus c
    // for stream 8, which still makes 2.
    EXPECT_EQ(store.count(std::nullopt, QString()), 2);
    EXPECT_EQ(store.count(u"1"_s, QString()), 2);
    EXPECT_EQ(store.count(u"2"_s, QString()), 1);
    // "shared" matches a, b and d regardless of case, and all three are stream 7, so one entry.
    EXPECT_EQ(store.count(std::nullopt, u"shared"_s), 1);
    EXPECT_EQ(store.categoryCounts(QString()), (QHash<QString, qint64> { { u"1"_s, 2 }, { u"2"_s, 1 } }));
    // "two" matches only "Shared Two" (b), so only category "2" appears in the counts.
    EXPECT_EQ(store.categoryCounts(u"two"_s), (QHash<QString, qint64> { { u"2"_s, 1 } }));

    for (const MovieQuerySort sort : { MovieQuerySort::recommended, MovieQuerySort::newest,
             MovieQuerySort::ratingDesc, MovieQuerySort::ratingAsc, MovieQuerySort::nameAZ }) {
        SCOPED_TRACE(int(sort));
        const QList<Movie> page = store.fetchPage(std::nullopt, QString(), sort, 10, 0);
        ASSERT_EQ(page.size(), 2);
        // Each sort must return streams 7 and 8 once each, never two rows of stream 7.
        EXPECT_NE(page.at(0).streamId, page.at(1).streamId);
        // Within a category the group is made of that category's rows.
        EXPECT_EQ(idsOf(store.fetchPage(u"2"_s, QString(), sort, 10, 0)), QStringList { u"b"_s });
    }
    // Sort values come from the group's earliest row (among the rows that
    // match the filter): "a" (rating 1) stands for stream 7, not "d" (3).
    EXPECT_EQ(idsOf(store.fetchPage(std::nullopt, QString(), MovieQuerySort::ratingDesc, 10, 0)),
        (QStringList { u"c"_s, u"a"_s }));
    EXPECT_EQ(idsOf(store.fetchPage(u"1"_s, QString(), MovieQuerySort::ratingDesc, 10, 0)),
        (QStringList { u"c"_s, u"a"_s }));
    EXPECT_EQ(idsOf(store.fetchPage(u"1"_s, u"shared"_s, MovieQuerySort::ratingAsc, 10, 0)),
        QStringList { u"a"_s });
    // "SHARED T" matches b ("Shared Two") and d ("Shared Three"). b is saved earlier, so b stands
    // for stream 7. The search filter applies before the group picks its row.
    EXPECT_EQ(idsOf(store.fetchPage(std::nullopt, u"SHARED T"_s, MovieQuerySort::nameAZ, 10, 0)),
        QStringList { u"b"_s });
    // The group sorts by its earliest position.
    EXPECT_EQ(
        store.fetchPage(std::nullopt, QString(), MovieQuerySort::recommended, 10, 0).value(0).streamId, 7);
    // Results follow the order of the requested ids: stream 8 (c) first, then stream 7.
    EXPECT_EQ(idsOf(store.fetchByStreamIds({ 8, 7 })).value(0), u"c"_s);
    EXPECT_EQ(store.fetchByStreamIds({ 8, 7 }).value(1).streamId, 7);
}

TEST_F(MovieIndexStoreTest, AFilmWithTheIdOfAnEarlierOneReplacesIt)
{
    // The later film takes the place of the earlier one at its own
    // position, among many ids (the build finds repeats through a table of
    // hashes).
    QList<FilmFields> entries;
    // f0..f2999 with streams 1000..3999, all in category "1", in saved positions 0..2999.
    for (int i = 0; i < 3000; ++i)
        entries.append({ u"f%1"_s.arg(i), 1000 + i, u"Film %1"_s.arg(i), u"1"_s, 1.0 });
    // Worked through: the second f5 replaces the first and takes this later position with stream
    // 5. f2999 ("Last again", stream 7) then replaces the original f2999. The third f5 replaces
    // the second one. So the order ends with "Last again" followed by "Film five, third" (stream
    // 55), and the total stays 3000.
    entries.append({ u"f5"_s, 5, u"Film five again"_s, u"2"_s, 2.0 });
    entries.append({ u"f2999"_s, 7, u"Last again"_s, u"2"_s, 3.0 });
    entries.append({ u"f5"_s, 55, u"Film five, third"_s, u"2"_s, 4.0 });
    store.replaceAll(films(entries));

    EXPECT_EQ(store.count(std::nullopt, QString()), 3000);
    EXPECT_EQ(store.count(u"2"_s, QString()), 2);
    EXPECT_EQ(store.count(std::nullopt, u"film five"_s), 1);
    // Offset 2998 with limit 3 returns only the two entries left at the end.
    const QList<Movie> last = store.fetchPage(std::nullopt, QString(), MovieQuerySort::recommended, 3, 2998);
    ASSERT_EQ(last.size(), 2);
    EXPECT_EQ(last.at(0).name, u"Last again"_s);
    EXPECT_EQ(last.at(1).name, u"Film five, third"_s);
    EXPECT_EQ(last.at(1).streamId, 55);
    // Stream 5 was replaced by 55. Streams 1005 and 3999 belonged to the replaced f5 and f2999, so
    // none of the three ids is found.
    EXPECT_TRUE(store.fetchByStreamIds({ 5, 1005, 3999 }).isEmpty());
    // f5 no longer sits at position 5, so offset 5 now lands on f6.
    EXPECT_EQ(
        store.fetchPage(std::nullopt, QString(), MovieQuerySort::recommended, 1, 5).value(0).id, u"f6"_s);
}

TEST_F(MovieIndexStoreTest, OnlyTheCategoryIdIsIndexed)
{
    // categoryIds is set but categoryId is absent, so this film belongs to no category in the
    // index.
    Movie listed = film({ u"listed"_s, 1, u"Listed"_s });
    listed.categoryIds = QList<qint64> { 5, 6 };
    store.replaceAll(
        { listed, film({ u"empty"_s, 2, u"Empty"_s, u""_s }), film({ u"five"_s, 3, u"Five"_s, u"5"_s }) });
    EXPECT_EQ(store.count(u"5"_s, QString()), 1);
    EXPECT_EQ(idsOf(store.fetchPage(u"5"_s, QString(), MovieQuerySort::recommended, 10, 0)),
        QStringList { u"five"_s });
    EXPECT_EQ(store.count(std::nullopt, QString()), 3);
    EXPECT_EQ(store.count(u""_s, QString()), 3); // the empty id filters nothing
    // No category: no key; the empty text: its own key.
    EXPECT_EQ(store.categoryCounts(QString()), (QHash<QString, qint64> { { u""_s, 1 }, { u"5"_s, 1 } }));
    // No category id is special here.
    EXPECT_EQ(store.count(u"__uncategorized__"_s, QString()), 0);
}

TEST_F(MovieIndexStoreTest, PagesFollowOnWithoutRepeatsOrGapsInEverySort)
{
    QList<Movie> movies;
    const QStringList names { u"Kara Sevda"_s, u"kara sevda"_s, u"Aşk"_s, u"The Road"_s, u"Émile"_s,
        u"Yol"_s };
    const std::optional<double> ratings[] = { std::nullopt, 2.5, 4.0, 2.5, 0.0 };
    const std::optional<QString> added[] = { u"1700000000"_s, std::nullopt, u"1600000000"_s, u"999"_s };
    for (int i = 0; i < 131; ++i) {
        // Every seventh film repeats the stream id of an earlier one.
        const qint64 streamId = i % 7 == 6 ? 1000 + i / 2 : 1000 + i;
        // Names cycle every six films, ratings every five, added values every four, and the
        // category i % 3 is stored as text.
        movies.append(film({ u"f%1"_s.arg(i), streamId, names.at(i % names.size()), QString::number(i % 3),
            ratings[i % 5], added[i % 4] }));
    }
    store.replaceAll(movies);

    const std::optional<QString> categories[] = { std::nullopt, u"2"_s };
    // "KARA" matches both "Kara Sevda" and "kara sevda" regardless of case.
    const QString searches[] = { QString(), u"KARA"_s };
    for (const MovieQuerySort sort : { MovieQuerySort::recommended, MovieQuerySort::newest,
             MovieQuerySort::ratingDesc, MovieQuerySort::ratingAsc, MovieQuerySort::nameAZ }) {
        for (const auto &category : categories) {
            for (const QString &search : searches) {
                SCOPED_TRACE(
                    u"%1 %2 %3"_s.arg(int(sort)).arg(category.value_or(u"-"_s), search).toStdString());
                // One page of 1000 holds all 131 films, so this is the reference order.
                const QList<Movie> whole = store.fetchPage(category, search, sort, 1000, 0);
                QList<Movie> paged;
                // Offsets advance by 11, and the loop stops at the first short page. When the
                // total is a multiple of 11, one extra empty page is read.
                for (qint64 offset = 0;; offset += 11) {
                    const QList<Movie> page = store.fetchPage(category, search, sort, 11, offset);
                    paged += page;
                    if (page.size() < 11)
                        break;
                }
                EXPECT_EQ(idsOf(paged), idsOf(whole));
                QSet<qint64> streamIds;
                for (const Movie &m : paged)
                    streamIds.insert(m.streamId);
                // A stream id seen twice across pages would make the set smaller than the list.
                EXPECT_EQ(streamIds.size(), paged.size());
                EXPECT_EQ(paged.size(), store.count(category, search));
            }
        }
    }
}

TEST_F(MovieIndexStoreTest, FindByTitleUsesTheTitleKeys)
{
    store.replaceAll(films({
        { u"matrix1999"_s, 1, u"The Matrix (1999)"_s, std::nullopt, std::nullopt, std::nullopt,
            u"1999-03-31"_s },
        { u"matrix"_s, 2, u"The Matrix"_s, std::nullopt, std::nullopt, std::nullopt, u"2021-12-22"_s },
        { u"reloaded"_s, 3, u"Matrix - Reloaded"_s },
        { u"amelie-plain"_s, 4, u"Amelie - Extended"_s },
        { u"amelie-hd"_s, 5, u"[HD] Amélie - Extended"_s },
        { u"dune-short"_s, 6, u"Dune [HD]"_s, std::nullopt, std::nullopt, std::nullopt, u"20"_s },
        { u"dune1984"_s, 7, u"Dune (1984)"_s, std::nullopt, std::nullopt, std::nullopt, u"1984-12-14"_s },
        { u"dune2021"_s, 8, u"Dune (2021)"_s, std::nullopt, std::nullopt, std::nullopt, u"2021-09-15"_s },
        { u"mixed"_s, 9, u"Sevgili Dune Günlüğü"_s },
    }));
    struct Case
    {
        QString title;
        std::optional<QString> year;
        std::optional<QString> expected;
    };
    const QList<Case> cases {
        // The exact folded name wins, year or not.
        { u"The Matrix"_s, std::nullopt, u"matrix"_s },
        { u"THE MATRIX"_s, u"1999"_s, u"matrix"_s },
        // Not an exact name: the LIKE candidates whose keys hold the title key.
        { u"Reloaded"_s, std::nullopt, u"reloaded"_s },
        // The exact hit fails the key test ("amelie" is not "amélie"); the
        // LIKE query finds the accented name.
        { u"Amélie - Extended"_s, std::nullopt, u"amelie-hd"_s },
        // Years: the first kept candidate released that year, else the first kept.
        { u"Dune"_s, u"2021"_s, u"dune2021"_s },
        { u"Dune"_s, u"1984"_s, u"dune1984"_s },
        { u"Dune"_s, u"1999"_s, u"dune-short"_s },
        { u"Dune"_s, std::nullopt, u"dune-short"_s },
        // A release date shorter than four characters never matches a year.
        { u"Dune"_s, u"20"_s, u"dune-short"_s },
        { u"Günlüğü"_s, std::nullopt, std::nullopt }, // contained, but not a key
        { u"Inception"_s, std::nullopt, std::nullopt },
    };
    // One by one, and all in one read (with titles that cannot be looked
    // up among them): the same films.
    QList<std::pair<QString, std::optional<QString>>> titles;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const std::optional<Movie> found = store.findByTitle(c.title, c.year);
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, c.expected);
        // Each real title is followed by "[HD]", which has neither a folded name nor a title key.
        // The batch answer for it must stay empty, which checks that answers keep their positions.
        titles.append({ c.title, c.year });
        titles.append({ u"[HD]"_s, std::nullopt });
    }
    const QList<std::optional<Movie>> all = store.findByTitles(titles);
    ASSERT_EQ(all.size(), titles.size());
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases.at(i).title.toStdString());
        // Case i sits at index 2*i in the batch, and its "[HD]" filler sits at 2*i + 1.
        const std::optional<Movie> &found = all.at(2 * i);
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, cases.at(i).expected);
        EXPECT_FALSE(all.at(2 * i + 1).has_value());
    }

    // Titles without a folded name or a title key: none, and the database
    // is not opened (its folder is gone, which would be an error).
    QDir(QFileInfo(path()).path()).removeRecursively();
    const QStringList unsearchable { u" \n "_s, u"[HD]"_s, u"[TR] - Film"_s, u""_s };
    for (const QString &title : unsearchable)
        EXPECT_EQ(store.findByTitle(title, std::nullopt), std::nullopt) << title.toStdString();
    EXPECT_EQ(store.findByTitles({ { unsearchable.at(0), std::nullopt }, { unsearchable.at(1), u"2001"_s } }),
        (QList<std::optional<Movie>>(2)));
    // "Dune" can be searched, so the store opens the database and throws StoreError. In the batch,
    // one searchable title is enough to make the whole call throw.
    EXPECT_THROW(store.findByTitle(u"Dune"_s, std::nullopt), SQLiteIndexDatabase::StoreError);
    EXPECT_THROW(store.findByTitles({ { u"[HD]"_s, std::nullopt }, { u"Dune"_s, std::nullopt } }),
        SQLiteIndexDatabase::StoreError);
}

TEST_F(MovieIndexStoreTest, FilmsByStreamIdFollowTheGivenOrder)
{
    Movie full = film({ u"a"_s, 11, u"Film A"_s, u"3"_s, 4.2, u"1700000000"_s, u"2001-01-01"_s });
    full.rating = u"8.4"_s;
    full.categoryIds = QList<qint64> { 3, 9 };
    full.containerExtension = u"mkv"_s;
    full.plot = u"Özet"_s;
    full.backdropPath = QStringList { u"http://b/1.jpg"_s };
    full.tmdbId = 603;
    store.replaceAll({ full, film({ u"b"_s, 12, u"Film B"_s }) });

    // 11 asked twice gives "a" twice, and the unknown 99 is dropped rather than left as an empty
    // slot.
    const QList<Movie> found = store.fetchByStreamIds({ 11, 12, 11, 99 });
    EXPECT_EQ(idsOf(found), (QStringList { u"a"_s, u"b"_s, u"a"_s }));
    // Comparing the JSON checks that every field, including rating, categoryIds, plot,
    // backdropPath and tmdbId, comes back from the stored payload.
    EXPECT_EQ(found.value(0).toJson(), full.toJson());

    QDir(QFileInfo(path()).path()).removeRecursively();
    // An empty request returns without touching the database, so the deleted folder is not created
    // again.
    EXPECT_TRUE(store.fetchByStreamIds({}).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(path()).path()));
}

TEST_F(MovieIndexStoreTest, APayloadThatNoLongerDecodesFailsTheReadsThatMeetIt)
{
    store.replaceAll(films({ { u"good"_s, 1, u"Good"_s }, { u"bad"_s, 2, u"Bad"_s } }));
    // withConnection hands the lambda the raw connection. Only row 'bad' gets a payload that fails
    // to decode.
    store.database().withConnection([](sqlite3 *connection) {
        SQLiteIndexDatabase::execute(
            "UPDATE movie_index SET payload = X'7B226964223A317D' WHERE id = 'bad'", connection);
        return 0;
    });
    // A page of 10 reaches row 'bad' and throws, and so do stream ids that include 2 and a title
    // search that finds "Bad".
    EXPECT_THROW(
        store.fetchPage(std::nullopt, QString(), MovieQuerySort::recommended, 10, 0), JsonDecodeError);
    EXPECT_THROW(store.fetchByStreamIds({ 1, 2 }), JsonDecodeError);
    EXPECT_THROW(store.findByTitle(u"Bad"_s, std::nullopt), JsonDecodeError);
    // Reads that do not meet it still work.
    EXPECT_EQ(idsOf(store.fetchPage(std::nullopt, QString(), MovieQuerySort::recommended, 1, 0)),
        QStringList { u"good"_s });
    EXPECT_EQ(store.count(std::nullopt, QString()), 2);
}

TEST_F(MovieIndexStoreTest, StoredColumnsOfAFilm)
{
    // The padded name is stored as given. normalized_name is trimmed, lowercased and stripped of
    // accents and Turkish letter forms, which gives "cilgin ask".
    Movie m = film({ u"id1"_s, 5, u"  Çılgın Aşk  "_s, u"9"_s, 3.5, u"123"_s });
    m.categoryIds = QList<qint64> { 9, 10 };
    store.replaceAll({ m, film({ u"id2"_s, 6, u"Bare"_s }) });
    const QStringList rows = store.database().withConnection([](sqlite3 *connection) {
        const auto statement = SQLiteIndexDatabase::prepare(
            "SELECT id, stream_id, position, name, normalized_name, IFNULL(category_id, 'NULL'), rating, "
            "IFNULL(added, 'NULL') FROM movie_index ORDER BY position",
            connection);
        QStringList result;
        while (SQLiteIndexDatabase::step(statement)) {
            QStringList columns;
            // IFNULL turns absent category_id and added into the text "NULL", so
            // sqlite3_column_text returns text for those two columns. position follows list order
            // (0, 1), and a film without a rating stores 0.0.
            for (int i = 0; i < 8; ++i)
                columns.append(
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, i))));
            result.append(columns.join(u'|'));
        }
        return result;
    });
    EXPECT_EQ(rows,
        (QStringList {
            u"id1|5|0|  Çılgın Aşk  |cilgin ask|9|3.5|123"_s, u"id2|6|1|Bare|bare|NULL|0.0|NULL"_s }));
}
