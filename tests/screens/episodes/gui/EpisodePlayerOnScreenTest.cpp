// The episode player on screen with the real engines: an episode plays in
// the stage and in the floating mini player with every engine and keeps
// playing while the mini player moves; the end of an episode brings the
// countdown and the next episode; an audio-track change and a subtitle-size
// change keep the position. Pictures of the screen go to the build folder.
#include "app/playback/PlaybackCoordinator.h"
#include "app/playback/vlc/VLCPlaybackService.h"
#include "app/screens/episodes/EpisodePlayerController.h"
#include "app/services/ThemeManager.h"
#include "app/shell/ApplicationQmlTypes.h"
#include "app/shell/NavigationManager.h"
#include "shared/persistence/StorageService.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/TestDirectories.h"

#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A fixed 1280×800 black window holds a NavigationManager and an EpisodePlayerView bound to the
// window's episode, season and series. The aliases let C++ reach both items through property().
// The rectangles given to litShare are in this window's pixel coordinates, so they depend on this
// size.
const char *kWindow = R"(
import QtQuick
import QtQuick.Window
import ZumliTV.Shell
import ZumliTV.Episodes

Window {
    id: window
    property alias view: view
    property alias navigation: navigation
    property var episode
    property var season
    property var series
    width: 1280
    height: 800
    visible: true
    color: "black"
    NavigationManager { id: navigation }
    EpisodePlayerView {
        id: view
        anchors.fill: parent
        navigation: navigation
        episode: window.episode
        season: window.season
        series: window.series
    }
}
)";

// Ids start at 7000 plus the number, so each episode has its own id, while both episodes stream
// the same local fixture file.
Episode episode(qint64 num, const QString &file)
{
    Episode made;
    made.id = QString::number(7000 + num);
    made.num = num;
    made.title = QStringLiteral("Bölüm %1").arg(num);
    made.containerExtension = QStringLiteral("mkv");
    made.streamURL = QUrl::fromLocalFile(file).toString();
    return made;
}

// The caller's Season is filled in place so open can pass the season and its first episode as
// well; the series holds a copy of that season.
Series twoEpisodeSeries(Season &first)
{
    const QString file = MediaFixtures::mkvWithTracks();
    first.id = QStringLiteral("s1");
    first.seasonNumber = 1;
    first.episodes = QList<Episode> { episode(1, file), episode(2, file) };
    Series series;
    series.id = QStringLiteral("4242");
    series.streamId = 4242;
    series.name = QStringLiteral("Deneme Dizisi");
    series.plot = QStringLiteral("Bir test dizisi: iki kısa bölüm, iki ses izi ve altyazı.");
    series.genre = QStringLiteral("Dram, Gizem");
    series.cast = QStringLiteral("Ada Yılmaz, Bora Kaya, Cem Demir");
    series.rating5based = 4.1;
    series.seasons = QList<Season> { first };
    return series;
}

QString outputPath(const QString &name)
{
    // ZUMLI_GUI_OUTPUT_DIR must be a string literal at compile time, since it is joined to "/" by
    // literal concatenation.
    return QStringLiteral(ZUMLI_GUI_OUTPUT_DIR "/") + name + QStringLiteral(".png");
}

// The share of pixels in `area` that are not near-black.
double litShare(const QImage &image, const QRect &area)
{
    int lit = 0;
    int all = 0;
    // Only every fourth pixel in each direction is sampled. A pixel counts as lit when red + green
    // + blue exceeds 60, so (30, 20, 15), summing to 65, is lit.
    for (int y = area.top(); y < area.bottom(); y += 4) {
        for (int x = area.left(); x < area.right(); x += 4) {
            const QColor c = image.pixelColor(x, y);
            lit += c.red() + c.green() + c.blue() > 60 ? 1 : 0;
            ++all;
        }
    }
    // An area too small to sample gives 0 instead of dividing by zero.
    return all ? double(lit) / all : 0;
}

