/*
 * Registers the application's C++ types and singletons with QML, to be called before the views
 * load. Singletons registered with qmlRegisterSingletonInstance are created at registration time.
 * Those registered through registerLazySingleton are only created when a view first asks for them.
 * The engine does not own either kind.
 */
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
#include "app/style/ControlStyle.h"
#include "shared/metadata/CachedImageLoader.h"
#include "shared/metadata/ImageCacheManager.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/providers/AutoRefreshManager.h"
#include "shared/services/LocalizationManager.h"
#include "shared/services/ScreenTrackingModifier.h"

#include <QQmlEngine>

namespace ApplicationQmlTypes {

namespace {

// A singleton made when QML first uses it, not when the types are
// registered: what the first frame does not show waits until after it.
template<typename T> void registerLazySingleton(const char *uri, const char *name, T &(*make)())
{
    // A capture-less lambda cannot capture make, so make is stored in a static per T. A later call
    // for the same T with a different factory would still use the first factory.
    static T &(*const factory)() = make;
    qmlRegisterSingletonType<T>(uri, 1, 0, name, [](QQmlEngine *, QJSEngine *) -> QObject * {
        QObject *object = &factory();
        // CppOwnership keeps the QML engine from deleting the shared object when the singleton is
        // released.
        QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
        return object;
    });
}

StorageServiceFace &storageFace()
{
    // Created on first use, wrapping StorageService::shared(); the same face is returned on every
    // later call.
    static auto *const face = new StorageServiceFace(StorageService::shared());
    return *face;
}

} // namespace

void registerSharedTypes()
{
    qmlRegisterType<CachedImageLoader>("ZumliTV.Metadata", 1, 0, "CachedImageLoader");
    registerLazySingleton<ImageCacheManager>("ZumliTV.Metadata", "ImageCache", &ImageCacheManager::shared);
    qmlRegisterType<ScreenTrackingModifier>("ZumliTV.Services", 1, 0, "ScreenTracking");
}

void registerServiceTypes()
{
    const char *uri = "ZumliTV.Services";
    // ThemeManager::shared() runs here, so the stored palette and mode are loaded at registration
    // rather than on first use.
    qmlRegisterSingletonInstance<ThemeManager>(uri, 1, 0, "ThemeManager", &ThemeManager::shared());
    qmlRegisterSingletonInstance<LocalizationManager>(
        uri, 1, 0, "LocalizationManager", &LocalizationManager::shared());
    registerLazySingleton<StorageServiceFace>(uri, "StorageService", &storageFace);
    registerLazySingleton<AutoRefreshManager>(uri, "AutoRefreshManager", &AutoRefreshManager::shared);
    // Made at registration time; the static means repeated calls reuse the same bridge.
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
    // The style is selected here, before the engine creates any control.
    ControlStyle::select();
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

} // namespace ApplicationQmlTypes
