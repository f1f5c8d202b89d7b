// Rebuilds write a new file and rename it over the old one: a damaged
// index heals with the next rebuild, an index left in WAL mode by an
// earlier version is handed over without its log being read with the new
// file, and readers that opened the old file keep reading it.

#include "shared/persistence/ChannelIndexStore.h"
#include "shared/persistence/MovieIndexStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Builds count films whose fields all follow from prefix and index, so a count or search can be
// predicted; films("Old", 3) gives ids Old0 to Old2, nums 1 to 3, stream ids 100 to 102 and
// categories "0", "1", "2" (i % 4 wraps to "0" at the fifth film).
QList<Movie> films(const QString &prefix, int count)
{
    QList<Movie> movies;
    for (int i = 0; i < count; ++i) {
        Movie m;
        m.id = prefix + QString::number(i);
        m.num = i + 1;
        m.name = prefix + u" film %1"_s.arg(i);
        m.streamType = u"movie"_s;
        m.streamId = 100 + i;
        m.categoryId = QString::number(i % 4);
        movies.append(m);
    }
    return movies;
}

// Same scheme as films for live channels, with no stream id or category set.
QList<Channel> channels(const QString &prefix, int count)
{
    QList<Channel> list;
    for (int i = 0; i < count; ++i) {
        Channel c;
        c.id = prefix + QString::number(i);
        c.num = i + 1;
        c.name = prefix + u" channel %1"_s.arg(i);
        c.streamType = u"live"_s;
        list.append(c);
    }
    return list;
}

// Console lines written while it lives.
class ConsoleCapture
{
public:
    // The list is cleared before the handler goes in, so each capture counts only its own lines;
    // every message type is kept.
    ConsoleCapture()
    {
        lines().clear();
        m_previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &text) { lines().append(text); });
    }
    // Restores whatever handler was installed before, so messages after the scope are not
    // captured.
    ~ConsoleCapture() { qInstallMessageHandler(m_previous); }
    // The lines live in a function-local static because a handler passed to qInstallMessageHandler
    // is a plain function pointer: the lambda cannot capture this object, so it can only reach
    // static state.
    static QStringList &lines()
    {
        static QStringList captured;
        return captured;
    }

private:
    QtMessageHandler m_previous;
};

// Replaces the file with a sound SQLite database holding one table of
// another program, with rows.
void writeForeignDatabase(const QString &path, const QByteArray &table)
{
    // The old file is removed first so sqlite3_open makes a new database rather than adding the
    // table to the store's file; the assertion fails if no file is there.
    ASSERT_TRUE(QFile::remove(path));
    sqlite3 *connection = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &connection), SQLITE_OK);
    const QByteArray sql = "CREATE TABLE " + table + " (title TEXT, body TEXT);"
        + "INSERT INTO " + table + " VALUES ('a', 'b'), ('c', 'd');";
    // The connection is closed before the result is asserted, because a failed ASSERT returns from
    // the function and would otherwise leave it open.
    const int result = sqlite3_exec(connection, sql.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(connection);
    ASSERT_EQ(result, SQLITE_OK);
}

// Ways a file gets damaged: replaced by other bytes, cut short (to nothing
// at all), its header overwritten.
struct Damage
{
    // Shown by SCOPED_TRACE, so a failure names the damage that caused it.
    const char *name;
    // A failed ASSERT inside apply returns only from the lambda; gtest still records the failure
    // for the test.
    std::function<void(const QString &path)> apply;
};

// Built once and shared; each entry is applied to both stores' files in turn by the first test.
const QList<Damage> &damages()
{
    static const QList<Damage> list {
        { "garbage",
            [](const QString &path) {
                QFile file(path);
                // Truncate drops the whole database, so no SQLite header is left, only bytes of
                // 'x'.
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(QByteArray(40000, 'x'));
            } },
        { "truncated", [](const QString &path) { ASSERT_TRUE(QFile::resize(path, 16384 + 1000)); } },
        { "emptied", [](const QString &path) { ASSERT_TRUE(QFile::resize(path, 0)); } },
        { "header overwritten",
            [](const QString &path) {
                QFile file(path);
                // Opened without Truncate, so only the first 100 bytes are zeroed and the rest of
                // the database stays as it was.
                ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                file.write(QByteArray(100, '\0'));
            } },
        { "a folder in its place",
            [](const QString &path) {
                // The folder is given a file so it is not empty and cannot be removed as an empty
                // directory would be.
                ASSERT_TRUE(QFile::remove(path));
                ASSERT_TRUE(QDir().mkpath(path));
                QFile inside(path + u"/note.txt"_s);
                ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
                inside.write("kept");
            } },
        { "another program's database", [](const QString &path) { writeForeignDatabase(path, "notes"); } },
        { "its table in another shape",
            [](const QString &path) {
                // "movie_index.sqlite" holds a table "movie_index" without the store's columns.
                writeForeignDatabase(path, QFileInfo(path).completeBaseName().toUtf8());
            } },
    };
    return list;
}

