// Rules every index store shares: schema on open, the connection settings,
// name folding and search, all-or-nothing replaces, errors while stepping,
// and readers running beside a rebuild.

#include "shared/persistence/SQLiteIndexDatabase.h"
#include "shared/model/JsonWriter.h"
#include "shared/persistence/ChannelIndexStore.h"
#include "shared/persistence/MovieIndexStore.h"
#include "shared/persistence/SeriesIndexStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Only the fields the index stores read are filled. num is 1 on every record, and categoryId stays
// null unless a test passes one.
Channel makeChannel(const QString &id, const QString &name, std::optional<QString> categoryId = std::nullopt)
{
    Channel c;
    c.id = id;
    c.num = 1;
    c.name = name;
    c.streamType = u"live"_s;
    c.categoryId = std::move(categoryId);
    return c;
}

// Films and series also take a stream id, which is a NOT NULL column in their tables (see the
// column lists in storeKinds), so callers pass it explicitly.
Movie makeMovie(
    const QString &id, qint64 streamId, const QString &name, std::optional<QString> categoryId = std::nullopt)
{
    Movie m;
    m.id = id;
    m.num = 1;
    m.name = name;
    m.streamType = u"movie"_s;
    m.streamId = streamId;
    m.categoryId = std::move(categoryId);
    return m;
}

Series makeSeries(
    const QString &id, qint64 streamId, const QString &name, std::optional<QString> categoryId = std::nullopt)
{
    Series s;
    s.id = id;
    s.num = 1;
    s.name = name;
    s.streamType = u"series"_s;
    s.streamId = streamId;
    s.categoryId = std::move(categoryId);
    return s;
}

// Rows of a query as texts ("NULL" for NULL), columns joined by "|".
QStringList rows(const SQLiteIndexDatabase &database, const QByteArray &sql)
{
    // The lambda runs on the database's connection, and withConnection hands back its result.
    // Folding each row into one string lets a whole result be compared with a single EXPECT_EQ:
    // for example, a row (7, NULL) becomes "7|NULL".
    return database.withConnection([&](sqlite3 *connection) {
        const auto statement = SQLiteIndexDatabase::prepare(sql, connection);
        QStringList result;
        while (SQLiteIndexDatabase::step(statement)) {
            QStringList columns;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                // sqlite3_column_text gives a null pointer for a NULL value, which is why the
                // pointer is checked before conversion.
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, i));
                columns.append(text ? QString::fromUtf8(text) : u"NULL"_s);
            }
            result.append(columns.join(u'|'));
        }
        return result;
    });
}

// The same three stores over the files of one directory, seen through a
// common set of operations, so that shared rules are checked on each.
struct StoreKind
{
    // Passed to SCOPED_TRACE, so a failure names the store it came from.
    const char *name;
    // A bare file name; pathOf puts it under the fixture's "playlist" folder, which all three
    // kinds share.
    const char *file;
    const char *table;
    // The message every read throws when the store cannot open its file.
    QString openError;
    QStringList columns; // name type notnull pk
    // Checked with contains, so the store may create further indexes.
    QStringList indexes;
    // Builds record i with a kind prefix plus i as id, the given name and category i % 3, then
    // replaces the whole index with those records.
    std::function<void(const QString &path, const QStringList &names)> replaceWithNames;
    std::function<qint64(const QString &path, const QString &search)> count;
    // Asks for up to 1000 rows from offset 0, which holds every list the tests write in one page.
    std::function<QStringList(const QString &path, const QString &search)> pageNames;
    std::function<bool(const QString &path)> hasData;
    // Called with an empty search, so every row counts.
    std::function<QHash<QString, qint64>(const QString &path)> categoryCounts;
};

