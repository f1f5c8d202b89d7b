// The status toast and engine badge: what they show at each moment of a
// fallback run (on fake engines and a manual clock), the badge's visibility
// rules, and their QML views.

#include "app/playback/EngineBadgeModel.h"
#include "app/playback/StatusToastModel.h"
#include "app/shell/ApplicationQmlTypes.h"
#include "tests/app/CoordinatorTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include "TestPaths.h"

namespace {

// One checkpoint of a fallback run: the virtual time to advance to, whether the toast shows, its
// text as a short tag, and the badge text.
struct Moment
{
    std::chrono::milliseconds at; // absolute virtual time; -1: before the first attempt runs
    bool toastShown;
    const char *toastText;
    const char *badgeText;
};

// Finds a QML view under app/playback, two folders above the fixtures directory; cleanPath folds
// the "..".
QString qmlPath(const char *name)
{
    // The fixtures folder is an absolute path from the build; this file's own
    // path may be relative (a compiler cache rewrites it).
    const QString root = QStringLiteral(ZUMLI_FIXTURES_DIR "/../..");
    return QDir::cleanPath(root + QStringLiteral("/app/playback/") + QString::fromLatin1(name));
}

} // namespace

// Per the moments: VLC is given 12 s, and Qt Multimedia 8 s more. MPV's fake starts 1 s into its
// attempt, at 21 s, but the toast stays until the coordinator sees it playing, at 21.2 s.
TEST(ToastBadgeTimingTest, FollowTheCoordinatorThroughALiveFallbackRun)
{
    CoordinatorHarness h;
    h.mpv.startAfter = 1s;
    StatusToastModel toast(*h.coordinator);
    // The setting says hidden, but always-visible shows the badge anyway.
    EngineBadgeModel badge(*h.coordinator, [] { return false; }, /*alwaysVisible*/ true);

    const QString toAv = QString::fromUtf8("VLC couldn't play this stream — trying Qt Multimedia…");
    const QString toMpv = QString::fromUtf8("Qt Multimedia couldn't play this stream — trying MPV…");
    h.coordinator->play(makeRequest(ContentKind::liveChannel));
    const Moment moments[] = {
        {-1ms, false, "", ""},                      // play returned; no attempt yet
        {0ms, false, "", "VLC"},                    // first attempt: badge only
        {11999ms, false, "", "VLC"},
        {12000ms, true, "toAv", "QT MULTIMEDIA"},   // first fallback
        {19999ms, true, "toAv", "QT MULTIMEDIA"},
        {20000ms, true, "toMpv", "MPV"},            // second fallback
        {21000ms, true, "toMpv", "MPV"},            // libmpv started, not yet seen
        {21200ms, false, "toMpv", "MPV"},           // seen playing: the toast leaves
        {60000ms, false, "toMpv", "MPV"},
    };
    for (const Moment &m : moments) {
        SCOPED_TRACE(m.at.count());
        // A negative time checks the state right after play, before the clock moves at all.
        if (m.at >= 0ms)
            h.clock.advanceTo(m.at);
        EXPECT_EQ(toast.isShown(), m.toastShown);
        // The tags "toAv" and "toMpv" stand for the two full messages; any other tag expects no
        // text.
        const QString expectedText = QString::fromLatin1(m.toastText) == "toAv" ? toAv
            : QString::fromLatin1(m.toastText) == "toMpv"                      ? toMpv
                                                                                : QString();
        EXPECT_EQ(toast.text(), expectedText);
        EXPECT_EQ(badge.text(), QString::fromLatin1(m.badgeText));
    }
    // After the run the badge names the engine in full for accessibility, along with its dot
    // colour.
    EXPECT_EQ(badge.accessibleName(), "Active engine: MPV");
    EXPECT_EQ(badge.dotColor(), QColor::fromRgbF(0.49f, 0.23f, 0.93f));

    // Stopping clears both the toast and the badge, text included.
    h.coordinator->stop();
    EXPECT_FALSE(toast.isShown());
    EXPECT_EQ(toast.text(), QString());
    EXPECT_FALSE(badge.isShown());
    EXPECT_EQ(badge.text(), QString());
}

