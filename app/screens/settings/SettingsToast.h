#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

// The settings page's confirmation toast. Every show makes it visible with
// its message and hides it 2 s after that call; an earlier pending hide is
// not cancelled, so a toast shown 1 s after another goes when the first
// one's 2 s are up. A failure is shown as one, never with the success mark.
class SettingsToast : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings controller")
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
    Q_PROPERTY(bool failure READ isFailure NOTIFY messageChanged)

public:
    // Runs the action after the delay in milliseconds, on this thread.
    using Scheduler = std::function<void(int delayMs, std::function<void()> action)>;

    static constexpr int hideDelayMs = 2000;

    // Without a scheduler a single-shot timer is used.
    explicit SettingsToast(Scheduler scheduler = {}, QObject *parent = nullptr);

    QString message() const { return m_message; }
    bool isVisible() const { return m_visible; }
    bool isFailure() const { return m_failure; }

    void show(const QString &message);
    void showFailure(const QString &message);

signals:
    void messageChanged();
    void visibleChanged();
    // Every show, also of the message already shown.
    void shown(const QString &message);

private:
    void present(const QString &message, bool failure);
    void setVisible(bool visible);

    Scheduler m_scheduler;
    QString m_message;
    bool m_visible = false;
    bool m_failure = false;
};
