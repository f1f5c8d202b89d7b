/*
 * Checks the typed preference stores. FilePreferences keeps each key's value and type in a JSON
 * file, and MemoryPreferences shares the same base interface. The fixture points each store at a
 * file in a temporary configuration directory and gives raw access to that file and to any copies
 * set aside after a failed load. The tests cover exact round trips of every value type and of
 * unusual keys, removal and replacement, refusal of unsupported values, concurrent writers,
 * handling of corrupt files, the choice of shared store, background writes that keep their order,
 * and changes made just before a process exits.
 */
#include "shared/platform/FilePreferences.h"
#include "shared/platform/MemoryPreferences.h"
#include "tests/support/MessageCapture.h"
#include "tests/support/TestDirectories.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <QTimeZone>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

class FilePreferencesTest : public ::testing::Test
{
protected:
    // Relative part matches the location the default shared store is expected to use in
    // TheSharedStoreLivesInTheConfigurationDirectory.
    QString path() const { return dirs.config() + QStringLiteral("/zumlitv/preferences.json"); }

    QByteArray fileBytes() const
    {
        QFile f(path());
        // A missing or unopenable file gives empty bytes, which the reader thread in
        // TheFileFollowsTheChangesInTheirOrder parses to an empty object and skips.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void writeFile(const QByteArray &bytes) const
    {
        // The parent folder may not exist before any store has written. A failed ASSERT here
        // returns only from this helper, not from the test.
        QDir().mkpath(QFileInfo(path()).absolutePath());
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QStringList asideFiles() const
    {
        // Lists files that a corrupt load moved aside: the original name followed by a corrupt-
        // suffix.
        return QDir(QFileInfo(path()).absolutePath())
            .entryList({ QStringLiteral("preferences.json.corrupt-*") }, QDir::Files);
    }

    TestDirectories dirs;
};

} // namespace

TEST_F(FilePreferencesTest, EveryTypeSurvivesARestart)
{
    // A UTC instant with a millisecond part, checked later both as a QDateTime and as raw
    // milliseconds, so no precision may be lost.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1765500000123, QTimeZone::utc());
    // A fixed offset of three hours rather than UTC, with milliseconds; QDateTime equality
    // requires it to read back as the same instant.
    const QDateTime localWhen = QDateTime(QDate(2024, 3, 31), QTime(2, 30, 15, 7), QTimeZone(3 * 3600));
    {
        FilePreferences prefs(path());
        prefs.setString(QStringLiteral("text"), QStringLiteral("Çay ☕ \"quoted\"\n"));
        prefs.setString(QStringLiteral("empty"), QString());
        // This is 2^53 + 1, which a double cannot hold exactly, so whole numbers must never pass
        // through a double on their way to or from the file.
        prefs.setInteger(QStringLiteral("whole"), 9007199254740993LL);
        // The lowest qint64 has no positive counterpart, so negating it during formatting or
        // parsing would overflow.
        prefs.setInteger(QStringLiteral("min"), std::numeric_limits<qint64>::min());
        prefs.setValue(QStringLiteral("int"), 42); // an int is kept as a whole number
        prefs.setNumber(QStringLiteral("double"), 0.1);
        // The smallest positive subnormal double; its text form must parse back to the exact same
        // value.
        prefs.setNumber(QStringLiteral("tiny"), 5e-324);
        prefs.setBoolean(QStringLiteral("flag"), false);
        prefs.setDate(QStringLiteral("date"), when);
        prefs.setDate(QStringLiteral("offsetDate"), localWhen);
        // Holds a zero byte and 0xff, which is not valid UTF-8, so the bytes cannot be stored as
        // plain text.
        prefs.setData(QStringLiteral("raw"), QByteArray("\x00\x01{}\xff", 5));
        // Bytes that happen to be JSON must come back as the same bytes, not be taken into the
        // file's own JSON structure.
        prefs.setData(QStringLiteral("json"), QByteArray(R"([{"id":1,"name":"Kanal D"}])"));
        // A null string inside the list must survive as an entry in its place.
        prefs.setStringList(QStringLiteral("list"), { QStringLiteral("a"), QString(), QStringLiteral("ß") });
        prefs.setStringList(QStringLiteral("emptyList"), {});
    }
    FilePreferences again(path());
    EXPECT_EQ(again.string(QStringLiteral("text")), QStringLiteral("Çay ☕ \"quoted\"\n"));
    EXPECT_EQ(again.string(QStringLiteral("empty")), QString());
    EXPECT_EQ(again.integer(QStringLiteral("whole")), 9007199254740993LL);
    EXPECT_EQ(again.integer(QStringLiteral("min")), std::numeric_limits<qint64>::min());
    EXPECT_EQ(again.integer(QStringLiteral("int")), 42);
    EXPECT_EQ(again.number(QStringLiteral("double")), 0.1);
    EXPECT_EQ(again.number(QStringLiteral("tiny")), 5e-324);
    EXPECT_EQ(again.boolean(QStringLiteral("flag")), false);
    EXPECT_EQ(again.date(QStringLiteral("date")), when);
    EXPECT_EQ(again.date(QStringLiteral("date"))->toMSecsSinceEpoch(), 1765500000123);
    EXPECT_EQ(again.date(QStringLiteral("offsetDate")), localWhen);
    EXPECT_EQ(again.data(QStringLiteral("raw")), QByteArray("\x00\x01{}\xff", 5));
    EXPECT_EQ(again.data(QStringLiteral("json")), QByteArray(R"([{"id":1,"name":"Kanal D"}])"));
    EXPECT_EQ(again.stringList(QStringLiteral("list")),
        (QStringList { QStringLiteral("a"), QString(), QStringLiteral("ß") }));
    EXPECT_EQ(again.stringList(QStringLiteral("emptyList")), QStringList());
    // Fourteen keys were set, counting the empty string and the empty list, so no value was
    // dropped for being empty.
    EXPECT_EQ(again.keys().size(), 14);
    // A value keeps its type: a whole number is not text, a date is not text,
    // raw data is not text; a double read accepts a whole number.
    EXPECT_FALSE(again.string(QStringLiteral("whole")).has_value());
    EXPECT_FALSE(again.string(QStringLiteral("date")).has_value());
    EXPECT_FALSE(again.string(QStringLiteral("json")).has_value());
    EXPECT_FALSE(again.integer(QStringLiteral("double")).has_value());
    EXPECT_FALSE(again.boolean(QStringLiteral("int")).has_value());
    EXPECT_EQ(again.number(QStringLiteral("int")), 42.0);
    // An absent key gives an empty optional, not a default value.
    EXPECT_FALSE(again.string(QStringLiteral("absent")).has_value());
}

// NaN and the infinities have no JSON number form, yet they must read back, the file must not be
// set aside as corrupt, and no message mentioning preferences may be logged.
TEST_F(FilePreferencesTest, NonFiniteNumbersKeepTheFileReadable)
{
    {
        FilePreferences prefs(path());
        prefs.setNumber(QStringLiteral("nan"), std::numeric_limits<double>::quiet_NaN());
        prefs.setNumber(QStringLiteral("inf"), std::numeric_limits<double>::infinity());
        prefs.setNumber(QStringLiteral("-inf"), -std::numeric_limits<double>::infinity());
        prefs.setString(QStringLiteral("other"), QStringLiteral("kept"));
    }
    MessageCapture messages;
    FilePreferences again(path());
    EXPECT_TRUE(std::isnan(*again.number(QStringLiteral("nan"))));
    EXPECT_EQ(again.number(QStringLiteral("inf")), std::numeric_limits<double>::infinity());
    EXPECT_EQ(again.number(QStringLiteral("-inf")), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(again.string(QStringLiteral("other")), QStringLiteral("kept"));
    EXPECT_TRUE(again.corruptFilePath().isEmpty());
    EXPECT_EQ(messages.count(QStringLiteral("preferences")), 0);
}

TEST_F(FilePreferencesTest, KeysWithAnyCharacterRoundTrip)
{
    // Slashes in every position, URL-like keys, a backslash, '=', brackets, non-ASCII text and the
    // null key; each must stay a separate key exactly as written.
    const QStringList keys {
        QStringLiteral("a/b"),
        QStringLiteral("//"),
        QStringLiteral("/"),
        QStringLiteral("favoriteChannels_http://host:8080//user_name"),
        QStringLiteral("watchPositions_http://h.example.com:80/_u"),
        QStringLiteral("/leading"),
        QStringLiteral("trailing/"),
        QStringLiteral("a//b///c"),
        QStringLiteral("back\\slash"),
        QStringLiteral("dots.and spaces"),
        QStringLiteral("="),
        QStringLiteral("[section]"),
        QStringLiteral("ünïcode/ключ/鍵"),
        QString(),
    };
    {
        FilePreferences prefs(path());
        // Each key stores its own index, so two keys that collided in the file would show up as a
        // wrong number, and merged keys would change the count checked below.
        for (int i = 0; i < keys.size(); ++i)
            prefs.setInteger(keys[i], i);
    }
    FilePreferences again(path());
    EXPECT_EQ(again.keys().size(), keys.size());
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ(again.integer(keys[i]), i) << "key " << keys[i].toStdString();
    // "a/b" and "a//b" and "a" are different keys, not a path.
    EXPECT_FALSE(again.contains(QStringLiteral("a")));
    EXPECT_FALSE(again.contains(QStringLiteral("a/b/")));
}

TEST_F(FilePreferencesTest, RemovingAndReplacingReachTheFile)
{
    {
        FilePreferences prefs(path());
        prefs.setString(QStringLiteral("k"), QStringLiteral("text"));
        prefs.setInteger(QStringLiteral("k"), 7); // another type replaces
        prefs.setString(QStringLiteral("gone"), QStringLiteral("x"));
        prefs.remove(QStringLiteral("gone"));
        prefs.setString(QStringLiteral("alsoGone"), QStringLiteral("x"));
        prefs.setValue(QStringLiteral("alsoGone"), QVariant()); // an invalid value removes
    }
    FilePreferences again(path());
    // Only k remains, so both remove() and setting an invalid QVariant reached the file.
    EXPECT_EQ(again.keys(), QStringList { QStringLiteral("k") });
    EXPECT_EQ(again.integer(QStringLiteral("k")), 7);
    EXPECT_FALSE(again.string(QStringLiteral("k")).has_value());
}

TEST_F(FilePreferencesTest, AValueOfAnUnsupportedTypeIsRefusedAndKeepsTheOldValue)
{
    MemoryPreferences memory;
    FilePreferences file(path());
    // The same refusal runs through the base interface on both stores, so they must behave alike.
    for (Preferences *prefs : std::vector<Preferences *> { &memory, &file }) {
        prefs->setString(QStringLiteral("k"), QStringLiteral("before"));
        // A fresh capture for each store, so each must log the refusal exactly once.
        MessageCapture messages;
        prefs->setValue(QStringLiteral("k"), QVariantMap { { QStringLiteral("a"), 1 } });
        EXPECT_EQ(prefs->string(QStringLiteral("k")), QStringLiteral("before"));
        EXPECT_EQ(messages.count(QStringLiteral("cannot be stored")), 1);
    }
    // Reading through a second instance shows the refused map never reached the disk either.
    file.flush();
    EXPECT_EQ(FilePreferences(path()).string(QStringLiteral("k")), QStringLiteral("before"));
}

TEST_F(FilePreferencesTest, ConcurrentWritersFromSeveralThreadsLoseNothing)
{
    // Six threads each write 60 distinct keys, so 360 keys plus "shared" makes the 361 expected
    // below.
    constexpr int kThreads = 6;
    constexpr int kKeysPerThread = 60;
    {
        FilePreferences prefs(path());
        std::vector<std::unique_ptr<QThread>> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back(QThread::create([&prefs, t] {
                for (int i = 0; i < kKeysPerThread; ++i) {
                    // The key holds the thread and index, so threads never share a key; the final
                    // value t * 1000 + i, for example 2005 for t = 2 and i = 5, identifies its
                    // writer.
                    const QString key = QStringLiteral("http://server:80//t%1/k%2").arg(t).arg(i);
                    prefs.setInteger(key, -1);
                    prefs.setInteger(key, qint64(t) * 1000 + i); // replaces the first value
                    // Readers run alongside the writers.
                    (void)prefs.keys();
                    (void)prefs.integer(QStringLiteral("http://server:80//t0/k0"));
                    // Every thread overwrites this one key; the last writer is not fixed, so only
                    // its presence is checked.
                    prefs.setString(QStringLiteral("shared"), QStringLiteral("t%1").arg(t));
                }
            }));
        }
        for (auto &th : threads)
            th->start();
        for (auto &th : threads)
            ASSERT_TRUE(th->wait(60000));
        EXPECT_EQ(prefs.keys().size(), kThreads * kKeysPerThread + 1);
    }
    // The file holds the last value of every key: nothing was lost and no
    // older state replaced a newer one.
    const QJsonDocument doc = QJsonDocument::fromJson(fileBytes());
    ASSERT_TRUE(doc.isObject());
    FilePreferences again(path());
    EXPECT_EQ(again.keys().size(), kThreads * kKeysPerThread + 1);
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kKeysPerThread; ++i) {
            const QString key = QStringLiteral("http://server:80//t%1/k%2").arg(t).arg(i);
            ASSERT_EQ(again.integer(key), qint64(t) * 1000 + i) << key.toStdString();
        }
    }
    EXPECT_TRUE(again.string(QStringLiteral("shared")).has_value());
    EXPECT_TRUE(again.corruptFilePath().isEmpty());
}

