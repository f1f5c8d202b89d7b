#pragma once

#include "shared/persistence/AppSettings.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class Analytics;
class AnalyticsTracking;
class QQuickWindow;

// The launch steps of the application, in order: the analytics back end is
// registered (the hosted one when the build names a collector, else the
// console one), the facade is switched on or off from the stored settings,
// and "app_open" is sent (dropped while switched off). Separately, every
// time a window's content comes up one launch is counted for the review
// prompt. Main thread.
class AppDelegate : public QObject
{
    Q_OBJECT

public:
    using SettingsSource = std::function<AppSettings()>;
    using LaunchCounter = std::function<void()>;

    // The delegate of the running program: the shared analytics facade,
    // settings read through the shared store, launches counted by the shared
    // review manager, back end chosen by the build's collector address.
    static AppDelegate &shared();

    AppDelegate(Analytics &analytics, SettingsSource settings, LaunchCounter countLaunch,
        QString collectorUrl, QObject *parent = nullptr);

    // The back end for `collectorUrl`: hosted when it is not blank, else the
    // console.
    static std::shared_ptr<AnalyticsTracking> makeBackend(const QString &collectorUrl);

    // Runs the launch steps; only the first call in the process does.
    void applicationDidFinishLaunching();
    // A window's content came up: counts one launch.
    void windowContentDidAppear();

    // Runs the launch steps and counts the launch once `window` has shown
    // its first frame, so nothing reaches the network before the user sees
    // the window. Each further window passed here counts its own launch.
    // With ZUMLI_REPORT_FIRST_FRAME set, that frame is also reported on the
    // standard error ("zumlitv: first frame") for the start-up benchmark.
    void attach(QQuickWindow *window);

    bool hasLaunched() const { return m_launched; }

private:
    Analytics &m_analytics;
    SettingsSource m_settings;
    LaunchCounter m_countLaunch;
    QString m_collectorUrl;
    bool m_launched = false;
};
