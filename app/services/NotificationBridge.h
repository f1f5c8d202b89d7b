/*
 * Declares the view-facing bridge. It keeps a reference to its NotificationCenter, so the centre
 * has to outlive it, and it exposes the notification names as constant properties.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

class NotificationCenter;

// The notification centre for the views: `post(name)` and the `posted`
// signal, plus the names the views use.
class NotificationBridge : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString refreshPlaylistData READ refreshPlaylistData CONSTANT)
    Q_PROPERTY(QString navigateToHome READ navigateToHome CONSTANT)
    Q_PROPERTY(QString windowDidEnterFullScreen READ windowDidEnterFullScreen CONSTANT)
    Q_PROPERTY(QString windowDidExitFullScreen READ windowDidExitFullScreen CONSTANT)

public:
    explicit NotificationBridge(NotificationCenter &center, QObject *parent = nullptr);

    // The default value is an invalid QVariant, for posts that carry no value.
    Q_INVOKABLE void post(const QString &name, const QVariant &value = {});

    static QString refreshPlaylistData();
    static QString navigateToHome();
    static QString windowDidEnterFullScreen();
    static QString windowDidExitFullScreen();

signals:
    void posted(const QString &name, const QVariant &value);

private:
    // Not owned; set once in the constructor.
    NotificationCenter &m_center;
};
