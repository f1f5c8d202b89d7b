/*
 * Decides whether the running version must be replaced, may be updated or is up to date, using
 * limits from the remote configuration. shared() builds one instance over RemoteConfig::shared(),
 * and the constructor installs the fetch interval and the general keys' defaults before any check
 * can run. checkForUpdate() awaits a fetch and activation, then reads each limit from its "mac_"
 * key first and its general key second, through configString and configBool. The current version
 * is compared with the minimum first and with the latest only when no forced update applies.
 */
#include "RemoteForceUpdateService.h"

#include "RemoteConfig.h"
#include "shared/services/AppVersionHelper.h"
#include "shared/services/VersionComparer.h"

RemoteForceUpdateService &RemoteForceUpdateService::shared()
{
    static RemoteForceUpdateService instance(RemoteConfig::shared());
    return instance;
}

RemoteForceUpdateService::RemoteForceUpdateService(RemoteConfig &config, VersionSource currentVersion)
    : m_config(config)
    , m_currentVersion(
          currentVersion ? std::move(currentVersion) : VersionSource(&AppVersionHelper::currentVersion))
{
    m_config.setMinimumFetchInterval(3600);
    m_config.setDefaults({
        { QStringLiteral("minimum_version"), QStringLiteral("1.0.0") },
        { QStringLiteral("latest_version"), QStringLiteral("1.0.0") },
        { QStringLiteral("force_update_enabled"), true },
    });
}

QCoro::Task<UpdateStatus> RemoteForceUpdateService::checkForUpdate()
{
    const RemoteConfig::FetchStatus status = co_await m_config.fetchAndActivate();
    // A failed fetch never blocks the user: it reports upToDate instead of judging from stale or
    // default values.
    if (status == RemoteConfig::FetchStatus::failed)
        co_return UpdateStatus::upToDate();

    const bool force
        = configBool(QStringLiteral("mac_force_update_enabled"), QStringLiteral("force_update_enabled"));
    const QString minimum = configString(
        QStringLiteral("mac_minimum_version"), QStringLiteral("minimum_version"), QStringLiteral("1.0.0"));
    const QString latest = configString(
        QStringLiteral("mac_latest_version"), QStringLiteral("latest_version"), QStringLiteral("1.0.0"));
    const QString current = m_currentVersion();

    // Only a result of -1 counts as lower. Example: current 1.2.0, minimum 1.3.0, latest 1.5.0 and
    // force true gives forceUpdate("1.5.0"). With force false, the same values fall through to the
    // next test and give updateAvailable("1.5.0").
    if (force && VersionComparer::compare(current, minimum) == -1) {
        // The newest version is named; a configuration whose newest version
        // lies below its own minimum (typically a minimum raised without the
        // newest version) names the minimum instead, never an older version.
        const bool latestBelowMinimum = VersionComparer::compare(latest, minimum) == -1;
        co_return UpdateStatus::forceUpdate(latestBelowMinimum ? minimum : latest);
    }
    if (VersionComparer::compare(current, latest) == -1)
        co_return UpdateStatus::updateAvailable(latest);
    co_return UpdateStatus::upToDate();
}

QString RemoteForceUpdateService::configString(
    const QString &platformKey, const QString &generalKey, const QString &fallback) const
{
    // An empty text counts as unset: a blank "mac_minimum_version" falls back to "minimum_version"
    // and then to the fallback.
    if (const QString text = m_config.value(platformKey).text; !text.isEmpty())
        return text;
    if (const QString text = m_config.value(generalKey).text; !text.isEmpty())
        return text;
    return fallback;
}

bool RemoteForceUpdateService::configBool(const QString &platformKey, const QString &generalKey) const
{
    const RemoteConfig::Value platform = m_config.value(platformKey);
    // A staticValue source is treated as unset. The constructor installs no default for the
    // platform key, so unless the remote sets it, the general key's Boolean decides, which
    // defaults to true.
    if (platform.source == RemoteConfig::Source::staticValue)
        return m_config.value(generalKey).boolean;
    return platform.boolean;
}
