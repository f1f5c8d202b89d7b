#pragma once

#include "app/shell/startup/WarmUpThread.h"

#include <functional>

// Qt's accessibility bridge asks for the D-Bus session bus on the main
// thread as soon as the first item of the window gets its size, and waits
// until the connection is made. Where no session bus runs, libdbus first
// starts one (dbus-launch, which starts a bus daemon): a few hundred
// milliseconds on a busy machine, spent before the first frame. A
// SessionBusWarmUp makes the same connection on a thread of its own while
// the application and its views are set up, so the bridge finds it made.
// Nothing else changes: the process gets the very bus it would have got.
//
// Made in main() right after the application object; its end waits for the
// connection attempt to be over.
class SessionBusWarmUp
{
public:
    using Connect = std::function<void()>;

    // Whether the window's platform asks for the session bus before the
    // first frame: the X platform, whose accessibility bridge does. Other
    // platforms (off screen, Wayland, none) are left as they are, so that
    // the warm-up never starts a bus that the process would not have.
    static bool applies(const WarmUpThread::Environment &environment);

    // Connects to the session bus when applies() says so for the process
    // environment.
    SessionBusWarmUp();
    // Runs `connect` on the thread (the connection itself in the program).
    explicit SessionBusWarmUp(Connect connect);

private:
    WarmUpThread m_thread;
};
