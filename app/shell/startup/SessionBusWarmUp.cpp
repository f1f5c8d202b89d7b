#include "SessionBusWarmUp.h"

#include <QDBusConnection>

bool SessionBusWarmUp::applies(const Environment &environment)
{
    const QByteArray platform = environment("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return platform.startsWith("xcb");
    // Without a choice Qt takes the X platform where there is a display.
    return !environment("DISPLAY").isEmpty();
}

SessionBusWarmUp::SessionBusWarmUp()
    : SessionBusWarmUp(applies([](const char *name) { return qgetenv(name); })
            ? Connect([] { QDBusConnection::sessionBus(); })
            : Connect())
{ }

SessionBusWarmUp::SessionBusWarmUp(Connect connect)
{
    if (connect)
        m_thread = std::thread(std::move(connect));
}

SessionBusWarmUp::~SessionBusWarmUp()
{
    if (m_thread.joinable())
        m_thread.join();
}