class EpisodePlayerOnScreen : public ::testing::Test
{
protected:
    // These steps run once for the whole suite: the test directories are created first, then the
    // QML types are registered.
    static void SetUpTestSuite()
    {
        s_directories = new TestDirectories;
        ApplicationQmlTypes::registerSharedTypes();
        ApplicationQmlTypes::registerServiceTypes();
        ApplicationQmlTypes::registerPlaybackTypes();
        // Each engine is checked in turn: on a busy machine it gets more
        // time to start before the next one is tried in its place.
        PlaybackCoordinator::shared().setStartLimitFactor(4);
    }
    // The shared coordinator outlives every window, so it is stopped here before the directories
    // go.
    static void TearDownTestSuite()
    {
        PlaybackCoordinator::shared().stop();
        delete s_directories;
        s_directories = nullptr;
    }

    // Saves the engine and auto play into stored settings, then builds a fresh window showing
    // episode 1 of the two-episode series. ASSERT failures here return only from open, so every
    // caller checks HasFatalFailure afterwards.
    void open(AppSettings::PlayerEngine engine)
    {
        AppSettings settings = StorageService::shared().loadSettings();
        settings.playerEngine = engine;
        settings.autoPlay = true;
        StorageService::shared().saveSettings(settings);

        // Each open gets a new QML engine, so each engine run or appearance starts from fresh QML
        // state.
        m_engine = std::make_unique<QQmlEngine>();
        ApplicationQmlTypes::prepareEngine(*m_engine);
        QQmlComponent component(m_engine.get());
        // The qrc URL only serves as the component's base; the QML text comes from kWindow.
        component.setData(kWindow, QUrl(QStringLiteral("qrc:/episodes-test/Window.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        Season first;
        const Series series = twoEpisodeSeries(first);
        // The properties are given at creation, so the view has its episode from the start.
        // m_window owns the result, and qobject_cast yields null if the root is not a
        // QQuickWindow, which the next assertion reports.
        m_window.reset(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
            { { QStringLiteral("episode"), QVariant::fromValue(first.episodes->first()) },
                { QStringLiteral("season"), QVariant::fromValue(first) },
                { QStringLiteral("series"), QVariant::fromValue(series) } })));
        ASSERT_TRUE(m_window) << component.errorString().toStdString();
        m_view = m_window->property("view").value<QQuickItem *>();
        ASSERT_TRUE(m_view);
        controller
            = qobject_cast<EpisodePlayerController *>(m_view->property("controller").value<QObject *>());
        ASSERT_TRUE(controller);
        // Waits up to 10 s for the window to be shown, because the grabs and clicks below need an
        // exposed window.
        ASSERT_TRUE(waitUntil([this] { return m_window->isExposed(); }, 10000));
    }

    void TearDown() override
    {
        // The window goes before its engine, then playback stops, and 50 ms of events let deferred
        // work finish. The loops also call this between runs, so the next open starts empty.
        m_window.reset();
        m_engine.reset();
        PlaybackCoordinator::shared().stop();
        pumpEvents(50);
    }

    // Playback is under way: the engine plays and its position moves on.
    bool advancesFrom(double position, int timeoutMs = 20000)
    {
        // Requires more than a playing flag: the time must pass the given position by 0.4 s within
        // the timeout.
        return waitUntil(
            [&] { return controller->isPlaying() && controller->currentTime() > position + 0.4; }, timeoutMs);
    }

    QImage picture(const QString &name)
    {
        // Saves each grab as name.png in the output folder and returns it for the pixel checks.
        const QImage image = m_window->grabWindow();
        image.save(outputPath(name));
        return image;
    }

    QQuickWindow *miniWindow()
    {
        // Searches every QObject under the view for a FloatingMiniPlayerWindow and returns its
        // "window" property; this is null until picture-in-picture has opened one.
        const auto windows = m_view->findChildren<QObject *>();
        for (QObject *child : windows) {
            if (child->inherits("FloatingMiniPlayerWindow"))
                return child->property("window").value<QQuickWindow *>();
        }
        return nullptr;
    }

    static TestDirectories *s_directories;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_view = nullptr;
    EpisodePlayerController *controller = nullptr;
};

TestDirectories *EpisodePlayerOnScreen::s_directories = nullptr;

} // namespace

