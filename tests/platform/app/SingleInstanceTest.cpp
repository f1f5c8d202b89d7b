#include "app/platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>

using namespace std::chrono_literals;

namespace {

using Role = SingleInstance::Role;

// Claims `basePath` on a thread of its own while this thread runs the event
// loop (where the primary answers); the role it got.
Role claimElsewhere(const QString &basePath, std::chrono::milliseconds patience)
{
    std::atomic<int> role { -1 };
    std::unique_ptr<QThread> thread(QThread::create([&] {
        SingleInstance later(basePath);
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

} // namespace

TEST(SingleInstance, TheNameFollowsTheUserAndBothFolders)
{
    const QString run = QStringLiteral("/run/user/1000");
    const QString config = QStringLiteral("/home/a/.config/zumlitv");
    const QString data = QStringLiteral("/home/a/.local/share");
    const QString base = SingleInstance::basePathFor(run, 1000, config, data);
    EXPECT_TRUE(base.startsWith(run + QStringLiteral("/zumlitv-1000-"))) << base.toStdString();
    // The same folders written another way are the same folders.
    EXPECT_EQ(SingleInstance::basePathFor(run, 1000, config + QStringLiteral("/"),
                  QStringLiteral("/home/a/.local/./share")),
        base);
    struct Other
    {
        const char *what;
        QString base;
    };
    const Other others[] = {
        { "another user", SingleInstance::basePathFor(run, 1001, config, data) },
        { "another configuration", SingleInstance::basePathFor(run, 1000, QStringLiteral("/tmp/t1/config"), data) },
        { "other data", SingleInstance::basePathFor(run, 1000, config, QStringLiteral("/tmp/t1/data")) },
        // The two paths are kept apart, not run together.
        { "a shifted boundary", SingleInstance::basePathFor(run, 1000, QStringLiteral("/home/a/.config/zumlit"),
                                    QStringLiteral("v/home/a/.local/share")) },
    };
    for (const Other &other : others)
        EXPECT_NE(other.base, base) << other.what;
    // A socket path fits the system's limit even in a deep runtime folder.
    const QString deep = QStringLiteral("/tmp/zumli-test-session.ABCDEF/runtime");
    EXPECT_LT(SingleInstance::basePathFor(deep, 4294967295u, config, data).size() + 7, 100);
}

TEST(SingleInstance, ALaterStartHandsOverToTheRunningOne)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QString base = runtime.filePath(QStringLiteral("zumlitv-test"));
    SingleInstance first(base);
    int activations = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++activations; });
    ASSERT_EQ(first.claim(10s), Role::primary);
    EXPECT_EQ(first.holder(), QCoreApplication::applicationPid());

    EXPECT_EQ(claimElsewhere(base, 30s), Role::handedOver);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(claimElsewhere(base, 30s), Role::handedOver);
    EXPECT_EQ(activations, 2);

    // Other folders: a program of their own.
    EXPECT_EQ(claimElsewhere(runtime.filePath(QStringLiteral("zumlitv-other")), 30s), Role::primary);
    EXPECT_EQ(activations, 2);
}

TEST(SingleInstance, WhatACrashedRunLeftDoesNotStopAStart)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QString base = runtime.filePath(QStringLiteral("zumlitv-test"));
    ASSERT_TRUE(leaveStaleSocket(base + QStringLiteral(".socket")));
    {
        // The lock of a process that has ended, in QLockFile's own form.
        QFile lock(base + QStringLiteral(".lock"));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(endedProcess()) + "\nzumlitv\n" + QSysInfo::machineHostName().toUtf8()
            + "\n");
    }
    SingleInstance started(base);
    int activations = 0;
    QObject::connect(&started, &SingleInstance::activationRequested, [&] { ++activations; });
    ASSERT_EQ(started.claim(10s), Role::primary);
    // It listens where the next start looks.
    EXPECT_EQ(claimElsewhere(base, 30s), Role::handedOver);
    EXPECT_EQ(activations, 1);
}

TEST(SingleInstance, AHolderThatDoesNotAnswerIsNotJoined)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QString base = runtime.filePath(QStringLiteral("zumlitv-test"));
    // A live holder (this process) whose socket takes connections but never
    // answers, and one that does not listen at all.
    QLockFile held(base + QStringLiteral(".lock"));
    ASSERT_TRUE(held.tryLock(0));
    EXPECT_EQ(claimElsewhere(base, 300ms), Role::unreachable);
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(base + QStringLiteral(".socket")));
    EXPECT_EQ(claimElsewhere(base, 300ms), Role::unreachable);

    // Once the holder has ended, the next start runs.
    silent.close();
    held.unlock();
    SingleInstance next(base);
    EXPECT_EQ(next.claim(10s), Role::primary);
}

// A program that is ending stops answering but keeps the lock while it
// stores its files; a start meanwhile waits for the lock and then runs.
TEST(SingleInstance, AStartWhileTheHolderEndsWaitsForItsLock)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QString base = runtime.filePath(QStringLiteral("zumlitv-test"));
    auto ending = std::make_unique<SingleInstance>(base);
    ASSERT_EQ(ending->claim(10s), Role::primary);
    ending->stopAnswering();
    EXPECT_FALSE(QFileInfo::exists(ending->socketPath()));

    std::atomic<int> role { -1 };
    std::unique_ptr<QThread> later(QThread::create([&] {
        SingleInstance instance(base);
        role = int(instance.claim(60s));
    }));
    later->start();
    ending.reset(); // the lock is let go, whether the later start waits already or not
    ASSERT_TRUE(later->wait(90000));
    EXPECT_EQ(Role(role.load()), Role::primary);
}
