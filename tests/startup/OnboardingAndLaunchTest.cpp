/*
 * Tests the onboarding controller and the launch delegate against in-memory preferences and a back
 * end that records event names. The Onboarding fixture passes the preferences through
 * localization, observable preferences and the onboarding flag into the controller, relying on
 * declaration order so each dependency is built before its user. The Launch fixture counts how
 * often the delegate reads settings and counts launches, which separates the once-per-process
 * launch steps from the per-window launch count. A held Analytics facade is also checked: calls
 * made before the launch steps are kept up to a limit and then delivered or dropped once start
 * learns whether statistics are on.
 */
#include "StartupFakes.h"
#include "app/services/ObservablePreferences.h"
#include "app/services/HostedAnalyticsBackend.h"
#include "app/shell/startup/AppDelegate.h"
#include "app/shell/startup/OnboardingController.h"
#include "app/shell/startup/OnboardingFlag.h"
#include "shared/model/AppConstants.h"
#include "shared/platform/MemoryPreferences.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/services/Analytics.h"
#include "shared/services/ConsoleAnalyticsBackend.h"
#include "shared/services/LocalizationManager.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/FakeHttpServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct Onboarding
{
    MemoryPreferences preferences;
    NotificationCenter notifications;
    // The lambda supplies the preferred system languages; "tr-TR" makes the controller start in
    // "tr", as the language test asserts first.
    LocalizationManager localization { preferences, notifications, [] { return QStringList { "tr-TR" }; } };
    Analytics analytics { QStringLiteral("1.0.0 (1)") };
    // The fixture keeps its own pointer so it can read what was recorded after handing the back
    // end to analytics.
    std::shared_ptr<RecordingBackend> events = std::make_shared<RecordingBackend>();
    ObservablePreferences observable { preferences };
    OnboardingFlag flag { observable };
    OnboardingController controller { analytics, localization, flag };

    // The back end is added in the constructor body, after every member above has been built.
    Onboarding() { analytics.addBackend(events); }
};

TEST(Onboarding, ReportsItsStartEachTimeItIsShownUnlessStatisticsAreOff)
{
    Onboarding screen;
    screen.controller.appeared();
    screen.controller.appeared();
    // Appearances are not merged: two calls give two start events.
    EXPECT_EQ(screen.events->events, QStringList({ "onboarding_start", "onboarding_start" }));

    screen.analytics.setEnabled(false);
    screen.controller.appeared();
    // With statistics off, the third appearance records nothing, so the count stays at 2.
    EXPECT_EQ(screen.events->events.size(), 2);
}

TEST(Onboarding, LanguageSwitchChangesTheLanguageOnlyWhenItDiffers)
{
    Onboarding screen;
    ASSERT_EQ(screen.controller.language(), "tr");
    QSignalSpy posted(&screen.notifications, &NotificationCenter::posted);
    QSignalSpy languageChanged(&screen.controller, &OnboardingController::languageChanged);

    // Choosing the language already in use posts no notification and emits no signal.
    screen.controller.selectLanguage("tr"); // the chip of the language in use
    EXPECT_EQ(posted.count(), 0);
    EXPECT_EQ(languageChanged.count(), 0);

    screen.controller.selectLanguage("en");
    EXPECT_EQ(screen.controller.language(), "en");
    EXPECT_EQ(screen.localization.string(LocalizedKey::onboardingGetStartedButton), "Get Started");
    EXPECT_EQ(screen.preferences.string(LocalizationManager::languageKey), "en");
    ASSERT_EQ(posted.count(), 1);
    EXPECT_EQ(posted.first().first().toString(), LocalizationManager::languageDidChangeNotification);
    EXPECT_EQ(languageChanged.count(), 1);

    // "de" is not an offered language, so the choice is ignored and "en" stays; switching back to
    // "tr" then posts the second notification.
    screen.controller.selectLanguage("de"); // no such chip
    EXPECT_EQ(screen.controller.language(), "en");
    screen.controller.selectLanguage("tr");
    EXPECT_EQ(screen.localization.string(LocalizedKey::onboardingGetStartedButton), "Hemen Başlayın");
    EXPECT_EQ(posted.count(), 2);
}