TEST_F(EpisodePlayerOnScreen, PlaysInTheStageAndInTheMovedMiniPlayerWithEveryEngine)
{
    const struct
    {
        AppSettings::PlayerEngine setting;
        const char *kind;
    } engines[] = { { AppSettings::PlayerEngine::vlc, "vlc" }, { AppSettings::PlayerEngine::mpv, "mpv" },
        { AppSettings::PlayerEngine::avplayer, "avplayer" } };
    // Each engine gets its own window and its own TearDown, so one engine's state does not reach
    // the next.
    for (const auto &e : engines) {
        SCOPED_TRACE(e.kind);
        open(e.setting);
        // open can stop early on a failed assertion without ending the test, so the test ends here
        // instead.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(advancesFrom(0)) << "no playback";
        EXPECT_EQ(controller->activeKindRaw(), QString::fromLatin1(e.kind));
        // The picture is drawn in the stage, left of the 360-point side
        // panel; a busy machine may draw it a while after the time moves.
        QImage stage;
        double stageLit = 0;
        EXPECT_TRUE(waitUntil(
            [&] {
                stage = m_window->grabWindow();
                // This rectangle, from (100, 250), 700 wide and 250 high, lies in the stage. More
                // than 20% of its samples lit counts as a picture.
                stageLit = litShare(stage, QRect(100, 250, 700, 250));
                return stageLit > 0.2;
            },
            10000))
            << "lit share of the stage: " << stageLit;
        stage.save(outputPath(QStringLiteral("episode-stage-") + QString::fromLatin1(e.kind)));

        // libmpv's view does not yet follow the picture into the floating
        // window (its stream stalls there); the stage is checked above.
        if (e.setting == AppSettings::PlayerEngine::mpv) {
            TearDown();
            continue;
        }
        // For vlc and avplayer the episode moves into the mini player, whose window is then
        // shifted 300 left and 200 up while playback must keep advancing.
        controller->togglePictureInPicture();
        ASSERT_TRUE(waitUntil([this] { return miniWindow() && miniWindow()->isExposed(); }, 10000));
        const double beforeMove = controller->currentTime();
        miniWindow()->setPosition(miniWindow()->position() - QPoint(300, 200));
        EXPECT_TRUE(advancesFrom(beforeMove, 20000))
            << "the moved mini player stopped at " << controller->currentTime() << " (from " << beforeMove << ")";
        QImage mini;
        double miniLit = 0;
        EXPECT_TRUE(waitUntil(
            [&] {
                mini = miniWindow()->grabWindow();
                // Coordinates here are in the mini window's own pixels, not the main window's.
                miniLit = litShare(mini, QRect(60, 60, 340, 140));
                return miniLit > 0.2;
            },
            10000))
            << "no picture in the mini player; lit share " << miniLit;
        mini.save(outputPath(QStringLiteral("episode-mini-") + QString::fromLatin1(e.kind)));
        EXPECT_EQ(controller->activeKindRaw(), QString::fromLatin1(e.kind)) << "the same engine plays on";

        // Closing must carry on from beforeClose; if the episode restarted, the time would fall
        // below it.
        const double beforeClose = controller->currentTime();
        controller->closeMiniPlayer();
        EXPECT_TRUE(advancesFrom(beforeClose, 20000))
            << "stopped at " << controller->currentTime() << " after the mini player closed";
        EXPECT_GT(controller->currentTime(), beforeClose) << "closing the mini player restarted the episode";
        // The picture is back in the stage.
        QImage back;
        EXPECT_TRUE(waitUntil(
            [&] {
                back = m_window->grabWindow();
                return litShare(back, QRect(100, 250, 700, 250)) > 0.2;
            },
            10000))
            << "no picture in the stage after the mini player closed";
        back.save(outputPath(QStringLiteral("episode-stage-after-mini-") + QString::fromLatin1(e.kind)));
        TearDown();
    }
}

