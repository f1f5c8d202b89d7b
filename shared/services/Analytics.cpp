/*
 * Routes usage calls from any thread to the registered back ends. Each public call packs its
 * delivery into a closure and passes it to receivers, which under the mutex either queues it or
 * returns the back ends to call now. Delivery then runs outside the lock. start flips holding off
 * and replays the queue once, under the same lock, so racing calls wait and land after the
 * replayed ones.
 */
#include "Analytics.h"

#include "shared/platform/ApplicationInfo.h"

#include <QMutexLocker>

#include <utility>

Analytics &Analytics::shared()
{
    // Built once on first use; because it starts held, nothing reaches a back end until start is
    // called.
    static Analytics instance(Analytics::appVersion(), Start::held);
    return instance;
}

Analytics::Analytics(QString appVersion, Start start)
    : m_appVersion(std::move(appVersion))
    , m_holding(start == Start::held)
{ }

void Analytics::addBackend(std::shared_ptr<AnalyticsTracking> backend)
{
    if (!backend)
        return;
    QMutexLocker lock(&m_mutex);
    m_backends.append(std::move(backend));
}

bool Analytics::isHolding() const
{
    QMutexLocker lock(&m_mutex);
    return m_holding;
}

void Analytics::start(bool enabled)
{
    setEnabled(enabled);
    // Handed on under the lock, so that a call arriving meanwhile waits and
    // follows what was held.
    QMutexLocker lock(&m_mutex);
    if (!m_holding)
        return;
    m_holding = false;
    const QList<Held> held = std::exchange(m_held, {});
    for (const Held &call : held) {
        // The flag stored with each held call decides this: setUserID queues with false, so its
        // calls are replayed even when statistics are off.
        if (call.event && !enabled)
            continue;
        for (const auto &backend : m_backends)
            call.deliver(*backend);
    }
}

QList<std::shared_ptr<AnalyticsTracking>> Analytics::receivers(
    bool event, std::function<void(AnalyticsTracking &)> deliver)
{
    QMutexLocker lock(&m_mutex);
    if (m_holding) {
        // Past the limit a call is simply dropped, so the 501st call held before start is never
        // delivered.
        if (m_held.size() < heldLimit)
            m_held.append(Held { event, std::move(deliver) });
        return {};
    }
    // Returned as a copy, so delivery runs without the lock and a back end added meanwhile misses
    // this call.
    return m_backends;
}

void Analytics::track(const AnalyticsEvent &event)
{
    if (!isEnabled())
        return;
    AnalyticsParameters parameters = event.parameters();
    parameters.insert(QStringLiteral("platform"), QString::fromLatin1(platformName));
    parameters.insert(QStringLiteral("app_version"), m_appVersion);
    const QString name = event.name();
    // The closure holds its own copies of the name and parameters, so it stays usable while queued
    // after the caller's event is gone.
    const auto deliver = [name, parameters](AnalyticsTracking &backend) { backend.track(name, parameters); };
    for (const auto &backend : receivers(true, deliver))
        deliver(*backend);
}

void Analytics::trackScreen(const QString &screenName)
{
    track(AnalyticsEvent::screenView(screenName));
}

void Analytics::setUserProperty(const std::optional<QString> &value, const QString &name)
{
    if (!isEnabled())
        return;
    const auto deliver = [value, name](AnalyticsTracking &backend) { backend.setUserProperty(value, name); };
    for (const auto &backend : receivers(true, deliver))
        deliver(*backend);
}

void Analytics::setUserID(const std::optional<QString> &userID)
{
    const auto deliver = [userID](AnalyticsTracking &backend) { backend.setUserID(userID); };
    for (const auto &backend : receivers(false, deliver))
        deliver(*backend);
}

QString Analytics::appVersion()
{
    static const QString version = makeAppVersion(ApplicationInfo::version(), ApplicationInfo::buildNumber());
    return version;
}

QString Analytics::makeAppVersion(const QString &shortVersion, const QString &buildNumber)
{
    const QString unknown = QStringLiteral("?");
    // Empty parts become "?": ("1.2", "") gives "1.2 (?)".
    return (shortVersion.isEmpty() ? unknown : shortVersion) + QStringLiteral(" (")
        + (buildNumber.isEmpty() ? unknown : buildNumber) + QLatin1Char(')');
}
