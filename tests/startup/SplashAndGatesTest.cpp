/*
 * Tests the splash timer and how the root content controller chooses its screen. ManualScheduler
 * captures what the splash schedules so a test fires the delay itself; Gates builds a root over
 * in-memory preferences, an onboarding flag, a version check the test answers and a playlist
 * reader that counts its reads. In these tests appeared triggers the playlist read and the version
 * check, the check's answer picks the gate, and finishSplash followed by splashRemoved ends the
 * splash and later releases start-up memory.
 */
#include "StartupFakes.h"
#include "app/services/ObservablePreferences.h"
#include "app/shell/startup/OnboardingFlag.h"
#include "app/shell/startup/RootContentController.h"
#include "app/shell/startup/SplashTimer.h"
#include "shared/model/AppConstants.h"
#include "shared/platform/MemoryPreferences.h"
#include "tests/support/AsyncTest.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Holds what the splash asked to schedule; the test lets the time pass.
struct ManualScheduler
{
    QList<int> delays;
    QList<std::function<void()>> actions;

    // Records the delay and keeps the action without running it; the QObject argument is ignored
    // here.
    SplashTimer::Scheduler scheduler()
    {
        return [this](int delayMs, QObject *, std::function<void()> action) {
            delays.append(delayMs);
            actions.append(std::move(action));
        };
    }
};

TEST(SplashTimer, FinishesExactlyOnceThreeSecondsAfterItFirstComesOnScreen)
{
    ManualScheduler time;
    SplashTimer splash(time.scheduler());
    QSignalSpy finished(&splash, &SplashTimer::finished);

    EXPECT_TRUE(time.delays.isEmpty()) << "nothing is scheduled before the splash is on screen";
    splash.start();
    splash.start(); // shown again (a re-layout): the first moment counts
    // The repeated start schedules nothing more, leaving a single 3000 ms delay.
    ASSERT_EQ(time.delays, QList<int>({ 3000 }));
    EXPECT_FALSE(splash.isFinished());

    time.actions.first()();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(splash.isFinished());
    // Neither running the action again nor starting after the finish emits a second finished or
    // schedules anew.
    time.actions.first()(); // a stray second call of the same end
    splash.start();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(time.delays.size(), 1);
}

TEST(SplashTimer, TheDefaultSchedulerUsesRealTimeAndDiesWithTheTimer)
{
    {
        // An empty Scheduler selects the default real-time one; 40 ms keeps the test short, and
        // the 35 ms lower bound allows for timer slack.
        SplashTimer splash({}, 40);
        QSignalSpy finished(&splash, &SplashTimer::finished);
        QElapsedTimer clock;
        clock.start();
        splash.start();
        ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));
        EXPECT_GE(clock.elapsed(), 35);
        pumpEvents(80);
        EXPECT_EQ(finished.count(), 1);
    }
    // A splash removed before its time never calls back into freed memory.
    auto splash = std::make_unique<SplashTimer>(SplashTimer::Scheduler {}, 30);
    splash->start();
    // The splash is destroyed before its 30 ms delay; pumping 80 ms of events afterwards lets the
    // pending timeout come due with no splash left to call.
    splash.reset();
    pumpEvents(80);
}

struct Gates
{
    MemoryPreferences preferences;
    ObservablePreferences observable { preferences };
    OnboardingFlag onboarding { observable };
    ControlledVersionCheck check;
    bool playlistStored = false;
    int playlistReads = 0;
    std::unique_ptr<RootContentController> root;

    // The onboarding key is written before the root is built, so the flag reads true from the
    // start.
    Gates(bool onboarded, bool playlist)
        : playlistStored(playlist)
    {
        if (onboarded)
            preferences.setBoolean(Constants::StorageKeys::hasCompletedOnboarding, true);
        // The playlist lambda captures this, so tests can change playlistStored later while
        // counting reads.
        root = std::make_unique<RootContentController>(
            [this] {
                ++playlistReads;
                return playlistStored;
            },
            check, onboarding);
    }
};

using Gate = RootContentController::Gate;

// Precedence traced: a forced update wins whatever the onboarding and playlist; otherwise not
// onboarded gives onboarding even with a playlist, onboarded without a playlist gives login and
// with one the main navigation; an optional update keeps that gate and raises the alert.
TEST(RootGates, ChooseTheScreenByPrecedenceOnceTheCheckAnswers)
{
    const struct
    {
        const char *scenario;
        bool onboarded;
        bool playlist;
        UpdateStatus status;
        Gate expected;
        bool alert;
    } cases[] = {
        { "forced update over onboarding", false, false, UpdateStatus::forceUpdate("3.1.0"),
            Gate::forceUpdate, false },
        { "forced update over the main navigation", true, true, UpdateStatus::forceUpdate("3.1.0"),
            Gate::forceUpdate, false },
        { "first run", false, false, UpdateStatus::upToDate(), Gate::onboarding, false },
        { "first run with a stored playlist", false, true, UpdateStatus::upToDate(), Gate::onboarding,
            false },
        { "onboarded, no playlist", true, false, UpdateStatus::upToDate(), Gate::login, false },
        { "playlist present", true, true, UpdateStatus::upToDate(), Gate::mainNavigation, false },
        { "optional update over login", true, false, UpdateStatus::updateAvailable("2.0.0"), Gate::login,
            true },
        { "optional update over the main navigation", true, true, UpdateStatus::updateAvailable("2.0.0"),
            Gate::mainNavigation, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scenario);
        Gates gates(c.onboarded, c.playlist);
        gates.root->appeared();
        gates.check.answer(c.status);
        EXPECT_EQ(gates.root->gate(), c.expected);
        EXPECT_EQ(gates.root->showOptionalUpdate(), c.alert);
        // updateVersion mirrors the version carried by the answered status.
        EXPECT_EQ(gates.root->updateVersion(), c.status.version());
        EXPECT_TRUE(gates.root->showSplash()) << "the splash stays for its own time";
    }
}

