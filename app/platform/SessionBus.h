#pragma once

#include <QDBusConnection>
#include <QProcessEnvironment>

// The user's D-Bus session bus, used only when one is already running.
// Without an address in DBUS_SESSION_BUS_ADDRESS libdbus starts a bus of
// its own through `dbus-launch` (an X11 helper process, and a bus daemon
// that outlives the application); where there is no session, there is
// nothing on such a bus to talk to.
class SessionBus
{
public:
    SessionBus() = delete;

    // Whether a session bus can be reached without starting one: an
    // address in DBUS_SESSION_BUS_ADDRESS, or the user's bus socket
    // "$XDG_RUNTIME_DIR/bus" (which libdbus also looks for).
    static bool isRunning(const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

    // The session bus when one is running, else a connection that is not
    // connected.
    static QDBusConnection connectionIfRunning(
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
};
