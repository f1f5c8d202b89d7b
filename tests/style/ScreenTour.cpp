#include "ScreenTour.h"

#include <QDeadlineTimer>
#include <QJsonObject>
#include <QThread>

namespace {

bool shownAndEnabled(const std::optional<QJsonObject> &item)
{
    return item && item->value(QStringLiteral("visible")).toBool()
        && item->value(QStringLiteral("enabled")).toBool();
}

} // namespace

ScreenTour::ScreenTour(AppUnderTest &app, const QString &serverUrl, const QString &username, const QString &password)
    : m_app(app)
    , m_server(serverUrl)
    , m_username(username)
    , m_password(password)
{
}

bool ScreenTour::shown(const QString &name)
{
    const auto found = m_app.item(name);
    return found && found->value(QStringLiteral("visible")).toBool();
}

void ScreenTour::settle(int ms)
{
    QThread::msleep(ulong(ms));
}

void ScreenTour::stop(const QString &name, const std::function<bool()> &open, const std::function<void()> &close)
{
    if (!m_app.isRunning()) {
        m_missed << name;
        return;
    }
    if (!open()) {
        m_missed << name + QStringLiteral(" (") + m_app.error() + QLatin1Char(')');
        if (close)
            close();
        return;
    }
    settle();
    m_visited << name;
    m_visit(name);
    if (close)
        close();
}

void ScreenTour::popupStop(const QString &name, const QString &button, const QString &shownItem)
{
    stop(
        name,
        [=] {
            m_app.command(QStringLiteral("reveal ") + button);
            return m_app.click(button, 10000) && m_app.waitForItem(shownItem, 10000).has_value();
        },
        [=] {
            m_app.command(QStringLiteral("key Escape"));
            for (QDeadlineTimer deadline(5000); shown(shownItem) && !deadline.hasExpired();)
                QThread::msleep(100);
        });
}

void ScreenTour::leavePages()
{
    static const QStringList backs { QStringLiteral("subtitleSheetClose"), QStringLiteral("sheetClose"),
        QStringLiteral("playerBack"), QStringLiteral("episodeBackButton"), QStringLiteral("personBack"),
        QStringLiteral("detailBack"), QStringLiteral("seriesDetailBack") };
    for (QDeadlineTimer deadline(60000); !shown(QStringLiteral("bottomBarEntry_home")) && !deadline.hasExpired();) {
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
            for (const char *picture : { "moviePlayerPicture", "episodeVideoStage" }) {
                if (shown(QString::fromLatin1(picture)))
                    m_app.command(QStringLiteral("click ") + QString::fromLatin1(picture));
            }
        }
        QThread::msleep(400);
    }
}

bool ScreenTour::openSection(const QString &section, const QString &firstItem)
{
    leavePages();
    const QString entry = QStringLiteral("bottomBarEntry_") + section;
    const auto selected = [](const QJsonObject &item) { return item.value(QStringLiteral("selected")).toBool(); };
    return m_app.click(entry, 30000) && m_app.waitForItem(entry, 10000, selected)
        && m_app.waitForItem(firstItem, 30000).has_value();
}

bool ScreenTour::clickAmongControls(const QString &target, const QString &picture, int timeoutMs)
{
    for (QDeadlineTimer deadline(timeoutMs); !deadline.hasExpired(); QThread::msleep(300)) {
        if (shownAndEnabled(m_app.item(target)))
            return m_app.command(QStringLiteral("click ") + target).value(QStringLiteral("ok")).toBool();
        m_app.command(QStringLiteral("click ") + picture);
    }
    return false;
}

