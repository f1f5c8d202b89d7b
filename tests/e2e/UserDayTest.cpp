// A user's day with the application, end to end: the demo provider and its
// stand-ins for TMDB and OpenSubtitles on 127.0.0.1, the application on
// the virtual display with a home of its own, driven through its
// automation channel. Each test keeps its screenshots in a folder named
// after it in the build's e2e folder.
#include "EndToEndFixture.h"

namespace {

class UserDay : public EndToEndPlayback
{
protected:
    // Waits until `name` is shown and its text passes `test`; the last text
    // seen, or nullopt (with the reason in the test's output).
    std::optional<QString> waitForText(
        const QString &name, const std::function<bool(const QString &)> &test, int timeoutMs)
    {
        QString seen;
        for (QDeadlineTimer deadline(timeoutMs); !deadline.hasExpired(); QThread::msleep(200)) {
            const auto found = app.item(name);
            if (found && found->value(QStringLiteral("visible")).toBool()) {
                seen = found->value(QStringLiteral("text")).toString();
                if (test(seen))
                    return seen;
            }
        }
        ADD_FAILURE() << name.toStdString() << " shows \"" << seen.toStdString() << "\"\n" << why();
        return std::nullopt;
    }

    // Seconds of a shown playback time ("1:05", "1:02:03"), -1 for none.
    static int seconds(const QString &shown)
    {
        static const QRegularExpression clock(QStringLiteral("^(?:(\\d+):)?(\\d+):(\\d\\d)$"));
        const auto m = clock.match(shown.trimmed());
        if (!m.hasMatch())
            return -1;
        return m.captured(1).toInt() * 3600 + m.captured(2).toInt() * 60 + m.captured(3).toInt();
    }

    // From the Movies tab: the first film's page.
    QString openTheFirstFilm()
    {
        if (!app.click(QStringLiteral("posterTile_0"))) {
            ADD_FAILURE() << why();
            return {};
        }
        if (!app.waitForItem(QStringLiteral("watchNowButton"), 30000)) {
            ADD_FAILURE() << "no film page\n" << why();
            return {};
        }
        return textOf(QStringLiteral("detailTitle"));
    }

    // From wherever the player left the window (a film page, say): back to
    // the bottom bar, then the first series' page with its seasons.
    bool openTheFirstSeries()
    {
        for (QDeadlineTimer deadline(30000);
             !shownAndEnabled(app.item(QStringLiteral("bottomBarEntry_series"))) && !deadline.hasExpired();
             QThread::msleep(200)) {
            if (shownAndEnabled(app.item(QStringLiteral("detailBack"))))
                app.command(QStringLiteral("click detailBack"));
        }
        if (!open(QStringLiteral("series"), QStringLiteral("seriesTile_0")))
            return false;
        if (!app.click(QStringLiteral("seriesTile_0")) || !app.waitForItem(QStringLiteral("seasonChip_0"), 30000)) {
            ADD_FAILURE() << "no series page\n" << why();
            return false;
        }
        return true;
    }

    // Leaves the film player (its controls hide while it plays).
    bool closeTheFilmPlayer()
    {
        const auto closed
            = [this] { return !shownAndEnabled(app.item(QStringLiteral("moviePlayerPicture"))); };
        return clickAmongControls(QStringLiteral("playerBack"), QStringLiteral("moviePlayerPicture"),
            QStringLiteral("playerBigPlay"), 30000, closed);
    }

    // Polls `done` until it holds or `timeoutMs` ran out; its last answer.
    static bool waitUntil(const std::function<bool()> &done, int timeoutMs)
    {
        for (QDeadlineTimer deadline(timeoutMs); !deadline.hasExpired(); QThread::msleep(200)) {
            if (done())
                return true;
        }
        return done();
    }

    // Clicks `name` once it exists, scrolled into view first (a page
    // longer than the window holds it below the fold).
    bool clickRevealed(const QString &name, int timeoutMs = 30000)
    {
        if (!app.waitForItem(name, timeoutMs, [](const QJsonObject &) { return true; }))
            return false;
        app.command(QStringLiteral("reveal ") + name);
        return app.click(name, 10000);
    }

    // Switches the settings toggle `name` on.
    void switchOn(const QString &name)
    {
        ASSERT_TRUE(clickRevealed(name)) << why();
        ASSERT_TRUE(
            waitUntil([&] { return property(name, QStringLiteral("checked")) == QJsonValue(true); }, 10000))
            << name.toStdString() << " stays off\n"
            << why();
    }

    // The shown items named `name`.
    QList<QJsonObject> shownItems(const QString &name)
    {
        QList<QJsonObject> found;
        for (const QJsonValue &value :
            app.command(QStringLiteral("state")).value(QStringLiteral("items")).toArray()) {
            const QJsonObject item = value.toObject();
            if (item.value(QStringLiteral("name")).toString() == name
                && item.value(QStringLiteral("visible")).toBool())
                found << item;
        }
        return found;
    }

    // The number of shown items named `name`.
    int shownCount(const QString &name) { return int(shownTexts(name).size()); }

