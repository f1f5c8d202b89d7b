/*
 * Checks how SeekAccumulator gathers step presses into one seek. Each press of +1 or -1 adds ten
 * seconds in its direction and restarts a wait on a ManualPlaybackClock. Only when the clock
 * passes that wait with no further press does ready fire with the summed seconds. The fixture
 * records every ready value in applied, so a test steps time by hand and then reads what was
 * applied and what the overlay showed.
 */
#include "app/screens/player/SeekAccumulator.h"
#include "app/playback/ManualPlaybackClock.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

struct SeekAccumulatorTest : ::testing::Test
{
    // Time moves only when a test calls advance, so the accumulator's wait can be stepped exactly.
    ManualPlaybackClock clock;
    SeekAccumulator seek { clock };
    QList<double> applied;

    SeekAccumulatorTest()
    {
        QObject::connect(&seek, &SeekAccumulator::ready, [this](double seconds) { applied.append(seconds); });
    }
};

TEST_F(SeekAccumulatorTest, PressesCloseTogetherMakeOneSeek)
{
    QStringList overlay;
    for (int press = 0; press < 3; ++press) {
        seek.accumulate(+1);
        overlay.append(seek.overlayText());
        clock.advance(300ms);
    }
    EXPECT_EQ(overlay, (QStringList { "+10s", "+20s", "+30s" }));
    EXPECT_TRUE(applied.isEmpty()) << "each press pushes the seek further";
    // The last press is already 300 ms old with nothing applied, and 100 ms more fires the seek.
    // So the wait is longer than 300 ms and at most 400 ms.
    clock.advance(100ms);
    EXPECT_EQ(applied, QList<double> { 30 });
    EXPECT_EQ(seek.accumulatedSeek(), 0);
    EXPECT_EQ(seek.direction(), 0);
}

TEST_F(SeekAccumulatorTest, ReversingStartsOverWithOneStep)
{
    seek.accumulate(+1);
    seek.accumulate(+1);
    // A press against the gathered direction throws away the +20 instead of subtracting from it,
    // leaving a single -10 step.
    seek.accumulate(-1);
    EXPECT_EQ(seek.overlayText(), QStringLiteral("-10s"));
    clock.advance(400ms);
    EXPECT_EQ(applied, QList<double> { -10 });
}

// The overlay fades out after the seek: it keeps showing the amount that
// was applied, not "0s".
TEST_F(SeekAccumulatorTest, TheAppliedAmountStaysWhileTheOverlayFades)
{
    seek.accumulate(-1);
    seek.accumulate(-1);
    clock.advance(400ms);
    ASSERT_EQ(applied, QList<double> { -20 });
    EXPECT_EQ(seek.accumulatedSeek(), 0) << "the overlay is told to go";
    EXPECT_EQ(seek.overlayText(), QStringLiteral("-20s"));
    EXPECT_EQ(seek.shownSeek(), -20);
    seek.accumulate(+1);
    EXPECT_EQ(seek.overlayText(), QStringLiteral("+10s")) << "a new seek shows its own amount";
    seek.cancel();
    EXPECT_EQ(seek.overlayText(), QStringLiteral("+10s"));
}

TEST_F(SeekAccumulatorTest, AHeldKeySeeksOnceNotOncePerRepeat)
{
    // Key repeat at 30 per second for three seconds.
    for (int repeat = 0; repeat < 90; ++repeat) {
        seek.accumulate(+1);
        // Each 33 ms gap restarts the wait before it can end, so the 90 presses at 10 s each add
        // up to the single 900.
        clock.advance(33ms);
    }
    EXPECT_TRUE(applied.isEmpty());
    clock.advance(400ms);
    EXPECT_EQ(applied, QList<double> { 900 });
}

TEST_F(SeekAccumulatorTest, CancelDropsTheGatheredSeek)
{
    seek.accumulate(-1);
    seek.cancel();
    clock.advance(1s);
    EXPECT_TRUE(applied.isEmpty());
    EXPECT_EQ(seek.accumulatedSeek(), 0);
    // Neither 0 nor 2 is a direction, so both are ignored and nothing becomes pending.
    seek.accumulate(0);
    seek.accumulate(2);
    EXPECT_FALSE(seek.isPending()) << "only -1 and +1 are directions";
}

} // namespace
