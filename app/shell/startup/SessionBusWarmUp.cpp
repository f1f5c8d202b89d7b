#include "SessionBusWarmUp.h"

#include <QDBusConnection>

bool SessionBusWarmUp::applies(const WarmUpThread::Environment &environment)
{
    const QByteArray platform = environment("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return platform.startsWith("xcb");
    // Without a choice Qt takes the X platform where there is a display.
    return !environment("DISPLAY").isEmpty();
}

SessionBusWarmUp::SessionBusWarmUp()
    : SessionBusWarmUp(applies(&WarmUpThread::processEnvironment)
            ? Connect([] { QDBusConnection::sessionBus(); })
            : Connect())
{ }

SessionBusWarmUp::SessionBusWarmUp(Connect connect)
{
    m_thread.start(std::move(connect));
}
