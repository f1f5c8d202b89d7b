// Settings changed while a film plays, on a real (virtual) X display: a
// probe program plays a local film through the real coordinator and libvlc
// and changes the subtitle style and the buffer level on the settings
// screen; this test reads its report.

#include "VirtualDisplay.h"

#include <gtest/gtest.h>

TEST(SettingsWhilePlayingOnX11, StyleAndBufferChangesKeepThePositionPauseAndSubtitleFile)
{
    VirtualDisplay display;
    ASSERT_TRUE(display.isValid()) << display.error().toStdString();

    const ProbeReport report = display.runProbe(QStringLiteral(ZUMLI_SETTINGS_PLAYING_PROBE), {}, 180000);
    const std::string errors = report.errors.toStdString();
    ASSERT_TRUE(report.finished) << errors;
    ASSERT_EQ(report.exitCode, 0) << errors;
    const auto fact = [&](const char *key) { return report.fact(key); };
    const auto number = [&](const char *key) { return report.number(key); };

    ASSERT_EQ(fact("playing"), QStringLiteral("vlc")) << errors;
    ASSERT_EQ(fact("settings.view"), QStringLiteral("true")) << errors;
    EXPECT_EQ(fact("subtitle.loaded"), QStringLiteral("true"));

    // The subtitle size: libvlc starts the stream again, which goes on
    // playing from where it was (not from 0:00), with the subtitle file.
    EXPECT_EQ(fact("style.toast"), QStringLiteral("Applying settings..."));
    EXPECT_EQ(fact("style.restarted"), QStringLiteral("true"));
    EXPECT_GT(number("style.before"), 5.0);
    // Where it went on from, read as soon as it played again there, and
    // back there by a seek, not by playing on from 0:00.
    EXPECT_GE(number("style.after"), number("style.before") - 1.0)
        << "positions told: " << fact("style.trail").toStdString();
    EXPECT_GE(number("style.step"), 1.0) << "positions told: " << fact("style.trail").toStdString();
    EXPECT_LT(number("style.after"), number("style.before") + 6.0);
    EXPECT_EQ(fact("style.playing"), QStringLiteral("true"));
    EXPECT_EQ(fact("style.subtitle"), QStringLiteral("true"));
    EXPECT_GT(number("style.frames.changed"), 0.001);

    // The buffer level while paused: started again, it stays paused where
    // it was, with the subtitle file; the level is stored.
    EXPECT_EQ(fact("buffer.toast"), QStringLiteral("Applying settings..."));
    EXPECT_EQ(fact("buffer.restarted"), QStringLiteral("true"));
    EXPECT_EQ(fact("buffer.back"), QStringLiteral("true"));
    EXPECT_NEAR(number("buffer.after"), number("buffer.before"), 1.5)
        << "what the engine told from the restart on: " << fact("resume.trace").toStdString();
    EXPECT_EQ(fact("buffer.playing"), QStringLiteral("false"));
    EXPECT_EQ(fact("buffer.subtitle"), QStringLiteral("true"));
    EXPECT_EQ(fact("buffer.stored"), QStringLiteral("true"));
    EXPECT_EQ(fact("resumed"), QStringLiteral("true"));
}
