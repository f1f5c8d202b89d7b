#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlComponent;

// Prepares a QML document that is likely to be shown soon (a page one click
// away) while the current screen is idle, so that showing it later makes
// only its objects: the document and the types it uses are loaded and
// compiled off the click's path and stay in the engine's type cache for as
// long as this object holds them.
//
// The work starts once `active` is true and `source` is set: after the next
// frame of `window` when one is given (so the frame that made the current
// screen comes first), else at once. It runs on the engine's loader thread;
// a failed document only ends the preparation (`status` tells).
class ComponentPreload : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    // "none" before the work starts, then "loading", "ready" or "error".
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)

public:
    explicit ComponentPreload(QObject *parent = nullptr);
    ~ComponentPreload() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    bool isActive() const { return m_active; }
    void setActive(bool active);
    QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);
    QString status() const;

signals:
    void sourceChanged();
    void activeChanged();
    void windowChanged();
    void statusChanged();

private:
    void consider();
    void start();

    QUrl m_source;
    bool m_active = false;
    bool m_waitingForFrame = false;
    QPointer<QQuickWindow> m_window;
    std::unique_ptr<QQmlComponent> m_component;
};
