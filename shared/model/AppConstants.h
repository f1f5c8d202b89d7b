#pragma once

#include <QString>

// Application-wide fixed values. Texts are used exactly as written.
namespace Constants {

namespace API {
// Path of the Xtream Codes API endpoint, appended to the server address.
inline const QString playerAPIPath = QStringLiteral("/player_api.php");
// The port usually given with a provider's server address.
inline constexpr int defaultPort = 8080;
// Network time-out, in seconds.
inline constexpr double requestTimeout = 30;
} // namespace API

// Keys of the per-user preferences store.
namespace StorageKeys {
inline const QString currentPlaylist = QStringLiteral("currentPlaylist");
inline const QString playlists = QStringLiteral("playlists");
inline const QString favoriteChannels = QStringLiteral("favoriteChannels");
inline const QString favoriteMovies = QStringLiteral("favoriteMovies");
inline const QString favoriteSeries = QStringLiteral("favoriteSeries");
inline const QString watchHistory = QStringLiteral("watchHistory");
inline const QString settings = QStringLiteral("settings");
inline const QString selectedTheme = QStringLiteral("selectedTheme");
inline const QString appLanguage = QStringLiteral("appLanguage");
inline const QString cachedChannels = QStringLiteral("cachedChannels");
inline const QString cachedMovies = QStringLiteral("cachedMovies");
inline const QString cachedSeries = QStringLiteral("cachedSeries");
inline const QString cachedLiveCategories = QStringLiteral("cachedLiveCategories");
inline const QString cachedMovieCategories = QStringLiteral("cachedMovieCategories");
inline const QString cachedSeriesCategories = QStringLiteral("cachedSeriesCategories");
inline const QString cacheTimestamp = QStringLiteral("cacheTimestamp");
inline const QString hasCompletedOnboarding = QStringLiteral("hasCompletedOnboarding");
} // namespace StorageKeys

// Names of individual settings (the keys of the settings record's JSON).
namespace UserDefaultsKeys {
inline const QString selectedTheme = QStringLiteral("selectedTheme");
inline const QString language = QStringLiteral("language");
inline const QString autoPlay = QStringLiteral("autoPlay");
inline const QString bufferLevel = QStringLiteral("bufferLevel");
inline const QString subtitleSettings = QStringLiteral("subtitleSettings");
} // namespace UserDefaultsKeys

namespace Defaults {
// Turkish.
inline const QString language = QStringLiteral("tr");
inline const QString theme = QStringLiteral("dark");
} // namespace Defaults

namespace AppStore {
// Identifier of the product's store listing (ten decimal digits). This build
// has no listing of its own; the value is a placeholder.
inline const QString appID = QStringLiteral("0000000000");
} // namespace AppStore

} // namespace Constants