class IndexFileReplacementTest : public ::testing::Test
{
protected:
    // Every index sits in a "playlist" subfolder of the temporary directory.
    QString path(const char *file) const
    {
        return directory.path() + u"/playlist/"_s + QLatin1StringView(file);
    }

    QTemporaryDir directory;
};

} // namespace

TEST_F(IndexFileReplacementTest, ADamagedIndexFailsAsDamagedAndTheNextRebuildHealsIt)
{
    for (const Damage &damage : damages()) {
        // Each damage kind runs on fresh store objects and, after the removal at the end of the
        // loop, on a directory with no files left from the previous kind.
        SCOPED_TRACE(damage.name);
        const MovieIndexStore movies(path("movie_index.sqlite"));
        const ChannelIndexStore live(path("channel_index.sqlite"));
        // 3000 rows give the damaged file real content to lose.
        movies.replaceAll(films(u"Old"_s, 3000));
        live.replaceAll(channels(u"Old"_s, 3000));
        // databaseURL is used here as a plain filesystem path.
        damage.apply(movies.database().databaseURL());
        damage.apply(live.database().databaseURL());

        // Reads fail, and say the file is damaged (not busy, not missing).
        const std::function<void()> reads[] = {
            [&] { movies.fetchPage(std::nullopt, QString(), MovieQuerySort::ratingDesc, 50, 2000); },
            [&] { movies.count(std::nullopt, u"film"_s); },
            [&] { live.fetchPage(std::nullopt, QString(), ChannelQuerySort::nameAscending, 50, 2000); },
        };
        // A read that returns at all is a failure; one that throws must report damage through
        // isDamaged.
        for (const auto &read : reads) {
            try {
                read();
                ADD_FAILURE() << "no error";
            } catch (const SQLiteIndexDatabase::StoreError &error) {
                EXPECT_TRUE(error.isDamaged()) << error.message().toStdString();
            }
        }

        // The rebuild never reads the damaged file, and says once that it
        // replaced it.
        {
            ConsoleCapture console;
            movies.replaceAll(films(u"New"_s, 2500));
            live.replaceAll(channels(u"New"_s, 2500));
            // Two lines, one per store; the third rebuild below runs on a file that is already
            // sound, so the count must stay at two.
            EXPECT_EQ(ConsoleCapture::lines().filter(u"was damaged"_s).size(), 2)
                << ConsoleCapture::lines().join(u'\n').toStdString();
            movies.replaceAll(films(u"Newer"_s, 2400));
            EXPECT_EQ(ConsoleCapture::lines().filter(u"was damaged"_s).size(), 2);
        }
        EXPECT_EQ(movies.count(std::nullopt, QString()), 2400);
        // Matching ignores case and finds substrings: "Newer film 239" and "Newer film 2390" to
        // "2399" match, 1 + 10 = 11.
        EXPECT_EQ(movies.count(std::nullopt, u"newer film 239"_s), 11);
        // Offset 2000 with limit 50 still lies inside the 2400 rows, so a full page is expected.
        EXPECT_EQ(movies.fetchPage(std::nullopt, QString(), MovieQuerySort::ratingDesc, 50, 2000).size(), 50);
        // Channels were rebuilt only once, with the 2500 "New" rows.
        EXPECT_EQ(live.count(std::nullopt, QString()), 2500);
        // Only "New channel 2499" holds this text among 2500 channels; value(0) yields an empty
        // Channel on an empty page, so a miss fails on the name rather than crashing.
        EXPECT_EQ(live.fetchPage(std::nullopt, u"new channel 2499"_s, ChannelQuerySort::position, 5, 0)
                      .value(0)
                      .name,
            u"New channel 2499"_s);
        // Removes the temporary directory itself, so the next damage kind starts with no index
        // files.
        QDir(directory.path()).removeRecursively();
    }
}

TEST_F(IndexFileReplacementTest, AFolderInTheIndexPlaceIsMovedAsideWhole)
{
    const MovieIndexStore movies(path("movie_index.sqlite"));
    const QString file = movies.database().databaseURL();
    // The folder has a nested subfolder, so the test checks that the whole tree is moved, not only
    // its top level.
    ASSERT_TRUE(QDir().mkpath(file + u"/inner"_s));
    {
        QFile inside(file + u"/inner/note.txt"_s);
        ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
        inside.write("kept");
    }
    movies.replaceAll(films(u"New"_s, 40));
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_EQ(movies.count(std::nullopt, QString()), 40);
    // Exactly one folder named with the "damaged-" suffix is expected, still holding the nested
    // note.
    const QFileInfoList aside = QDir(QFileInfo(file).path())
                                    .entryInfoList({ u"movie_index.sqlite.damaged-*"_s }, QDir::Dirs);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(aside.first().absoluteFilePath() + u"/inner/note.txt"_s);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept");
}

