/*
 * Tests drive a QuietCollector through an injected clock and a counting callback, so time moves
 * only when a step sets it. The table test replays change, input and check steps at given
 * milliseconds against a 2000 ms quiet time. After the steps it compares how many collections ran
 * and whether the collector still waits. The last test sends real events to a QWindow: a mouse
 * move restarts the quiet time and an update request does not. It then lets a collector's own
 * timer run the check.
 */
#include "app/shell/QuietCollector.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Steps at a time in milliseconds: "change T" (another screen), "input T"
// (the user acts on the window), "check T" (the quiet timer fires); quiet
// time 2000.
struct Case
{
    const char *name;
    QStringList steps;
    int collections; // at the end
    bool waiting; // still waiting at the end
};

class QuietCollectorSteps : public ::testing::TestWithParam<Case>
{};

TEST_P(QuietCollectorSteps, CollectsOnceTheWindowIsQuietAfterAChange)
{
    qint64 now = 0;
    int collections = 0;
    // The first lambda counts collections and the second is the clock, read through the captured
    // now, so the collector always sees the time the current step set.
    QuietCollector collector([&] { ++collections; }, [&] { return now; });
    collector.setQuietMs(2000);
    for (const QString &step : GetParam().steps) {
        const QStringList parts = step.split(u' ');
        // Each step is a verb and a time in milliseconds, and now is set before the call, so
        // "input 1500" means userActed is called at 1500.
        now = parts[1].toLongLong();
        if (parts[0] == u"change")
            collector.screenChanged();
        else if (parts[0] == u"input")
            collector.userActed();
        else
            collector.check();
    }
    EXPECT_EQ(collections, GetParam().collections);
    EXPECT_EQ(collector.isWaiting(), GetParam().waiting);
}

// In anInputStartsTheQuietTimeAgain, the input at 1500 restarts the quiet time, so the check at
// 2000 finds only 500 ms and nothing is collected; at 3500 a full 2000 ms have passed.
INSTANTIATE_TEST_SUITE_P(Steps, QuietCollectorSteps,
    ::testing::Values(Case { "quietAfterAChange", { "change 0", "check 2000" }, 1, false },
        Case { "notYetQuietLongEnough", { "change 0", "check 1999" }, 0, true },
        Case { "anInputStartsTheQuietTimeAgain", { "change 0", "input 1500", "check 2000" }, 0, true },
        Case { "quietAfterTheLastInput", { "change 0", "input 1500", "check 2000", "check 3500" }, 1, false },
        Case { "anInputBeforeTheChangeDoesNotCount", { "input 900", "change 1000", "check 3000" }, 1, false },
        Case { "inputWithoutAChangeCollectsNothing", { "input 0", "check 5000" }, 0, false },
        Case { "onceForSeveralChanges", { "change 0", "change 500", "check 2500", "check 9000" }, 1, false },
        Case { "aLaterChangeAfterCollectingWaitsAgain",
            { "change 0", "check 2000", "change 3000", "check 4000" }, 1, true },
        Case { "andCollectsAgain", { "change 0", "check 2000", "change 3000", "check 5000" }, 2, false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(QuietCollector, TheUsersInputOnTheWindowAndItsOwnTimerDriveIt)
{
    // Input on the window keeps it waiting; what the window draws does not.
    qint64 now = 0;
    int collections = 0;
    QWindow window;
    QuietCollector collector([&] { ++collections; }, [&] { return now; });
    collector.setQuietMs(2000);
    collector.setWindow(&window);
    collector.screenChanged();
    now = 1500;
    // With the window set, this mouse move at 1500 counts as input without userActed being called.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &move);
    now = 2000;
    // An update request is drawing, not input, so the quiet time still runs from 1500 and the
    // check at 2000 finds only 500 ms.
    QEvent update(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window, &update);
    collector.check();
    EXPECT_EQ(collections, 0);
    EXPECT_TRUE(collector.isWaiting());
    now = 3500;
    collector.check();
    EXPECT_EQ(collections, 1);

    // Its own timer fires the check, however late.
    collections = 0;
    QuietCollector timed([&] { ++collections; }, [&] { return now; });
    // A 1 ms quiet time, with the clock already 5 ms past the change, lets the collector's own
    // timer find the window quiet whenever it fires.
    timed.setQuietMs(1);
    timed.screenChanged();
    now += 5;
    QDeadlineTimer deadline(30000);
    while (collections == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(collections, 1);
    EXPECT_FALSE(timed.isWaiting());
}

} // namespace
