#include "SessionBus.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

bool SessionBus::isRunning(const QProcessEnvironment &environment)
{
    if (!environment.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")).trimmed().isEmpty())
        return true;
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (runtime.isEmpty())
        return false;
    // libdbus takes the socket only when it is one and the user's own.
    struct stat info
    {
    };
    const QByteArray socket = QFile::encodeName(runtime + QStringLiteral("/bus"));
    return ::stat(socket.constData(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == ::getuid();
}

QDBusConnection SessionBus::connectionIfRunning(const QProcessEnvironment &environment)
{
    if (isRunning(environment))
        return QDBusConnection::sessionBus();
    // A name no connection was ever made under: not connected.
    return QDBusConnection(QStringLiteral("zumlitv-no-session-bus"));
}