TEST(RootGates, TheFirstFrameIsBuiltBeforeThePlaylistIsRead)
{
    Gates gates(true, true);
    // A playlist is stored, yet the gate reads login because nothing is read before appeared.
    EXPECT_EQ(gates.root->gate(), Gate::login) << "under the splash, before the root is on screen";
    EXPECT_EQ(gates.playlistReads, 0);
    EXPECT_FALSE(gates.root->hasAppeared()) << "nothing is built under the splash before the first frame";
    QSignalSpy gateChanged(gates.root.get(), &RootContentController::gateChanged);
    QSignalSpy appeared(gates.root.get(), &RootContentController::appearedChanged);
    gates.root->appeared();
    EXPECT_EQ(gates.root->gate(), Gate::mainNavigation);
    EXPECT_EQ(gateChanged.count(), 1);
    EXPECT_TRUE(gates.root->hasAppeared());
    // The second appeared emits no second appearedChanged.
    gates.root->appeared();
    EXPECT_EQ(appeared.count(), 1);
}

TEST(RootGates, FirstRunWalksFromOnboardingThroughLoginToTheMainNavigation)
{
    Gates gates(false, false);
    gates.root->appeared();
    gates.check.answer(UpdateStatus::upToDate());
    QSignalSpy gateChanged(gates.root.get(), &RootContentController::gateChanged);
    ASSERT_EQ(gates.root->gate(), Gate::onboarding);

    // Setting the flag writes the preference and moves the root from onboarding to login.
    gates.onboarding.setValue(true);
    EXPECT_EQ(gates.root->gate(), Gate::login);
    EXPECT_EQ(gates.preferences.boolean(Constants::StorageKeys::hasCompletedOnboarding), true);

    gates.root->loginSucceeded();
    EXPECT_EQ(gates.root->gate(), Gate::mainNavigation);
    EXPECT_EQ(gateChanged.count(), 2);

    // Deleting every playlist later does not bring the login back: the
    // playlist is read once per root.
    gates.playlistStored = false;
    gates.root->appeared();
    EXPECT_EQ(gates.root->gate(), Gate::mainNavigation);
    EXPECT_EQ(gates.playlistReads, 1);
}

TEST(RootGates, VersionCheckRunsOnceAndTheOptionalUpdateAlertNeverReturns)
{
    Gates gates(true, false);
    gates.root->appeared();
    gates.root->appeared();
    // Two appearances start a single version check.
    EXPECT_EQ(gates.check.calls(), 1);
    EXPECT_FALSE(gates.root->showOptionalUpdate()) << "nothing before the check answers";

    gates.check.answer(UpdateStatus::updateAvailable("2.0.0"));
    ASSERT_TRUE(gates.root->showOptionalUpdate());
    // Dismissing clears the alert; a later appearance does not run the check again, so it stays
    // off.
    gates.root->dismissOptionalUpdate();
    EXPECT_FALSE(gates.root->showOptionalUpdate());
    gates.root->appeared();
    EXPECT_FALSE(gates.root->showOptionalUpdate());
    EXPECT_EQ(gates.check.calls(), 1);
    EXPECT_EQ(gates.root->gate(), Gate::login);
}

TEST(RootGates, SplashEndsOnceAndNeverComesBack)
{
    Gates gates(true, false);
    QSignalSpy splash(gates.root.get(), &RootContentController::showSplashChanged);
    // The second finishSplash emits nothing more.
    gates.root->finishSplash();
    gates.root->finishSplash();
    EXPECT_FALSE(gates.root->showSplash());
    EXPECT_EQ(splash.count(), 1);
    gates.root->appeared();
    gates.check.answer(UpdateStatus::forceUpdate("9.0.0"));
    EXPECT_FALSE(gates.root->showSplash());
    EXPECT_EQ(gates.root->gate(), Gate::forceUpdate);
}

TEST(RootGates, StartUpMemoryIsReleasedOnceAfterTheSplashIsGone)
{
    Gates gates(true, false);
    int releases = 0;
    gates.root->setMemoryRelease([&] { ++releases; });

    // splashRemoved before finishSplash schedules no release.
    gates.root->splashRemoved(); // a splash view unloaded while its time runs
    pumpEvents(RootContentController::memoryReleaseDelayMs + 100);
    EXPECT_EQ(releases, 0) << "the start-up is not over while the splash is due";

    gates.root->finishSplash();
    // The release waits memoryReleaseDelayMs, so it has not run yet; a repeated splashRemoved
    // still leads to a single release.
    gates.root->splashRemoved();
    EXPECT_EQ(releases, 0) << "released a moment later, once the splash's objects are gone";
    gates.root->splashRemoved();
    ASSERT_TRUE(waitUntil([&] { return releases > 0; }));
    pumpEvents(RootContentController::memoryReleaseDelayMs + 100);
    EXPECT_EQ(releases, 1);

    // A root that goes away before the moment releases nothing afterwards.
    Gates gone(true, false);
    int lateReleases = 0;
    gone.root->setMemoryRelease([&] { ++lateReleases; });
    gone.root->finishSplash();
    gone.root->splashRemoved();
    // Destroying the root while the release is pending leaves lateReleases at 0 once the delay has
    // passed.
    gone.root.reset();
    pumpEvents(RootContentController::memoryReleaseDelayMs + 100);
    EXPECT_EQ(lateReleases, 0);
}

} // namespace
