#include "ApplicationQmlTypes.h"

#include "app/platform/WindowFullScreen.h"
#include "app/playback/FloatingMiniPlayerWindow.h"
#include "app/playback/PlaybackCoordinator.h"
#include "app/playback/mpv/MPVPlaybackService.h"
#include "app/playback/vlc/VLCPlaybackService.h"
#include "app/services/NotificationBridge.h"
#include "app/services/ObservablePreferences.h"
#include "app/services/PreferenceValue.h"
#include "app/services/StorageServiceFace.h"
#include "app/services/ThemeManager.h"
#include "shared/metadata/CachedImageLoader.h"
#include "shared/metadata/ImageCacheManager.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/providers/AutoRefreshManager.h"
#include "shared/services/LocalizationManager.h"
#include "shared/services/ScreenTrackingModifier.h"

#include <QQmlEngine>

namespace ApplicationQmlTypes {

void registerSharedTypes()
{
    qmlRegisterType<CachedImageLoader>("ZumliTV.Metadata", 1, 0, "CachedImageLoader");
    qmlRegisterSingletonInstance<ImageCacheManager>(
        "ZumliTV.Metadata", 1, 0, "ImageCache", &ImageCacheManager::shared());
    qmlRegisterType<ScreenTrackingModifier>("ZumliTV.Services", 1, 0, "ScreenTracking");
}

void registerServiceTypes()
{
    const char *uri = "ZumliTV.Services";
    qmlRegisterSingletonInstance<ThemeManager>(uri, 1, 0, "ThemeManager", &ThemeManager::shared());
    qmlRegisterSingletonInstance<LocalizationManager>(
        uri, 1, 0, "LocalizationManager", &LocalizationManager::shared());
    static auto *storage = new StorageServiceFace(StorageService::shared());
    qmlRegisterSingletonInstance<StorageServiceFace>(uri, 1, 0, "StorageService", storage);
    qmlRegisterSingletonInstance<AutoRefreshManager>(
        uri, 1, 0, "AutoRefreshManager", &AutoRefreshManager::shared());
    static auto *notifications = new NotificationBridge(NotificationCenter::shared());
    qmlRegisterSingletonInstance<NotificationBridge>(uri, 1, 0, "NotificationCenter", notifications);
    qmlRegisterSingletonInstance<ObservablePreferences>(
        uri, 1, 0, "Preferences", &ObservablePreferences::shared());
    qmlRegisterType<PreferenceValue>(uri, 1, 0, "PreferenceValue");
    qmlRegisterType<WindowFullScreen>("ZumliTV.Platform", 1, 0, "WindowFullScreen");
}

void registerPlaybackTypes()
{
    VLCPlaybackService::registerQmlTypes();
    MPVPlaybackService::registerQmlTypes();
    FloatingMiniPlayerWindow::registerQmlTypes();
    PlaybackCoordinator::registerQmlTypes();
}

void prepareEngine(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

} // namespace ApplicationQmlTypes
