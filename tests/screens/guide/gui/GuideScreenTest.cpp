// The guide screen on a real (virtual) X display, driven by a probe
// program: the category handed over by live TV, the detail panel and the
// hand-over of a channel to live TV.
#include "VirtualDisplay.h"

#include <QMap>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

QMap<QString, QString> runProbe(const VirtualDisplay &display, QString *errors)
{
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display.name());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(ZUMLI_GUIDE_PROBE), { QStringLiteral(ZUMLI_GUIDE_SHOTS_DIR) });
    if (!probe.waitForFinished(90000))
        probe.kill();
    *errors = QString::fromUtf8(probe.readAllStandardError());
    QMap<QString, QString> facts;
    for (const QString &line : QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0)
            facts.insert(line.left(equals), line.mid(equals + 1));
    }
    if (probe.exitCode() != 0)
        errors->append(QStringLiteral("\nprobe exit code %1").arg(probe.exitCode()));
    return facts;
}

} // namespace

TEST(GuideScreenOnX11, TakesTheHandedCategoryShowsAndClosesTheProgrammeAndOpensItsChannelInLiveTV)
{
    VirtualDisplay display;
    ASSERT_TRUE(display.isValid()) << display.error().toStdString();
    QString errors;
    const QMap<QString, QString> facts = runProbe(display, &errors);
    ASSERT_EQ(facts.value(QStringLiteral("done")), QStringLiteral("true")) << errors.toStdString();

    // The chip of the handed category is lit, the category remembered, and
    // the hand-over gone a tenth of a second later: not at once (a timer
    // never fires early), and gone when the probe looks again (how much
    // later is up to the machine's load).
    EXPECT_EQ(facts.value(QStringLiteral("chips.count")), QStringLiteral("5"));
    EXPECT_EQ(facts.value(QStringLiteral("chips.selected")), QStringLiteral("Spor HD"));
    EXPECT_EQ(facts.value(QStringLiteral("handover.remembered")), QStringLiteral("2"));
    EXPECT_EQ(facts.value(QStringLiteral("handover.stillSet")), QStringLiteral("false"));
    const int clearedAfter = facts.value(QStringLiteral("handover.clearedAfterMs")).toInt();
    EXPECT_EQ(facts.value(QStringLiteral("handover.atAppearance")), QStringLiteral("2"));
    EXPECT_GE(clearedAfter, 50);

    // A programme click opens the panel; the next day closes it.
    EXPECT_EQ(facts.value(QStringLiteral("panel.afterClick")), QStringLiteral("true"));
    EXPECT_TRUE(facts.value(QStringLiteral("panel.headline")).startsWith(QStringLiteral("Spor ")));
    EXPECT_EQ(facts.value(QStringLiteral("panel.afterDayStep")), QStringLiteral("false"));
    EXPECT_EQ(facts.value(QStringLiteral("day.afterStep")), QStringLiteral("Tomorrow"));
    EXPECT_EQ(facts.value(QStringLiteral("nowMarker.today")), QStringLiteral("true"));
    EXPECT_EQ(facts.value(QStringLiteral("nowMarker.afterStep")), QStringLiteral("false"));
    EXPECT_EQ(facts.value(QStringLiteral("day.afterStepBack")), QStringLiteral("Today"));

    // "Open Channel" lands in live TV with the programme's channel.
    EXPECT_EQ(facts.value(QStringLiteral("open.selectedItem")), QStringLiteral("liveTV"));
    EXPECT_FALSE(facts.value(QStringLiteral("open.chosenChannel")).isEmpty());
    EXPECT_EQ(
        facts.value(QStringLiteral("open.liveTVChannel")), facts.value(QStringLiteral("open.chosenChannel")));
}
