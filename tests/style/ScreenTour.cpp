/*
 * Drives a running application through a fixed tour of its screens, using AppUnderTest's command
 * channel ("audit", "get", "reveal", "click", "hover", "key") to open each screen, wait until it
 * has settled and hand it to the caller's Visit. run() logs in with the given server and
 * credentials and waits for the catalogue. It then calls stop(), popupStop() and toastStop() in an
 * order where each stop starts from the screen the one before left. stop() puts each stop it is
 * given into m_visited or m_missed, and may also add it to m_unsettled or m_lost; each visited or
 * missed stop is logged with its timing. Helpers put the reason for a miss into m_why, m_renew
 * lets a stop bring back a marker that vanished during the visit, and provider faults are injected
 * only when m_faults is set.
 */
#include "ScreenTour.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QThread>

namespace {

// Pause between polls in the wait loops below, in milliseconds.
constexpr int kTourPollMs = 100;

// The players' pictures, each with the central play button that sits
// under its centre.
struct PlayerPicture
{
    const char *picture;
    const char *centre;
};
// Used by centreOf() for clickAmongControls(), and by leavePages() to tell whether a player's
// controls are showing.
constexpr PlayerPicture kPictures[] {
    { "moviePlayerPicture", "playerBigPlay" },
    { "episodeVideoStage", "episodePlayPause" },
};

// An unlisted picture gives an empty centre name.
QString centreOf(const QString &picture)
{
    for (const PlayerPicture &known : kPictures) {
        if (picture == QLatin1String(known.picture))
            return QString::fromLatin1(known.centre);
    }
    return {};
}

// "m:ss" or "h:mm:ss" in seconds; -1 for anything else.
int secondsOf(const QString &clock)
{
    // Static, so the pattern is compiled once. Example: "1:02:03" gives 1*3600+2*60+3 = 3723.
    // "2:05" leaves the hours group empty, whose toInt() is 0, so it gives 125. "2:5" fails the
    // two-digit seconds and gives -1.
    static const QRegularExpression form(QStringLiteral("^(?:(\\d+):)?(\\d+):(\\d\\d)$"));
    const QRegularExpressionMatch match = form.match(clock.trimmed());
    if (!match.hasMatch())
        return -1;
    return match.captured(1).toInt() * 3600 + match.captured(2).toInt() * 60 + match.captured(3).toInt();
}

} // namespace

ScreenTour::ScreenTour(
    AppUnderTest &app, const QString &serverUrl, const QString &username, const QString &password)
    : m_app(app)
    , m_server(serverUrl)
    , m_username(username)
    , m_password(password)
{ }

// Polls the audit until one succeeds with nothing under "moving". The deadline is checked after
// each audit, so a running app is audited at least once, and the loop also ends as soon as the app
// stops. When the loop fails, *seen gets either the compact JSON of what was still moving or the
// audit's error. If the app was never running, the audit stays empty and the message is "no audit:
// " followed by an empty error.
bool ScreenTour::popupsSettle(AppUnderTest &app, int timeoutMs, QString *seen)
{
    QJsonObject audit;
    for (QDeadlineTimer deadline(timeoutMs); app.isRunning(); QThread::msleep(kTourPollMs)) {
        audit = app.command(QStringLiteral("audit"), 30000);
        if (audit.value(QStringLiteral("ok")).toBool()
            && audit.value(QStringLiteral("moving")).toArray().isEmpty())
            return true;
        if (deadline.hasExpired())
            break;
    }
    if (seen) {
        *seen = audit.value(QStringLiteral("ok")).toBool()
            ? QStringLiteral("still moving: ")
                + QString::fromUtf8(QJsonDocument(audit.value(QStringLiteral("moving")).toArray())
                                        .toJson(QJsonDocument::Compact))
            : QStringLiteral("no audit: ") + audit.value(QStringLiteral("error")).toString();
    }
    return false;
}

bool ScreenTour::present(const QString &name)
{
    // An item's "visible" is false while any item above it is hidden; a
    // popup's is true while it is open.
    return m_app.command(QStringLiteral("get %1 visible").arg(name)).value(QStringLiteral("value")).toBool();
}

// The condition is tested before the deadline, so even a timeout of 0 gets one test. Each failed
// test costs kTourPollMs, and a stopped app ends the wait with false.
bool ScreenTour::waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    for (QDeadlineTimer deadline(timeoutMs); m_app.isRunning(); QThread::msleep(kTourPollMs)) {
        if (condition())
            return true;
        if (deadline.hasExpired())
            break;
    }
    return false;
}

bool ScreenTour::waitPresent(const QString &name, int timeoutMs)
{
    // Each poll sends a fresh "get ... visible", so a change on screen is seen within one poll
    // interval.
    return waitUntil([&] { return present(name); }, timeoutMs);
}

