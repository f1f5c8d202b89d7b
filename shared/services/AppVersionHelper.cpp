/*
 * Reads the build's short version string and falls back to "1.0.0" when it is empty.
 */
#include "AppVersionHelper.h"

#include "shared/platform/ApplicationInfo.h"

QString AppVersionHelper::currentVersion()
{
    const QString version = ApplicationInfo::value(QStringLiteral("CFBundleShortVersionString"));
    return version.isEmpty() ? QStringLiteral("1.0.0") : version;
}