    // From the film player at its start: a click in the middle of the seek
    // bar, half of the film, past the minute after which the player keeps
    // the place. The shown position in seconds, or -1.
    int seekPastAMinute()
    {
        const auto pastAMinute = [this] { return seconds(textOf(QStringLiteral("playerElapsed"))) > 60; };
        if (!clickAmongControls(QStringLiteral("playerSeekBar"), QStringLiteral("moviePlayerPicture"),
                QStringLiteral("playerBigPlay"), 30000, pastAMinute)
            || !waitUntil(pastAMinute, 30000)) {
            ADD_FAILURE() << "the player shows " << textOf(QStringLiteral("playerElapsed")).toStdString()
                          << "\n"
                          << why();
            return -1;
        }
        return seconds(textOf(QStringLiteral("playerElapsed")));
    }

    // In the film player: the track sheet open on its subtitle tab.
    bool openTheSubtitleTracks()
    {
        const auto sheetOpen = [this] { return shownAndEnabled(app.item(QStringLiteral("subtitleTab"))); };
        clickAmongControls(QStringLiteral("playerTracksButton"), QStringLiteral("moviePlayerPicture"),
            QStringLiteral("playerBigPlay"), 30000, sheetOpen);
        if (!waitUntil(sheetOpen, 10000) || !app.click(QStringLiteral("subtitleTab"))) {
            ADD_FAILURE() << "no track sheet\n" << why();
            return false;
        }
        return true;
    }

    // Makes a choice of the add-to-list sheet that the shown page or
    // player opens with `button`: a new list named `newList`, or the list
    // `existing` ticked. Then the sheet is closed.
    void addToAList(const QString &button, const QString &newList, const QString &existing = {})
    {
        ASSERT_TRUE(app.click(button, 30000)) << why();
        const QString name = existing.isEmpty() ? newList : existing;
        if (existing.isEmpty()) {
            ASSERT_TRUE(app.click(QStringLiteral("addToListNewList"))) << why();
            ASSERT_TRUE(app.type(QStringLiteral("listEditorNameInput"), newList)) << why();
            ASSERT_TRUE(app.click(QStringLiteral("listEditorSave"))) << why();
        } else {
            ASSERT_TRUE(app.click(QStringLiteral("addToListRow_") + existing)) << why();
        }
        const QString row = QStringLiteral("addToListRow_") + name;
        EXPECT_TRUE(
            waitUntil([&] { return property(row, QStringLiteral("isMember")) == QJsonValue(true); }, 10000))
            << "the list " << name.toStdString() << " does not hold the item\n"
            << why();
        app.grab(QStringLiteral("add-to-list-") + button);
        ASSERT_TRUE(app.click(QStringLiteral("addToListDone"))) << why();
        ASSERT_TRUE(
            waitUntil([&] { return !shownAndEnabled(app.item(QStringLiteral("addToListDone"))); }, 10000))
            << "the add-to-list sheet stays open\n"
            << why();
    }
};

} // namespace

TEST_F(UserDay, TheFilmPageShowsFactsAndCastAndItsCastLeadsToTheirFilmography)
{
    ASSERT_TRUE(logInAndOpen(QStringLiteral("movies"), QStringLiteral("posterTile_0")));
    const QString title = openTheFirstFilm();
    ASSERT_FALSE(title.isEmpty());

    // The stand-in TMDB's facts and cast reach the page.
    ASSERT_TRUE(waitForText(
        QStringLiteral("detailTagline"),
        [](const QString &text) { return text.contains(QStringLiteral("demo")); }, 30000));
    ASSERT_TRUE(app.waitForItem(QStringLiteral("castCard_0"), 30000)) << why();
    app.grab(QStringLiteral("film-page"));

    // The first of the cast: their page, with their name and, among the
    // films of the catalogue they play in, the film just left.
    ASSERT_TRUE(clickRevealed(QStringLiteral("castCard_0"))) << why();
    ASSERT_TRUE(app.waitForItem(QStringLiteral("personDetailView"), 30000)) << why();
    ASSERT_TRUE(waitForText(
        QStringLiteral("personName"), [](const QString &text) { return !text.trimmed().isEmpty(); }, 30000));
    ASSERT_TRUE(app.waitForItem(QStringLiteral("filmsSection"), 30000)) << "no filmography\n" << why();
    QStringList films;
    for (int i = 0;; ++i) {
        const QJsonValue film = property(QStringLiteral("personFilm_%1").arg(i), QStringLiteral("title"));
        if (!film.isString())
            break;
        films << film.toString();
    }
    app.grab(QStringLiteral("person-page"));
    EXPECT_TRUE(films.contains(title))
        << title.toStdString() << " is not among " << films.join(u'|').toStdString();

    // Back from the person to the film.
    ASSERT_TRUE(app.click(QStringLiteral("personBack"))) << why();
    ASSERT_TRUE(app.waitForItem(QStringLiteral("watchNowButton"), 30000)) << why();
    EXPECT_EQ(textOf(QStringLiteral("detailTitle")).toStdString(), title.toStdString());
}

