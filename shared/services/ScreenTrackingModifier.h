#pragma once

#include <QObject>
#include <QString>

class Analytics;

// Reports a screen view each time a screen comes on screen. A view holds
// one with its screen name and calls appeared() whenever it is shown;
// every call sends "screen_view" again.
class ScreenTrackingModifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)

public:
    explicit ScreenTrackingModifier(QObject *parent = nullptr);
    ScreenTrackingModifier(Analytics &analytics, QObject *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);

    Q_INVOKABLE void appeared();

    // One screen view of `name` through `analytics`.
    static void trackScreen(const QString &name, Analytics &analytics);

signals:
    void nameChanged();

private:
    Analytics &m_analytics;
    QString m_name;
};