bool ScreenTour::waitGone(const QString &name, int timeoutMs)
{
    return waitUntil([&] { return !present(name); }, timeoutMs);
}

// Works in two phases: popups must stop moving within 10 s, then the marker must reach opacity
// 0.99 within another 10 s. A failure in either phase adds one line to m_unsettled but does not
// end the stop; a failed first phase skips the opacity check.
void ScreenTour::settle(const QString &stopName, const QString &marker)
{
    QString seen;
    if (!popupsSettle(m_app, 10000, &seen)) {
        m_unsettled << stopName + QStringLiteral(": ") + seen;
        return;
    }
    // A page fades in: what it shows counts once it is all there.
    double opacity = 1;
    for (QDeadlineTimer deadline(10000); m_app.isRunning(); QThread::msleep(kTourPollMs)) {
        const std::optional<QJsonObject> item = m_app.item(marker);
        if (!item)
            return; // a popup: settled above
        opacity = item->value(QStringLiteral("opacity")).toDouble();
        if (opacity >= 0.99)
            return;
        if (deadline.hasExpired())
            break;
    }
    // The last opacity read is reported, e.g. "movies: posterTile_0 still at opacity 0.5".
    m_unsettled << QStringLiteral("%1: %2 still at opacity %3").arg(stopName, marker).arg(opacity);
}

// Runs in this order: open, settle, record as visited, call the visit, check the marker, clear
// m_renew, close, log. close is also called after a failed open, to undo a screen that was half
// opened.
void ScreenTour::stop(const QString &name, const QString &marker, const std::function<bool()> &open,
    const std::function<void()> &close)
{
    // A stopped app misses the stop with no reason and no log line, and close is not called.
    if (!m_app.isRunning()) {
        m_missed << name;
        return;
    }
    // Cleared so that a reason left by an earlier stop is never blamed on this one; when open sets
    // none, the app's last error is used.
    m_why.clear();
    const qint64 began = m_clock.elapsed();
    // Example: with began at 12345 ms the line reads "12.3 s movies visited (850 ms)", the time in
    // brackets being how long the stop took.
    const auto note = [&](const char *what) {
        m_log << QStringLiteral("%1 s %2 %3 (%4 ms)")
                     .arg(double(began) / 1000, 0, 'f', 1)
                     .arg(name, QLatin1String(what))
                     .arg(m_clock.elapsed() - began);
    };
    if (!open()) {
        note("missed");
        m_missed << name + QStringLiteral(" (") + (m_why.isEmpty() ? m_app.error() : m_why)
                + QLatin1Char(')');
        if (close)
            close();
        return;
    }
    settle(name, marker);
    m_visited << name;
    // The visit runs after settle(), so it sees the screen fully shown, or already reported as
    // unsettled.
    m_visit(name);
    // A marker that vanished during the visit gets one chance through m_renew, which a toast stop,
    // for example, sets to show it again. Only when there is no renewer, or it fails, is the stop
    // recorded as lost.
    if (!present(marker) && !(m_renew && m_renew()))
        m_lost << name + QStringLiteral(": ") + marker + QStringLiteral(" was gone after the visit");
    // Cleared before close so that the next stop never inherits this stop's renewer.
    m_renew = {};
    if (close)
        close();
    note("visited");
}

// True when the current stop has nothing to renew; otherwise it returns the renewer's result.
bool ScreenTour::renew()
{
    return !m_renew || m_renew();
}

// The marker is always toastMessage. showOurs waits up to 10 s for any earlier toast to go,
// triggers show, waits up to 60 s for a toast that isOurs accepts, then up to 10 s for it to be
// fully opaque. A failing show() or a waitGone timeout leaves m_why empty.
void ScreenTour::toastStop(const QString &name, const std::function<bool()> &show,
    const std::function<bool()> &isOurs, const std::function<void()> &close)
{
    const QString marker = QStringLiteral("toastMessage");
    const auto showOurs = [=, this] {
        // A toast shown while another is out goes with the earlier one:
        // wait until none is out.
        if (!waitGone(marker, 10000) || !show())
            return false;
        if (!waitUntil([&] { return present(marker) && isOurs(); }, 60000)) {
            m_why = QStringLiteral("the toast did not come");
            return false;
        }
        // Fully faded in.
        return waitUntil(
            [&] {
                const std::optional<QJsonObject> item = m_app.item(marker);
                return item && item->value(QStringLiteral("opacity")).toDouble() >= 0.99;
            },
            10000);
    };
    stop(name, marker, [=, this] {
        if (!showOurs())
            return false;
        // Kept so that stop() can show the toast again if it faded out during the visit.
        m_renew = showOurs;
        return true;
    }, close);
}

