// The floating mini-player window on a real (virtual) X display: a probe
// program opens it from a calling window, drags its handle, presses Escape
// and opens it again; the X server must show the window where and how the
// program asked.

#include "VirtualDisplay.h"

#include <QMap>
#include <QRect>
#include <gtest/gtest.h>

namespace {

QRect parseRect(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return QRect();
    return QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
}

} // namespace

TEST(MiniPlayerWindowOnX11, OpensFramelessOnTopAtTheBottomRightResizesByItsHandleAndClosesOnEscape)
{
    VirtualDisplay display;
    ASSERT_TRUE(display.isValid()) << display.error().toStdString();

    const ProbeReport report = display.runProbe(QStringLiteral(ZUMLI_MINIPLAYER_PROBE), {}, 60000);
    const QString &errors = report.errors;
    ASSERT_TRUE(report.finished) << errors.toStdString();
    ASSERT_EQ(report.exitCode, 0) << errors.toStdString();
    const QMap<QString, QString> &facts = report.facts;

    // Opened at the bottom-right of the available area, 24 from its edges,
    // at 460 x 259, and the X server has it there.
    const QRect available = parseRect(facts.value(QStringLiteral("available")));
    ASSERT_FALSE(available.isEmpty()) << errors.toStdString();
    const QRect expected(available.x() + available.width() - 460 - 24,
        available.y() + available.height() - 259 - 24, 460, 259);
    EXPECT_EQ(parseRect(facts.value(QStringLiteral("opened"))), expected);
    EXPECT_EQ(parseRect(facts.value(QStringLiteral("x11.opened"))), expected);

    // Kept above other windows, out of the task bar, without decorations,
    // never smaller than 320 x 180.
    EXPECT_TRUE(facts.value(QStringLiteral("x11.state"))
                    .split(QLatin1Char(' '))
                    .contains(QStringLiteral("_NET_WM_STATE_ABOVE")))
        << facts.value(QStringLiteral("x11.state")).toStdString();
    // On every desktop.
    EXPECT_TRUE(facts.value(QStringLiteral("x11.state"))
                    .split(QLatin1Char(' '))
                    .contains(QStringLiteral("_NET_WM_STATE_STICKY")))
        << facts.value(QStringLiteral("x11.state")).toStdString();
    EXPECT_EQ(facts.value(QStringLiteral("x11.desktop")), QStringLiteral("4294967295"));
    EXPECT_TRUE(
        facts.value(QStringLiteral("x11.type")).contains(QStringLiteral("_NET_WM_WINDOW_TYPE_UTILITY")))
        << facts.value(QStringLiteral("x11.type")).toStdString();
    EXPECT_EQ(facts.value(QStringLiteral("x11.decorations")), QStringLiteral("0"));
    EXPECT_EQ(facts.value(QStringLiteral("x11.minimum")), QStringLiteral("320,180"));

    // The handle dragged 100 to the left and 10 up: 560 x 315 around the
    // same bottom-right corner.
    const QRect resized(expected.right() - 560 + 1, expected.bottom() - 315 + 1, 560, 315);
    EXPECT_EQ(parseRect(facts.value(QStringLiteral("resized"))), resized);
    EXPECT_EQ(parseRect(facts.value(QStringLiteral("x11.resized"))), resized);
    // Dragged far to the right: the minimum, same corner.
    const QRect smallest(expected.right() - 320 + 1, expected.bottom() - 180 + 1, 320, 180);
    EXPECT_EQ(parseRect(facts.value(QStringLiteral("smallest"))), smallest);
    EXPECT_EQ(parseRect(facts.value(QStringLiteral("x11.smallest"))), smallest);

    // Escape in the calling window closes it, turns the binding off and goes
    // nowhere else; the X window is gone.
    EXPECT_EQ(facts.value(QStringLiteral("closed")), QStringLiteral("yes"));
    EXPECT_EQ(facts.value(QStringLiteral("presented")), QStringLiteral("no"));
    EXPECT_EQ(facts.value(QStringLiteral("hostEscapes")), QStringLiteral("0"));
    EXPECT_EQ(facts.value(QStringLiteral("x11.destroyed")), QStringLiteral("yes"));

    // Opened again: a new window at the initial frame; closed by the binding.
    EXPECT_EQ(facts.value(QStringLiteral("newWindow")), QStringLiteral("yes"));
    EXPECT_EQ(parseRect(facts.value(QStringLiteral("reopened"))), expected);
    EXPECT_EQ(parseRect(facts.value(QStringLiteral("x11.reopened"))), expected);
    EXPECT_EQ(facts.value(QStringLiteral("closedByBinding")), QStringLiteral("yes"));
    // The keyboard goes to the mini-player when it opens and back to the
    // calling window when it closes, with no click in between.
    EXPECT_EQ(facts.value(QStringLiteral("activeWhenOpened")), QStringLiteral("yes"));
    EXPECT_EQ(facts.value(QStringLiteral("hostActiveAfterClose")), QStringLiteral("yes"));
}
