#include "app/platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

using namespace std::chrono_literals;

namespace {

using Role = SingleInstance::Role;

// Where a program keeps its files: the configuration and data folders it
// guards, and a runtime folder for its socket.
class Place
{
public:
    Place() { QDir().mkpath(path("run")); }
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }
    QStringList guarded() const { return { path("config/zumlitv"), path("data/zumlitv") }; }
    QStringList sockets() const { return { path("run") }; }

private:
    QTemporaryDir m_dir;
};

// Claims on a thread of its own while this thread runs the event loop
// (where the primary answers); the role it got.
Role claimElsewhere(
    const QStringList &guarded, const QStringList &sockets, std::chrono::milliseconds patience)
{
    std::atomic<int> role { -1 };
    std::unique_ptr<QThread> thread(QThread::create([&] {
        SingleInstance later(guarded, sockets);
        role = int(later.claim(patience));
    }));
    thread->start();
    // Bounded only so that a hang fails instead of blocking the run.
    const QDeadlineTimer deadline(60000);
    while (!thread->isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(thread->wait(60000));
    return Role(role.load());
}

Role claimElsewhere(const Place &place, std::chrono::milliseconds patience)
{
    return claimElsewhere(place.guarded(), place.sockets(), patience);
}

// A socket file as a program that crashed leaves it: bound, then never
// listened on nor removed.
bool leaveStaleSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// The process id of a program that has ended.
qint64 endedProcess()
{
    QProcess process;
    process.start(QStringLiteral("true"));
    process.waitForFinished(30000);
    return process.processId() ? process.processId() : 999999;
}

// A lock file held as a running program holds it, saying `contents`.
class HeldLock
{
public:
    HeldLock(const QString &folder, const QByteArray &contents)
    {
        QDir().mkpath(folder);
        m_file = ::open(QFile::encodeName(SingleInstance::lockPathIn(folder)).constData(),
            O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        m_held = m_file >= 0 && ::flock(m_file, LOCK_EX | LOCK_NB) == 0
            && ::write(m_file, contents.constData(), size_t(contents.size())) == contents.size();
    }
    ~HeldLock() { release(); }
    bool held() const { return m_held; }
    void release()
    {
        if (m_file >= 0)
            ::close(m_file);
        m_file = -1;
    }

private:
    int m_file = -1;
    bool m_held = false;
};

} // namespace

TEST(SingleInstance, TheSocketNameFollowsTheUserAndTheFolders)
{
    const QStringList folders { QStringLiteral("/home/a/.config/zumlitv"),
        QStringLiteral("/home/a/.local/share/zumlitv") };
    const QString name = SingleInstance::socketNameFor(1000, folders);
    EXPECT_TRUE(name.startsWith(QStringLiteral("zumlitv-1000-"))) << name.toStdString();
    EXPECT_TRUE(name.endsWith(QStringLiteral(".socket"))) << name.toStdString();
    EXPECT_EQ(SingleInstance::socketNameFor(1000, folders), name);
    struct Other
    {
        const char *what;
        QString name;
    };
    const Other others[] = {
        { "another user", SingleInstance::socketNameFor(1001, folders) },
        { "another configuration",
            SingleInstance::socketNameFor(1000, { QStringLiteral("/tmp/t1/config/zumlitv"), folders[1] }) },
        { "other data",
            SingleInstance::socketNameFor(1000, { folders[0], QStringLiteral("/tmp/t1/data/zumlitv") }) },
        // The two paths are kept apart, not run together.
        { "a shifted boundary",
            SingleInstance::socketNameFor(1000,
                { QStringLiteral("/home/a/.config/zumlit"),
                    QStringLiteral("v/home/a/.local/share/zumlitv") }) },
    };
    for (const Other &other : others)
        EXPECT_NE(other.name, name) << other.what;
    // A socket path fits the system's limit even in a deep runtime folder.
    const QString deep = QStringLiteral("/tmp/zumli-test-session.ABCDEF/runtime/");
    EXPECT_LT((deep + SingleInstance::socketNameFor(4294967295u, folders)).size(), 100);
}

TEST(SingleInstance, ALaterStartHandsOverToTheRunningOne)
{
    Place place;
    SingleInstance first(place.guarded(), place.sockets());
    int activations = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++activations; });
    ASSERT_EQ(first.claim(10s), Role::primary);
    EXPECT_EQ(first.holder(), QCoreApplication::applicationPid());
    // The locks lie beside the files they guard, the socket in the runtime
    // folder.
    for (const QString &folder : place.guarded())
        EXPECT_TRUE(QFileInfo::exists(SingleInstance::lockPathIn(folder))) << folder.toStdString();
    EXPECT_EQ(QFileInfo(first.socketPath()).path(), place.path("run"));

    EXPECT_EQ(claimElsewhere(place, 30s), Role::handedOver);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(claimElsewhere(place, 30s), Role::handedOver);
    EXPECT_EQ(activations, 2);

    // Other folders: a program of their own, also when its configuration
    // and data share one folder.
    Place other;
    EXPECT_EQ(claimElsewhere(other, 30s), Role::primary);
    EXPECT_EQ(
        claimElsewhere({ other.path("both"), other.path("both/") }, other.sockets(), 30s), Role::primary);
    EXPECT_EQ(activations, 2);
}