TEST_F(FilePreferencesTest, ACorruptFileIsKeptAsideAndReportedOnce)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        // Empty when nothing in the file can be read.
        QStringList keptKeys; // readable entries that survive
    };
    // Truncated JSON, an empty file, binary bytes and a JSON array each lose everything. In the
    // last case the entries use the file's {"t", "v"} form: the unknown type "?" and the integer
    // text "12x" are dropped, while "good" and "n", whose integer is stored as the string "5", are
    // kept.
    const std::vector<Case> cases {
        { "not JSON", QByteArray("{\"a\": {\"t\": \"s\", \"v\": \"x\"}, tru"), {} },
        { "empty file", QByteArray(), {} },
        { "binary", QByteArray("\x00\xff\xfe garbage", 11), {} },
        { "JSON array", QByteArray("[1, 2, 3]"), {} },
        { "one bad entry",
            QByteArray(R"({"good": {"t": "s", "v": "kept"}, "bad": {"t": "?", "v": 1},)"
                       R"( "badInt": {"t": "i", "v": "12x"}, "n": {"t": "i", "v": "5"}})"),
            { QStringLiteral("good"), QStringLiteral("n") } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes copies left by the previous case, so the count of aside files sees only this
        // one.
        for (const QString &old : asideFiles())
            QFile::remove(QFileInfo(path()).absolutePath() + QLatin1Char('/') + old);
        writeFile(c.bytes);

        MessageCapture messages;
        FilePreferences prefs(path());
        EXPECT_EQ(messages.count(QStringLiteral("cannot be read")), 1);

        // Moved aside with its bytes intact, not copied and not rewritten.
        ASSERT_EQ(asideFiles().size(), 1);
        EXPECT_EQ(
            prefs.corruptFilePath(), QFileInfo(path()).absolutePath() + QLatin1Char('/') + asideFiles()[0]);
        QFile aside(prefs.corruptFilePath());
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), c.bytes);
        // The original path no longer exists, so the file was moved rather than copied.
        EXPECT_FALSE(QFile::exists(path()));

        QStringList keys = prefs.keys();
        keys.sort();
        QStringList expected = c.keptKeys;
        expected.sort();
        EXPECT_EQ(keys, expected);

        // The store goes on working; the next write makes a fresh file and
        // leaves the kept-aside one alone. No second report.
        prefs.setString(QStringLiteral("after"), QStringLiteral("yes"));
        prefs.flush();
        EXPECT_EQ(FilePreferences(path()).string(QStringLiteral("after")), QStringLiteral("yes"));
        // The aside file is still open from before the write; rereading from the start proves its
        // bytes did not change.
        aside.seek(0);
        EXPECT_EQ(aside.readAll(), c.bytes);
        EXPECT_EQ(messages.count(QStringLiteral("cannot be read")), 1);
        QFile::remove(path());
    }
}

