#pragma once

#include <QString>

// The names of the notifications that travel through NotificationCenter
// between screens and services, in one place.
namespace NotificationNames {

// A playlist's catalogue was replaced: screens load their data again.
inline const QString refreshPlaylistData = QStringLiteral("RefreshPlaylistData");
// Shows the home section of the main navigation.
inline const QString navigateToHome = QStringLiteral("NavigateToHome");
// The interface language changed (object: the new AppLanguage).
inline const QString languageDidChange = QStringLiteral("languageDidChange");
// A window of the application entered or left full screen (object: none).
inline const QString windowDidEnterFullScreen = QStringLiteral("NSWindowDidEnterFullScreenNotification");
inline const QString windowDidExitFullScreen = QStringLiteral("NSWindowDidExitFullScreenNotification");

} // namespace NotificationNames
