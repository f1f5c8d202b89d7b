#pragma once

#include "shared/services/UpdateStatus.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class ForceUpdateChecking;
class OnboardingFlag;

// Decides what fills the window: the force-update screen, the onboarding,
// the login or the main navigation, in that order of precedence; keeps the
// splash over them until it is done; runs the version check once and offers
// an available update once. Main thread.
class RootContentController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // "forceUpdate", "onboarding", "login" or "mainNavigation".
    Q_PROPERTY(QString gate READ gateName NOTIFY gateChanged)
    Q_PROPERTY(bool showSplash READ showSplash NOTIFY showSplashChanged)
    Q_PROPERTY(bool showOptionalUpdate READ showOptionalUpdate NOTIFY showOptionalUpdateChanged)
    // The version carried by the check's outcome (empty when up to date).
    Q_PROPERTY(QString updateVersion READ updateVersion NOTIFY gateChanged)
    Q_PROPERTY(bool hasPlaylist READ hasPlaylist NOTIFY gateChanged)
    // True once the root has been on screen: the content under the splash
    // is built after the first frame, which shows the splash alone.
    Q_PROPERTY(bool hasAppeared READ hasAppeared NOTIFY appearedChanged)
    // The window the root is shown in: `appeared` runs after its first frame.
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)

public:
    enum class Gate { forceUpdate, onboarding, login, mainNavigation };
    Q_ENUM(Gate)

    // Answers whether an active playlist exists.
    using PlaylistPresence = std::function<bool()>;
    // Gives the memory the start-up freed back to the system.
    using ReleaseMemory = std::function<void()>;

    // Over the program's state store, version check and onboarding flag.
    explicit RootContentController(QObject *parent = nullptr);
    RootContentController(PlaylistPresence hasActivePlaylist, ForceUpdateChecking &versionCheck,
        OnboardingFlag &onboarding, QObject *parent = nullptr);

    Gate gate() const;
    QString gateName() const;
    bool showSplash() const { return m_showSplash; }
    bool showOptionalUpdate() const { return m_showOptionalUpdate; }
    bool hasPlaylist() const { return m_hasPlaylist; }
    bool hasAppeared() const { return m_appeared; }
    UpdateStatus updateStatus() const { return m_updateStatus; }
    QString updateVersion() const { return m_updateStatus.version(); }
    QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);

    // The root came on screen: reads once whether a playlist is active and
    // starts the version check. Later calls do nothing.
    Q_INVOKABLE void appeared();
    // The splash's time is over; it never comes back.
    Q_INVOKABLE void finishSplash();
    // The splash has faded out and its view is gone: the start-up is over.
    // Its memory is released once, a moment later (the views' objects are
    // deleted and the renderer's resources freed meanwhile).
    Q_INVOKABLE void splashRemoved();
    // What splashRemoved() runs; the program's allocator unless set.
    void setMemoryRelease(ReleaseMemory release) { m_releaseMemory = std::move(release); }
    static constexpr int memoryReleaseDelayMs = 500;
    // The login saved and activated a playlist. Nothing sets it back.
    Q_INVOKABLE void loginSucceeded();
    // The update alert was closed (either button); it does not come back.
    Q_INVOKABLE void dismissOptionalUpdate();

signals:
    void gateChanged();
    void showSplashChanged();
    void showOptionalUpdateChanged();
    void windowChanged();
    void appearedChanged();

private:
    QCoro::Task<> checkVersion();

    PlaylistPresence m_hasActivePlaylist;
    ForceUpdateChecking &m_versionCheck;
    OnboardingFlag &m_onboarding;
    ReleaseMemory m_releaseMemory;
    QPointer<QQuickWindow> m_window;
    bool m_appeared = false;
    bool m_hasPlaylist = false;
    bool m_showSplash = true;
    bool m_showOptionalUpdate = false;
    bool m_memoryReleaseScheduled = false;
    UpdateStatus m_updateStatus;
};