TEST_F(FilePreferencesTest, TwoCorruptLoadsInTheSameSecondKeepBothFiles)
{
    // Two corrupt loads in quick succession must get distinct aside names, so the second does not
    // overwrite the first.
    writeFile("first");
    FilePreferences one(path());
    writeFile("second");
    FilePreferences two(path());
    ASSERT_EQ(asideFiles().size(), 2);
    EXPECT_NE(one.corruptFilePath(), two.corruptFilePath());
    QFile a(one.corruptFilePath()), b(two.corruptFilePath());
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), "first");
    EXPECT_EQ(b.readAll(), "second");
}

TEST_F(FilePreferencesTest, TheSharedStoreLivesInTheConfigurationDirectory)
{
    MemoryPreferences memory;
    // setShared replaces the store that shared() returns; passing nullptr afterwards brings back
    // the default file-backed store.
    Preferences::setShared(&memory);
    Preferences::shared().setString(QStringLiteral("k"), QStringLiteral("memory"));
    EXPECT_EQ(memory.string(QStringLiteral("k")), QStringLiteral("memory"));
    Preferences::setShared(nullptr);

    auto *file = dynamic_cast<FilePreferences *>(&Preferences::shared());
    ASSERT_NE(file, nullptr);
    // Only the ending is compared because the configuration directory comes from the environment.
    EXPECT_TRUE(file->filePath().endsWith(QStringLiteral("/zumlitv/preferences.json")));
}

