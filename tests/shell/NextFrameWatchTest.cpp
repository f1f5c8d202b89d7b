#include "app/shell/NextFrameWatch.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// What the render loop and the caller do, one step at a time: "arm",
// "disarm", "sync" (a frame synchronised), "swap" (the frame swapped);
// queued reports are delivered after each step.
struct Step
{
    const char *name;
    QStringList steps;
    int shown; // frameShown signals at the end
    bool armed; // still waiting at the end
};

class NextFrameWatchSequence : public ::testing::TestWithParam<Step>
{};

TEST_P(NextFrameWatchSequence, SignalsOnlyTheFrameSynchronisedAfterArming)
{
    QQuickWindow window;
    NextFrameWatch watch;
    watch.setFallbackMs(60000);
    watch.setWindow(&window);
    QSignalSpy shown(&watch, &NextFrameWatch::frameShown);
    for (const QString &step : GetParam().steps) {
        if (step == u"arm")
            watch.arm();
        else if (step == u"disarm")
            watch.disarm();
        else if (step == u"sync")
            emit window.afterSynchronizing();
        else if (step == u"swap")
            emit window.frameSwapped();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(shown.count(), GetParam().shown);
    EXPECT_EQ(watch.armed(), GetParam().armed);
}

INSTANTIATE_TEST_SUITE_P(Steps, NextFrameWatchSequence,
    ::testing::Values(Step { "armedFrame", { "arm", "sync", "swap" }, 1, false },
        Step { "frameSyncedBeforeArming", { "sync", "arm", "swap" }, 0, true },
        Step { "frameAfterTheOneInFlight", { "sync", "arm", "swap", "sync", "swap" }, 1, false },
        Step { "armingTwiceWaitsForOneFrame", { "arm", "sync", "arm", "swap" }, 1, false },
        Step { "onceOnly", { "arm", "sync", "swap", "sync", "swap" }, 1, false },
        Step { "disarmedBeforeTheSwap", { "arm", "sync", "disarm", "swap" }, 0, false },
        Step { "reportOfADisarmedRoundIgnored", { "arm", "sync", "disarm", "arm", "swap" }, 0, true },
        Step { "nextRoundAfterADisarmedOne", { "arm", "sync", "disarm", "arm", "swap", "sync", "swap" }, 1,
            false },
        Step { "swapWithoutArming", { "sync", "swap" }, 0, false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NextFrameWatch, AWindowWithoutFramesSignalsAfterTheFallbackTime)
{
    QQuickWindow window; // never shown: no frame comes
    NextFrameWatch watch;
    watch.setFallbackMs(30);
    watch.setWindow(&window);
    QSignalSpy shown(&watch, &NextFrameWatch::frameShown);
    watch.arm();
    EXPECT_TRUE(shown.wait(2000));
    EXPECT_FALSE(watch.armed());
    // Disarmed, the fallback does not fire either.
    watch.arm();
    watch.disarm();
    EXPECT_FALSE(shown.wait(100));
    EXPECT_EQ(shown.count(), 1);
}

TEST(NextFrameWatch, SignalsTheFrameOfARenderedWindow)
{
    QQuickWindow window;
    window.resize(64, 64);
    window.show();
    NextFrameWatch watch;
    watch.setFallbackMs(60000);
    watch.setWindow(&window);
    QSignalSpy shown(&watch, &NextFrameWatch::frameShown);
    watch.arm(); // asks for a frame
    EXPECT_TRUE(shown.wait(10000));
    EXPECT_EQ(shown.count(), 1);
    // A window changed after the watch was moved elsewhere is no longer heard.
    QQuickWindow other;
    watch.setWindow(&other);
    watch.arm();
    emit window.afterSynchronizing();
    emit window.frameSwapped();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.count(), 1);
}

} // namespace