TEST(ToastBadgeTimingTest, ToastLeavesWhenTheRunFailsOrIsReplaced)
{
    // In this harness no fake engine starts, so every attempt fails in turn.
    CoordinatorHarness h;
    StatusToastModel toast(*h.coordinator);
    h.coordinator->play(makeRequest(ContentKind::liveChannel));
    // 13 s is just past the first switch, at 12 s.
    h.clock.advance(13s);
    ASSERT_TRUE(toast.isShown());
    h.clock.advance(13s); // all three failed at 26 s
    EXPECT_EQ(h.coordinator->state().kind(), PlaybackCoordinator::CoordinatorState::Kind::failed);
    EXPECT_FALSE(toast.isShown());

    h.coordinator->play(makeRequest(ContentKind::liveChannel));
    h.clock.advance(13s);
    ASSERT_TRUE(toast.isShown());
    // A different request replaces the run; the toast is gone before the clock moves.
    h.coordinator->play(makeRequest(ContentKind::movie, "http://h/movie/u/p/1.mp4", "1"));
    EXPECT_FALSE(toast.isShown()); // a new play clears the fallback at once
}

// Shown only while an engine is active, and then when always-visible or the setting is on. Without
// an active engine it is hidden whatever the flags say.
TEST(EngineBadgeTest, VisibilityRules)
{
    struct Case
    {
        bool alwaysVisible;
        bool setting;
        bool engineActive;
        bool shown;
    };
    const Case cases[] = {
        {false, false, true, false}, {false, true, true, true}, {true, false, true, true},
        {true, true, true, true},    {true, true, false, false}, {false, true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("always %1 setting %2 active %3")
                         .arg(c.alwaysVisible)
                         .arg(c.setting)
                         .arg(c.engineActive)
                         .toStdString());
        CoordinatorHarness h;
        EngineBadgeModel badge(*h.coordinator, [&] { return c.setting; }, c.alwaysVisible);
        h.coordinator->play(makeRequest(ContentKind::liveChannel));
        // runDue starts the first attempt; without it play leaves no engine active, as at the
        // start of the run above.
        if (c.engineActive)
            h.clock.runDue();
        EXPECT_EQ(badge.isShown(), c.shown);
        EXPECT_EQ(badge.text(), c.shown ? QStringLiteral("VLC") : QString());
    }
}

// The setting is not watched: the badge reads it only when the active engine changes.
TEST(EngineBadgeTest, ReadsTheSettingWhenItIsNextEvaluated)
{
    CoordinatorHarness h;
    bool setting = false;
    int reads = 0;
    EngineBadgeModel badge(*h.coordinator, [&] {
        ++reads;
        return setting;
    });
    h.coordinator->play(makeRequest(ContentKind::liveChannel));
    h.clock.runDue();
    EXPECT_FALSE(badge.isShown());

    setting = true; // switched in the settings screen
    // The setting changed, but nothing re-evaluated it, so the badge is still hidden.
    EXPECT_FALSE(badge.isShown());
    const int readsBefore = reads;
    // At 12 s the run switches to Qt Multimedia, which makes the badge read the setting again.
    h.clock.advance(12s); // the next change of the active engine
    EXPECT_GT(reads, readsBefore);
    EXPECT_TRUE(badge.isShown());
    EXPECT_EQ(badge.text(), "QT MULTIMEDIA");
    EXPECT_EQ(badge.accessibleName(), "Active engine: Qt Multimedia");
    EXPECT_EQ(badge.dotColor(), QColor::fromRgbF(0.13f, 0.72f, 0.83f));

    // Always-visible now keeps the badge up even with the setting off; at 20 s it names MPV.
    badge.setAlwaysVisible(true);
    setting = false;
    h.clock.advance(8s);
    EXPECT_EQ(badge.text(), "MPV");
}

TEST(EngineBadgeTest, EngineNamesAndColours)
{
    EXPECT_EQ(EngineBadgeModel::engineName(PlayerKind::vlc), "VLC");
    EXPECT_EQ(EngineBadgeModel::engineName(PlayerKind::mpv), "MPV");
    EXPECT_EQ(EngineBadgeModel::engineName(PlayerKind::avplayer), "Qt Multimedia");
    EXPECT_EQ(EngineBadgeModel::engineColor(PlayerKind::vlc), QColor::fromRgbF(1.0f, 0.52f, 0.0f));
}

