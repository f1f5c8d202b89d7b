/*
 * Sends one screen_view with the current name on each appeared() call. setName emits nameChanged
 * only when the value differs.
 */
#include "ScreenTrackingModifier.h"

#include "Analytics.h"

ScreenTrackingModifier::ScreenTrackingModifier(QObject *parent)
    : ScreenTrackingModifier(Analytics::shared(), parent)
{ }

ScreenTrackingModifier::ScreenTrackingModifier(Analytics &analytics, QObject *parent)
    : QObject(parent)
    , m_analytics(analytics)
{ }

void ScreenTrackingModifier::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
}

void ScreenTrackingModifier::appeared()
{
    // The name is sent as it is at the time of the call, even when it is empty.
    trackScreen(m_name, m_analytics);
}

void ScreenTrackingModifier::trackScreen(const QString &name, Analytics &analytics)
{
    analytics.track(AnalyticsEvent::screenView(name));
}
