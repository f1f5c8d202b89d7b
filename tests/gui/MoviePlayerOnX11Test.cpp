// The film player on a real (virtual) X display: a probe program plays a
// local film with two audio tracks and a subtitle through the real
// coordinator and libvlc, and works the player; this test reads its report.

#include "VirtualDisplay.h"

#include <gtest/gtest.h>

TEST(MoviePlayerOnX11, PlaysTracksResizesSubtitlesFloatsAndSavesOnClose)
{
    VirtualDisplay display;
    ASSERT_TRUE(display.isValid()) << display.error().toStdString();

    const ProbeReport report = display.runProbe(QStringLiteral(ZUMLI_MOVIEPLAYER_PROBE), {}, 150000);
    const std::string errors = report.errors.toStdString();
    ASSERT_TRUE(report.finished) << errors;
    ASSERT_EQ(report.exitCode, 0) << errors;
    const auto fact = [&](const char *key) { return report.fact(key); };
    const auto number = [&](const char *key) { return report.number(key); };

    // Played by libvlc through the coordinator; frames change under the
    // controls, which are shown with the side panel.
    EXPECT_EQ(fact("playing"), QStringLiteral("vlc")) << errors;
    EXPECT_GT(number("frames.changed"), 0.001);
    EXPECT_EQ(fact("controls.visible"), QStringLiteral("true"));
    EXPECT_EQ(fact("sidepanel"), QStringLiteral("true"));
    EXPECT_EQ(fact("sidepanel.at.once").toStdString(), "Probe Film");

    // Both audio tracks are listed; the subtitle track switches on and off.
    EXPECT_TRUE(fact("audio.tracks").contains(QStringLiteral("English")))
        << fact("audio.tracks").toStdString();
    EXPECT_TRUE(fact("audio.tracks").contains(QStringLiteral("Türkçe")))
        << fact("audio.tracks").toStdString();
    EXPECT_GE(fact("subtitle.count").toInt(), 2);
    EXPECT_EQ(fact("subtitle.switched"), QStringLiteral("true"));
    EXPECT_EQ(fact("subtitle.off"), QStringLiteral("true"));

    // A subtitle size change keeps the position (the film goes on, not
    // from 0:00).
    EXPECT_GT(number("size.before"), 1.0);
    EXPECT_EQ(fact("size.restarted"), QStringLiteral("true")) << "libvlc was not made anew";
    EXPECT_GE(number("size.after"), number("size.before") - 0.5)
        << "positions told: " << fact("size.trail").toStdString();
    // Back there by a seek, not by playing on from 0:00.
    EXPECT_GE(number("size.step"), 1.0) << "positions told: " << fact("size.trail").toStdString();
    // ...and the subtitle track that was chosen.
    EXPECT_EQ(fact("size.subtitle.kept"), QStringLiteral("true"))
        << "current track " << fact("size.subtitle.current").toStdString();

    // The downloaded file is listed under its label and selected.
    EXPECT_TRUE(fact("subtitle.tracks").contains(QString::fromUtf8("Türkçe · OpenSubtitles")))
        << fact("subtitle.tracks").toStdString();
    EXPECT_EQ(fact("subtitle.downloaded.current"), QStringLiteral("true"));

    // The mini player shows moving pictures and the film keeps playing.
    EXPECT_EQ(fact("mini.open"), QStringLiteral("true"));
    EXPECT_GT(number("mini.frames.changed"), 0.0005);
    EXPECT_EQ(fact("mini.advanced"), QStringLiteral("true"));

    // Closed past 30 s: the position is saved for the detail page's resume
    // offer, playback stops and the screen goes.
    EXPECT_GT(number("closed.at"), 30);
    EXPECT_NEAR(number("saved.position"), number("closed.at"), 0.01);
    EXPECT_EQ(fact("navigation.cleared"), QStringLiteral("true"));
    EXPECT_EQ(fact("coordinator.after"), QStringLiteral("idle"));
}
