#include "ApplicationQmlTypes.h"

#include "app/playback/FloatingMiniPlayerWindow.h"
#include "app/playback/PlaybackCoordinator.h"
#include "app/playback/mpv/MPVPlaybackService.h"
#include "app/playback/vlc/VLCPlaybackService.h"
#include "shared/metadata/CachedImageLoader.h"
#include "shared/metadata/ImageCacheManager.h"
#include "shared/services/ScreenTrackingModifier.h"

#include <QQmlEngine>

namespace ApplicationQmlTypes {

void registerSharedTypes()
{
    qmlRegisterType<CachedImageLoader>("ZumliTV.Metadata", 1, 0, "CachedImageLoader");
    qmlRegisterSingletonInstance<ImageCacheManager>("ZumliTV.Metadata", 1, 0, "ImageCache",
                                                    &ImageCacheManager::shared());
    qmlRegisterType<ScreenTrackingModifier>("ZumliTV.Services", 1, 0, "ScreenTracking");
}

void registerPlaybackTypes()
{
    VLCPlaybackService::registerQmlTypes();
    MPVPlaybackService::registerQmlTypes();
    FloatingMiniPlayerWindow::registerQmlTypes();
    PlaybackCoordinator::registerQmlTypes();
}

} // namespace ApplicationQmlTypes
