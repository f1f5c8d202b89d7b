/*
 * Resolves the per-user directories from the XDG base-directory variables. An unset or relative
 * variable falls back to a fixed path under the home directory, and every result is cleaned.
 */
#include "StandardDirectories.h"

#include <QDir>

namespace {
QString xdg(const char *variable, const QString &fallbackBelowHome)
{
    const QString value = qEnvironmentVariable(variable);
    // The XDG rules ignore relative paths.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    // With XDG_CACHE_HOME="cache" (relative) and home /home/u, caches() gives /home/u/.cache.
    return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + fallbackBelowHome);
}
} // namespace

QString StandardDirectories::applicationSupport()
{
    return xdg("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString StandardDirectories::caches()
{
    return xdg("XDG_CACHE_HOME", QStringLiteral(".cache"));
}

QString StandardDirectories::configuration()
{
    return xdg("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/zumlitv");
}

QString StandardDirectories::temporary()
{
    return QDir::cleanPath(QDir::tempPath());
}
