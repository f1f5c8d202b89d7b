// Search, favourites and history on a real (virtual) X display: the probe
// program reaches each through the bottom bar of the main navigation, in
// the light and the dark theme, and opens a film, a series and a channel
// from each; it reports what opened.

#include "tests/gui/VirtualDisplay.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

class CollectionScreensOnX11 : public ::testing::TestWithParam<const char *>
{
};

TEST_P(CollectionScreensOnX11, BarLeadsToEachScreenAndItsCardsOpenFilmSeriesAndLiveTV)
{
    VirtualDisplay display;
    ASSERT_TRUE(display.isValid()) << display.error().toStdString();
    const QString out = QStringLiteral(ZUMLI_GUI_OUTPUT_DIR);
    QDir().mkpath(out);
    const ProbeReport report = display.runProbe(
        QStringLiteral(ZUMLI_COLLECTIONS_PROBE), { out, QString::fromLatin1(GetParam()) }, 270000);
    ASSERT_TRUE(report.finished) << report.errors.toStdString();
    ASSERT_EQ(report.exitCode, 0) << report.errors.toStdString();

    struct Expected
    {
        const char *key;
        const char *value;
    };
    const Expected expected[] = {
        { "search.shown", "true" },
        { "search.discovery", "3 films, 2 series" },
        // "deniz" is in one film, one series and one channel.
        { "search.count", "3 results" },
        { "search.film", "film:Deniz Feneri" },
        { "search.series", "series:Deniz Yıldızı" },
        // Live TV with the channel in its player, on the channel's stream.
        { "search.channel", "liveTV:Deniz TV|31" },
        { "search.none", "true" },
        { "favorites.shown", "true" },
        { "favorites.badge", "3 FAVORITES" },
        { "favorites.film", "film:Dağ Evi" },
        { "favorites.series", "series:Kuzey Rüzgarı" },
        { "favorites.channel", "liveTV:Spor HD|32" },
        { "favorites.tabEmpty", "No Live TV favorites" },
        // All and Live TV in the sidebar, after the channel was removed.
        { "favorites.tabCounts", "2/0" },
        { "history.shown", "true" },
        { "history.badge", "3 RECORDS" },
        { "history.movies.screen", "historyMovies" },
        { "history.movies.open", "film:Son Yaz" },
        { "history.series.screen", "historySeries" },
        { "history.series.open", "series:Deniz Yıldızı" },
        { "history.channels.screen", "historyChannels" },
        { "history.channels.open", "liveTV:Haber 24|33" },
    };
    for (const Expected &e : expected)
        EXPECT_EQ(report.fact(e.key), QString::fromUtf8(e.value)) << e.key;
    if (HasFailure())
        ADD_FAILURE() << "what the probe wrote on standard error:\n" << report.errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Themes, CollectionScreensOnX11, ::testing::Values("light", "dark"));

} // namespace