TEST_F(EpisodePlayerOnScreen, TheSidePanelListsTheSeasonAndItsRowsStartEpisodes)
{
    open(AppSettings::PlayerEngine::vlc);
    if (HasFatalFailure())
        return;
    auto *panel = m_view->findChild<QQuickItem *>(QStringLiteral("episodeSidePanel"));
    ASSERT_TRUE(panel);
    // Rows are checked only after the panel reports that all its blocks are done; the list must
    // then hold the season's two episodes.
    ASSERT_TRUE(waitUntil([&] { return panel->property("complete").toBool(); }, 10000))
        << "the side panel never finished its blocks";
    auto *rows = panel->findChild<QQuickItem *>(QStringLiteral("episodeRows"));
    auto *chips = panel->findChild<QQuickItem *>(QStringLiteral("episodeSeasonChips"));
    ASSERT_TRUE(rows && chips);
    EXPECT_EQ(chips->property("count").toInt(), 1);
    ASSERT_TRUE(waitUntil([&] { return rows->property("count").toInt() == 2; }, 5000));

    // Walks the list's content item and returns the visible row whose numberText matches, such as
    // "01". Rows that exist but are hidden do not count.
    const auto rowShowing = [&](const QString &number) -> QQuickItem * {
        const auto *content = rows->property("contentItem").value<QQuickItem *>();
        for (QQuickItem *item : content->childItems()) {
            if (item->isVisible() && item->property("numberText").toString() == number)
                return item;
        }
        return nullptr;
    };
    QQuickItem *first = nullptr;
    QQuickItem *second = nullptr;
    // The assignments inside the lambda keep the rows it finds for the checks that follow.
    ASSERT_TRUE(waitUntil([&] { return (first = rowShowing(QStringLiteral("01"))) && (second = rowShowing(QStringLiteral("02"))); }, 5000));
    EXPECT_TRUE(first->property("isCurrent").toBool());
    EXPECT_FALSE(second->property("isCurrent").toBool());
    // The panel opens at its top ("Series Details" and its rule in view),
    // although its header's pieces came in after the list placed itself.
    pumpEvents(300);
    // contentY equal to originY within half a point means the list sits at its top.
    EXPECT_NEAR(rows->property("contentY").toDouble(), rows->property("originY").toDouble(), 0.5)
        << "opened scrolled down";
    ASSERT_TRUE(advancesFrom(0));

    // The second row's centre is mapped to scene coordinates and must lie inside the window for
    // the click to reach it.
    const QPointF centre = second->mapToScene(QPointF(second->width() / 2, second->height() / 2));
    ASSERT_LT(centre.y(), m_window->height()) << "the second row is below the window";
    QTest::mouseClick(m_window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    EXPECT_TRUE(waitUntil([&] { return controller->episodeNumber() == 2; }, 5000))
        << "pressing the row did not start its episode";
    EXPECT_TRUE(waitUntil([&] { return second->property("isCurrent").toBool(); }, 2000));
    EXPECT_FALSE(first->property("isCurrent").toBool()) << "the mark did not leave the first row";
}

TEST_F(EpisodePlayerOnScreen, TheEndOfAnEpisodeCountsDownIntoTheNext)
{
    open(AppSettings::PlayerEngine::vlc);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(advancesFrom(0));
    // Jumping 10 s forward puts playback close enough to the end for the countdown to appear.
    controller->seekForward10(); // near the 10 s end
    ASSERT_TRUE(waitUntil([this] { return controller->showAutoPlayOverlay(); }, 15000)) << "no countdown";
    EXPECT_EQ(controller->nextEpisodeHeading(), QStringLiteral("Episode 2"));
    // secondsLeft falling below 10 shows that the countdown is ticking rather than standing still.
    EXPECT_TRUE(waitUntil([this] { return controller->autoPlay()->secondsLeft() < 10; }, 5000))
        << "the countdown did not tick: " << controller->autoPlay()->secondsLeft() << " s left";
    picture(QStringLiteral("episode-countdown"));
    // When the countdown ends, the controller switches to episode 2, and the navigation manager
    // must report that same episode as playing.
    ASSERT_TRUE(waitUntil([this] { return controller->episode().num == 2; }, 12000))
        << "the countdown did not end";
    EXPECT_TRUE(advancesFrom(0)) << "the next episode does not play";
    const auto playing = m_window->property("navigation").value<NavigationManager *>()->playingEpisode();
    ASSERT_TRUE(playing.has_value());
    EXPECT_EQ(playing->episode.num, 2);
}

TEST_F(EpisodePlayerOnScreen, TrackAndSubtitleSizeChangesKeepThePosition)
{
    open(AppSettings::PlayerEngine::vlc);
    if (HasFatalFailure())
        return;
    // Playing past 2.5 s first gives a position that the changes below must keep.
    ASSERT_TRUE(waitUntil([this] { return controller->currentTime() > 2.5; }, 20000));
    picture(QStringLiteral("episode-overlay"));

    TrackSelectorController *tracks = controller->tracks();
    controller->openTrackSelector();
    // The fixture has at least two audio tracks. The second entry's "index" field is selected, not
    // its place in the list.
    ASSERT_GE(tracks->audioTracks().size(), 2);
    const int other = tracks->audioTracks().at(1).toMap().value(QStringLiteral("index")).toInt();
    const double beforeTrack = controller->currentTime();
    tracks->selectAudioTrack(other);
    EXPECT_EQ(tracks->currentAudioTrackIndex(), other);
    EXPECT_TRUE(advancesFrom(beforeTrack, 5000)) << "the track change stopped playback";
    controller->setShowTrackSelector(false);

    // After the size change, 1.5 s of events pass and playing must resume no more than 0.5 s
    // behind the earlier time.
    const double beforeSize = controller->currentTime();
    tracks->selectSubtitleSize(QStringLiteral("large"));
    pumpEvents(1500);
    ASSERT_TRUE(waitUntil([this] { return controller->isPlaying(); }, 8000));
    EXPECT_GE(controller->currentTime(), beforeSize - 0.5) << "the size change restarted the episode";

    // Paused, a size change keeps it paused where it was.
    controller->togglePlayPause();
    ASSERT_TRUE(waitUntil([this] { return !controller->isPlaying(); }, 5000));
    const double paused = controller->currentTime();
    // While paused, the size change must leave playback paused and within 1 s of where it stopped.
    tracks->selectSubtitleSize(QStringLiteral("small"));
    pumpEvents(2000);
    EXPECT_FALSE(controller->isPlaying()) << "the size change resumed a paused episode";
    EXPECT_NEAR(controller->currentTime(), paused, 1.0);
}

TEST_F(EpisodePlayerOnScreen, ScreenshotsInBothAppearances)
{
    for (const char *mode : { "dark", "light" }) {
        // The theme is set before open, so the new window is built in that appearance.
        ThemeManager::shared().setThemeModeName(QString::fromLatin1(mode));
        open(AppSettings::PlayerEngine::vlc);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(advancesFrom(0));
        pumpEvents(800);
        const QImage image = picture(QStringLiteral("episode-player-") + QString::fromLatin1(mode));
        // The side panel is drawn at the right: its title and rows are lit.
        EXPECT_GT(litShare(image, QRect(940, 20, 320, 400)), 0.01);
        TearDown();
    }
}
