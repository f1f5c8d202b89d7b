/*
 * Holds the toast's message, failure flag and visibility, shows it on every call and hides it
 * after a fixed delay through an injectable scheduler.
 */
#include "SettingsToast.h"

#include <QTimer>

SettingsToast::SettingsToast(Scheduler scheduler, QObject *parent)
    : QObject(parent)
    , m_scheduler(std::move(scheduler))
{
    // An empty scheduler falls back to a single-shot timer tied to this object, so a destroyed
    // toast drops its pending hides.
    if (!m_scheduler) {
        m_scheduler = [this](int delayMs, std::function<void()> action) {
            QTimer::singleShot(delayMs, this, std::move(action));
        };
    }
}

void SettingsToast::show(const QString &message)
{
    present(message, false);
}

void SettingsToast::showFailure(const QString &message)
{
    present(message, true);
}

void SettingsToast::present(const QString &message, bool failure)
{
    // messageChanged fires only on a real change, while visibility and shown are set on every
    // call.
    if (message != m_message || failure != m_failure) {
        m_message = message;
        m_failure = failure;
        emit messageChanged();
    }
    setVisible(true);
    emit shown(message);
    // The hide goes with the toast: a screen that has gone hides nothing.
    m_scheduler(hideDelayMs, [self = QPointer<SettingsToast>(this)] {
        if (self)
            self->setVisible(false);
    });
}

void SettingsToast::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit visibleChanged();
}