// shownItem is both the marker and the sign that the popup opened. The open step reveals and
// clicks the button, then waits up to 10 s; the close step presses Escape and waits up to 5 s for
// the item to go.
void ScreenTour::popupStop(const QString &name, const QString &button, const QString &shownItem)
{
    stop(
        name, shownItem,
        [=, this] {
            m_app.command(QStringLiteral("reveal ") + button);
            return m_app.click(button, 10000) && waitPresent(shownItem, 10000);
        },
        [=, this] {
            m_app.command(QStringLiteral("key Escape"));
            waitGone(shownItem, 5000);
        });
}

// Backs are tried in list order, and only one is clicked per round. Each round presses Escape
// first, and rounds go on until the home bar entry is visible or 60 s pass; the method returns
// nothing either way.
void ScreenTour::leavePages()
{
    static const QStringList backs { QStringLiteral("subtitleSheetClose"), QStringLiteral("sheetClose"),
        QStringLiteral("playerBack"), QStringLiteral("episodeBackButton"), QStringLiteral("personBack"),
        QStringLiteral("detailBack"), QStringLiteral("seriesDetailBack") };
    for (QDeadlineTimer deadline(60000);
         !present(QStringLiteral("bottomBarEntry_home")) && !deadline.hasExpired();) {
        m_app.command(QStringLiteral("key Escape"));
        bool clicked = false;
        for (const QString &back : backs) {
            if (shownAndEnabled(m_app.item(back))) {
                m_app.command(QStringLiteral("click ") + back);
                clicked = true;
                break;
            }
        }
        // A player's controls hide while it plays: a click on the picture
        // brings them back.
        if (!clicked) {
            // Clicks every visible player picture whose centre control is not shown and enabled,
            // so its back button can be found in the next round.
            for (const PlayerPicture &known : kPictures) {
                const QString picture = QString::fromLatin1(known.picture);
                if (present(picture) && !shownAndEnabled(m_app.item(QString::fromLatin1(known.centre))))
                    m_app.command(QStringLiteral("click ") + picture);
            }
        }
        // Until the page has gone (or the next try).
        waitPresent(QStringLiteral("bottomBarEntry_home"), 1000);
    }
}

bool ScreenTour::openSection(const QString &section, const QString &firstItem)
{
    // Returns to the main navigation first, so the bottom bar entry can be clicked from any page.
    leavePages();
    const QString entry = QStringLiteral("bottomBarEntry_") + section;
    if (!m_app.click(entry, 30000)) {
        // Whether the channel answered at all while the entry was awaited.
        const QJsonObject state = m_app.command(QStringLiteral("state"), 30000);
        // Example reason: "<click error>; the channel's state: 42 items", or the state command's
        // own error when even that failed.
        m_why = m_app.error() + QStringLiteral("; the channel's state: ")
            + (state.value(QStringLiteral("ok")).toBool()
                    ? QString::number(state.value(QStringLiteral("items")).toArray().size())
                        + QStringLiteral(" items")
                    : state.value(QStringLiteral("error")).toString());
        return false;
    }
    // A big section (hundreds of channels) may keep the application busy
    // for a while after the click.
    bool lit = false;
    // The click counts only once the entry reports itself selected, polled for up to 60 s.
    for (QDeadlineTimer deadline(60000); !lit && !deadline.hasExpired(); QThread::msleep(kTourPollMs))
        lit = m_app.command(QStringLiteral("get %1 selected").arg(entry))
                  .value(QStringLiteral("value"))
                  .toBool();
    if (!lit) {
        m_why = QStringLiteral("%1 was not lit after the click").arg(entry);
        return false;
    }
    if (!waitPresent(firstItem, 60000)) {
        m_why = QStringLiteral("%1 did not come").arg(firstItem);
        return false;
    }
    return true;
}

// Sets no m_why, so a miss here is reported with the app's last error. The row is revealed before
// the click, and firstItem is revealed at the end so that it is in view for the visit.
bool ScreenTour::openSettingsSection(const QString &section, const QString &firstItem)
{
    const QString row = QStringLiteral("section_") + section;
    m_app.command(QStringLiteral("reveal ") + row);
    if (!m_app.click(row, 10000))
        return false;
    bool selected = false;
    for (QDeadlineTimer deadline(10000); !selected && !deadline.hasExpired(); QThread::msleep(kTourPollMs))
        selected = m_app.command(QStringLiteral("get %1 isSelected").arg(row))
                       .value(QStringLiteral("value"))
                       .toBool();
    if (!selected || !m_app.waitForItem(firstItem, 10000).has_value())
        return false;
    m_app.command(QStringLiteral("reveal ") + firstItem);
    return true;
}