// A day of watching in one run: online subtitles switched on in the
// settings, a film watched past a minute with a subtitle found and
// downloaded online, the film resumed from History where it was left, and
// an episode that ends counting down to the next one, which then plays.
TEST_F(UserDay, AFilmWithAnOnlineSubtitleResumesFromHistoryAndAnEpisodeCountsDownToTheNext)
{
    ASSERT_TRUE(logInAndOpen(QStringLiteral("settings"), QStringLiteral("section_playback")));
    ASSERT_TRUE(app.click(QStringLiteral("section_playback"))) << why();
    switchOn(QStringLiteral("onlineSubtitlesToggle"));
    switchOn(QStringLiteral("autoPlayToggle"));
    if (HasFatalFailure())
        return;

    ASSERT_TRUE(open(QStringLiteral("movies"), QStringLiteral("posterTile_0")));
    const QString title = openTheFirstFilm();
    ASSERT_FALSE(title.isEmpty());
    ASSERT_TRUE(app.click(QStringLiteral("watchNowButton"))) << why();
    ASSERT_TRUE(app.waitForItem(QStringLiteral("moviePlayerPicture"), 60000)) << why();
    ASSERT_TRUE(positionPassesTheStart(QStringLiteral("playerElapsed"), 45000));
    ASSERT_GT(seekPastAMinute(), 60);
    app.grab(QStringLiteral("film-past-a-minute"));

    // A subtitle from the online search (the stand-in OpenSubtitles),
    // downloaded and added to the film's subtitles.
    ASSERT_TRUE(openTheSubtitleTracks());
    ASSERT_TRUE(app.click(QStringLiteral("onlineSubtitleSearchRow"), 10000)) << why();
    ASSERT_TRUE(app.waitForItem(QStringLiteral("subtitleResult_0"), 30000)) << "no subtitle found online\n"
                                                                            << why();
    app.grab(QStringLiteral("online-subtitles"));
    ASSERT_TRUE(app.click(QStringLiteral("subtitleResult_0"))) << why();
    ASSERT_TRUE(
        waitUntil([this] { return !shownAndEnabled(app.item(QStringLiteral("subtitleResults"))); }, 30000))
        << "the subtitle sheet stays open\n"
        << why();
    ASSERT_TRUE(openTheSubtitleTracks());
    QStringList rows;
    waitUntil(
        [&] {
            rows = shownTexts(QStringLiteral("trackRowName"));
            return !rows.filter(QStringLiteral("OpenSubtitles")).isEmpty();
        },
        15000);
    app.grab(QStringLiteral("film-with-online-subtitle"));
    EXPECT_EQ(rows.filter(QStringLiteral("OpenSubtitles")).size(), 1) << rows.join(u'|').toStdString();
    ASSERT_TRUE(app.click(QStringLiteral("sheetClose"))) << why();

    const int watched = seconds(textOf(QStringLiteral("playerElapsed")));
    ASSERT_TRUE(closeTheFilmPlayer()) << "the film player did not close\n" << why();

    // History holds the film; its own history screen opens it, and its
    // page offers to go on where it was left, with the share watched.
    ASSERT_TRUE(open(QStringLiteral("history"), QStringLiteral("historyPosterTile")));
    app.grab(QStringLiteral("history"));
    ASSERT_TRUE(app.click(QStringLiteral("historyPosterTile"))) << why();
    ASSERT_TRUE(app.waitForItem(QStringLiteral("historyKindGrid"), 30000)) << why();
    // (A tile does nothing while the screen still reads the catalogue it
    // looks the film up in: clicked again until the page opens.)
    const auto filmPage = [this] { return shownAndEnabled(app.item(QStringLiteral("watchNowButton"))); };
    for (QDeadlineTimer deadline(30000); !filmPage() && !deadline.hasExpired(); QThread::msleep(1000))
        app.click(QStringLiteral("historyPosterTile"), 5000);
    ASSERT_TRUE(app.waitForItem(QStringLiteral("watchNowButton"), 10000)) << why();
    EXPECT_EQ(textOf(QStringLiteral("detailTitle")).toStdString(), title.toStdString());
    ASSERT_TRUE(app.click(QStringLiteral("watchNowButton"))) << why();
    const auto prompt = waitForText(
        QStringLiteral("resumeMessage"), [](const QString &text) { return text.contains(u'%'); }, 30000);
    ASSERT_TRUE(prompt);
    app.grab(QStringLiteral("resume-prompt"));
    static const QRegularExpression percent(QStringLiteral("(\\d+)\\s*%|%\\s*(\\d+)"));
    const auto share = percent.match(*prompt);
    ASSERT_TRUE(share.hasMatch()) << prompt->toStdString();
    const int shown = (share.captured(1).isEmpty() ? share.captured(2) : share.captured(1)).toInt();
    const int expected = watched * 100 / 181;
    EXPECT_NEAR(shown, expected, 6) << prompt->toStdString();

    ASSERT_TRUE(app.click(QStringLiteral("resumeContinue"))) << why();
    ASSERT_TRUE(app.waitForItem(QStringLiteral("moviePlayerPicture"), 60000)) << why();
    ASSERT_TRUE(positionPassesTheStart(QStringLiteral("playerElapsed"), 45000));
    const int resumedAt = seconds(textOf(QStringLiteral("playerElapsed")));
    app.grab(QStringLiteral("resumed"));
    EXPECT_GE(resumedAt, watched - 5) << "left at " << watched << " s";
    EXPECT_LE(resumedAt, watched + 30) << "left at " << watched << " s";
    ASSERT_TRUE(closeTheFilmPlayer()) << "the film player did not close\n" << why();

    // An episode near its end (the middle of the seek bar, then the arrow
    // key's steps forward): at its end the countdown runs down, and the
    // next episode starts by itself.
    ASSERT_TRUE(openTheFirstSeries());
    // The title TMDB gives the series (the page shows it once TMDB answered).
    ASSERT_TRUE(app.waitForItem(QStringLiteral("seriesCastCard_0"), 30000)) << "no cast from TMDB\n" << why();
    const QString series = textOf(QStringLiteral("seriesDetailTitle"));
    ASSERT_TRUE(app.click(QStringLiteral("seriesPlayButton"), 30000)) << why();
    ASSERT_TRUE(app.waitForItem(QStringLiteral("episodeVideoStage"), 60000)) << why();
    ASSERT_TRUE(keepsGrowing(QStringLiteral("episodeSeekBar"), QStringLiteral("progressWidth"), 45000));
    const auto episodeTitle
        = [this] { return property(QStringLiteral("episodeTitle"), QStringLiteral("text")).toString(); };
    ASSERT_TRUE(episodeTitleIsOneOf(episodeTitles(series, 1, 1), 30000));
    const QStringList nextTitles = episodeTitles(series, 1, 2);
    const auto pastTheMiddle = [this] {
        const QJsonValue played = property(QStringLiteral("episodeSeekBar"), QStringLiteral("progressWidth"));
        const QJsonValue width = property(QStringLiteral("episodeSeekBar"), QStringLiteral("width"));
        return played.isDouble() && width.isDouble() && played.toDouble() > 0.45 * width.toDouble();
    };
    ASSERT_TRUE(clickAmongControls(QStringLiteral("episodeSeekBar"), QStringLiteral("episodeVideoStage"),
        QStringLiteral("episodePlayPause"), 30000, pastTheMiddle))
        << why();
    ASSERT_TRUE(waitUntil(pastTheMiddle, 20000)) << why();
    for (int step = 0; step < 4; ++step)
        ASSERT_TRUE(app.command(QStringLiteral("key Right")).value(QStringLiteral("ok")).toBool()) << why();

    QList<int> counted;
    const auto countdown = [this] {
        const auto shown = app.item(QStringLiteral("episodeCountdown"));
        return shown && shown->value(QStringLiteral("visible")).toBool()
            ? shown->value(QStringLiteral("text")).toString().toInt()
            : -1;
    };
    const bool reachedTheNext = waitUntil(
        [&] {
            const int left = countdown();
            if (left > 0 && (counted.isEmpty() || counted.last() != left))
                counted << left;
            if (counted.size() == 2)
                app.grab(QStringLiteral("episode-countdown"));
            return nextTitles.contains(episodeTitle());
        },
        90000);
    ASSERT_TRUE(reachedTheNext) << "the player stayed on " << episodeTitle().toStdString() << "\n" << why();
    // The countdown was seen going down before the next episode came.
    ASSERT_GE(counted.size(), 2) << "countdown seen: " << counted.size();
    EXPECT_GT(counted.first(), counted.last());
    EXPECT_TRUE(keepsGrowing(QStringLiteral("episodeSeekBar"), QStringLiteral("progressWidth"), 45000));
    app.grab(QStringLiteral("next-episode"));
}

