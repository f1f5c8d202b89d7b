/*
 * Tests the pure helpers behind the player screens: time texts, where a seek or a drag on the bar
 * lands, and the raw names of the track selector tabs.
 */
#include "app/screens/player/PlayerSteps.h"
#include "app/screens/player/PlayerFormat.h"
#include "app/screens/player/TrackSelectorTab.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(PlayerFormatTest, TimeTexts)
{
    // Any value that is not a finite, non-negative, sensible time shows as "0:00". Fractions are
    // cut, not rounded, so 59.9 reads "0:59" and 3599.99 reads "59:59". Hours appear only from
    // 3600 on.
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        double seconds;
        const char *text;
    } cases[] = {
        { 0, "0:00" },
        { 59.9, "0:59" },
        { 600, "10:00" },
        { 3599.99, "59:59" },
        { 3600, "1:00:00" },
        { 3725.5, "1:02:05" },
        { 36000, "10:00:00" },
        { inf, "0:00" },
        { -inf, "0:00" },
        { std::numeric_limits<double>::quiet_NaN(), "0:00" },
        { -5, "0:00" },
        { 1e300, "0:00" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(PlayerFormat::formatTime(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(PlayerStepsTest, SeekTargetsStayInsideTheFilm)
{
    const struct
    {
        // A duration of 0 or NaN stands for a stream with no known length. The target is then kept
        // only from going below 0, never capped at an end.
        double position, delta, duration, target;
    } cases[] = {
        { 100, 30, 600, 130 },
        { 95, 10, 100, 100 }, // forward near the end stops at the end
        { 4, -10, 100, 0 }, // backward near the start stops at 0
        { 5, -10, 600, 0 },
        // A stream that reports no length: forward goes forward, not to 0:00.
        { 100, 10, 0, 110 },
        { 100, 10, std::numeric_limits<double>::quiet_NaN(), 110 },
        { 3, -10, 0, 0 },
    };
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(PlayerSteps::seekTarget(c.position, c.delta, c.duration), c.target)
            << c.position << " + " << c.delta << " of " << c.duration;
    }
}

TEST(PlayerStepsTest, ScrubTargetsClampToTheBarAndNeedALength)
{
    EXPECT_DOUBLE_EQ(PlayerSteps::scrubTarget(0.5, 600), 300);
    EXPECT_DOUBLE_EQ(PlayerSteps::scrubTarget(-0.2, 600), 0);
    EXPECT_DOUBLE_EQ(PlayerSteps::scrubTarget(1.7, 600), 600);
    // With no length the target is negative, so a caller can tell that the drag maps to no time.
    EXPECT_LT(PlayerSteps::scrubTarget(0.5, 0), 0) << "no length: the bar maps to no time";
}

TEST(TrackSelectorTabTest, RawValuesInOrder)
{
    ASSERT_EQ(allTrackSelectorTabs().size(), 2);
    EXPECT_EQ(toRaw(allTrackSelectorTabs().at(0)), QStringLiteral("audio"));
    EXPECT_EQ(toRaw(allTrackSelectorTabs().at(1)), QStringLiteral("subtitle"));
    EXPECT_EQ(fromRaw<TrackSelectorTab>(u"subtitle"), TrackSelectorTab::subtitle);
    // Matching is exact and case-sensitive: "Audio" is not "audio", and an empty name gives no
    // tab.
    EXPECT_EQ(fromRaw<TrackSelectorTab>(u"Audio"), std::nullopt);
    EXPECT_EQ(fromRaw<TrackSelectorTab>(u""), std::nullopt);
}

} // namespace
