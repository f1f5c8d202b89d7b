// When a held start position counts as reached: a time near it, then a
// greater one; near means within a few seconds, but never within half the
// position, so a player that plays on from the start is not taken to be at
// a position a few seconds in.

#include "app/playback/StartPositionHold.h"

#include <gtest/gtest.h>

#include <QList>

using namespace std::chrono_literals;

TEST(StartPositionHoldTest, ReachedOnlyByPlayingOnFromATimeNearThePosition)
{
    struct Case
    {
        const char *name;
        double target;
        QList<double> times; // one a reading, 0.25 s apart
        int reachedAt; // index of the reading that releases it; -1: held
    };
    const Case cases[] = {
        { "the asked time twice, then on", 600, { 600.0, 600.0, 600.2 }, 2 },
        { "a key frame before it", 600, { 596.0, 596.3 }, 1 },
        { "too far before it", 600, { 594.0, 594.3 }, -1 },
        { "a film a few seconds in, on from the start", 4.5, { 0.3, 0.55, 0.8 }, -1 },
        { "a film three seconds in, on from the start", 3, { 0.3, 0.55 }, -1 },
        { "a film three seconds in, on from a second before", 3, { 2.0, 2.25 }, 1 },
        { "a film ten seconds in, on from a key frame", 10, { 5.5, 5.75 }, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StartPositionHold hold;
        hold.sent(c.target, 0ms);
        PlaybackClock::Duration now = 0ms;
        for (int i = 0; i < c.times.size(); ++i) {
            now += 250ms;
            hold.update(c.times[i], true, now);
            EXPECT_EQ(hold.target().has_value(), c.reachedAt < 0 || i < c.reachedAt) << "reading " << i;
        }
    }
}