// Each operation constructs a new store object on the path, so every call opens the file again and
// nothing carries over between calls.
QList<StoreKind> storeKinds()
{
    QList<StoreKind> kinds;
    kinds.append(StoreKind {
        "channels",
        "channel_index.sqlite",
        "channel_index",
        u"Kanal index'i açılamadı"_s,
        { u"id|TEXT|0|1"_s, u"stream_id|INTEGER|0|0"_s, u"position|INTEGER|1|0"_s, u"name|TEXT|1|0"_s,
            u"normalized_name|TEXT|1|0"_s, u"category_id|TEXT|0|0"_s, u"added|TEXT|0|0"_s,
            u"payload|BLOB|1|0"_s },
        { u"idx_channel_category"_s, u"idx_channel_normalized_name"_s, u"idx_channel_position"_s },
        [](const QString &path, const QStringList &names) {
            QList<Channel> channels;
            // Categories cycle through "0", "1" and "2", so the rows are not all under one id.
            for (qsizetype i = 0; i < names.size(); ++i)
                channels.append(makeChannel(u"c%1"_s.arg(i), names.at(i), u"%1"_s.arg(i % 3)));
            ChannelIndexStore(path).replaceAll(channels);
        },
        [](const QString &path, const QString &search) {
            return ChannelIndexStore(path).count(std::nullopt, search);
        },
        [](const QString &path, const QString &search) {
            QStringList names;
            // Channels are read in position order and films and series in recommended order; the
            // search test expects input order from all three.
            for (const Channel &c :
                ChannelIndexStore(path).fetchPage(std::nullopt, search, ChannelQuerySort::position, 1000, 0))
                names.append(c.name);
            return names;
        },
        [](const QString &path) { return ChannelIndexStore(path).hasData(); },
        [](const QString &path) { return ChannelIndexStore(path).categoryCounts(QString()); },
    });
    kinds.append(StoreKind {
        "films",
        "movie_index.sqlite",
        "movie_index",
        u"Movie index açılamadı"_s,
        { u"id|TEXT|0|1"_s, u"stream_id|INTEGER|1|0"_s, u"position|INTEGER|1|0"_s, u"name|TEXT|1|0"_s,
            u"normalized_name|TEXT|1|0"_s, u"category_id|TEXT|0|0"_s, u"rating|REAL|1|0"_s,
            u"added|TEXT|0|0"_s, u"payload|BLOB|1|0"_s },
        { u"idx_movie_category"_s, u"idx_movie_normalized_name"_s, u"idx_movie_stream"_s,
            u"idx_movie_rating"_s, u"idx_movie_added"_s },
        [](const QString &path, const QStringList &names) {
            QList<Movie> movies;
            for (qsizetype i = 0; i < names.size(); ++i)
                movies.append(makeMovie(u"m%1"_s.arg(i), 100 + i, names.at(i), u"%1"_s.arg(i % 3)));
            MovieIndexStore(path).replaceAll(movies);
        },
        [](const QString &path, const QString &search) {
            return MovieIndexStore(path).count(std::nullopt, search);
        },
        [](const QString &path, const QString &search) {
            QStringList names;
            for (const Movie &m :
                MovieIndexStore(path).fetchPage(std::nullopt, search, MovieQuerySort::recommended, 1000, 0))
                names.append(m.name);
            return names;
        },
        [](const QString &path) { return MovieIndexStore(path).hasData(); },
        [](const QString &path) { return MovieIndexStore(path).categoryCounts(QString()); },
    });
    // Series use row_key as the primary key, with id as a plain NOT NULL column, because one
    // series can span several rows (see SeriesIndexStoreTest).
    kinds.append(StoreKind {
        "series",
        "series_index.sqlite",
        "series_index",
        u"Series index açılamadı"_s,
        { u"row_key|TEXT|0|1"_s, u"id|TEXT|1|0"_s, u"stream_id|INTEGER|1|0"_s, u"position|INTEGER|1|0"_s,
            u"name|TEXT|1|0"_s, u"normalized_name|TEXT|1|0"_s, u"category_id|TEXT|0|0"_s,
            u"rating|REAL|1|0"_s, u"added|TEXT|0|0"_s, u"payload|BLOB|1|0"_s },
        { u"idx_series_category"_s, u"idx_series_normalized_name"_s, u"idx_series_stream"_s,
            u"idx_series_rating"_s, u"idx_series_added"_s },
        [](const QString &path, const QStringList &names) {
            QList<Series> series;
            // Stream ids start at 100 and differ for each record. In the series store, rows that
            // share a stream id count as one, so distinct ids keep every name countable.
            for (qsizetype i = 0; i < names.size(); ++i)
                series.append(makeSeries(u"s%1"_s.arg(i), 100 + i, names.at(i), u"%1"_s.arg(i % 3)));
            SeriesIndexStore(path).replaceAll(series);
        },
        [](const QString &path, const QString &search) {
            return SeriesIndexStore(path).count(std::nullopt, search);
        },
        [](const QString &path, const QString &search) {
            QStringList names;
            for (const Series &s :
                SeriesIndexStore(path).fetchPage(std::nullopt, search, SeriesQuerySort::recommended, 1000, 0))
                names.append(s.name);
            return names;
        },
        [](const QString &path) { return SeriesIndexStore(path).hasData(); },
        [](const QString &path) { return SeriesIndexStore(path).categoryCounts(QString()); },
    });
    return kinds;
}

