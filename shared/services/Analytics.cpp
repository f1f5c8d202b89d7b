#include "Analytics.h"

#include "shared/platform/ApplicationInfo.h"

#include <QMutexLocker>

Analytics &Analytics::shared()
{
    static Analytics instance;
    return instance;
}

Analytics::Analytics(QString appVersion)
    : m_appVersion(std::move(appVersion))
{ }

void Analytics::addBackend(std::shared_ptr<AnalyticsTracking> backend)
{
    if (!backend)
        return;
    QMutexLocker lock(&m_mutex);
    m_backends.append(std::move(backend));
}

QList<std::shared_ptr<AnalyticsTracking>> Analytics::backends() const
{
    QMutexLocker lock(&m_mutex);
    return m_backends;
}

void Analytics::track(const AnalyticsEvent &event)
{
    if (!isEnabled())
        return;
    AnalyticsParameters parameters = event.parameters();
    parameters.insert(QStringLiteral("platform"), QString::fromLatin1(platformName));
    parameters.insert(QStringLiteral("app_version"), m_appVersion);
    const auto receivers = backends();
    if (receivers.isEmpty())
        return;
    const QString name = event.name();
    for (const auto &backend : receivers)
        backend->track(name, parameters);
}

void Analytics::trackScreen(const QString &screenName)
{
    track(AnalyticsEvent::screenView(screenName));
}

void Analytics::setUserProperty(const std::optional<QString> &value, const QString &name)
{
    if (!isEnabled())
        return;
    for (const auto &backend : backends())
        backend->setUserProperty(value, name);
}

void Analytics::setUserID(const std::optional<QString> &userID)
{
    for (const auto &backend : backends())
        backend->setUserID(userID);
}

QString Analytics::appVersion()
{
    static const QString version = makeAppVersion(ApplicationInfo::version(), ApplicationInfo::buildNumber());
    return version;
}

QString Analytics::makeAppVersion(const QString &shortVersion, const QString &buildNumber)
{
    const QString unknown = QStringLiteral("?");
    return (shortVersion.isEmpty() ? unknown : shortVersion) + QStringLiteral(" (")
        + (buildNumber.isEmpty() ? unknown : buildNumber) + QLatin1Char(')');
}