bool ScreenTour::clickAmongControls(const QString &target, const QString &picture, int timeoutMs)
{
    // The picture's centre comes from kPictures; any other picture passes an empty centre.
    return m_app.clickAmongControls(target, picture, centreOf(picture), timeoutMs);
}

// out() reads shownProperty on the toggle, and the toggle is clicked only when that reads false.
// Success needs both the property true and the panel visible within 10 s.
bool ScreenTour::showPanel(
    const QString &toggle, const QString &shownProperty, const QString &picture, const QString &panel)
{
    // A player may open with its panel already out: a click would put it
    // away.
    const auto out = [=, this] {
        return m_app.command(QStringLiteral("get %1 %2").arg(toggle, shownProperty))
            .value(QStringLiteral("value"))
            .toBool();
    };
    if (!out() && !clickAmongControls(toggle, picture, 30000))
        return false;
    for (QDeadlineTimer deadline(10000); !deadline.hasExpired(); QThread::msleep(kTourPollMs)) {
        if (out() && present(panel))
            return true;
    }
    m_why = QStringLiteral("%1 did not come out").arg(panel);
    return false;
}

// Needs two readings past the mark, the second higher than the first. Example with seconds = 65: a
// reading of 70 sets past = 70, and after 500 ms a reading of 71 returns true. A skip target stuck
// at 95 keeps reading 95, which is never more than past, so it is not taken as playing.
bool ScreenTour::playPast(int seconds, int timeoutMs)
{
    const auto elapsed = [this] {
        return secondsOf(m_app.command(QStringLiteral("get playerElapsed text"))
                             .value(QStringLiteral("value"))
                             .toString());
    };
    // Past the mark and playing on from there: a skip the engine has not
    // carried out yet shows its target too.
    int past = -1;
    for (QDeadlineTimer deadline(timeoutMs); !deadline.hasExpired();) {
        const int now = elapsed();
        if (now > seconds) {
            if (past > seconds && now > past)
                return true;
            past = now;
            QThread::msleep(500);
            continue;
        }
        // Reset so that a reading taken before a skip never counts as the first of the two.
        past = -1;
        if (!clickAmongControls(QStringLiteral("playerSkipForward"), QStringLiteral("moviePlayerPicture"),
                int(qMax<qint64>(deadline.remainingTime(), 0)))) {
            m_why = QStringLiteral("no skip button at %1 s").arg(now);
            return false;
        }
        // The next skip starts from where this one landed.
        while (!deadline.hasExpired() && elapsed() < now + 5)
            QThread::msleep(kTourPollMs);
    }
    // elapsed is read once more, so the message shows where playback stood at the end.
    m_why = QStringLiteral("the film did not play on past %1 s (at %2 s)").arg(seconds).arg(elapsed());
    return false;
}

// Succeeds only when the countdown shows with at least 6 s left; with fewer, it waits up to 15 s
// for the countdown to go and tries again. A countdown text that is not a number reads as 0.
bool ScreenTour::reachCountdown(int timeoutMs)
{
    const QString countdown = QStringLiteral("episodeAutoPlay");
    const auto secondsLeft = [this] {
        return m_app.command(QStringLiteral("get episodeCountdown text"))
            .value(QStringLiteral("value"))
            .toVariant()
            .toInt();
    };
    for (QDeadlineTimer deadline(timeoutMs); !deadline.hasExpired();) {
        if (present(countdown)) {
            if (secondsLeft() >= 6)
                return true;
            waitGone(countdown, 15000);
            continue;
        }
        if (!clickAmongControls(QStringLiteral("episodeSkipForward"), QStringLiteral("episodeVideoStage"),
                int(qMax<qint64>(deadline.remainingTime(), 0)))) {
            m_why = QStringLiteral("no skip button");
            return false;
        }
        // The countdown, or the next skip.
        waitPresent(countdown, 1500);
    }
    m_why = QStringLiteral("no countdown came");
    return false;
}

// Both m_faults and start are checked before anything is awaited; a false from either leaves m_why
// empty, so the app's error is reported.
bool ScreenTour::failPlayback(const QString &failure, const std::function<bool()> &start)
{
    if (!m_faults) {
        m_why = QStringLiteral("no way to make the provider fail");
        return false;
    }
    if (!m_faults(QStringLiteral("503@streams")) || !start())
        return false;
    // Each engine is given its time to start before the next is tried.
    if (waitPresent(failure, 180000))
        return true;
    m_why = QStringLiteral("no failure card came");
    return false;
}