// Each test gets a fresh temporary directory, which is deleted with the fixture. The "playlist"
// subfolder used by pathOf does not exist until something creates it.
class IndexDatabaseTest : public ::testing::Test
{
protected:
    QString pathOf(const StoreKind &kind) const { return directory.path() + u"/playlist/"_s + kind.file; }

    QTemporaryDir directory;
};

} // namespace

TEST_F(IndexDatabaseTest, TheSchemaIsMadeOnFirstOpenAndKeptOnReopen)
{
    for (const StoreKind &kind : storeKinds()) {
        SCOPED_TRACE(kind.name);
        const QString path = pathOf(kind);
        // The folder is created first. With the folder present, a read creates the file; the next
        // test shows that a read without the folder throws instead.
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_FALSE(QFileInfo::exists(path));

        // A read on a missing file makes it, with the empty table.
        EXPECT_FALSE(kind.hasData(path));
        EXPECT_TRUE(QFileInfo::exists(path));
        // A separate handle on the same file, used only to inspect the schema through rows().
        const SQLiteIndexDatabase database(path, kind.openError);
        const QByteArray table(kind.table);
        EXPECT_EQ(
            rows(database, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('" + table + "')"),
            kind.columns);
        // origin 'c' keeps indexes made by CREATE INDEX and leaves out the automatic ones behind
        // primary keys and unique constraints.
        const QStringList indexes
            = rows(database, "SELECT name FROM pragma_index_list('" + table + "') WHERE origin = 'c'");
        // Membership is tested rather than equality, so extra indexes do not fail the test here.
        for (const QString &index : kind.indexes)
            EXPECT_TRUE(indexes.contains(index)) << index.toStdString();
        // A rollback journal, never a write-ahead log: a rebuild renames a
        // new file over this one, and a log left beside the name would be
        // read with the wrong file.
        EXPECT_EQ(rows(database, "PRAGMA journal_mode"), QStringList { u"delete"_s });
        EXPECT_EQ(kind.count(path, QString()), 0);

        // Reopened by new store objects: the schema statements pass over the
        // existing table and the rows stay.
        kind.replaceWithNames(path, { u"One"_s, u"Two"_s });
        EXPECT_TRUE(kind.hasData(path));
        EXPECT_EQ(kind.count(path, QString()), 2);
        // Both names come back in the order they were given.
        EXPECT_EQ(kind.pageNames(path, QString()), (QStringList { u"One"_s, u"Two"_s }));
        // The same columns; a built film or series file holds each key once
        // (the build keeps the last row of a key), so its key column is not
        // indexed as a primary key.
        QStringList builtColumns = kind.columns;
        // For films and series, the regex turns a trailing "|0|1" into "|1|0": "id|TEXT|0|1"
        // becomes "id|TEXT|1|0" and "row_key|TEXT|0|1" becomes "row_key|TEXT|1|0". Channels keep
        // their primary key.
        if (table != "channel_index")
            builtColumns.replaceInStrings(QRegularExpression(u"\\|0\\|1$"_s), u"|1|0"_s);
        EXPECT_EQ(
            rows(database, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('" + table + "')"),
            builtColumns);
    }
}

TEST_F(IndexDatabaseTest, WithoutItsDirectoryEveryReadFailsWithTheOpenMessageAndAReplaceMakesIt)
{
    for (const StoreKind &kind : storeKinds()) {
        SCOPED_TRACE(kind.name);
        const QString path = pathOf(kind);
        // All kinds share one playlist folder, and the replace at the end of each pass creates it,
        // so it has to be removed again for the second and third kinds.
        QDir(QFileInfo(path).path()).removeRecursively();

        // The return values are discarded; only the exception matters, and each of the four reads
        // must raise it.
        const std::function<void()> reads[] = {
            [&] { kind.hasData(path); },
            [&] { kind.count(path, u"x"_s); },
            [&] { kind.pageNames(path, QString()); },
            [&] { kind.categoryCounts(path); },
        };
        for (const auto &read : reads) {
            try {
                read();
                // Reached only if the read returned normally.
                ADD_FAILURE() << "no error";
            } catch (const SQLiteIndexDatabase::StoreError &error) {
                EXPECT_EQ(error.message(), kind.openError);
            }
        }
        // None of the failing reads created the folder along the way.
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(path).path()));

        // A replace is the call that creates the missing folder.
        kind.replaceWithNames(path, { u"Only"_s });
        EXPECT_EQ(kind.count(path, QString()), 1);
    }
}

