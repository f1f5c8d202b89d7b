// Search, favourites and history on a real (virtual) X display: the probe
// program reaches each through the bottom bar of the main navigation, in
// the light and the dark theme, and opens a film, a series and a channel
// from each; it reports what opened.

#include "tests/gui/VirtualDisplay.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

QMap<QString, QString> runProbe(const VirtualDisplay &display, const QString &theme, QString *errors)
{
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display.name());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    probe.setProcessEnvironment(env);
    const QString out = QStringLiteral(ZUMLI_GUI_OUTPUT_DIR);
    QDir().mkpath(out);
    probe.start(QStringLiteral(ZUMLI_COLLECTIONS_PROBE), { out, theme });
    if (!probe.waitForFinished(240000)) {
        probe.kill();
        probe.waitForFinished();
    }
    *errors = QString::fromUtf8(probe.readAllStandardError());
    QMap<QString, QString> facts;
    for (const QString &line : QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            facts.insert(line.left(equals), line.mid(equals + 1));
    }
    facts.insert(QStringLiteral("exit"), QString::number(probe.exitCode()));
    return facts;
}

class CollectionScreensOnX11 : public ::testing::TestWithParam<const char *>
{
};

TEST_P(CollectionScreensOnX11, BarLeadsToEachScreenAndItsCardsOpenFilmSeriesAndLiveTV)
{
    VirtualDisplay display;
    ASSERT_TRUE(display.isValid()) << display.error().toStdString();
    QString errors;
    const QMap<QString, QString> f = runProbe(display, QString::fromLatin1(GetParam()), &errors);
    const auto is = [&f](const char *key) { return f.value(QString::fromLatin1(key)); };
    ASSERT_EQ(is("exit"), QStringLiteral("0")) << errors.toStdString();

    struct Expected
    {
        const char *key;
        const char *value;
    };
    const Expected expected[] = {
        { "search.shown", "true" },
        // "deniz" is in one film, one series and one channel.
        { "search.count", "3 results" },
        { "search.film", "film:Deniz Feneri" },
        { "search.series", "series:Deniz Yıldızı" },
        { "search.channel", "liveTV:Deniz TV" },
        { "search.none", "true" },
        { "favorites.badge", "3 FAVORITES" },
        { "favorites.film", "film:Dağ Evi" },
        { "favorites.series", "series:Kuzey Rüzgarı" },
        { "favorites.channel", "liveTV:Spor HD" },
        { "history.badge", "3 RECORDS" },
        { "history.movies.screen", "historyMovies" },
        { "history.movies.open", "film:Son Yaz" },
        { "history.series.screen", "historySeries" },
        { "history.series.open", "series:Deniz Yıldızı" },
        { "history.channels.screen", "historyChannels" },
        { "history.channels.open", "liveTV:Haber 24" },
    };
    for (const Expected &e : expected)
        EXPECT_EQ(is(e.key), QString::fromUtf8(e.value)) << e.key << "\n" << errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Themes, CollectionScreensOnX11, ::testing::Values("light", "dark"));

} // namespace