TEST(Onboarding, ContinueStoresTheFlagAndAnnouncesItOnce)
{
    Onboarding screen;
    QSignalSpy changed(&screen.flag, &OnboardingFlag::changed);
    EXPECT_FALSE(screen.flag.value()) << "an absent key reads as false";
    screen.controller.complete();
    // The second complete finds the flag already set, so changed fires only once.
    screen.controller.complete();
    EXPECT_EQ(screen.preferences.boolean(Constants::StorageKeys::hasCompletedOnboarding), true);
    EXPECT_TRUE(screen.flag.value());
    EXPECT_EQ(changed.count(), 1);
    // A new ObservablePreferences over the same store reads the stored flag, as a later launch
    // would.
    ObservablePreferences reopened(screen.preferences);
    EXPECT_TRUE(OnboardingFlag(reopened).value()) << "kept for the next launch";
}

// ---- the launch steps ----

struct Launch
{
    Analytics analytics { QStringLiteral("1.0.0 (1)") };
    std::shared_ptr<RecordingBackend> events = std::make_shared<RecordingBackend>();
    AppSettings settings;
    // Counters bumped by the settings reader and the launch counter that the delegate is given.
    int settingsReads = 0;
    int launchesCounted = 0;

    // The lambdas capture this, so a delegate must not outlive its Launch. An empty collector
    // address leads to the console back end, as the makeBackend test shows.
    std::unique_ptr<AppDelegate> delegate(const QString &collectorUrl = {})
    {
        return std::make_unique<AppDelegate>(
            analytics,
            [this] {
                ++settingsReads;
                return settings;
            },
            [this] { ++launchesCounted; }, collectorUrl);
    }
};

TEST(AppDelegate, ChoosesTheHostedBackendOnlyForACollectorAddress)
{
    // An empty or whitespace-only address gives the console back end; a padded address gives the
    // hosted back end with its collector URL trimmed.
    EXPECT_NE(dynamic_cast<ConsoleAnalyticsBackend *>(AppDelegate::makeBackend({}).get()), nullptr);
    EXPECT_NE(dynamic_cast<ConsoleAnalyticsBackend *>(AppDelegate::makeBackend("  ").get()), nullptr);
    const auto hosted = AppDelegate::makeBackend(" http://127.0.0.1:9/collect ");
    const auto *backend = dynamic_cast<HostedAnalyticsBackend *>(hosted.get());
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->collectorUrl(), "http://127.0.0.1:9/collect");
}

TEST(AppDelegate, LaunchStepsFollowTheStoredStatisticsChoice)
{
    const struct
    {
        bool analyticsEnabled;
        QStringList sent;
    } cases[] = {
        { true, { "app_open" } }, // the default settings allow statistics
        { false, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.analyticsEnabled);
        Launch launch;
        launch.analytics.addBackend(launch.events);
        launch.settings.analyticsEnabled = c.analyticsEnabled;
        auto delegate = launch.delegate();
        delegate->applicationDidFinishLaunching();
        // The repeat call must neither read settings again nor send a second app_open, so
        // settingsReads stays at 1.
        delegate->applicationDidFinishLaunching(); // once per process
        EXPECT_EQ(launch.analytics.isEnabled(), c.analyticsEnabled);
        EXPECT_EQ(launch.events->events, c.sent);
        EXPECT_EQ(launch.settingsReads, 1);
        EXPECT_EQ(launch.launchesCounted, 0) << "launches are counted by the window, not the delegate";
    }
    EXPECT_TRUE(AppSettings().analyticsEnabled);
}