// Starts that share a folder meet, whatever path or runtime folder each was
// given: the later one reaches the running one through the lock file.
TEST(SingleInstance, StartsThatShareAFolderMeetHoweverTheyReachIt)
{
    Place place;
    Place elsewhere;
    ASSERT_TRUE(QFile::link(place.path(""), elsewhere.path("link")));
    SingleInstance first(place.guarded(), place.sockets());
    int activations = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++activations; });
    ASSERT_EQ(first.claim(10s), Role::primary);

    struct Row
    {
        const char *what;
        QStringList guarded;
        QStringList sockets;
        Role role;
    };
    const Row rows[] = {
        { "the same folders through a link",
            { elsewhere.path("link/config/zumlitv/"), elsewhere.path("link/data/../data/./zumlitv") },
            place.sockets(), Role::handedOver },
        { "another runtime folder", place.guarded(), elsewhere.sockets(), Role::handedOver },
        { "no runtime folder", place.guarded(), {}, Role::handedOver },
        { "the same configuration, other data", { place.guarded()[0], elsewhere.guarded()[1] },
            elsewhere.sockets(), Role::handedOver },
        { "other configuration, the same data", { elsewhere.guarded()[0], place.guarded()[1] },
            elsewhere.sockets(), Role::handedOver },
        { "other folders", elsewhere.guarded(), elsewhere.sockets(), Role::primary },
    };
    int handedOver = 0;
    for (const Row &row : rows) {
        EXPECT_EQ(claimElsewhere(row.guarded, row.sockets, 30s), row.role) << row.what;
        handedOver += row.role == Role::handedOver ? 1 : 0;
        EXPECT_EQ(activations, handedOver) << row.what;
    }
}

TEST(SingleInstance, WhatACrashedRunLeftDoesNotStopAStart)
{
    Place place;
    for (const QString &folder : place.guarded())
        ASSERT_TRUE(QDir().mkpath(folder));
    QStringList canonical;
    for (const QString &folder : place.guarded())
        canonical << QFileInfo(folder).canonicalFilePath();
    const QString socket
        = QDir(place.path("run")).filePath(SingleInstance::socketNameFor(uint(::getuid()), canonical));
    ASSERT_TRUE(leaveStaleSocket(socket));
    // Lock files that name a process that has ended and its socket.
    for (const QString &folder : place.guarded()) {
        QFile lock(SingleInstance::lockPathIn(folder));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(endedProcess()) + '\n' + QFile::encodeName(socket) + '\n');
    }
    SingleInstance started(place.guarded(), place.sockets());
    int activations = 0;
    QObject::connect(&started, &SingleInstance::activationRequested, [&] { ++activations; });
    ASSERT_EQ(started.claim(10s), Role::primary);
    EXPECT_EQ(started.socketPath(), socket);
    // It listens where the next start looks.
    EXPECT_EQ(claimElsewhere(place, 30s), Role::handedOver);
    EXPECT_EQ(activations, 1);
}

TEST(SingleInstance, AHolderThatDoesNotAnswerIsNotJoined)
{
    Place place;
    // A live holder whose lock names no socket, then one whose socket takes
    // connections but never answers.
    const QString silentPath = place.path("run/silent");
    {
        HeldLock held(place.guarded()[0], "4242\n\n");
        ASSERT_TRUE(held.held());
        SingleInstance later(place.guarded(), place.sockets());
        EXPECT_EQ(later.claim(300ms), Role::unreachable);
        EXPECT_EQ(later.holder(), 4242);
    }
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(silentPath));
    HeldLock held(place.guarded()[1], "4243\n" + QFile::encodeName(silentPath) + '\n');
    ASSERT_TRUE(held.held());
    EXPECT_EQ(claimElsewhere(place, 300ms), Role::unreachable);

    // Once the holder has ended, the next start runs.
    silent.close();
    held.release();
    SingleInstance next(place.guarded(), place.sockets());
    EXPECT_EQ(next.claim(10s), Role::primary);
}