TEST(IndexNameFoldingTest, OneFixedFoldForNamesAndSearches)
{
    const QList<std::pair<QString, QString>> cases {
        { u"  Éléphant TV  "_s, u"elephant tv"_s },
        { u"İSTANBUL"_s, u"istanbul"_s },
        { u"ıstanbul"_s, u"istanbul"_s },
        { u"Istanbul"_s, u"istanbul"_s },
        { u"İstanbul"_s, u"istanbul"_s },
        { u"ÇILGIN AŞK"_s, u"cilgin ask"_s },
        { u"Çılgın Aşk"_s, u"cilgin ask"_s },
        { u"Ğüöş"_s, u"guos"_s },
        { u"Straße"_s, u"strasse"_s },
        { u"Ñandú"_s, u"nandu"_s },
        { u"Amélie\n"_s, u"amelie"_s },
        { u"ΣΟΦΊΑ"_s, u"σοφια"_s },
        { u"한국 TV"_s, u"한국 tv"_s },
        { u"News 24"_s, u"news 24"_s },
        { u" \t\n "_s, u""_s },
        { u""_s, u""_s },
        // Plain ASCII: only the letters lowered, only white space trimmed.
        { u"\v\f [TR] Kanal-D_HD @Z 100%\r"_s, u"[tr] kanal-d_hd @z 100%"_s },
        { u"\x1F"
          "AB\x1F"_s,
            u"\x1F"
            "ab\x1F"_s },
        { u"~Q`{Z}"_s, u"~q`{z}"_s },
    };
    // Both entry points are checked against the same table, the byte form against the UTF-8 of the
    // string form, so the two cannot drift apart.
    for (const auto &[text, folded] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(SQLiteIndexDatabase::normalizedIndexName(text), folded);
        EXPECT_EQ(SQLiteIndexDatabase::normalizedIndexNameUtf8(text), folded.toUtf8());
    }
    // The search is folded the same way as names, then wrapped in "%" for a substring LIKE.
    EXPECT_EQ(SQLiteIndexDatabase::searchPattern(u" İzmir "_s), u"%izmir%"_s);
    // "%", "_" and "\" are each escaped with a backslash, so the input 100%_a\b comes out as
    // %100\%\_a\\b%.
    EXPECT_EQ(SQLiteIndexDatabase::searchPattern(u"100%_a\\b"_s), u"%100\\%\\_a\\\\b%"_s);
    // A blank search gives a null string, which matches the search test's rule that a blank search
    // adds no condition.
    EXPECT_EQ(SQLiteIndexDatabase::searchPattern(u" \n "_s), QString());
}

