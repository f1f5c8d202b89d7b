// The series library and series page on a real (virtual) X display: the
// probe program runs them in the main navigation over a loopback Xtream
// panel and TMDB server, in the light and the dark theme, and reports what
// it saw: the series tab, the page with TMDB's record, a season switch and
// the hand-off of an episode to the episode player with its start position.

#include "tests/gui/VirtualDisplay.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

class SeriesScreenOnX11 : public ::testing::TestWithParam<const char *>
{
};

TEST_P(SeriesScreenOnX11, SeriesTabToPageToEpisodePlayerWithTheStartPosition)
{
    VirtualDisplay display;
    ASSERT_TRUE(display.isValid()) << display.error().toStdString();
    const QString out = QStringLiteral(ZUMLI_GUI_OUTPUT_DIR);
    QDir().mkpath(out);
    const ProbeReport report
        = display.runProbe(QStringLiteral(ZUMLI_SERIES_PROBE), { out, QString::fromLatin1(GetParam()) }, 180000);
    const auto is = [&report](const char *key) { return report.fact(key); };
    ASSERT_TRUE(report.finished) << report.errors.toStdString();
    ASSERT_EQ(report.exitCode, 0) << report.errors.toStdString();

    EXPECT_EQ(is("library.tiles"), QStringLiteral("true"));
    EXPECT_EQ(is("detail.shown"), QStringLiteral("true"));

    // TMDB's record through the remembered id; the panel's three seasons.
    EXPECT_EQ(is("detail.title"), QStringLiteral("Kuzey Yıldızı: İlk Aşk"));
    EXPECT_EQ(is("detail.seasons"), QStringLiteral("3"));
    EXPECT_EQ(is("detail.trailer"), QStringLiteral("true"));
    EXPECT_EQ(is("detail.castCards"), QStringLiteral("10"));
    // S02E03 a quarter watched: the play button and the card continue it.
    EXPECT_EQ(is("detail.playTitle"), QStringLiteral("Continue"));
    EXPECT_EQ(is("detail.nextEpisode"), QStringLiteral("CONTINUE"));

    EXPECT_EQ(is("detail.episodesTitle"), QStringLiteral("Season 3 · Episodes"));
    EXPECT_EQ(is("card.title"), QStringLiteral("Chapter 1"));
    EXPECT_EQ(is("card.label"), QStringLiteral("S03 · E01 · 00:41:00"));
    EXPECT_EQ(is("card.playerOpened"), QStringLiteral("true"));
    EXPECT_EQ(is("card.playing"), QStringLiteral("S3E1"));

    EXPECT_EQ(is("play.playerOpened"), QStringLiteral("true"));
    EXPECT_EQ(is("play.playing"), QStringLiteral("S2E3"));
    EXPECT_EQ(is("play.series"), QStringLiteral("Kuzey Yıldızı"));
    EXPECT_EQ(is("play.keyTaken"), QStringLiteral("true"));
    // An episode without a saved position starts from the top (-1); the
    // resumed one from its saved 600 s.
    EXPECT_EQ(is("startPositions"),
        QStringLiteral("episode_start_position_3001_3_1=-1,episode_start_position_3001_2_3=600"));
}

INSTANTIATE_TEST_SUITE_P(Themes, SeriesScreenOnX11, ::testing::Values("light", "dark"));

} // namespace
