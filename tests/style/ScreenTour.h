#pragma once

#include "AppUnderTest.h"

#include <QString>
#include <QStringList>

#include <functional>

// A walk through every screen, sheet, menu and popup of the application,
// from a fresh home to the settings, driven through the automation channel.
// At each stop it calls `visit` with the stop's name (e.g. "movies",
// "movies-sort-menu") while the stop is on screen and settled. A stop it
// cannot reach is skipped and named in missed(); the walk goes on from the
// next one.
class ScreenTour
{
public:
    using Visit = std::function<void(const QString &stop)>;

    ScreenTour(AppUnderTest &app, const QString &serverUrl, const QString &username, const QString &password);

    // Runs the whole walk; false when it could not get past the login.
    bool run(const Visit &visit);

    QStringList visited() const { return m_visited; }
    QStringList missed() const { return m_missed; }
    QString error() const { return m_error; }

private:
    // One stop: `open` reaches it (false: missed), then `visit`, then
    // `close` leaves it.
    void stop(const QString &name, const std::function<bool()> &open, const std::function<void()> &close = {});
    // A menu or popup opened by clicking `button`, shown once `shownItem`
    // is; closed with Escape.
    void popupStop(const QString &name, const QString &button, const QString &shownItem);
    // The bottom bar's `section`, leaving any page or player first.
    bool openSection(const QString &section, const QString &firstItem);
    // Back to the main navigation from a page or player.
    void leavePages();
    // Clicks `target` among a player's controls that hide while it plays
    // (a click on `picture` brings them back).
    bool clickAmongControls(const QString &target, const QString &picture, int timeoutMs);
    bool shown(const QString &name);
    // Waits a little for what just opened to finish coming in.
    void settle(int ms = 600);

    AppUnderTest &m_app;
    QString m_server;
    QString m_username;
    QString m_password;
    Visit m_visit;
    QStringList m_visited;
    QStringList m_missed;
    QString m_error;
};
