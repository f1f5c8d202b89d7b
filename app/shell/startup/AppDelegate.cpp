#include "AppDelegate.h"

#include "FirstFrame.h"

#include "app/services/HostedAnalyticsBackend.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/ApplicationInfo.h"
#include "shared/services/Analytics.h"
#include "shared/services/ConsoleAnalyticsBackend.h"
#include "shared/services/ReviewManager.h"

#include <cstdio>

AppDelegate &AppDelegate::shared()
{
    static AppDelegate *const instance = new AppDelegate(
        Analytics::shared(), [] { return StorageService::shared().loadSettings(); },
        [] { ReviewManager::shared().recordAppLaunch(); },
        ApplicationInfo::value(QStringLiteral("ANALYTICS_COLLECTOR_URL")));
    return *instance;
}

AppDelegate::AppDelegate(Analytics &analytics, SettingsSource settings, LaunchCounter countLaunch,
    QString collectorUrl, QObject *parent)
    : QObject(parent)
    , m_analytics(analytics)
    , m_settings(std::move(settings))
    , m_countLaunch(std::move(countLaunch))
    , m_collectorUrl(std::move(collectorUrl))
{ }

std::shared_ptr<AnalyticsTracking> AppDelegate::makeBackend(const QString &collectorUrl)
{
    if (collectorUrl.trimmed().isEmpty())
        return std::make_shared<ConsoleAnalyticsBackend>();
    return std::make_shared<HostedAnalyticsBackend>(collectorUrl.trimmed());
}

void AppDelegate::applicationDidFinishLaunching()
{
    if (m_launched)
        return;
    m_launched = true;
    m_analytics.addBackend(makeBackend(m_collectorUrl));
    m_analytics.setEnabled(m_settings().analyticsEnabled);
    m_analytics.track(AnalyticsEvent::appOpen());
}

void AppDelegate::windowContentDidAppear()
{
    m_countLaunch();
}

void AppDelegate::attach(QQuickWindow *window)
{
    FirstFrame::then(window, this, [this] {
        // The start-up benchmark times the process up to this line.
        if (qEnvironmentVariableIsSet("ZUMLI_REPORT_FIRST_FRAME")) {
            std::fputs("zumlitv: first frame\n", stderr);
            std::fflush(stderr);
        }
        applicationDidFinishLaunching();
        windowContentDidAppear();
    });
}