// A program that is ending stops answering but keeps the lock while it
// stores its files; a start meanwhile waits for the lock and then runs.
TEST(SingleInstance, AStartWhileTheHolderEndsWaitsForItsLock)
{
    Place place;
    auto ending = std::make_unique<SingleInstance>(place.guarded(), place.sockets());
    ASSERT_EQ(ending->claim(10s), Role::primary);
    ending->stopAnswering();
    EXPECT_FALSE(QFileInfo::exists(ending->socketPath()));

    std::atomic<int> role { -1 };
    std::unique_ptr<QThread> later(QThread::create([&] {
        SingleInstance instance(place.guarded(), place.sockets());
        role = int(instance.claim(60s));
    }));
    later->start();
    ending.reset(); // the lock is let go, whether the later start waits already or not
    ASSERT_TRUE(later->wait(90000));
    EXPECT_EQ(Role(role.load()), Role::primary);
}

// The socket goes in the first folder that takes one. Where none does, the
// program still holds the lock: a later start does not run beside it.
TEST(SingleInstance, TheSocketGoesWhereOneCanBeMade)
{
    Place place;
    const QString missing = place.path("missing/run");
    {
        SingleInstance first(place.guarded(), { missing, place.path("run") });
        ASSERT_EQ(first.claim(10s), Role::primary);
        EXPECT_EQ(QFileInfo(first.socketPath()).path(), place.path("run"));
        EXPECT_EQ(claimElsewhere(place.guarded(), { missing }, 30s), Role::handedOver);
    }
    SingleInstance deaf(place.guarded(), { missing });
    ASSERT_EQ(deaf.claim(10s), Role::primary);
    EXPECT_TRUE(deaf.socketPath().isEmpty());
    SingleInstance later(place.guarded(), place.sockets());
    EXPECT_EQ(later.claim(300ms), Role::unreachable);
    EXPECT_EQ(later.holder(), QCoreApplication::applicationPid());
}

namespace {

// One start of the program's lock as the application makes it, in a process
// of its own (the probe): it either runs until told to end or ends at once.
class Start
{
public:
    explicit Start(const QProcessEnvironment &env, const QStringList &arguments = {})
    {
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral(ZUMLI_SINGLE_INSTANCE_PROBE), arguments);
        m_process.waitForStarted(30000);
    }
    ~Start()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(30000);
        }
    }

    // True once it says it runs; false when it ends first.
    bool runs() { return waitFor("[probe] running\n"); }
    // True once it says a later start reached it.
    bool activated() { return waitFor("[probe] activated\n"); }
    // Waits until it ends: its exit status, `kRuns` when it runs instead,
    // -1 when it crashed or hangs.
    static constexpr int kRuns = -2;
    int ends() { return waitFor("[probe] running\n") ? kRuns : status(); }
    // Ends as a crash ends it: no code of its own runs.
    void crash()
    {
        m_process.kill();
        m_process.waitForFinished(30000);
    }
    // Ends as the desktop ends it.
    int stop()
    {
        ::kill(pid_t(m_process.processId()), SIGTERM);
        return status();
    }
    std::string output() const { return m_output.toStdString(); }

private:
    void read() { m_output += m_process.readAll(); }
    int status()
    {
        m_process.waitForFinished(60000);
        read();
        if (m_process.state() != QProcess::NotRunning || m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        return m_process.exitCode();
    }
    bool waitFor(const QByteArray &line)
    {
        // Bounded only so that a hang fails instead of blocking the run.
        const QDeadlineTimer deadline(60000);
        for (read(); !m_output.contains(line); read()) {
            if (m_process.state() == QProcess::NotRunning || deadline.hasExpired()) {
                read();
                return m_output.contains(line);
            }
            m_process.waitForReadyRead(200);
        }
        return true;
    }

    QProcess m_process;
    QByteArray m_output;
};

// A folder nobody can create files in: one without write permission, or the
// process table's for a user whom permissions do not stop (root).
QString unwritableFolder(const QString &path)
{
    QDir().mkpath(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile test(path + QStringLiteral("/test"));
    if (!test.open(QIODevice::WriteOnly))
        return path;
    test.remove();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return QStringLiteral("/proc");
}

// The folders of one user: a home with its configuration and data, the same
// home reached through a link, two runtime folders and a temporary one.
class Folders
{
public:
    Folders()
    {
        for (const char *folder : { "home/config", "home/data", "run1", "run2", "tmp" })
            QDir(root()).mkpath(QLatin1String(folder));
        QFile::link(root() + QStringLiteral("/home"), root() + QStringLiteral("/link"));
    }
    ~Folders()
    {
        QFile::setPermissions(root() + QStringLiteral("/locked"),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString root() const { return m_dir.path(); }
    QString unwritable() const { return unwritableFolder(root() + QStringLiteral("/locked")); }

    // A start's environment: its home (config and data below it) and its
    // runtime folder (none: unset).
    QProcessEnvironment environment(const QString &home, const QString &runtime) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root() + u'/' + home + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), root() + u'/' + home + QStringLiteral("/data"));
        env.insert(QStringLiteral("TMPDIR"), root() + QStringLiteral("/tmp"));
        if (runtime.isEmpty())
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        else
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                runtime.startsWith(u'/') ? runtime : root() + u'/' + runtime);
        return env;
    }

    // Leaves `contents` in every lock file of the start made in `env`, as a
    // run killed while it wrote its lock leaves it.
    bool leaveLocks(const QProcessEnvironment &env, const QByteArray &contents) const
    {
        Start where(env, { QStringLiteral("--where") });
        if (where.ends() != 0)
            return false;
        const QStringList paths = QString::fromStdString(where.output()).split(u'\n', Qt::SkipEmptyParts);
        for (const QString &path : paths) {
            QDir().mkpath(QFileInfo(path).path());
            QFile lock(path);
            if (!lock.open(QIODevice::WriteOnly | QIODevice::Truncate)
                || lock.write(contents) != contents.size())
                return false;
        }
        return !paths.isEmpty();
    }