TEST_F(IndexDatabaseTest, SearchesMatchAccentsAndTurkishLettersBothWays)
{
    // Each name is chosen to test one folding rule, and three names carry "%", "_" or "\" to show
    // those characters are matched literally.
    const QStringList names { u"İstanbul Gece"_s, u"ıstanbul yolu"_s, u"Istanbul Express"_s, u"Çılgın Aşk"_s,
        u"CILGIN ASK 2"_s, u"Éléphant"_s, u"elephant man"_s, u"Ankara"_s, u"100% Sport"_s, u"1000 Days"_s,
        u"Snake_Case"_s, u"Tree Cat"_s, u"AC\\DC"_s };
    // Each expected list is in the order the names were given, which is also the order pageNames
    // returns.
    const QList<std::pair<QString, QStringList>> searches {
        { u"istanbul"_s, { u"İstanbul Gece"_s, u"ıstanbul yolu"_s, u"Istanbul Express"_s } },
        { u"İSTANBUL"_s, { u"İstanbul Gece"_s, u"ıstanbul yolu"_s, u"Istanbul Express"_s } },
        { u"ıstanbul"_s, { u"İstanbul Gece"_s, u"ıstanbul yolu"_s, u"Istanbul Express"_s } },
        { u"İst"_s, { u"İstanbul Gece"_s, u"ıstanbul yolu"_s, u"Istanbul Express"_s } },
        { u"cılgın aşk"_s, { u"Çılgın Aşk"_s, u"CILGIN ASK 2"_s } },
        { u"ÇİLGİN"_s, { u"Çılgın Aşk"_s, u"CILGIN ASK 2"_s } },
        { u"ELEPHANT"_s, { u"Éléphant"_s, u"elephant man"_s } },
        { u"éléphant m"_s, { u"elephant man"_s } },
        { u"  ankara\n"_s, { u"Ankara"_s } },
        { u"gece yolu"_s, {} },
        // Blank searches add no condition.
        { u" \n\t"_s, names },
        // "%", "_" and "\\" are letters like any other, not patterns.
        { u"100%"_s, { u"100% Sport"_s } },
        { u"e_c"_s, { u"Snake_Case"_s } },
        { u"c\\d"_s, { u"AC\\DC"_s } },
        { u"%"_s, { u"100% Sport"_s } },
        { u"_"_s, { u"Snake_Case"_s } },
        { u"ank_r"_s, {} },
        { u"ist%exp"_s, {} },
    };
    for (const StoreKind &kind : storeKinds()) {
        SCOPED_TRACE(kind.name);
        const QString path = pathOf(kind);
        // The whole list is written once per store, and every search then runs against it.
        kind.replaceWithNames(path, names);
        for (const auto &[search, expected] : searches) {
            SCOPED_TRACE(search.toStdString());
            // "ank_r" finds nothing because "_" is not a one-letter wildcard, and "ist%exp" finds
            // nothing because "%" is not a wildcard for a run of letters. "gece yolu" finds
            // nothing because the whole search is one substring, not separate words.
            EXPECT_EQ(kind.pageNames(path, search), expected);
            // Page and count must agree, so a count that filtered differently from the page would
            // fail here.
            EXPECT_EQ(kind.count(path, search), expected.size());
        }
    }
}

// SQLite stops the statements of a build (a connection to a "*.build-*"
// file) once `budget` progress calls have passed: a failure in the middle
// of writing the rows.
std::atomic<int> buildBudget { -1 };

// Each progress call takes one from the budget, and the call that finds 0 returns nonzero, which
// SQLite reports as an interrupt. With a budget of 300, the calls that see 300 down to 1 return 0.
// The 301st call sees 0, returns 1 and leaves -1, after which the first check fails and every
// later call returns 0.
int stopBuild(void *)
{
    return buildBudget.load() >= 0 && buildBudget.fetch_sub(1) <= 0;
}

// Registered as an auto extension, so SQLite calls this for each connection opened afterwards in
// the process.
int watchBuilds(sqlite3 *connection, const char **, const struct sqlite3_api_routines *)
{
    const char *file = sqlite3_db_filename(connection, "main");
    // Only connections on a build file get the handler, called every 100 virtual machine
    // instructions, so reads of the live index are never stopped. sqlite3_db_filename may give an
    // empty string for a temporary database, which strstr simply does not match.
    if (file && std::strstr(file, ".build-"))
        sqlite3_progress_handler(connection, 100, stopBuild, nullptr);
    return SQLITE_OK;
}

