// The coordinator's milestone loop: every 2 s, while a stream plays, the
// active engine's position and duration go to the watch milestones.

#include "tests/app/CoordinatorTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Advances the clock in 100 ms steps and notes when each event first appears.
QMap<QString, qint64> eventTimes(CoordinatorHarness &h, std::chrono::milliseconds until)
{
    QMap<QString, qint64> times;
    while (h.clock.now() < until) {
        h.clock.advance(100ms);
        for (const RecordedEvent &event : h.backend->events) {
            if (!times.contains(event.name))
                times.insert(event.name, h.clock.now().count());
        }
    }
    return times;
}

} // namespace

TEST(CoordinatorMilestoneTest, PlayingFilmSendsEachMilestoneOnceAtTheTwoSecondTicks)
{
    CoordinatorHarness h;
    h.vlc.startAfter = 0ms; // position = seconds since load, confirmed at 0.2 s
    h.vlc.itemDuration = 400;
    h.coordinator->play(makeRequest(ContentKind::movie, "http://h/movie/u/p/7.mp4"));

    const QMap<QString, qint64> times = eventTimes(h, 400s);
    EXPECT_EQ(times.value("playback_start"), 200);
    // First tick at 2 s sets the baseline at position 2; 60 s watched at 62 s.
    EXPECT_EQ(times.value("watch_60s"), 62000);
    EXPECT_EQ(times.value("watch_5min"), 302000);
    // 90 % of 400 s is position 360, reached at the 360 s tick.
    EXPECT_EQ(times.value("watch_complete"), 360000);
    EXPECT_EQ(h.backend->named("watch_60s").size(), 1);
    EXPECT_EQ(h.backend->named("watch_5min").size(), 1);
    ASSERT_EQ(h.backend->named("watch_complete").size(), 1);
    EXPECT_EQ(h.backend->named("watch_complete").first().text("percent"), "90");
    EXPECT_EQ(h.backend->named("watch_complete").first().text("content_type"), "movie");
}

TEST(CoordinatorMilestoneTest, FeedsOnlyWhilePlayingAndStartsOverWithEachPlay)
{
    struct Case
    {
        const char *name;
        ContentKind content;
        std::optional<std::chrono::milliseconds> startAfter;
        int liveStopsAt; // s; 0: never stopped
        QStringList expectedWatchEvents;
    };
    const Case cases[] = {
        // Never confirmed and never counted started: nothing is fed.
        {"never plays", ContentKind::liveChannel, std::nullopt, 0, {}},
        // Plays on the third engine from 20.x s; baseline at the 22 s tick.
        {"plays after fallbacks", ContentKind::liveChannel, 0ms, 0, {"watch_60s"}},
        // Stopped before 60 s of watching: the tracker is gone.
        {"stopped early", ContentKind::episode, 0ms, 50, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CoordinatorHarness h;
        if (c.content == ContentKind::liveChannel)
            h.mpv.startAfter = c.startAfter; // only the last engine of the live order starts
        else
            h.vlc.startAfter = c.startAfter;
        h.coordinator->play(makeRequest(c.content));
        if (c.liveStopsAt > 0) {
            h.clock.advance(std::chrono::seconds(c.liveStopsAt));
            h.coordinator->stop();
        }
        h.clock.advance(std::chrono::seconds(90 - c.liveStopsAt));
        QStringList watchEvents;
        for (const QString &name : h.backend->names()) {
            if (name.startsWith("watch_"))
                watchEvents.append(name);
        }
        EXPECT_EQ(watchEvents, c.expectedWatchEvents);
        if (!c.expectedWatchEvents.isEmpty()) {
            EXPECT_EQ(h.backend->named("watch_60s").first().text("content_type"), "channel");
        }
    }
}

TEST(CoordinatorMilestoneTest, ANewPlayGetsAFreshTracker)
{
    CoordinatorHarness h;
    h.vlc.startAfter = 0ms;
    h.coordinator->play(makeRequest(ContentKind::liveChannel, "http://h/1.ts", "1"));
    h.clock.advance(70s);
    ASSERT_EQ(h.backend->named("watch_60s").size(), 1);
    // The second stream must be watched another 60 s from its own baseline.
    h.coordinator->play(makeRequest(ContentKind::liveChannel, "http://h/2.ts", "2"));
    h.clock.advance(61s);
    EXPECT_EQ(h.backend->named("watch_60s").size(), 1);
    h.clock.advance(2s);
    EXPECT_EQ(h.backend->named("watch_60s").size(), 2);
}

TEST(CoordinatorMilestoneTest, NothingIsSentWhileAnalyticsIsOff)
{
    CoordinatorHarness h;
    h.analytics.setEnabled(false);
    h.vlc.startAfter = 0ms;
    h.vlc.itemDuration = 100;
    h.coordinator->play(makeRequest(ContentKind::movie, "http://h/movie/u/p/7.mp4"));
    h.clock.advance(120s);
    EXPECT_EQ(h.coordinator->state(), PlaybackCoordinator::CoordinatorState::playing(PlayerKind::vlc));
    EXPECT_TRUE(h.backend->events.isEmpty());
}
