#pragma once

#include "AnalyticsEvent.h"
#include "AnalyticsTracking.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

// The one door for usage events. While switched off it drops events and
// user properties; otherwise it adds "platform" and "app_version" to each
// event and hands it to every registered back end, in registration order,
// on the caller's thread.
class Analytics
{
public:
    static Analytics &shared();

    // A facade with no back ends, switched on. `appVersion` is what it sends
    // as "app_version".
    explicit Analytics(QString appVersion = Analytics::appVersion());

    bool isEnabled() const { return m_enabled.load(std::memory_order_relaxed); }
    void setEnabled(bool enabled) { m_enabled.store(enabled, std::memory_order_relaxed); }

    void addBackend(std::shared_ptr<AnalyticsTracking> backend);

    void track(const AnalyticsEvent &event);
    // The "screen_view" event for `screenName`.
    void trackScreen(const QString &screenName);
    void setUserProperty(const std::optional<QString> &value, const QString &name);
    // Reaches the back ends also while the facade is switched off.
    void setUserID(const std::optional<QString> &userID);

    // "<short version> (<build number>)" of this build, "?" for a part the
    // build does not supply; computed once.
    static QString appVersion();
    static QString makeAppVersion(const QString &shortVersion, const QString &buildNumber);

    static constexpr const char *platformName = "linux";

private:
    QList<std::shared_ptr<AnalyticsTracking>> backends() const;

    const QString m_appVersion;
    std::atomic<bool> m_enabled { true };
    mutable QMutex m_mutex;
    QList<std::shared_ptr<AnalyticsTracking>> m_backends;
};