// Returns false only when the login or the catalogue download fails, with m_error set; missed,
// lost or unsettled stops still return true. Starting m_clock here is what the times in the log
// count from.
bool ScreenTour::run(const Visit &visit)
{
    m_visit = visit;
    m_clock.start();
    // Default arguments on the lambda give a 10 s wait unless a stop asks for longer.
    const auto click = [this](const char *name, int timeoutMs = 10000) {
        return m_app.click(QString::fromLatin1(name), timeoutMs);
    };
    const auto waitFor = [this](const char *name, int timeoutMs = 10000) {
        return waitPresent(QString::fromLatin1(name), timeoutMs);
    };
    // Returns an open function: reveal the button, click it within 10 s, then wait up to 10 s for
    // shownItem.
    const auto clickTo = [=, this](const char *button, const char *shownItem) {
        return [=, this] {
            m_app.command(QStringLiteral("reveal ") + QString::fromLatin1(button));
            return click(button) && waitFor(shownItem);
        };
    };
    // Closes a sheet or prompt with `button` and waits until `marker` has
    // gone with it.
    const auto clickAway = [=, this](const char *button, const char *marker) {
        return [=, this] {
            click(button, 5000);
            waitGone(QString::fromLatin1(marker), 5000);
        };
    };
    const auto s = [](const char *text) { return QString::fromLatin1(text); };
    // A page scrolled (at once) until `item` lies inside it, and back to
    // `other`.
    const auto revealTo = [=, this](const char *item) {
        return [=, this] {
            // A page made again may make its lower sections a moment later.
            return waitFor(item, 30000)
                && m_app.command(QStringLiteral("reveal ") + QString::fromLatin1(item))
                       .value(QStringLiteral("ok"))
                       .toBool()
                && waitFor(item);
        };
    };
    // Scrolls back so that the next stop's button is in view.
    const auto revealAway = [=, this](const char *other) {
        return [=, this] { m_app.command(QStringLiteral("reveal ") + QString::fromLatin1(other)); };
    };

    // From a fresh home to the main navigation, once the splash over the
    // first screen has faded out.
    stop(s("onboarding"), s("onboardingContinueButton"), [=, this] {
        if (!waitFor("onboardingContinueButton", 30000))
            return false;
        // toBool(true) makes a reply without a value count as the splash still being active, so
        // only an explicit false ends the wait.
        const bool faded = waitUntil(
            [this] {
                return !m_app.command(QStringLiteral("get splash active"))
                            .value(QStringLiteral("value"))
                            .toBool(true);
            },
            30000);
        if (faded)
            return true;
        m_why = QStringLiteral("the splash was still over the first screen after 30 s");
        return false;
    });
    stop(
        s("login-methods"), s("loginMethodXtream"), clickTo("onboardingContinueButton", "loginMethodXtream"));
    stop(s("login-xtream"), s("loginNameField"), clickTo("loginMethodXtream", "loginNameField"));
    // The && stops at the first field that fails, and the error reported is the app's last error.
    const bool typed = m_app.type(QStringLiteral("loginNameField"), QStringLiteral("Demo"))
        && m_app.type(QStringLiteral("loginServerField"), m_server)
        && m_app.type(QStringLiteral("loginUsernameField"), m_username)
        && m_app.type(QStringLiteral("loginPasswordField"), m_password) && click("loginSubmitButton");
    if (!typed || !waitFor("bottomBarEntry_home", 60000)) {
        m_error = QStringLiteral("the login did not reach the main navigation: ") + m_app.error();
        return false;
    }
    // The catalogue downloads under the refreshing overlay.
    waitFor("refreshCard", 10000);
    if (!waitGone(s("refreshCard"), 180000)) {
        m_error = QStringLiteral("the catalogue did not finish downloading");
        return false;
    }

    // Home.
    stop(s("home"), s("homeDashboard"), [=, this] { return waitFor("homeDashboard", 30000); });
    popupStop(s("home-row-menu"), s("rowMenuButton_0"), s("rowMenu_delete"));
    popupStop(s("application-menu"), s("applicationMenuButton"), s("checkForUpdatesMenuItem"));
    // In the next three stops the dialog's cancel button is also the marker, and clicking it
    // closes the dialog.
    stop(s("home-add-playlist"), s("addCancel"), clickTo("newPlaylistButton", "addCancel"),
        clickAway("addCancel", "addCancel"));
    stop(
        s("home-edit-playlist"), s("editCancel"),
        [=, this] { return click("rowMenuButton_0") && click("rowMenu_edit") && waitFor("editCancel"); },
        clickAway("editCancel", "editCancel"));
    stop(
        s("home-delete-playlist"), s("deleteCancel"),
        [=, this] { return click("rowMenuButton_0") && click("rowMenu_delete") && waitFor("deleteCancel"); },
        clickAway("deleteCancel", "deleteCancel"));

    // Live TV and the programme guide.
    stop(s("livetv"), s("channelList"), [=, this] { return openSection(s("liveTV"), s("channelList")); });
    stop(s("epg"), s("guideContent"), clickTo("guideButton", "guideContent"));

    // Films: the library, its sort menu, a film's page, its sheets, the
    // cast member's page, the player and its sheets, the resume prompt.
    stop(s("movies"), s("posterTile_0"), [=, this] { return openSection(s("movies"), s("posterTile_0")); });
    popupStop(s("movies-sort-menu"), s("movieSortButton"), s("movieSortItem_0"));
    // With the favourite films full, a poster's heart says so.
    stop(
        s("movies-favorites-full"), s("tileHeart"),
        [=, this] {
            // Success is read from the heart's noticeShown property, not from the favourite list.
            m_app.command(QStringLiteral("hover tileHeart"));
            if (!click("tileHeart"))
                return false;
            if (waitUntil(
                    [this] {
                        return m_app.command(QStringLiteral("get tileHeart noticeShown"))
                            .value(QStringLiteral("value"))
                            .toBool();
                    },
                    10000))
                return true;
            m_why = s("the heart said nothing (are the favourite films full?)");
            return false;
        },
        [=, this] { m_app.command(QStringLiteral("key Escape")); });
    // Opens the first poster of the library left on screen by the stops before.
    stop(s("movie-detail"), s("detailTitle"), clickTo("posterTile_0", "detailTitle"));
    stop(s("movie-add-to-list"), s("addToListDone"), clickTo("addToListButton", "addToListDone"),
        clickAway("addToListClose", "addToListDone"));
    stop(s("person"), s("personName"), clickTo("castCard_0", "personName"));
    // Closing with personBack returns to the film's page, which the cast and player stops start
    // from.
    stop(
        s("person-films"), s("personFilm_5"),
        [=, this] {
            return m_app.command(QStringLiteral("reveal personFilm_5")).value(QStringLiteral("ok")).toBool()
                && waitFor("personFilm_5");
        },
        clickAway("personBack", "personName"));
    // The page scrolled down to its cast: round portraits on the page's
    // backdrop, the back chip over what scrolled under it.
    stop(s("movie-detail-cast"), s("castCard_0"), revealTo("castCard_0"), revealAway("watchNowButton"));
    stop(s("film-player"), s("moviePlayerPicture"), [=, this] {
        if (!waitFor("watchNowButton", 30000) || !click("watchNowButton"))
            return false;
        // A prompt comes first when the film was watched before.
        for (QDeadlineTimer deadline(30000); !deadline.hasExpired(); QThread::msleep(kTourPollMs)) {
            if (present(s("resumeFromStart")))
                click("resumeFromStart");
            if (present(s("moviePlayerPicture")))
                return true;
        }
        return false;
    });
    // This stop has no close, so the sheet stays open for the subtitle-tab stop, whose close shuts
    // the whole track selector.
    stop(s("film-track-sheet"), s("audioTab"), [=, this] {
        return clickAmongControls(s("playerTracksButton"), s("moviePlayerPicture"), 30000)
            && waitFor("audioTab");
    });
    stop(s("film-subtitle-tab"), s("subtitleTab"), clickTo("subtitleTab", "subtitleTab"),
        clickAway("sheetClose", "trackSelectorSheet"));
    stop(
        s("film-info-sheet"), s("videoInfoSheet"),
        [=, this] {
            return clickAmongControls(s("playerInfoButton"), s("moviePlayerPicture"), 30000)
                && waitFor("videoInfoSheet");
        },
        [=, this] {
            m_app.command(QStringLiteral("key Escape"));
            waitGone(s("videoInfoSheet"), 5000);
        });
    stop(s("film-side-panel"), s("playerSidePanel"), [=, this] {
        return showPanel(
            s("playerPanelToggle"), s("sidebarShown"), s("moviePlayerPicture"), s("playerSidePanel"));
    });
    // Leaving a film watched past a minute keeps its place (back in the
    // library): its page asks where to go on next time.
    stop(
        s("movie-resume-prompt"), s("movieResumeDialog"),
        [=, this] {
            // m_why comes from playPast() when the film cannot get past the mark.
            if (!playPast(65, 60000))
                return false;
            // The click's result is ignored; the waitGone() after it decides whether the player
            // was left.
            clickAmongControls(s("playerBack"), s("moviePlayerPicture"), 30000);
            if (!waitGone(s("moviePlayerPicture"), 30000) || !click("posterTile_0", 30000)
                || !waitFor("watchNowButton", 30000) || !click("watchNowButton"))
                return false;
            if (waitFor("movieResumeDialog"))
                return true;
            // Tells apart a film that restarted without asking from no reaction at all.
            m_why = present(s("moviePlayerPicture")) ? s("the film started again without asking")
                                                     : s("no prompt came");
            return false;
        },
        clickAway("resumeCancel", "movieResumeDialog"));
    // A film that no engine can play: the failure card above the circles.
    stop(
        s("film-failure-card"), s("filmPlaybackFailure"),
        [=, this] {
            return failPlayback(s("filmPlaybackFailure"), [=, this] {
                if (!waitFor("watchNowButton", 30000) || !click("watchNowButton"))
                    return false;
                // A prompt left by the earlier resume stop is answered by starting from the
                // beginning.
                if (waitFor("resumeFromStart"))
                    click("resumeFromStart");
                return true;
            });
        },
        [=, this] {
            // Faults are switched off even after a miss, since stop() calls close then too.
            if (m_faults)
                m_faults(s("off"));
        });

    // Series: the library, its sort menu, a series' page, the episode
    // player.
    stop(s("series"), s("seriesTile_0"), [=, this] { return openSection(s("series"), s("seriesTile_0")); });
    popupStop(s("series-sort-menu"), s("seriesSortButton"), s("seriesSortItem_0"));
    stop(s("series-detail"), s("seasonChip_0"),
        [=, this] { return click("seriesTile_0") && waitFor("seasonChip_0", 30000); });
    stop(s("series-detail-cast"), s("seriesCastCard_0"), revealTo("seriesCastCard_0"),
        revealAway("seriesPlayButton"));
    stop(s("episode-player"), s("episodeVideoStage"),
        [=, this] { return click("seriesPlayButton", 30000) && waitFor("episodeVideoStage", 60000); });
    stop(s("episode-side-panel"), s("episodeSidePanel"), [=, this] {
        return showPanel(s("episodePanelButton"), s("shown"), s("episodeVideoStage"), s("episodeSidePanel"));
    });
    // The end of the episode: the next one's countdown, shown again for
    // each look while it lasts.
    stop(s("episode-countdown"), s("episodeAutoPlay"), [=, this] {
        if (!reachCountdown(120000))
            return false;
        // A countdown that ran out during the visit is reached again by the same method.
        m_renew = [=, this] { return reachCountdown(120000); };
        return true;
    });
    // The next episode started from the countdown while no engine can
    // play it: the failure card above the circles.
    stop(
        s("episode-failure-card"), s("episodePlaybackFailure"),
        [=, this] {
            // Faults are switched on only after the countdown shows, so the current episode keeps
            // playing until then.
            return reachCountdown(120000)
                && failPlayback(s("episodePlaybackFailure"), [=, this] { return click("episodePlayNow"); });
        },
        [=, this] {
            if (m_faults)
                m_faults(s("off"));
        });

    // Lists, favourites, history (with the film watched above), search.
    stop(s("lists"), s("listsHeaderNewList"),
        [=, this] { return openSection(s("lists"), s("listsHeaderNewList")); });
    stop(s("lists-new-list"), s("listEditorCancel"), clickTo("listsHeaderNewList", "listEditorCancel"),
        clickAway("listEditorCancel", "listEditorCancel"));
    stop(s("favorites"), s("favoritesBadge"),
        [=, this] { return openSection(s("favorites"), s("favoritesBadge")); });
    stop(s("history"), s("historyBadge"), [=, this] { return openSection(s("history"), s("historyBadge")); });
    stop(s("history-clear-prompt"), s("historyClearDialog"),
        clickTo("historyClearButton", "historyClearDialog"),
        clickAway("historyClearCancel", "historyClearDialog"));
    stop(s("search"), s("searchField"), [=, this] {
        // The stop needs both the section and the typed letter; the search field is the marker.
        return openSection(s("search"), s("searchField")) && m_app.type(s("searchField"), s("a"));
    });
    // A series card under the pointer: its poster grown inside the rounded
    // outline.
    stop(
        s("search-series-card-hover"), s("seriesCardZoom"),
        [=, this] {
            if (!click("searchScope_series") || !waitFor("seriesCardOpen", 30000))
                return false;
            m_app.command(QStringLiteral("hover seriesCardOpen"));
            if (waitUntil(
                    [this] {
                        // A zoom above 1.019 counts as grown.
                        return m_app.command(QStringLiteral("get seriesCardZoom zoom"))
                                   .value(QStringLiteral("value"))
                                   .toDouble()
                            > 1.019;
                    },
                    10000))
                return true;
            m_why = s("the hovered card's poster did not grow");
            return false;
        },
        [=, this] {
            // Moves the pointer off the card and brings the search scope back to all.
            m_app.command(QStringLiteral("hover searchField"));
            click("searchScope_all");
        });

    // Settings: the page, the pull-down menus and the online subtitles
    // login form of its sections, and a confirmation.
    stop(s("settings"), s("settingsContent"),
        [=, this] { return openSection(s("settings"), s("settingsContent")); });
    stop(s("settings-playback"), s("textColorMenu"),
        [=, this] { return openSettingsSection(s("playback"), s("textColorMenu")); });
    popupStop(s("settings-text-colour-menu"), s("textColorMenu"), s("entry_white"));
    popupStop(s("settings-background-menu"), s("backgroundMenu"), s("entry_black"));
    popupStop(s("settings-outline-menu"), s("outlineMenu"), s("entry_white"));
    stop(s("settings-subtitle-opacity"), s("opacitySlider"), [=, this] {
        return m_app.command(QStringLiteral("reveal opacitySlider")).value(QStringLiteral("ok")).toBool()
            && waitFor("opacitySlider");
    });
    stop(s("settings-bold-outline"), s("boldToggle"), [=, this] {
        return m_app.command(QStringLiteral("reveal boldToggle")).value(QStringLiteral("ok")).toBool()
            && waitFor("boldToggle");
    });
    stop(s("settings-online-subtitles"), s("openSubtitlesLogin"), [=, this] {
        if (!present(s("openSubtitlesLogin"))) {
            m_app.command(QStringLiteral("reveal onlineSubtitlesToggle"));
            click("onlineSubtitlesToggle");
        }
        return waitFor("openSubtitlesLogin")
            && m_app.command(QStringLiteral("reveal openSubtitlesLogin"))
                   .value(QStringLiteral("ok"))
                   .toBool();
    });
    stop(s("settings-advanced"), s("intervalMenu"),
        [=, this] { return openSettingsSection(s("advanced"), s("intervalMenu")); });
    popupStop(s("settings-interval-menu"), s("intervalMenu"), s("entry_manual"));
    stop(s("settings-reset-prompt"), s("alertCancel"), clickTo("resetSettingsButton", "alertCancel"),
        clickAway("alertCancel", "alertCancel"));
    // Each section opens from the settings page left by the stop before, with settingsContent as
    // the marker.
    for (const char *section : { "playlists", "account", "privacy", "about" }) {
        stop(QStringLiteral("settings-") + s(section), s("settingsContent"),
            [=, this] { return openSettingsSection(s(section), s("settingsContent")); });
    }

    // The PIN sheet, opened by switching parental control on; its close
    // button leaves the switch on without a PIN, which the next opening
    // switches off first.
    stop(
        s("settings-pin-sheet"), s("pinEntry"),
        [=, this] {
            if (!openSettingsSection(s("privacy"), s("parentControlToggle")))
                return false;
            // The click's result decides whether to wait; the toggle is then clicked again to
            // switch it on.
            if (present(s("changePinRow")) && click("parentControlToggle"))
                waitGone(s("changePinRow"), 5000);
            return click("parentControlToggle") && waitFor("pinEntry");
        },
        clickAway("pinClose", "pinEntry"));

    // The confirmation toast after a saved switch, and the failure toast of
    // an update of the playlist's data that the provider refuses.
    const auto toastSays = [this](const char *symbol) {
        // Compares the toast's symbol name exactly with the given one.
        return [=, this] {
            return m_app.command(QStringLiteral("get toastSymbol name")).value(QStringLiteral("value")).toString()
                == QLatin1String(symbol);
        };
    };
    toastStop(
        s("settings-saved-toast"),
        [=, this] {
            // The playback section is opened only when its toggle is not already on screen.
            return (present(s("autoPlayToggle")) || openSettingsSection(s("playback"), s("autoPlayToggle")))
                && click("autoPlayToggle");
        },
        toastSays("checkmark.circle.fill"));
    if (m_faults) {
        toastStop(
            s("settings-failure-toast"),
            [=, this] {
                // A refused fault request ends the open step with no m_why, so the app's error is
                // reported.
                if (!m_faults(QStringLiteral("503")))
                    return false;
                if (!present(s("updatePlaylistButton"))
                    && !openSettingsSection(s("advanced"), s("updatePlaylistButton")))
                    return false;
                // Once the update before has finished (the button is dimmed
                // while one runs).
                const bool idle = waitUntil(
                    [this] {
                        return m_app.command(QStringLiteral("get updatePlaylistButton opacity"))
                                   .value(QStringLiteral("value"))
                                   .toDouble()
                            >= 0.99;
                    },
                    60000);
                // Clicks only after the button's opacity is back at 0.99, which the wait above
                // polls for up to 60 s.
                return idle && click("updatePlaylistButton");
            },
            toastSays("exclamationmark.triangle.fill"), [=, this] { m_faults(QStringLiteral("off")); });
    } else {
        // Without a fault hook the stop is recorded as missed, with the reason in its name.
        m_missed << s("settings-failure-toast (no way to make the provider fail)");
    }
    return true;
}