TEST_F(IndexDatabaseTest, AReplaceThatSQLiteRefusesMidwayLeavesTheOldIndex)
{
    // Registered for this test only and cancelled at its end with the same pointer, so connections
    // in other tests are not watched.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(watchBuilds));
    for (const StoreKind &kind : storeKinds()) {
        SCOPED_TRACE(kind.name);
        const QString path = pathOf(kind);
        kind.replaceWithNames(path, { u"Old 1"_s, u"Old 2"_s, u"Old 3"_s });

        QStringList fresh;
        // With 5000 rows, the stop lands while the rows are being written rather than after the
        // build is done.
        for (int i = 0; i < 5000; ++i)
            fresh.append(u"New %1"_s.arg(i));
        // Set only now, so the replace that wrote the old index above ran untouched.
        buildBudget = 300;
        try {
            kind.replaceWithNames(path, fresh);
            ADD_FAILURE() << "the replace did not fail";
        } catch (const SQLiteIndexDatabase::StoreError &error) {
            // SQLite's message for an interrupt passes through unchanged.
            EXPECT_EQ(error.message(), u"interrupted"_s);
        }
        // A negative budget shows the handler really fired, rather than the replace failing for
        // some other reason.
        EXPECT_LT(buildBudget.load(), 0);
        // Switched off before reading back and before the next replace, which opens new build
        // connections.
        buildBudget = -1;
        // The old three rows come back, in their old order.
        EXPECT_EQ(kind.pageNames(path, QString()), (QStringList { u"Old 1"_s, u"Old 2"_s, u"Old 3"_s }));
        EXPECT_EQ(kind.count(path, QString()), 3);
        // No "New" row leaked into the live index.
        EXPECT_EQ(kind.count(path, u"new"_s), 0);
        // The half-built file is gone.
        EXPECT_EQ(QDir(QFileInfo(path).path()).entryList({ u"*.build-*"_s }), QStringList());

        // Nothing was left behind: the next replace works.
        kind.replaceWithNames(path, fresh);
        EXPECT_EQ(kind.count(path, QString()), 5000);
        // "new 4999" is a substring of "New 4999" alone, so exactly one row matches.
        EXPECT_EQ(kind.count(path, u"new 4999"_s), 1);

        // An empty list leaves an empty table.
        kind.replaceWithNames(path, {});
        // A replace with no records still succeeds and empties the table, and hasData reports
        // false for it.
        EXPECT_FALSE(kind.hasData(path));
    }
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(watchBuilds));
}

TEST_F(IndexDatabaseTest, AReplaceWithARecordThatCannotBeEncodedLeavesTheOldIndex)
{
    // These files sit directly in the temporary directory, not under "playlist".
    const QString moviePath = directory.path() + u"/movie_index.sqlite"_s;
    const QString seriesPath = directory.path() + u"/series_index.sqlite"_s;
    const MovieIndexStore movies(moviePath);
    const SeriesIndexStore series(seriesPath);
    movies.replaceAll({ makeMovie(u"a"_s, 1, u"Old film"_s) });
    series.replaceAll({ makeSeries(u"a"_s, 1, u"Old series"_s) });

    QList<Movie> newMovies;
    QList<Series> newSeries;
    // With 9000 records and the bad one at index 8000, the failure comes only after thousands of
    // rows were written.
    for (int i = 0; i < 9000; ++i) {
        newMovies.append(makeMovie(u"m%1"_s.arg(i), i, u"New"_s));
        newSeries.append(makeSeries(u"s%1"_s.arg(i), i, u"New"_s));
    }
    // Not a finite number: the JSON form cannot be written.
    newMovies[8000].rating5based = std::numeric_limits<double>::quiet_NaN();
    newSeries[8000].rating5based = std::numeric_limits<double>::infinity();
    // The encoding error comes through as JsonEncodeError, not as a StoreError.
    EXPECT_THROW(movies.replaceAll(newMovies), JsonEncodeError);
    EXPECT_THROW(series.replaceAll(newSeries), JsonEncodeError);
    // The old single record is still the whole index.
    EXPECT_EQ(movies.count(std::nullopt, QString()), 1);
    EXPECT_EQ(movies.fetchPage(std::nullopt, QString(), MovieQuerySort::recommended, 10, 0).value(0).name,
        u"Old film"_s);
    EXPECT_EQ(series.count(std::nullopt, QString()), 1);
    EXPECT_EQ(series.fetchPage(std::nullopt, QString(), SeriesQuerySort::recommended, 10, 0).value(0).name,
        u"Old series"_s);
}