// A film the server cuts past its first minute, and keeps cutting, ends in
// the failure card: the time line still shows where it stopped and its
// length, and closing the player keeps that place: the next "Watch Now"
// offers to go on there, and does.
TEST_F(UserDay, AFilmCutForGoodPastAMinuteKeepsItsPlaceThroughTheFailure)
{
    ASSERT_TRUE(logInAndOpen(QStringLiteral("movies"), QStringLiteral("posterTile_0")));
    ASSERT_FALSE(openTheFirstFilm().isEmpty());
    // The server sends each film answer up to the middle of the file (about
    // 1:30 into the film), then closes it.
    ASSERT_TRUE(s_provider->misbehave(QStringLiteral("drop@streams")));
    ASSERT_TRUE(app.click(QStringLiteral("watchNowButton"))) << why();
    ASSERT_TRUE(app.waitForItem(QStringLiteral("moviePlayerPicture"), 60000)) << why();
    ASSERT_TRUE(positionPassesTheStart(QStringLiteral("playerElapsed"), 45000));
    // Moved on with the arrow key to past a minute, short of the cut.
    int at = seconds(textOf(QStringLiteral("playerElapsed")));
    for (QDeadlineTimer deadline(60000); at < 62 && !deadline.hasExpired(); QThread::msleep(1500)) {
        ASSERT_TRUE(app.command(QStringLiteral("key Right")).value(QStringLiteral("ok")).toBool()) << why();
        at = seconds(textOf(QStringLiteral("playerElapsed")));
    }
    ASSERT_GE(at, 62) << why();
    ASSERT_LT(at, 88) << "moved on past the cut\n" << why();

    // It plays up to the cut; no reopen brings it back.
    const auto failureShown = [this] {
        const auto card = app.item(QStringLiteral("filmPlaybackFailure"));
        return card && card->value(QStringLiteral("visible")).toBool();
    };
    int lastSeen = at;
    for (QDeadlineTimer deadline(180000); !failureShown() && !deadline.hasExpired(); QThread::msleep(300))
        lastSeen = std::max(lastSeen, seconds(textOf(QStringLiteral("playerElapsed"))));
    ASSERT_TRUE(failureShown()) << "no failure card\n" << why();
    const qint64 outputAtFailure = app.outputSize();
    app.grab(QStringLiteral("failure-card"));
    const int shownAtFailure = seconds(textOf(QStringLiteral("playerElapsed")));
    EXPECT_GT(shownAtFailure, 60) << "the time line lost the place";
    EXPECT_GE(shownAtFailure, lastSeen - 6) << "last seen at " << lastSeen;
    EXPECT_GE(seconds(textOf(QStringLiteral("playerDuration"))), 170) << "the time line lost the length";
    // It stays so while the card shows.
    QThread::msleep(3000);
    EXPECT_EQ(seconds(textOf(QStringLiteral("playerElapsed"))), shownAtFailure);

    // Closed with the back button, which the pointer brings out (a click
    // on the picture would meet the card's Retry in its middle).
    const auto closed = [this] { return !shownAndEnabled(app.item(QStringLiteral("moviePlayerPicture"))); };
    for (QDeadlineTimer deadline(30000); !closed() && !deadline.hasExpired(); QThread::msleep(300)) {
        app.command(QStringLiteral("hover moviePlayerPicture"));
        if (shownAndEnabled(app.item(QStringLiteral("playerBack"))))
            app.command(QStringLiteral("click playerBack"));
    }
    ASSERT_TRUE(closed()) << "the film player did not close\n" << why();
    EXPECT_FALSE(app.outputSince(outputAtFailure).contains("playback_start"))
        << "something played the film again before it was closed\n"
        << why();
    ASSERT_TRUE(s_provider->misbehave(QStringLiteral("off")));

    // The film's page offers to go on where it stopped.
    if (!shownAndEnabled(app.item(QStringLiteral("watchNowButton")))) {
        ASSERT_FALSE(openTheFirstFilm().isEmpty());
    }
    ASSERT_TRUE(app.click(QStringLiteral("watchNowButton"))) << why();
    const auto prompt = waitForText(
        QStringLiteral("resumeMessage"), [](const QString &text) { return text.contains(u'%'); }, 30000);
    ASSERT_TRUE(prompt) << "no offer to resume";
    app.grab(QStringLiteral("resume-prompt"));
    static const QRegularExpression percent(QStringLiteral("(\\d+)\\s*%|%\\s*(\\d+)"));
    const auto share = percent.match(*prompt);
    ASSERT_TRUE(share.hasMatch()) << prompt->toStdString();
    const int offered = (share.captured(1).isEmpty() ? share.captured(2) : share.captured(1)).toInt();
    EXPECT_NEAR(offered, shownAtFailure * 100 / 181, 6) << prompt->toStdString();

    ASSERT_TRUE(app.click(QStringLiteral("resumeContinue"))) << why();
    ASSERT_TRUE(app.waitForItem(QStringLiteral("moviePlayerPicture"), 60000)) << why();
    ASSERT_TRUE(positionPassesTheStart(QStringLiteral("playerElapsed"), 45000));
    const int resumedAt = seconds(textOf(QStringLiteral("playerElapsed")));
    EXPECT_GE(resumedAt, shownAtFailure - 5) << "stopped at " << shownAtFailure << " s";
    EXPECT_LE(resumedAt, shownAtFailure + 30) << "stopped at " << shownAtFailure << " s";
    ASSERT_TRUE(closeTheFilmPlayer()) << "the film player did not close\n" << why();
}

