/*
 * Passes posts from the views to a shared NotificationCenter and re-emits the centre's posted
 * signal as the bridge's own. The name getters return NotificationNames constants.
 */
#include "NotificationBridge.h"

#include "shared/platform/NotificationCenter.h"
#include "shared/platform/NotificationNames.h"

NotificationBridge::NotificationBridge(NotificationCenter &center, QObject *parent)
    : QObject(parent)
    , m_center(center)
{
    // Connects signal to signal, so every post through the centre, whatever its source, reaches
    // the views.
    connect(&center, &NotificationCenter::posted, this, &NotificationBridge::posted);
}

void NotificationBridge::post(const QString &name, const QVariant &value)
{
    m_center.post(name, value);
}

QString NotificationBridge::refreshPlaylistData()
{
    return NotificationNames::refreshPlaylistData;
}

QString NotificationBridge::navigateToHome()
{
    return NotificationNames::navigateToHome;
}

QString NotificationBridge::windowDidEnterFullScreen()
{
    return NotificationNames::windowDidEnterFullScreen;
}

QString NotificationBridge::windowDidExitFullScreen()
{
    return NotificationNames::windowDidExitFullScreen;
}
