#include "app/kit/EndlessMotion.h"
#include "app/kit/MotionRest.h"
#include "app/kit/WindowMotionRest.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Steps at a time in milliseconds, quiet time 8000:
//   "look T"     the window shown and active
//   "inactive T" shown, another window active
//   "hidden T"   minimised, hidden or covered (active or not)
//   "wake T"     the user's input, or something came on screen
//   "at T"       only the time passes
// then whether the motions run and how long until they rest.
struct Case
{
    const char *name;
    QStringList steps;
    bool running;
    qint64 untilRest;
    bool lookedAt;
};

class MotionRestSteps : public ::testing::TestWithParam<Case>
{};

TEST_P(MotionRestSteps, RunAfterAWakeWhileLookedAtAndRestAfterTheQuietTime)
{
    qint64 now = 0;
    MotionRest rest([&] { return now; }, 8000);
    for (const QString &step : GetParam().steps) {
        const QStringList parts = step.split(u' ');
        now = parts[1].toLongLong();
        if (parts[0] == u"look")
            rest.setWindowState(true, true);
        else if (parts[0] == u"inactive")
            rest.setWindowState(true, false);
        else if (parts[0] == u"hidden")
            rest.setWindowState(false, true);
        else if (parts[0] == u"wake")
            rest.wake();
    }
    EXPECT_EQ(rest.isRunning(), GetParam().running);
    EXPECT_EQ(rest.msUntilRest(), GetParam().untilRest);
    // Looked at whenever shown and active, resting or not.
    EXPECT_EQ(rest.isLookedAt(), GetParam().lookedAt);
}

INSTANTIATE_TEST_SUITE_P(Steps, MotionRestSteps,
    ::testing::Values(Case { "notBeforeTheWindowShows", { "wake 0", "at 10" }, false, -1, false },
        Case { "aWindowThatComesIntoViewWakesThem", { "look 0", "at 3000" }, true, 5000, true },
        Case { "restAfterTheQuietTime", { "look 0", "at 8000" }, false, -1, true },
        Case { "anInputStartsTheQuietTimeAgain", { "look 0", "wake 6000", "at 13000" }, true, 1000, true },
        Case { "andTheyRestAfterIt", { "look 0", "wake 6000", "at 14000" }, false, -1, true },
        Case { "theNextInputWakesThemAfterARest", { "look 0", "at 20000", "wake 20000" }, true, 8000, true },
        Case { "noneWhileInactive", { "look 0", "inactive 100", "wake 200" }, false, -1, false },
        Case { "noneWhileHidden", { "look 0", "hidden 100", "wake 200", "at 300" }, false, -1, false },
        Case { "aWindowShownAgainWakesThem", { "look 0", "hidden 20000", "look 30000", "at 37000" }, true, 1000, true },
        Case { "beingActiveAgainWakesThem", { "look 0", "inactive 1000", "look 50000", "at 57999" }, true, 1, true },
        Case { "aStateThatStaysWakesNothing", { "look 0", "at 9000", "look 9000" }, false, -1, true }),
    [](const auto &info) { return std::string(info.param.name); });

bool waitFor(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(30000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

void moveThePointer(QWindow &window)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &move);
}

TEST(WindowMotionRest, FollowsTheWindowsStateAndInput)
{
    qint64 now = 0;
    QWindow window;
    window.resize(40, 40);
    WindowMotionRest rest(&window, [&] { return now; }, 8000);
    int changes = 0;
    QObject::connect(&rest, &WindowMotionRest::runningChanged, [&] { ++changes; });

    // A window never shown runs nothing, whatever the input.
    moveThePointer(window);
    EXPECT_FALSE(rest.isRunning());

    // Shown and active: the motions run, and rest once the quiet time ran
    // out (the rest timer calls update()).
    window.show();
    window.requestActivate();
    ASSERT_TRUE(waitFor([&] { return window.isExposed() && window.isActive(); }));
    EXPECT_TRUE(rest.isRunning());
    now = 8000;
    rest.update();
    EXPECT_FALSE(rest.isRunning());
    EXPECT_EQ(changes, 2);

    // The user's input wakes them; what the window draws does not.
    QEvent update(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window, &update);
    EXPECT_FALSE(rest.isRunning());
    moveThePointer(window);
    EXPECT_TRUE(rest.isRunning());

    // Hidden: they stop at once, and an input on the hidden window wakes
    // nothing.
    window.hide();
    EXPECT_FALSE(rest.isRunning());
    moveThePointer(window);
    EXPECT_FALSE(rest.isRunning());
}

TEST(WindowMotionRest, ItsOwnTimerRestsTheMotions)
{
    qint64 now = 0;
    QWindow window;
    window.resize(40, 40);
    WindowMotionRest rest(&window, [&] { return now; }, 20);
    window.show();
    window.requestActivate();
    ASSERT_TRUE(waitFor([&] { return window.isExposed() && window.isActive(); }));
    ASSERT_TRUE(rest.isRunning());
    now = 20;
    EXPECT_TRUE(waitFor([&] { return !rest.isRunning(); }));
}

TEST(WindowMotionRest, OneForEachWindow)
{
    QWindow first;
    QWindow second;
    WindowMotionRest *rest = WindowMotionRest::of(&first);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(WindowMotionRest::of(&first), rest);
    EXPECT_NE(WindowMotionRest::of(&second), rest);
    EXPECT_EQ(WindowMotionRest::of(nullptr), nullptr);
}

TEST(EndlessMotion, RunsWhileItsItemShowsAndItsWindowsMotionsRun)
{
    qint64 now = 0;
    QQuickWindow window;
    window.resize(40, 40);
    auto *rest = new WindowMotionRest(&window, [&] { return now; }, 8000);
    QQuickItem item(window.contentItem());
    EndlessMotion motion(&item);
    EXPECT_FALSE(motion.isRunning());
    window.show();
    window.requestActivate();
    ASSERT_TRUE(waitFor([&] { return window.isExposed() && window.isActive(); }));
    EXPECT_TRUE(motion.isRunning());

    now = 8000;
    rest->update();
    EXPECT_FALSE(motion.isRunning());

    // An item that comes on screen wakes its window's motions.
    item.setVisible(false);
    EXPECT_FALSE(motion.isRunning());
    item.setVisible(true);
    EXPECT_TRUE(motion.isRunning());
    EXPECT_TRUE(rest->isRunning());

    // A hidden item stands still while the window's motions run.
    item.setVisible(false);
    EXPECT_FALSE(motion.isRunning());
    EXPECT_TRUE(rest->isRunning());
}

} // namespace