// A film played to its end, then subtitle sizes changed in the track sheet
// (each rebuilds libvlc) and Play: it plays again from its beginning, and
// again after more changes. An episode played to its end shows its
// controls with the back button without the pointer's help. Neither ends
// on a still picture with nothing to press.
TEST_F(UserDay, AFilmOrEpisodeAtItsEndNeverFreezes)
{
    ASSERT_TRUE(logInAndOpen(QStringLiteral("movies"), QStringLiteral("posterTile_0")));
    ASSERT_FALSE(openTheFirstFilm().isEmpty());
    ASSERT_TRUE(app.click(QStringLiteral("watchNowButton"))) << why();
    ASSERT_TRUE(app.waitForItem(QStringLiteral("moviePlayerPicture"), 60000)) << why();
    ASSERT_TRUE(positionPassesTheStart(QStringLiteral("playerElapsed"), 45000));
    const auto elapsed = [this] { return seconds(textOf(QStringLiteral("playerElapsed"))); };
    const auto length = [this] { return seconds(textOf(QStringLiteral("playerDuration"))); };
    // Moving: the shown position grows within a few seconds.
    const auto moving = [&] {
        const int from = elapsed();
        return waitUntil([&] { return elapsed() > from; }, 4000);
    };
    // Near the end with the arrow key, then on to the end, where it stands.
    for (QDeadlineTimer deadline(90000); elapsed() < 165 && !deadline.hasExpired(); QThread::msleep(700))
        app.command(QStringLiteral("key Right"));
    ASSERT_TRUE(waitUntil([&] { return length() > 170 && elapsed() >= length() - 2 && !moving(); }, 60000))
        << "not at its end: " << elapsed() << " of " << length() << "\n"
        << why();
    app.grab(QStringLiteral("film-ended"));
    EXPECT_TRUE(shownAndEnabled(app.item(QStringLiteral("playerBack")))) << "no back button at the end";

    // Sizes changed in the track sheet, then Play (twice over).
    const auto playsAgain = [&] { return waitUntil([&] { return elapsed() < 60 && moving(); }, 45000); };
    const QStringList rounds[] = { { QStringLiteral("extraLarge"), QStringLiteral("small") },
        { QStringLiteral("large"), QStringLiteral("medium"), QStringLiteral("extraLarge") } };
    for (const QStringList &sizes : rounds) {
        const auto sheetOpen = [this] { return shownAndEnabled(app.item(QStringLiteral("subtitleTab"))); };
        for (QDeadlineTimer deadline(30000); !sheetOpen() && !deadline.hasExpired(); QThread::msleep(500))
            app.command(QStringLiteral("key t"));
        ASSERT_TRUE(sheetOpen()) << "no track sheet\n" << why();
        ASSERT_TRUE(app.click(QStringLiteral("subtitleTab"))) << why();
        for (const QString &size : sizes) {
            ASSERT_TRUE(clickRevealed(QStringLiteral("subtitleSize_") + size)) << why();
            QThread::msleep(700);
        }
        ASSERT_TRUE(app.click(QStringLiteral("sheetClose"))) << why();
        ASSERT_TRUE(waitUntil([&] { return !sheetOpen(); }, 10000)) << "the sheet stays open\n" << why();
        // Play: from the end, the film starts again; playing, it plays on.
        if (!moving()) {
            ASSERT_TRUE(app.command(QStringLiteral("key Space")).value(QStringLiteral("ok")).toBool())
                << why();
        }
        EXPECT_TRUE(playsAgain()) << "frozen at " << textOf(QStringLiteral("playerElapsed")).toStdString()
                                  << " / " << textOf(QStringLiteral("playerDuration")).toStdString() << "\n"
                                  << why();
        app.grab(QStringLiteral("film-after-sizes"));
        if (HasFailure())
            return;
    }
    ASSERT_TRUE(closeTheFilmPlayer()) << "the film player did not close\n" << why();

    // An episode (90 s) to its end; the pointer stays away.
    ASSERT_TRUE(openTheFirstSeries());
    ASSERT_TRUE(app.click(QStringLiteral("seriesPlayButton"), 30000)) << why();
    ASSERT_TRUE(app.waitForItem(QStringLiteral("episodeVideoStage"), 60000)) << why();
    ASSERT_TRUE(keepsGrowing(QStringLiteral("episodeSeekBar"), QStringLiteral("progressWidth"), 45000));
    const auto playedShare = [this] {
        const double width = property(QStringLiteral("episodeSeekBar"), QStringLiteral("width")).toDouble();
        const double played
            = property(QStringLiteral("episodeSeekBar"), QStringLiteral("progressWidth")).toDouble();
        return width > 0 ? played / width : -1;
    };
    for (QDeadlineTimer deadline(60000); playedShare() < 0.8 && !deadline.hasExpired(); QThread::msleep(700))
        app.command(QStringLiteral("key Right"));
    ASSERT_GE(playedShare(), 0.8) << why();
    const auto backShown = [this] { return shownAndEnabled(app.item(QStringLiteral("episodeBackButton"))); };
    ASSERT_TRUE(waitUntil([&] { return playedShare() > 0.97; }, 60000)) << "not at its end\n" << why();
    EXPECT_TRUE(waitUntil(backShown, 20000)) << "the ended episode shows no back button\n" << why();
    app.grab(QStringLiteral("episode-ended"));
}