// ---- the QML views ----

class ToastBadgeViewTest : public ::testing::Test
{
protected:
    // The coordinator's QML types are registered once for the whole suite, before any view is
    // made.
    static void SetUpTestSuite() { PlaybackCoordinator::registerQmlTypes(); }

    // The views' controls come from the application's own style, as in the
    // program.
    ToastBadgeViewTest() { ApplicationQmlTypes::prepareEngine(engine); }

    // Loads a view into the fixture's engine with its initial properties. A failed load shows the
    // component's errors; the caller then stops on a null view.
    std::unique_ptr<QQuickItem> create(const char *file, const QVariantMap &properties)
    {
        QQmlComponent component(&engine, QUrl::fromLocalFile(qmlPath(file)));
        std::unique_ptr<QObject> object(component.createWithInitialProperties(properties));
        EXPECT_TRUE(object) << component.errorString().toStdString();
        return std::unique_ptr<QQuickItem>(qobject_cast<QQuickItem *>(object.release()));
    }

    QQmlEngine engine;
};

TEST_F(ToastBadgeViewTest, ToastShowsTheFallbackTextOnOneLine)
{
    struct Case
    {
        int width;
        int pixelSize;  // of the text on screen
        bool truncated;
    };
    // Wide enough: the full size. Too narrow: shrunk to three quarters of
    // 12 and then cut; never a second line.
    const Case cases[] = {{700, 12, false}, {200, 9, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        CoordinatorHarness h;
        StatusToastModel toast(*h.coordinator);
        auto view = create("PlaybackStatusToastView.qml", {{"model", QVariant::fromValue(&toast)}, {"width", c.width}});
        ASSERT_TRUE(view);
        EXPECT_FALSE(view->property("shown").toBool());

        h.coordinator->play(makeRequest(ContentKind::liveChannel));
        h.clock.advance(12s);
        EXPECT_TRUE(view->property("shown").toBool());
        // The label is found by its objectName.
        auto *label = view->findChild<QObject *>("toastText");
        ASSERT_TRUE(label);
        EXPECT_EQ(label->property("text").toString(),
                  QString::fromUtf8("VLC couldn't play this stream — trying Qt Multimedia…"));
        EXPECT_EQ(label->property("lineCount").toInt(), 1);
        // fontInfo gives the size actually drawn, after any shrinking.
        EXPECT_EQ(label->property("fontInfo").toMap().value("pixelSize").toInt(), c.pixelSize);
        EXPECT_EQ(label->property("truncated").toBool(), c.truncated);

        // 12 s + 14 s = 26 s, when the third engine has failed too.
        h.clock.advance(14s); // libmpv never starts either: failed at 26 s
        EXPECT_FALSE(view->property("shown").toBool());
        // The text stays while the toast leaves.
        EXPECT_FALSE(label->property("text").toString().isEmpty());
    }
}

TEST_F(ToastBadgeViewTest, BadgeNamesTheActiveEngine)
{
    CoordinatorHarness h;
    EngineBadgeModel badge(*h.coordinator, [] { return false; });
    // The view's alwaysVisible is handed to the model, as the next check shows.
    auto view = create("EngineBadgeView.qml", {{"model", QVariant::fromValue(&badge)}, {"alwaysVisible", true}});
    ASSERT_TRUE(view);
    EXPECT_TRUE(badge.alwaysVisible());
    EXPECT_FALSE(view->isVisible());

    // The setting picks MPV first; Qt Multimedia's start delay is not reached before the checks
    // below.
    h.avplayer.startAfter = 300ms;
    h.settings.playerEngine = AppSettings::PlayerEngine::mpv;
    h.coordinator->play(makeRequest(ContentKind::liveChannel));
    // Runs the first attempt, so an engine is active.
    h.clock.runDue();
    EXPECT_TRUE(view->isVisible());
    auto *label = view->findChild<QObject *>("badgeText");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->property("text").toString(), "MPV");

    // With the setting off, clearing always-visible on the view hides the badge at once.
    view->setProperty("alwaysVisible", false);
    EXPECT_FALSE(view->isVisible());
}
