#pragma once

#include "AppUnderTest.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <functional>

// A walk through every screen, sheet, menu and popup of the application,
// from a fresh home to the settings, driven through the automation channel.
// At each stop it calls `visit` with the stop's name (e.g. "movies",
// "movies-sort-menu") once the stop is on screen and settled: no popup on
// its way in or out, and the item that marks the stop fully faded in. A
// stop it cannot reach is skipped and named in missed(); the walk goes on
// from the next one.
class ScreenTour
{
public:
    using Visit = std::function<void(const QString &stop)>;

    ScreenTour(AppUnderTest &app, const QString &serverUrl, const QString &username, const QString &password);

    // Runs the whole walk; false when it could not get past the login.
    bool run(const Visit &visit);

    // How the walk makes the provider fail (a rule of the demo provider's,
    // "off" to heal it); without it the stops that need a failing server
    // are missed.
    void setServerFaults(const std::function<bool(const QString &rule)> &faults) { m_faults = faults; }

    // Brings back the stop being visited when it goes by itself (a toast
    // that hides after a while): `visit` calls it before each new look.
    // True when the stop is there (or needs nothing).
    bool renew();

    QStringList visited() const { return m_visited; }
    QStringList missed() const { return m_missed; }
    // Stops that did not settle in time, with what was still moving.
    QStringList unsettled() const { return m_unsettled; }
    // Stops whose marking item was gone once `visit` returned.
    QStringList lost() const { return m_lost; }
    QString error() const { return m_error; }
    // When each stop began (seconds into the walk), how it went and how
    // long it took, in walking order.
    QStringList log() const { return m_log; }

    // Waits until no popup is on its way in or out; false (with what was
    // seen in `seen`) when that does not happen within `timeoutMs`.
    static bool popupsSettle(AppUnderTest &app, int timeoutMs, QString *seen = nullptr);

private:
    // One stop marked by `marker` (an item or a popup): `open` reaches it
    // (false: missed), then `visit`, then `close` leaves it.
    void stop(const QString &name, const QString &marker, const std::function<bool()> &open,
        const std::function<void()> &close = {});
    // A settings toast stop: `show` makes the toast come; `isOurs` tells
    // the toast it waits for from another. The toast hides by itself, so
    // each look shows it again once the last one has gone.
    void toastStop(const QString &name, const std::function<bool()> &show, const std::function<bool()> &isOurs,
        const std::function<void()> &close = {});
    // A menu or popup opened by clicking `button`, shown once `shownItem`
    // is; closed with Escape.
    void popupStop(const QString &name, const QString &button, const QString &shownItem);
    // The bottom bar's `section`, leaving any page or player first.
    bool openSection(const QString &section, const QString &firstItem);
    // A settings section from the sidebar, shown once `firstItem` is.
    bool openSettingsSection(const QString &section, const QString &firstItem);
    // Back to the main navigation from a page or player.
    void leavePages();
    // Clicks `target` among a player's controls that hide while it plays
    // (a click on `picture` brings them back, one on its central play
    // button would pause).
    bool clickAmongControls(const QString &target, const QString &picture, int timeoutMs);
    // Brings a player's side `panel` out with `toggle` (whose
    // `shownProperty` tells whether it is out) unless it is out already.
    bool showPanel(const QString &toggle, const QString &shownProperty, const QString &picture, const QString &panel);
    // Skips the film forward until its elapsed time passes `seconds`.
    bool playPast(int seconds, int timeoutMs);
    // Skips the playing episode to its end until the next-episode
    // countdown shows with a few seconds still to go (a countdown nearly
    // run out plays the next episode first, which is then skipped too).
    bool reachCountdown(int timeoutMs);
    // Starts playback with `start` while the provider refuses every stream
    // and waits until every engine has failed: the failure card (`failure`)
    // shows.
    bool failPlayback(const QString &failure, const std::function<bool()> &start);
    // An item shown, or a popup open.
    bool present(const QString &name);
    // Polls `condition` until it holds (true) or the time is up (false).
    bool waitUntil(const std::function<bool()> &condition, int timeoutMs);
    bool waitPresent(const QString &name, int timeoutMs);
    bool waitGone(const QString &name, int timeoutMs);
    // Waits until popups settle and `marker`, if it is an item, is fully
    // faded in.
    void settle(const QString &stopName, const QString &marker);

    AppUnderTest &m_app;
    QString m_server;
    QString m_username;
    QString m_password;
    Visit m_visit;
    std::function<bool(const QString &rule)> m_faults;
    std::function<bool()> m_renew;
    QStringList m_visited;
    QStringList m_missed;
    QStringList m_unsettled;
    QStringList m_lost;
    QStringList m_log;
    QElapsedTimer m_clock;
    QString m_error;
    // Why the stop being opened was not reached, when the channel's last
    // error does not say it.
    QString m_why;
};