bool ScreenTour::run(const Visit &visit)
{
    m_visit = visit;
    const auto click = [this](const char *name, int timeoutMs = 10000) {
        return m_app.click(QString::fromLatin1(name), timeoutMs);
    };
    const auto waitFor = [this](const char *name, int timeoutMs = 10000) {
        return m_app.waitForItem(QString::fromLatin1(name), timeoutMs).has_value();
    };
    const auto clickTo = [=](const char *button, const char *shownItem) {
        return [=] {
            m_app.command(QStringLiteral("reveal ") + QString::fromLatin1(button));
            return click(button) && waitFor(shownItem);
        };
    };
    const auto clickAway = [=](const char *button) { return [=] { click(button, 5000); settle(400); }; };

    // From a fresh home to the main navigation.
    stop(QStringLiteral("onboarding"), [=] { return waitFor("onboardingContinueButton", 30000); });
    stop(QStringLiteral("login-methods"), clickTo("onboardingContinueButton", "loginMethodXtream"));
    stop(QStringLiteral("login-xtream"), clickTo("loginMethodXtream", "loginNameField"));
    const bool typed = m_app.type(QStringLiteral("loginNameField"), QStringLiteral("Demo"))
        && m_app.type(QStringLiteral("loginServerField"), m_server)
        && m_app.type(QStringLiteral("loginUsernameField"), m_username)
        && m_app.type(QStringLiteral("loginPasswordField"), m_password) && click("loginSubmitButton");
    if (!typed || !waitFor("bottomBarEntry_home", 60000)) {
        m_error = QStringLiteral("the login did not reach the main navigation: ") + m_app.error();
        return false;
    }
    // The catalogue downloads under the refreshing overlay.
    const auto visible = [](const QJsonObject &item) { return item.value(QStringLiteral("visible")).toBool(); };
    m_app.waitForItem(QStringLiteral("refreshCard"), 10000, visible);
    m_app.waitForItem(QStringLiteral("refreshCard"), 180000, [](const QJsonObject &item) {
        return !item.value(QStringLiteral("visible")).toBool();
    });

    // Home.
    stop(QStringLiteral("home"), [=] { return waitFor("homeDashboard", 30000); });
    popupStop(QStringLiteral("home-row-menu"), QStringLiteral("rowMenuButton"), QStringLiteral("rowMenu_delete"));
    popupStop(QStringLiteral("application-menu"), QStringLiteral("applicationMenuButton"),
        QStringLiteral("checkForUpdatesMenuItem"));
    stop(QStringLiteral("home-add-playlist"), clickTo("newPlaylistButton", "addCancel"), clickAway("addCancel"));
    stop(
        QStringLiteral("home-edit-playlist"),
        [=] { return click("rowMenuButton") && click("rowMenu_edit") && waitFor("editCancel"); },
        clickAway("editCancel"));
    stop(
        QStringLiteral("home-delete-playlist"),
        [=] { return click("rowMenuButton") && click("rowMenu_delete") && waitFor("deleteCancel"); },
        clickAway("deleteCancel"));

    // Live TV and the programme guide.
    stop(QStringLiteral("livetv"), [=] { return openSection(QStringLiteral("liveTV"), QStringLiteral("channelList")); });
    stop(QStringLiteral("epg"), clickTo("guideButton", "guideContent"));

    // Films: the library, its sort menu, a film's page, its sheets, the
    // player and its sheets, the resume prompt.
    stop(QStringLiteral("movies"), [=] { return openSection(QStringLiteral("movies"), QStringLiteral("posterTile_0")); });
    popupStop(QStringLiteral("movies-sort-menu"), QStringLiteral("movieSortButton"), QStringLiteral("movieSortItem_0"));
    stop(QStringLiteral("movie-detail"), clickTo("posterTile_0", "detailTitle"));
    stop(QStringLiteral("movie-add-to-list"), clickTo("addToListButton", "addToListDone"), clickAway("addToListClose"));
    stop(QStringLiteral("person"), clickTo("castCard_0", "personName"), clickAway("personBack"));
    stop(QStringLiteral("film-player"), [=] {
        if (!click("watchNowButton"))
            return false;
        // A prompt comes first when the film was watched before.
        for (QDeadlineTimer deadline(30000); !deadline.hasExpired(); QThread::msleep(200)) {
            if (shown(QStringLiteral("resumeFromStart")))
                click("resumeFromStart");
            if (shown(QStringLiteral("moviePlayerPicture")))
                return true;
        }
        return false;
    });
    stop(QStringLiteral("film-track-sheet"), [=] {
        return clickAmongControls(QStringLiteral("playerTracksButton"), QStringLiteral("moviePlayerPicture"), 30000)
            && waitFor("audioTab");
    });
    stop(QStringLiteral("film-subtitle-tab"), clickTo("subtitleTab", "subtitleTab"), clickAway("sheetClose"));
    stop(QStringLiteral("film-info-sheet"), [=] {
        return clickAmongControls(QStringLiteral("playerInfoButton"), QStringLiteral("moviePlayerPicture"), 30000)
            && waitFor("videoInfoSheet");
    }, [=] { m_app.command(QStringLiteral("key Escape")); settle(400); });
    stop(QStringLiteral("film-side-panel"), [=] {
        return clickAmongControls(QStringLiteral("playerPanelToggle"), QStringLiteral("moviePlayerPicture"), 30000)
            && waitFor("playerSidePanel");
    });
    // Leaving the player keeps the position: the film's page asks next.
    stop(QStringLiteral("movie-resume-prompt"), [=] {
        clickAmongControls(QStringLiteral("playerBack"), QStringLiteral("moviePlayerPicture"), 30000);
        if (!waitFor("watchNowButton", 30000))
            return false;
        return click("watchNowButton") && waitFor("resumeContinue", 10000);
    }, clickAway("resumeCancel"));

    // Series: the library, its sort menu, a series' page, the episode
    // player.
    stop(QStringLiteral("series"), [=] { return openSection(QStringLiteral("series"), QStringLiteral("seriesTile_0")); });
    popupStop(QStringLiteral("series-sort-menu"), QStringLiteral("seriesSortButton"), QStringLiteral("seriesSortItem_0"));
    stop(QStringLiteral("series-detail"), [=] { return click("seriesTile_0") && waitFor("seasonChip_0", 30000); });
    stop(QStringLiteral("episode-player"), [=] {
        return click("seriesPlayButton", 30000) && waitFor("episodeVideoStage", 60000);
    });
    stop(QStringLiteral("episode-side-panel"), [=] {
        return clickAmongControls(QStringLiteral("episodePanelButton"), QStringLiteral("episodeVideoStage"), 30000)
            && waitFor("episodeSidePanel");
    });

    // Lists, favourites, history, search.
    stop(QStringLiteral("lists"), [=] { return openSection(QStringLiteral("lists"), QStringLiteral("listsHeaderNewList")); });
    stop(QStringLiteral("lists-new-list"), clickTo("listsHeaderNewList", "listEditorCancel"), clickAway("listEditorCancel"));
    stop(QStringLiteral("favorites"), [=] { return openSection(QStringLiteral("favorites"), QStringLiteral("favoritesBadge")); });
    stop(QStringLiteral("history"), [=] { return openSection(QStringLiteral("history"), QStringLiteral("historyBadge")); });
    stop(QStringLiteral("history-clear-prompt"), clickTo("historyClearButton", "historyClearCancel"),
        clickAway("historyClearCancel"));
    stop(QStringLiteral("search"), [=] {
        return openSection(QStringLiteral("search"), QStringLiteral("searchField"))
            && m_app.type(QStringLiteral("searchField"), QStringLiteral("a"));
    });

    // Settings: the page, its pull-down menus, the online subtitles login
    // form and a confirmation.
    stop(QStringLiteral("settings"), [=] { return openSection(QStringLiteral("settings"), QStringLiteral("settingsContent")); });
    popupStop(QStringLiteral("settings-interval-menu"), QStringLiteral("intervalMenu"), QStringLiteral("entry_manual"));
    popupStop(QStringLiteral("settings-text-colour-menu"), QStringLiteral("textColorMenu"), QStringLiteral("entry_white"));
    popupStop(QStringLiteral("settings-background-menu"), QStringLiteral("backgroundMenu"), QStringLiteral("entry_black"));
    popupStop(QStringLiteral("settings-outline-menu"), QStringLiteral("outlineMenu"), QStringLiteral("entry_white"));
    stop(QStringLiteral("settings-subtitle-opacity"), [=] {
        return m_app.command(QStringLiteral("reveal opacitySlider")).value(QStringLiteral("ok")).toBool()
            && waitFor("opacitySlider");
    });
    stop(QStringLiteral("settings-online-subtitles"), [=] {
        if (!shown(QStringLiteral("openSubtitlesLogin"))) {
            m_app.command(QStringLiteral("reveal onlineSubtitlesToggle"));
            click("onlineSubtitlesToggle");
        }
        return m_app.command(QStringLiteral("reveal openSubtitlesLogin")).value(QStringLiteral("ok")).toBool()
            && waitFor("openSubtitlesLogin");
    });
    stop(QStringLiteral("settings-reset-prompt"), clickTo("resetSettingsButton", "alertCancel"), clickAway("alertCancel"));
    return true;
}