// Changes are written by the store's own thread: the caller never waits for
// the disk, and the file moves only forward through the states the changes
// made. A reader watching the file while two keys are changed in turn must
// never see the second key ahead of the first, nor a value go back.
TEST_F(FilePreferencesTest, TheFileFollowsTheChangesInTheirOrder)
{
    // Rounds go on until the reader has seen enough states of the file.
    constexpr qint64 kMaxRounds = 20000;
    qint64 rounds = 0;
    // Shared between the writing loop and the reader thread; firstProblem is written only by the
    // reader and read after wait() has returned.
    std::atomic_bool done { false };
    std::atomic_int snapshots { 0 };
    std::atomic_int disorder { 0 };
    QString firstProblem;
    // Rereads the file nonstop; a snapshot that is missing or unparsable gives an empty object and
    // is skipped.
    QThread *reader = QThread::create([&] {
        qint64 lastA = 0;
        while (!done.load()) {
            const QJsonObject root = QJsonDocument::fromJson(fileBytes()).object();
            if (root.isEmpty())
                continue;
            // Integers are stored as strings under "v"; a missing key reads as 0.
            const qint64 a = root.value(QStringLiteral("a"))
                                 .toObject()
                                 .value(QStringLiteral("v"))
                                 .toString()
                                 .toLongLong();
            const qint64 b = root.value(QStringLiteral("b"))
                                 .toObject()
                                 .value(QStringLiteral("v"))
                                 .toString()
                                 .toLongLong();
            ++snapshots;
            // After round i the file holds a = i and b = i, or a = i + 1
            // and b = i while the next round is under way.
            if (a < lastA || b > a || a > b + 1) {
                // Only the first bad snapshot is recorded, for the failure message.
                if (disorder++ == 0)
                    firstProblem = QStringLiteral("a=%1 b=%2 after a=%3").arg(a).arg(b).arg(lastA);
            }
            lastA = a;
        }
    });
    reader->start();
    {
        FilePreferences prefs(path());
        // At least 200 rounds, then more until the reader has seen 50 snapshots, capped at
        // kMaxRounds.
        while (rounds < kMaxRounds && (rounds < 200 || snapshots.load() < 50)) {
            ++rounds;
            prefs.setInteger(QStringLiteral("a"), rounds);
            prefs.setInteger(QStringLiteral("b"), rounds);
            // Every eighth round pauses 200 microseconds.
            if (rounds % 8 == 0)
                QThread::usleep(200); // lets the writer and the reader in
        }
        prefs.flush();
        done = true;
        ASSERT_TRUE(reader->wait(30000));
        // QThread::create returns an unowned pointer, so it is deleted once the thread has
        // stopped.
        delete reader;
        EXPECT_GE(snapshots.load(), 50);
        EXPECT_EQ(disorder.load(), 0) << firstProblem.toStdString();
        // Once flushed the file holds the last change.
        FilePreferences copy(path());
        EXPECT_EQ(copy.integer(QStringLiteral("a")), rounds);
        EXPECT_EQ(copy.integer(QStringLiteral("b")), rounds);
        // Changes after the flush reach the file when the store goes away.
        prefs.setInteger(QStringLiteral("b"), rounds + 1);
        prefs.remove(QStringLiteral("a"));
    }
    FilePreferences again(path());
    EXPECT_FALSE(again.contains(QStringLiteral("a")));
    EXPECT_EQ(again.integer(QStringLiteral("b")), rounds + 1);
}

// A program that changes its preferences and quits at once (returning from
// main, as the application does when its window closes) loses nothing.
TEST_F(FilePreferencesTest, ChangesMadeRightBeforeTheProgramQuitsAreKept)
{
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The probe's shared store resolves its configuration directory from this variable, so it
    // writes to this fixture's path.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dirs.config());
    probe.setProcessEnvironment(env);
    // The probe gets 3000; the checks expect keys k0 to k2999 plus "counter" = 3000, which is 3001
    // keys.
    probe.start(QStringLiteral(ZUMLI_PREFERENCES_PROBE), { QStringLiteral("3000") });
    ASSERT_TRUE(probe.waitForFinished(60000));
    // On failure the probe's error output is shown with the exit code.
    ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    FilePreferences again(path());
    EXPECT_EQ(again.keys().size(), 3001);
    EXPECT_EQ(again.integer(QStringLiteral("counter")), 3000);
    EXPECT_EQ(again.string(QStringLiteral("k2999")), QStringLiteral("v2999"));
    EXPECT_EQ(again.string(QStringLiteral("k0")), QStringLiteral("v0"));
}