private:
    QTemporaryDir m_dir;
};

} // namespace

// Two real starts of the program on the same files, whatever the paths and
// runtime folders they were given: the later one hands over to the running
// one and ends; once that one has crashed, the next start runs.
TEST(SingleInstance, NeverTwoOnTheSameFilesNorARefusalByALockNobodyHolds)
{
    struct Row
    {
        const char *what;
        std::optional<QByteArray> left; // what a killed run left in the lock files
        QString laterHome;
        QString firstRuntime;
        QString laterRuntime;
        bool unwritableRuntime = false;
    };
    const Row rows[] = {
        { "an empty lock", QByteArray(), QStringLiteral("home"), QStringLiteral("run1"),
            QStringLiteral("run1") },
        { "a garbage lock", QByteArray("\x01\xff garbage\n-12\n\n", 15), QStringLiteral("home"),
            QStringLiteral("run1"), QStringLiteral("run1") },
        { "the home through a link", std::nullopt, QStringLiteral("link"), QStringLiteral("run1"),
            QStringLiteral("run1") },
        { "two runtime folders", std::nullopt, QStringLiteral("home"), QStringLiteral("run1"),
            QStringLiteral("run2") },
        { "no runtime folder for the later start", std::nullopt, QStringLiteral("home"),
            QStringLiteral("run1"), QString() },
        { "an unwritable runtime folder", std::nullopt, QStringLiteral("home"), {}, {}, true },
    };
    // One row: ASSERT ends the row, not the test.
    auto check = [](const Row &row) {
        Folders folders;
        const QString firstRuntime = row.unwritableRuntime ? folders.unwritable() : row.firstRuntime;
        const QString laterRuntime = row.unwritableRuntime ? folders.unwritable() : row.laterRuntime;
        const QProcessEnvironment firstEnv = folders.environment(QStringLiteral("home"), firstRuntime);
        const QProcessEnvironment laterEnv = folders.environment(row.laterHome, laterRuntime);
        if (row.left) {
            ASSERT_TRUE(folders.leaveLocks(firstEnv, *row.left));
        }

        auto first = std::make_unique<Start>(firstEnv);
        ASSERT_TRUE(first->runs()) << first->output();
        {
            Start later(laterEnv);
            ASSERT_EQ(later.ends(), 0) << later.output();
            EXPECT_TRUE(first->activated()) << first->output();
        }
        first->crash();
        first.reset();

        Start next(laterEnv);
        ASSERT_TRUE(next.runs()) << next.output();
        {
            Start again(firstEnv);
            ASSERT_EQ(again.ends(), 0) << again.output();
            EXPECT_TRUE(next.activated()) << next.output();
        }
        EXPECT_EQ(next.stop(), 0) << next.output();
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        check(row);
    }
}

// A start that cannot take the lock (its folder cannot be made) says why
// and ends, rather than running unguarded.
TEST(SingleInstance, AStartThatCannotTakeTheLockSaysWhyAndEnds)
{
    Folders folders;
    const QString unwritable = folders.unwritable();
    QFile file(folders.root() + QStringLiteral("/file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct Row
    {
        const char *what;
        const char *variable;
        QString value;
    };
    const Row rows[] = {
        { "an unwritable data folder", "XDG_DATA_HOME", unwritable },
        { "a configuration folder below a file", "XDG_CONFIG_HOME", file.fileName() },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        QProcessEnvironment env = folders.environment(QStringLiteral("home"), QStringLiteral("run1"));
        env.insert(QString::fromLatin1(row.variable), row.value);
        Start start(env);
        EXPECT_EQ(start.ends(), 1) << start.output();
        EXPECT_NE(start.output().find(row.value.toStdString()), std::string::npos) << start.output();
    }
}