TEST(AppDelegate, WhatTheScreensReportBeforeTheFirstFrameIsKeptForTheLaunch)
{
    // The process-wide facade is held: the onboarding and the home screen
    // report before the launch steps register a back end and read the
    // statistics choice.
    const struct
    {
        bool analyticsEnabled;
        QStringList sent;
        QStringList userIDs;
    } cases[] = {
        { true, { "onboarding_start", "screen_view", "app_open" }, { "u1" } },
        { false, {}, { "u1" } }, // statistics off: no event, but the id as ever
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.analyticsEnabled);
        Launch launch;
        // Start::held makes the facade keep calls instead of passing them to back ends until start
        // is called.
        Analytics held(QStringLiteral("1.0.0 (1)"), Analytics::Start::held);
        EXPECT_TRUE(held.isHolding());
        MemoryPreferences preferences;
        NotificationCenter notifications;
        LocalizationManager localization { preferences, notifications, [] { return QStringList { "en" }; } };
        ObservablePreferences observable { preferences };
        OnboardingFlag flag { observable };
        OnboardingController onboarding { held, localization, flag };

        onboarding.appeared();
        held.trackScreen(QStringLiteral("Home"));
        held.setUserID(QStringLiteral("u1"));
        held.addBackend(launch.events); // nothing reaches it while held
        EXPECT_TRUE(launch.events->events.isEmpty());

        launch.settings.analyticsEnabled = c.analyticsEnabled;
        auto delegate = std::make_unique<AppDelegate>(
            held, [&] { return launch.settings; }, [] {}, QString());
        delegate->applicationDidFinishLaunching();
        EXPECT_FALSE(held.isHolding());
        EXPECT_EQ(held.isEnabled(), c.analyticsEnabled);
        EXPECT_EQ(launch.events->events, c.sent);
        EXPECT_EQ(launch.events->userIDs, c.userIDs);

        // Once started, calls go straight through.
        held.trackScreen(QStringLiteral("LiveTV"));
        // After start, one more screen view adds an event only when statistics are on.
        EXPECT_EQ(launch.events->events.size(), c.sent.size() + (c.analyticsEnabled ? 1 : 0));
    }
}

TEST(Analytics, AHeldFacadeKeepsABoundedNumberOfCalls)
{
    auto events = std::make_shared<RecordingBackend>();
    Analytics held(QStringLiteral("1.0.0 (1)"), Analytics::Start::held);
    held.addBackend(events);
    // Ten calls beyond heldLimit are made; after start the back end holds exactly heldLimit
    // events, so the rest were dropped.
    for (int k = 0; k < Analytics::heldLimit + 10; ++k)
        held.trackScreen(QStringLiteral("Home"));
    held.start(true);
    EXPECT_EQ(events->events.size(), Analytics::heldLimit);
    held.start(true); // once only
    EXPECT_EQ(events->events.size(), Analytics::heldLimit);
}

TEST(AppDelegate, TheHostedBackendIsRegisteredBeforeAppOpenIsSent)
{
    FakeHttpServer collector;
    collector.onPost("/collect", [](const FakeRequest &) { return FakeResponse::json("{}"); });
    Launch launch;
    auto delegate = launch.delegate(collector.url("/collect"));
    delegate->applicationDidFinishLaunching();
    // The hosted back end posts asynchronously, so the test waits for the request before parsing
    // its JSON body.
    ASSERT_TRUE(waitUntil([&] { return collector.requestCount("/collect") == 1; }));
    const QJsonObject document = QJsonDocument::fromJson(collector.requests().first().body).object();
    EXPECT_EQ(document.value("type").toString(), "event");
    EXPECT_EQ(document.value("name").toString(), "app_open");
}

TEST(AppDelegate, EveryWindowThatComesUpCountsALaunch)
{
    Launch launch;
    auto delegate = launch.delegate();
    // Each call counts a launch, while hasLaunched stays false because
    // applicationDidFinishLaunching never ran.
    delegate->windowContentDidAppear();
    delegate->windowContentDidAppear();
    EXPECT_EQ(launch.launchesCounted, 2);
    EXPECT_FALSE(delegate->hasLaunched());
}

} // namespace
