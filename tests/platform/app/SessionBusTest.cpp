/*
 * Checks how SessionBus decides from a given environment whether a D-Bus session bus exists. A
 * non-blank DBUS_SESSION_BUS_ADDRESS is enough; otherwise XDG_RUNTIME_DIR must hold a socket named
 * bus, and a regular file there does not count. connectionIfRunning is then checked to give an
 * unconnected connection when no bus is found.
 */
#include "app/platform/SessionBus.h"

#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A null string leaves its variable out, so {} means unset, unlike the blank "  " address that one
// case sets.
QProcessEnvironment environment(const QString &address, const QString &runtimeDir)
{
    QProcessEnvironment env;
    if (!address.isNull())
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    if (!runtimeDir.isNull())
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    return env;
}

} // namespace

TEST(SessionBusTest, ABusIsRunningWhenItsAddressIsGivenOrItsSocketIsThere)
{
    QTemporaryDir withSocket;
    QTemporaryDir withFile;
    QTemporaryDir empty;
    ASSERT_TRUE(withSocket.isValid() && withFile.isValid() && empty.isValid());
    // Listening on a full path creates a Unix socket file named bus in that folder, the form a
    // running bus leaves.
    QLocalServer socket;
    ASSERT_TRUE(socket.listen(withSocket.filePath(QStringLiteral("bus"))));
    QFile file(withFile.filePath(QStringLiteral("bus")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const struct
    {
        const char *name;
        QProcessEnvironment env;
        bool running;
    } cases[] = {
        { "address", environment(QStringLiteral("unix:path=/run/user/1000/bus"), {}), true },
        { "address and an empty runtime folder",
            environment(QStringLiteral("unix:abstract=/tmp/x"), empty.path()), true },
        { "nothing", environment({}, {}), false },
        { "blank address", environment(QStringLiteral("  "), {}), false },
        { "runtime folder without a bus", environment({}, empty.path()), false },
        { "runtime folder that does not exist", environment({}, empty.filePath(QStringLiteral("gone"))),
            false },
        { "the user's bus socket", environment({}, withSocket.path()), true },
        { "a plain file where the socket would be", environment({}, withFile.path()), false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(SessionBus::isRunning(c.env), c.running) << c.name;
}

TEST(SessionBusTest, WithoutARunningBusTheConnectionIsNotConnected)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // Even in a process that has a session bus (the test session), an
    // environment without one gets no connection.
    EXPECT_FALSE(SessionBus::connectionIfRunning(environment({}, empty.path())).isConnected());

    // The last check needs the test process's own session bus, so it is skipped when that address
    // is unset or empty.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "no D-Bus session (run the tests through scripts/run-tests.sh)";
    EXPECT_TRUE(SessionBus::connectionIfRunning().isConnected());
}
