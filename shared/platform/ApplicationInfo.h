#pragma once

#include <QString>

// Information about this build of the application: its version and the keys
// that the build supplies (empty when the build supplied none).
class ApplicationInfo
{
public:
    static QString version(); // marketing version, e.g. "1.0.0"
    static QString buildNumber(); // build number, e.g. "42"

    // Reads a value by the key the rest of the program knows it by:
    // "CFBundleShortVersionString", "CFBundleVersion", "TMDB_API_KEY",
    // "TMDB_ACCESS_TOKEN", "OPENSUBTITLES_API_KEY", "TMDB_API_BASE",
    // "TMDB_IMAGE_BASE", "OPENSUBTITLES_BASE", "ANALYTICS_COLLECTOR_URL",
    // "REMOTE_CONFIG_URL". An environment variable "ZUMLI_<key>" overrides the
    // built-in value (tests and packagers use it). Unknown keys read as empty.
    static QString value(const QString &key);
};