TEST_F(UserDay, LoggingInWithAnM3ULinkReachesTheChannels)
{
    ASSERT_TRUE(app.click(QStringLiteral("onboardingContinueButton"), 30000)) << why();
    ASSERT_TRUE(app.click(QStringLiteral("loginMethodM3U"), 30000)) << why();
    ASSERT_TRUE(app.type(QStringLiteral("loginNameField"), QStringLiteral("Demo M3U"))) << why();
    ASSERT_TRUE(app.type(QStringLiteral("loginM3UField"),
        s_provider->baseUrl()
            + QStringLiteral("/get.php?username=demo&password=demo&type=m3u_plus&output=ts")))
        << why();
    app.grab(QStringLiteral("m3u-login"));
    ASSERT_TRUE(app.click(QStringLiteral("loginSubmitButton"))) << why();
    ASSERT_TRUE(app.waitForItem(QStringLiteral("bottomBarEntry_home"), 60000)) << why();
    ASSERT_TRUE(waitForTheCatalogue()) << "the playlist did not load\n" << why();
    ASSERT_TRUE(open(QStringLiteral("liveTV"), QStringLiteral("inlinePlayerContent")));
    app.grab(QStringLiteral("m3u-live-tv"));
}

TEST_F(UserDay, SearchingForAFilmFindsItAndOpensItsPage)
{
    ASSERT_TRUE(logInAndOpen(QStringLiteral("movies"), QStringLiteral("posterTile_0")));
    const QString title = openTheFirstFilm();
    ASSERT_FALSE(title.isEmpty());
    ASSERT_TRUE(app.click(QStringLiteral("detailBack"))) << why();

    ASSERT_TRUE(open(QStringLiteral("search"), QStringLiteral("searchField")));
    ASSERT_TRUE(app.type(QStringLiteral("searchField"), title)) << why();
    ASSERT_TRUE(app.waitForItem(QStringLiteral("searchMovieCard"), 30000)) << why();
    app.grab(QStringLiteral("search-results"));
    ASSERT_TRUE(app.click(QStringLiteral("searchMovieCard"))) << why();
    ASSERT_TRUE(app.waitForItem(QStringLiteral("watchNowButton"), 30000)) << why();
    EXPECT_EQ(textOf(QStringLiteral("detailTitle")).toStdString(), title.toStdString());
    app.grab(QStringLiteral("search-opened"));
}

