#pragma once

class QQmlEngine;

// Registers the C++ types the application's views use.
namespace ApplicationQmlTypes {

// The shared library's view types: the cached image loader and its cache
// ("ZumliTV.Metadata") and screen tracking ("ZumliTV.Services").
void registerSharedTypes();

// The process-wide services for the views ("ZumliTV.Services"):
// ThemeManager, LocalizationManager, StorageService (what views read of the
// state store), AutoRefreshManager, NotificationCenter, Preferences and the
// PreferenceValue element.
void registerServiceTypes();

// The playback engines, the coordinator, the video surfaces and the
// mini-player ("ZumliTV.Playback" and the engines' own modules). The
// coordinator learns here how to make each engine; none is made before a
// play request needs it.
void registerPlaybackTypes();

// Lets `engine` find the application's QML modules (qrc:/qt/qml) and
// selects the application's controls style (before its first use).
void prepareEngine(QQmlEngine &engine);

} // namespace ApplicationQmlTypes