TEST_F(IndexDatabaseTest, AStepThatFailsIsAnErrorNeverAShortResult)
{
    // A scratch file with its own table; no index store is involved, only the static helpers.
    const SQLiteIndexDatabase database(directory.path() + u"/scratch.sqlite"_s, u"cannot open"_s);
    database.withConnection([](sqlite3 *connection) {
        SQLiteIndexDatabase::execute("CREATE TABLE t (n INTEGER, payload BLOB)", connection);
        // Three rows, n = 1, 2 and 3, each with the same small payload.
        SQLiteIndexDatabase::execute(
            "INSERT INTO t VALUES (1, X'7B7D'), (2, X'7B7D'), (3, X'7B7D')", connection);
        // abs() of the smallest integer overflows: an error raised while
        // stepping, after some rows were returned.
        const char *failing[] = {
            "SELECT CASE WHEN n < 3 THEN payload ELSE abs(-9223372036854775807 - 1) END FROM t ORDER BY n",
            "SELECT abs(-9223372036854775807 - 1)",
            "SELECT CASE WHEN n < 3 THEN 'c' || n ELSE abs(-9223372036854775807 - 1) END, 1 FROM t ORDER BY "
            "n",
        };
        {
            const auto statement = SQLiteIndexDatabase::prepare(failing[0], connection);
            // Rows 1 and 2 yield payloads before row 3 raises the error. Returning just those two
            // would be the short result this test rules out.
            EXPECT_THROW(SQLiteIndexDatabase::readPayloads(statement), SQLiteIndexDatabase::StoreError);
        }
        {
            const auto statement = SQLiteIndexDatabase::prepare(failing[1], connection);
            try {
                // The statement fails on its only row.
                SQLiteIndexDatabase::readCount(statement);
                ADD_FAILURE() << "no error";
            } catch (const SQLiteIndexDatabase::StoreError &error) {
                // SQLite's own error text becomes the message.
                EXPECT_EQ(error.message(), u"integer overflow"_s);
            }
        }
        {
            const auto statement = SQLiteIndexDatabase::prepare(failing[2], connection);
            // Same shape as a category count query: a text category and a number. The first two
            // rows succeed before the third fails.
            EXPECT_THROW(SQLiteIndexDatabase::readCategoryCounts(statement), SQLiteIndexDatabase::StoreError);
        }
        // A statement SQLite cannot compile, and SQL that fails to run.
        EXPECT_THROW(
            SQLiteIndexDatabase::prepare("SELECT FROM nowhere", connection), SQLiteIndexDatabase::StoreError);
        // SQL that names a missing table fails, and execute turns that into a StoreError.
        EXPECT_THROW(SQLiteIndexDatabase::execute("INSERT INTO missing VALUES (1)", connection),
            SQLiteIndexDatabase::StoreError);
        // withConnection hands back the callback's value, as rows() relies on; this value is
        // unused.
        return 0;
    });
}