// What a user makes stays made: in one run the theme and the language are
// switched (the screen changes at once), a film, a series and a channel
// are marked as favourites and put in a new list, and the guide opens at
// the current time; after a restart the theme, the language, the
// favourites and the list are all there.
TEST_F(UserDay, ThemeLanguageFavouritesAndAListSurviveARestart)
{
    ASSERT_TRUE(logInAndOpen(QStringLiteral("settings"), QStringLiteral("theme_light")));

    // The theme the user does not have, and the language they do not use.
    const bool wasLight = property(QStringLiteral("theme_light"), QStringLiteral("isOn")) == QJsonValue(true);
    const QString theme = wasLight ? QStringLiteral("theme_dark") : QStringLiteral("theme_light");
    const QString moviesBefore
        = property(QStringLiteral("bottomBarEntry_movies"), QStringLiteral("title")).toString();
    const bool wasTurkish = moviesBefore == QLatin1String("Filmler");
    ASSERT_TRUE(wasTurkish || moviesBefore == QLatin1String("Movies")) << moviesBefore.toStdString();
    const QString language
        = wasTurkish ? QStringLiteral("languagePicker_en") : QStringLiteral("languagePicker_tr");
    const QString moviesAfter = wasTurkish ? QStringLiteral("Movies") : QStringLiteral("Filmler");

    const QString oldTheme = wasLight ? QStringLiteral("theme_light") : QStringLiteral("theme_dark");
    const auto chosen
        = [this](const QString &card) { return property(card, QStringLiteral("isOn")) == QJsonValue(true); };
    ASSERT_TRUE(app.click(theme)) << why();
    // The cards show the new choice at once.
    EXPECT_TRUE(waitUntil([&] { return chosen(theme) && !chosen(oldTheme); }, 10000))
        << theme.toStdString() << " is not shown as chosen";
    ASSERT_TRUE(app.click(language)) << why();
    const auto movieTitle = [this] {
        return property(QStringLiteral("bottomBarEntry_movies"), QStringLiteral("title")).toString();
    };
    EXPECT_TRUE(waitUntil([&] { return movieTitle() == moviesAfter; }, 10000))
        << "the bottom bar says " << movieTitle().toStdString();
    app.grab(QStringLiteral("settings-switched"));

    // A film: a favourite, and the first item of a new list.
    const QString list = QStringLiteral("Weekend");
    ASSERT_TRUE(open(QStringLiteral("movies"), QStringLiteral("posterTile_0")));
    const QString film = openTheFirstFilm();
    ASSERT_FALSE(film.isEmpty());
    ASSERT_TRUE(app.click(QStringLiteral("detailHeart"))) << why();
    EXPECT_TRUE(waitUntil(
        [this] {
            return property(QStringLiteral("detailHeart"), QStringLiteral("isActive")) == QJsonValue(true);
        },
        10000))
        << why();
    addToAList(QStringLiteral("addToListButton"), list);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(app.click(QStringLiteral("detailBack"))) << why();

    // A series: a favourite, and into the list.
    ASSERT_TRUE(open(QStringLiteral("series"), QStringLiteral("seriesTile_0")));
    ASSERT_TRUE(app.click(QStringLiteral("seriesTile_0"))) << why();
    ASSERT_TRUE(app.waitForItem(QStringLiteral("seriesDetailTitle"), 30000)) << why();
    // TMDB's texts of the series come in the language now chosen.
    EXPECT_TRUE(waitForText(
        QStringLiteral("seriesDetailTagline"),
        [&](const QString &text) {
            return text
                == (wasTurkish ? QStringLiteral("From the demo catalogue.")
                               : QStringLiteral("Demo kataloğundan."));
        },
        30000));
    app.grab(QStringLiteral("series-page"));
    ASSERT_TRUE(app.click(QStringLiteral("seriesFavoriteButton"))) << why();
    EXPECT_TRUE(waitUntil(
        [this] {
            return property(QStringLiteral("seriesFavoriteButton"), QStringLiteral("isActive"))
                == QJsonValue(true);
        },
        10000))
        << why();
    addToAList(QStringLiteral("seriesAddToListButton"), {}, list);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(app.click(QStringLiteral("seriesDetailBack"))) << why();

    // A channel: into the list from the live player, a favourite from its
    // card in the search; the guide opens at the current time.
    ASSERT_TRUE(open(QStringLiteral("liveTV"), QStringLiteral("inlinePlayerContent")));
    addToAList(QStringLiteral("addToListButton"), {}, list);
    if (HasFatalFailure())
        return;

    ASSERT_TRUE(app.click(QStringLiteral("guideButton"))) << why();
    ASSERT_TRUE(app.waitForItem(QStringLiteral("programmeRow"), 60000)) << why();
    // The marker of the current time stands inside the shown part of the
    // timeline (once the guide has laid itself out).
    // (A screen made ahead of use may hold items of the same names at no
    // size: the widest timeline is the one on screen.)
    QRect span;
    QStringList markers;
    const auto markerInView = [&] {
        span = QRect();
        markers.clear();
        for (const QJsonObject &item : shownItems(QStringLiteral("timelineScrollBar"))) {
            if (itemRect(item).width() > span.width())
                span = itemRect(item);
        }
        bool inside = false;
        for (const QJsonObject &item : shownItems(QStringLiteral("nowBar"))) {
            const int x = itemRect(item).center().x();
            markers << QString::number(x);
            // The scroll bar is inset a little from the timeline's edges, where
            // the marker stands early and late in the day.
            inside = inside || (span.width() > 0 && x >= span.left() - 16 && x <= span.right() + 16);
        }
        return inside;
    };
    const bool atNow = waitUntil(markerInView, 30000);
    app.grab(QStringLiteral("guide"));
    EXPECT_TRUE(atNow) << "the markers of the current time are at x " << markers.join(u',').toStdString()
                       << ", the timeline spans " << span.left() << " to " << span.right();

    // The first channel of the provider.
    const QJsonArray channels = QJsonDocument::fromJson(
        s_provider->get(
            QStringLiteral("/player_api.php?username=demo&password=demo&action=get_live_streams")))
                                    .array();
    ASSERT_FALSE(channels.isEmpty());
    const QString channel = channels.first().toObject().value(QStringLiteral("name")).toString();

    ASSERT_TRUE(open(QStringLiteral("search"), QStringLiteral("searchField")));
    ASSERT_TRUE(app.type(QStringLiteral("searchField"), channel)) << why();
    // The card's heart shows while the pointer is over the card.
    ASSERT_TRUE(app.waitForItem(QStringLiteral("searchChannelCard"), 30000)) << why();
    ASSERT_TRUE(app.command(QStringLiteral("hover searchChannelCard")).value(QStringLiteral("ok")).toBool())
        << why();
    ASSERT_TRUE(app.click(QStringLiteral("channelCardHeart"), 10000)) << why();
    app.grab(QStringLiteral("channel-favourite"));

    // Favourites and the list hold all three; the stores may load in the
    // background, so each screen is waited for.
    const auto favouritesHoldAll = [this] {
        return shownCount(QStringLiteral("favoritePosterTile")) == 2
            && shownCount(QStringLiteral("favoriteChannelRow")) == 1;
    };
    const auto listHoldsAll = [this] {
        return shownCount(QStringLiteral("listMovieTile")) == 1
            && shownCount(QStringLiteral("listSeriesTile")) == 1
            && shownCount(QStringLiteral("listChannelTile")) == 1;
    };
    const auto checkMarks = [&](const QString &when) {
        ASSERT_TRUE(open(QStringLiteral("favorites"), QStringLiteral("favoritePosterTile")));
        EXPECT_TRUE(waitUntil(favouritesHoldAll, 20000))
            << "favourites show " << shownCount(QStringLiteral("favoritePosterTile")) << " posters and "
            << shownCount(QStringLiteral("favoriteChannelRow")) << " channels";
        app.grab(QStringLiteral("favourites-") + when);
        ASSERT_TRUE(open(QStringLiteral("lists"), QStringLiteral("listsRail")));
        EXPECT_TRUE(waitUntil(listHoldsAll, 20000))
            << "the list shows " << shownCount(QStringLiteral("listMovieTile")) << " films, "
            << shownCount(QStringLiteral("listSeriesTile")) << " series and "
            << shownCount(QStringLiteral("listChannelTile")) << " channels";
        app.grab(QStringLiteral("list-") + when);
    };
    checkMarks(QStringLiteral("made"));
    if (HasFatalFailure())
        return;

    // The next start: no login, the same theme, language and marks.
    ASSERT_TRUE(app.restart(display.name())) << why();
    ASSERT_TRUE(app.waitForItem(QStringLiteral("bottomBarEntry_home"), 60000)) << why();
    waitForTheCatalogue();
    EXPECT_EQ(movieTitle().toStdString(), moviesAfter.toStdString());
    ASSERT_TRUE(open(QStringLiteral("settings"), QStringLiteral("theme_light")));
    EXPECT_TRUE(chosen(theme) && !chosen(oldTheme)) << theme.toStdString() << " is not shown as chosen";
    checkMarks(QStringLiteral("restarted"));
}
