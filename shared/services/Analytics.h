#pragma once

#include "AnalyticsEvent.h"
#include "AnalyticsTracking.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// The one door for usage events. While switched off it drops events and
// user properties; otherwise it adds "platform" and "app_version" to each
// event and hands it to every registered back end, in registration order,
// on the caller's thread.
//
// The process-wide facade starts held: the screens report from their first
// appearance, but the back ends are registered and the statistics choice is
// read only after the first frame (nothing goes to the network before it).
// Until `start`, what arrives is kept in order; `start` hands it on when
// statistics are allowed and drops the events when not.
class Analytics
{
public:
    enum class Start { open, held };

    static Analytics &shared();

    // A facade with no back ends, switched on. `appVersion` is what it sends
    // as "app_version". A held facade keeps what it receives until `start`.
    explicit Analytics(QString appVersion = Analytics::appVersion(), Start start = Start::open);

    bool isEnabled() const { return m_enabled.load(std::memory_order_relaxed); }
    void setEnabled(bool enabled) { m_enabled.store(enabled, std::memory_order_relaxed); }

    // Sets the statistics choice and, once, hands on what was held: events
    // and user properties only when `enabled`, user ids always.
    void start(bool enabled);
    bool isHolding() const;

    // At most this many calls are held; later ones before `start` are lost.
    static constexpr int heldLimit = 500;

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
    // A call kept until `start`; `event` marks those that the statistics
    // choice can drop.
    struct Held
    {
        bool event;
        std::function<void(AnalyticsTracking &)> deliver;
    };

    // The back ends to hand a call to now; none (and the call kept) while
    // held.
    QList<std::shared_ptr<AnalyticsTracking>> receivers(bool event, std::function<void(AnalyticsTracking &)> deliver);

    const QString m_appVersion;
    std::atomic<bool> m_enabled { true };
    mutable QMutex m_mutex;
    QList<std::shared_ptr<AnalyticsTracking>> m_backends;
    bool m_holding = false;
    QList<Held> m_held;
};
