// The film library and film page on a real (virtual) X display: the probe
// program runs them in the main navigation over a loopback TMDB server, in
// the light and the dark theme, and reports what it saw.

#include "tests/gui/VirtualDisplay.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

class MoviesScreenOnX11 : public ::testing::TestWithParam<const char *>
{
};

TEST_P(MoviesScreenOnX11, LibraryHeartsListAndDetailWithTmdbResumeAndPersonPage)
{
    VirtualDisplay display;
    ASSERT_TRUE(display.isValid()) << display.error().toStdString();
    const QString out = QStringLiteral(ZUMLI_GUI_OUTPUT_DIR);
    QDir().mkpath(out);
    const ProbeReport report
        = display.runProbe(QStringLiteral(ZUMLI_MOVIES_PROBE), { out, QString::fromLatin1(GetParam()) }, 240000);
    const auto is = [&report](const char *key) { return report.fact(key); };
    ASSERT_TRUE(report.finished) << report.errors.toStdString();
    ASSERT_EQ(report.exitCode, 0) << report.errors.toStdString();

    // Grid with its cached posters, counts with grouping, thirteen rows.
    EXPECT_EQ(is("library.tiles"), QStringLiteral("true"));
    EXPECT_EQ(is("library.postersReady"), QStringLiteral("true"));
    EXPECT_EQ(is("library.count"), QStringLiteral("60 MOVIES"));
    EXPECT_EQ(is("library.railCount"), QStringLiteral("13 GENRES"));

    // A heart on a tile lights the banner; the banner's heart clears the tile.
    EXPECT_EQ(is("banner.favoriteAfterTileHeart"), QStringLiteral("true"));
    EXPECT_EQ(is("tile.favoriteAfterTileHeart"), QStringLiteral("true"));
    EXPECT_EQ(is("tile.favoriteAfterBannerHeart"), QStringLiteral("false"));
    EXPECT_EQ(is("store.favoriteAfterBannerHeart"), QStringLiteral("false"));

    EXPECT_EQ(is("list.rows"), QStringLiteral("true"));
    EXPECT_EQ(is("empty.panel"), QStringLiteral("true"));

    // The film page takes TMDB's title, trailer and cast.
    EXPECT_EQ(is("detail.shown"), QStringLiteral("true"));
    EXPECT_EQ(is("detail.title"), QStringLiteral("Neon Harbor: Director's Cut"));
    EXPECT_EQ(is("detail.trailer"), QStringLiteral("true"));
    EXPECT_EQ(is("detail.cast"), QStringLiteral("2"));

    // The person page opens from the cast and closes back to the film.
    EXPECT_EQ(is("person.opened"), QStringLiteral("true"));
    EXPECT_EQ(is("person.id"), QStringLiteral("77"));
    EXPECT_EQ(is("person.backOnDetail"), QStringLiteral("true"));

    // Half watched: the prompt, and the player starts at the stored position.
    EXPECT_EQ(is("resume.prompt"), QStringLiteral("true"));
    EXPECT_EQ(is("player.opened"), QStringLiteral("true"));
    EXPECT_EQ(is("player.movie"), QStringLiteral("1"));
    EXPECT_EQ(is("player.startPositions"), QStringLiteral("movie_start_position_1=3600"));
}

INSTANTIATE_TEST_SUITE_P(Themes, MoviesScreenOnX11, ::testing::Values("light", "dark"));

} // namespace