TEST_F(IndexFileReplacementTest, AnIndexInWalModeIsHandedOverWithoutItsLog)
{
    // An index written in place by an earlier version, in WAL mode, with a
    // reader still on it: its log holds rows the main file does not.
    const QString file = path("movie_index.sqlite");
    const MovieIndexStore store(file);
    store.replaceAll(films(u"Base"_s, 10));
    // A second connection turns on WAL, disables automatic checkpoints so the delete stays in the
    // log, sets user_version to 0 and leaves 5 of the 10 rows.
    sqlite3 *writer = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer,
                  "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; PRAGMA user_version=0; "
                  "DELETE FROM movie_index WHERE rowid > 5;",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3 *reader = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &reader), SQLITE_OK);
    // The open read transaction keeps the log from being checkpointed and removed while it lasts.
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT COUNT(*) FROM movie_index;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    ASSERT_TRUE(QFile::exists(file + u"-wal"_s));
    // The store sees 5 rows, so it reads through the log before the rebuild.
    EXPECT_EQ(store.count(std::nullopt, QString()), 5);

    // The reader lets go a moment later; the rebuild waits for it.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(reader);
        sqlite3_close(writer);
    });
    EXPECT_NO_THROW(store.replaceAll(films(u"Fresh"_s, 7)));
    release.join();

    // After the hand-over no log is left beside the new file, and only the 7 fresh rows are read.
    EXPECT_FALSE(QFile::exists(file + u"-wal"_s));
    EXPECT_EQ(store.count(std::nullopt, QString()), 7);
    EXPECT_EQ(store.count(std::nullopt, u"fresh"_s), 7);
    EXPECT_EQ(store.count(std::nullopt, u"base"_s), 0);
}

TEST_F(IndexFileReplacementTest, AReaderOnTheOldFileKeepsItsRowsThroughTheSwap)
{
    const QString file = path("movie_index.sqlite");
    const MovieIndexStore store(file);
    store.replaceAll(films(u"Old"_s, 20));
    sqlite3 *reader = nullptr;
    // The connection is opened before the swap and queried only after it.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &reader), SQLITE_OK);

    store.replaceAll(films(u"New"_s, 30));

    // The open connection still reads the file it opened, whole.
    sqlite3_stmt *statement = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(reader, "SELECT COUNT(*), MIN(name) FROM movie_index", -1, &statement, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // 20 old rows rather than 30 new ones: the open connection keeps reading the file it opened,
    // which was renamed over, not rewritten.
    EXPECT_EQ(sqlite3_column_int(statement, 0), 20);
    EXPECT_EQ(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 1))),
        u"Old film 0"_s);
    sqlite3_finalize(statement);
    sqlite3_close(reader);
    EXPECT_EQ(store.count(std::nullopt, QString()), 30);
    // A finished build leaves no "*.build-*" file behind.
    EXPECT_EQ(QDir(QFileInfo(file).path()).entryList({ u"*.build-*"_s }), QStringList());
}

TEST_F(IndexFileReplacementTest, ABuildRemovesWhatAnInterruptedBuildLeftLongAgo)
{
    const QString file = path("movie_index.sqlite");
    QDir().mkpath(QFileInfo(file).path());
    const auto leave = [&](const QString &name, qint64 ageSeconds) {
        QFile leftover(file + name);
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
        leftover.write("half a build");
        // Flushed before the time is set, so buffered bytes written at close cannot move the
        // modification time forward again.
        leftover.flush();
        leftover.setFileTime(
            QDateTime::currentDateTimeUtc().addSecs(-ageSeconds), QFileDevice::FileModificationTime);
    };
    // One leftover two hours old and one five seconds old: the build removes the old one and keeps
    // the recent one.
    leave(u".build-old"_s, 2 * 3600);
    leave(u".build-running"_s, 5);

    // A temporary store builds once and is gone; the count below uses a second, new store on the
    // same file.
    MovieIndexStore(file).replaceAll(films(u"Film"_s, 5));

    EXPECT_EQ(QDir(QFileInfo(file).path()).entryList({ u"*.build-*"_s }),
        QStringList { u"movie_index.sqlite.build-running"_s });
    EXPECT_EQ(MovieIndexStore(file).count(std::nullopt, QString()), 5);
}

TEST_F(IndexFileReplacementTest, ReadersMeetingAMissingFileTogetherAllFindItEmpty)
{
    // Each reader that finds no file makes one; none may meet another's
    // half-made file and take it for an emptied one.
    for (int round = 0; round < 20; ++round) {
        const ChannelIndexStore live(path("channel_index.sqlite"));
        // Only the folder is made, so each reader finds the folder but no file.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(live.database().databaseURL()).absolutePath()));
        std::vector<std::thread> readers;
        // Atomic because the six reader threads increment it at once.
        std::atomic<int> failures { 0 };
        for (int i = 0; i < 6; ++i) {
            readers.emplace_back([&] {
                try {
                    // Any nonzero count or StoreError counts as a failure.
                    if (live.count(std::nullopt, QString()) != 0)
                        ++failures;
                } catch (const SQLiteIndexDatabase::StoreError &) {
                    ++failures;
                }
            });
        }
        for (std::thread &reader : readers)
            reader.join();
        EXPECT_EQ(failures.load(), 0) << "round " << round;
        // The file the readers made must not be left empty.
        EXPECT_GT(QFileInfo(live.database().databaseURL()).size(), 0);
        // Removing the directory means the next round again starts with no file.
        QDir(directory.path()).removeRecursively();
    }
}