TEST_F(IndexDatabaseTest, AReadThatMeetsALockWaitsForItInsteadOfComingBackEmpty)
{
    const QString path = directory.path() + u"/movie_index.sqlite"_s;
    const MovieIndexStore store(path);
    QList<Movie> movies;
    // 50 films, all in category "1".
    for (int i = 0; i < 50; ++i)
        movies.append(makeMovie(u"m%1"_s.arg(i), i, u"Film %1"_s.arg(i), u"1"_s));
    store.replaceAll(movies);

    // Another connection takes the file for itself for a moment.
    sqlite3 *holder = nullptr;
    // A plain sqlite3 connection, outside the store.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &holder), SQLITE_OK);
    // BEGIN EXCLUSIVE holds off every other connection, readers included. With locking_mode
    // EXCLUSIVE, the connection also keeps its lock after the transaction ends.
    ASSERT_EQ(sqlite3_exec(holder,
                  "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT COUNT(*) FROM movie_index;",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    // The lock is let go 300 ms from now; nothing can be read before that.
    QElapsedTimer timer;
    timer.start();
    // After COMMIT, a connection in exclusive locking mode still holds its lock, so closing it is
    // what lets the readers in.
    std::thread release([holder] {
        QThread::msleep(300);
        sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
    });

    qint64 count = -1;
    QList<Movie> page;
    QHash<QString, qint64> counts;
    // A busy error thrown here, or an empty result, would fail the test; the reads must wait
    // instead.
    EXPECT_NO_THROW({
        count = store.count(std::nullopt, QString());
        page = store.fetchPage(std::nullopt, QString(), MovieQuerySort::recommended, 100, 0);
        counts = store.categoryCounts(QString());
    });
    release.join();
    // 10 ms below the 300 ms sleep, as slack for the timer.
    EXPECT_GE(timer.elapsed(), 290);
    EXPECT_EQ(count, 50);
    EXPECT_EQ(page.size(), 50);
    // All 50 films are counted under category "1".
    EXPECT_EQ(counts.value(u"1"_s), 50);
}

TEST_F(IndexDatabaseTest, ReadersBesideARebuildSeeTheOldOrTheNewIndexNeverAHalf)
{
    const QString path = directory.path() + u"/movie_index.sqlite"_s;
    const MovieIndexStore store(path);
    // Two catalogues told apart by their names and sizes.
    const auto catalogue = [](const QString &prefix, int size, const QString &category) {
        QList<Movie> movies;
        for (int i = 0; i < size; ++i)
            movies.append(
                makeMovie(prefix + QString::number(i), 1000 + i, prefix + u" film %1"_s.arg(i), category));
        return movies;
    };
    // Alpha is 3000 films in category "1" and Bravo 2000 films in category "2", so a count or a
    // name prefix tells them apart.
    const QList<Movie> first = catalogue(u"Alpha"_s, 3000, u"1"_s);
    const QList<Movie> second = catalogue(u"Bravo"_s, 2000, u"2"_s);
    store.replaceAll(first);

    std::atomic<bool> done { false };
    std::atomic<int> rebuilds { 0 };
    std::atomic<int> reads { 0 };
    QMutex problemsMutex;
    QStringList problems;
    // Shared by the writer and both readers, hence the mutex. The list is capped at 20 entries so
    // a failure message stays short.
    const auto problem = [&](const QString &text) {
        QMutexLocker lock(&problemsMutex);
        if (problems.size() < 20)
            problems.append(text);
    };

    std::thread writer([&] {
        try {
            // Twelve rebuilds alternate Bravo (even i) and Alpha (odd i). i = 11 is odd, so the
            // last rebuild writes Alpha, which the final count of 3000 checks.
            for (int i = 0; i < 12; ++i) {
                MovieIndexStore(path).replaceAll(i % 2 == 0 ? second : first);
                ++rebuilds;
            }
        } catch (const std::exception &error) {
            problem(u"rebuild: "_s + QString::fromUtf8(error.what()));
        }
        // Set even after a failed rebuild, so the readers always stop.
        done = true;
    });
    // Each pass opens a new store and checks each call on its own, because a rebuild may land
    // between calls: a count may come from one catalogue and the page from the other.
    const auto reader = [&] {
        while (!done) {
            try {
                const MovieIndexStore readerStore(path);
                const qint64 count = readerStore.count(std::nullopt, QString());
                if (count != 3000 && count != 2000)
                    problem(u"count %1"_s.arg(count));
                // The page starts at offset 1900 with up to 180 rows. Alpha's 3000 rows fill it,
                // while Bravo's 2000 leave only 100, so the page size must match the catalogue its
                // names come from.
                const QList<Movie> page
                    = readerStore.fetchPage(std::nullopt, QString(), MovieQuerySort::ratingDesc, 180, 1900);
                const QString prefix = page.isEmpty() ? QString() : page.first().name.left(5);
                // An empty page gets an empty prefix and an expected size of 100, so it is
                // reported rather than passed.
                const qsizetype expected = prefix == u"Alpha"_s ? 180 : 100;
                if (page.size() != expected)
                    problem(u"page of %1 %2"_s.arg(page.size()).arg(prefix));
                // Every name must share the first name's prefix; a page mixing Alpha and Bravo
                // would come from a half-built index.
                for (const Movie &movie : page) {
                    if (!movie.name.startsWith(prefix)) {
                        problem(u"mixed page"_s);
                        break;
                    }
                }
                // "film" matches every name, so a whole catalogue gives exactly one category
                // holding its full count.
                const QHash<QString, qint64> counts = readerStore.categoryCounts(u"film"_s);
                if (counts != QHash<QString, qint64> { { u"1"_s, 3000 } }
                    && counts != QHash<QString, qint64> { { u"2"_s, 2000 } })
                    problem(u"category counts of %1 categories"_s.arg(counts.size()));
                if (!readerStore.hasData())
                    problem(u"no data"_s);
                ++reads;
            } catch (const std::exception &error) {
                problem(u"read: "_s + QString::fromUtf8(error.what()));
            }
        }
    };
    std::thread reader1(reader);
    std::thread reader2(reader);
    writer.join();
    reader1.join();
    reader2.join();

    EXPECT_TRUE(problems.isEmpty()) << problems.join(u"; "_s).toStdString();
    EXPECT_EQ(rebuilds.load(), 12);
    // At least one pass ran all its checks while the writer had not yet finished.
    EXPECT_GT(reads.load(), 0);
    // The last rebuild wrote Alpha.
    EXPECT_EQ(store.count(std::nullopt, QString()), 3000);
}
