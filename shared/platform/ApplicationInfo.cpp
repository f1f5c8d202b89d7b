/*
 * Answers build-time values by key. Each value can be overridden by an environment variable and
 * otherwise falls back to a table compiled from preprocessor macros that the build may define. The
 * version and build number are two of those keys, read through value.
 */
#include "ApplicationInfo.h"

#include <QHash>

#ifndef ZUMLI_VERSION
// Each macro the build leaves undefined gets a default here, so the table below always compiles.
#define ZUMLI_VERSION "0.0.0"
#endif
#ifndef ZUMLI_BUILD_NUMBER
#define ZUMLI_BUILD_NUMBER "0"
#endif
#ifndef ZUMLI_TMDB_API_KEY
#define ZUMLI_TMDB_API_KEY ""
#endif
#ifndef ZUMLI_TMDB_ACCESS_TOKEN
#define ZUMLI_TMDB_ACCESS_TOKEN ""
#endif
#ifndef ZUMLI_OPENSUBTITLES_API_KEY
#define ZUMLI_OPENSUBTITLES_API_KEY ""
#endif
#ifndef ZUMLI_TMDB_API_BASE
#define ZUMLI_TMDB_API_BASE ""
#endif
#ifndef ZUMLI_TMDB_IMAGE_BASE
#define ZUMLI_TMDB_IMAGE_BASE ""
#endif
#ifndef ZUMLI_OPENSUBTITLES_BASE
#define ZUMLI_OPENSUBTITLES_BASE ""
#endif
#ifndef ZUMLI_ANALYTICS_COLLECTOR_URL
#define ZUMLI_ANALYTICS_COLLECTOR_URL ""
#endif
#ifndef ZUMLI_REMOTE_CONFIG_URL
#define ZUMLI_REMOTE_CONFIG_URL ""
#endif

namespace {
const QHash<QString, QString> &builtIn()
{
    // Built once on first use as a function-local static, so under C++11 its initialization is
    // thread-safe and every later call shares the same table.
    static const QHash<QString, QString> values {
        { QStringLiteral("CFBundleShortVersionString"), QStringLiteral(ZUMLI_VERSION) },
        { QStringLiteral("CFBundleVersion"), QStringLiteral(ZUMLI_BUILD_NUMBER) },
        { QStringLiteral("TMDB_API_KEY"), QStringLiteral(ZUMLI_TMDB_API_KEY) },
        { QStringLiteral("TMDB_ACCESS_TOKEN"), QStringLiteral(ZUMLI_TMDB_ACCESS_TOKEN) },
        { QStringLiteral("OPENSUBTITLES_API_KEY"), QStringLiteral(ZUMLI_OPENSUBTITLES_API_KEY) },
        { QStringLiteral("TMDB_API_BASE"), QStringLiteral(ZUMLI_TMDB_API_BASE) },
        { QStringLiteral("TMDB_IMAGE_BASE"), QStringLiteral(ZUMLI_TMDB_IMAGE_BASE) },
        { QStringLiteral("OPENSUBTITLES_BASE"), QStringLiteral(ZUMLI_OPENSUBTITLES_BASE) },
        { QStringLiteral("ANALYTICS_COLLECTOR_URL"), QStringLiteral(ZUMLI_ANALYTICS_COLLECTOR_URL) },
        { QStringLiteral("REMOTE_CONFIG_URL"), QStringLiteral(ZUMLI_REMOTE_CONFIG_URL) },
    };
    return values;
}
} // namespace

QString ApplicationInfo::version()
{
    return value(QStringLiteral("CFBundleShortVersionString"));
}

QString ApplicationInfo::buildNumber()
{
    return value(QStringLiteral("CFBundleVersion"));
}

QString ApplicationInfo::value(const QString &key)
{
    // The key gets a prefix, so "TMDB_API_KEY" is looked up as the variable "ZUMLI_TMDB_API_KEY".
    const QByteArray envName = "ZUMLI_" + key.toUtf8();
    // Being set is enough: a variable set to nothing still wins over the built-in value.
    if (qEnvironmentVariableIsSet(envName.constData()))
        return qEnvironmentVariable(envName.constData());
    // A key missing from the table gives a default-constructed QString through QHash::value.
    return builtIn().value(key);
}
