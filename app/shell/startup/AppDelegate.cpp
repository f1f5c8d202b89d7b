/*
 * Ties the launch steps to the first frame. attach() has FirstFrame run them on the main thread
 * after the window's first swap. applicationDidFinishLaunching() registers the analytics back end,
 * starts the facade from the settings and sends app_open, once per delegate.
 * windowContentDidAppear() counts a launch on every call.
 */
#include "AppDelegate.h"

#include "FirstFrame.h"

#include "app/services/HostedAnalyticsBackend.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/ApplicationInfo.h"
#include "shared/services/Analytics.h"
#include "shared/services/ConsoleAnalyticsBackend.h"
#include "shared/services/ReviewManager.h"

#include <QQuickWindow>

#include <atomic>
#include <cstdio>
#include <memory>

AppDelegate &AppDelegate::shared()
{
    // Allocated once and never deleted, so the shared delegate is never destroyed while the
    // process runs.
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
    // A collector URL of only blanks counts as none, and a set one is passed on trimmed.
    if (collectorUrl.trimmed().isEmpty())
        return std::make_shared<ConsoleAnalyticsBackend>();
    return std::make_shared<HostedAnalyticsBackend>(collectorUrl.trimmed());
}

void AppDelegate::applicationDidFinishLaunching()
{
    // The flag is set before the steps run, so a second window's first frame counts its launch
    // without adding a second back end.
    if (m_launched)
        return;
    m_launched = true;
    m_analytics.addBackend(makeBackend(m_collectorUrl));
    // What the screens reported before the first frame goes out now, or is
    // dropped when statistics are off.
    m_analytics.start(m_settings().analyticsEnabled);
    m_analytics.track(AnalyticsEvent::appOpen());
}

void AppDelegate::windowContentDidAppear()
{
    m_countLaunch();
}

void AppDelegate::attach(QQuickWindow *window)
{
    if (window && qEnvironmentVariableIsSet("ZUMLI_REPORT_FIRST_FRAME")) {
        // Said where the frame is swapped (the render thread), before
        // anything that waits for it runs on the main thread.
        auto reported = std::make_shared<std::atomic_bool>(false);
        connect(
            window, &QQuickWindow::frameSwapped, window,
            [reported] {
                // exchange lets only one swap print the line even if swaps overlap. The flag lives
                // as long as the lambda that holds it.
                if (reported->exchange(true))
                    return;
                std::fputs("zumlitv: first frame\n", stderr);
                std::fflush(stderr);
            },
            Qt::DirectConnection);
    }
    FirstFrame::then(window, this, [this] {
        applicationDidFinishLaunching();
        windowContentDidAppear();
    });
}
