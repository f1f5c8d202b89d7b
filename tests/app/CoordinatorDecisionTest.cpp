// The coordinator's decision table on fake engines and a manual clock: engine
// order, start limits, fallback texts and events, remembered engines, the
// counted-as-started rules, failure and cancellation.

#include "tests/app/CoordinatorTestSupport.h"
#include "shared/services/LocalizationManager.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using State = PlaybackCoordinator::CoordinatorState;

namespace {

// fromRaw maps a setting text from the case table, such as "auto" or "mpv", to the enum value.
AppSettings::PlayerEngine engineSetting(const char *raw)
{
    return *fromRaw<AppSettings::PlayerEngine>(QString::fromLatin1(raw));
}

} // namespace

// ---- order and limits: every engine fails, the loads show order and limits ----

struct OrderCase
{
    const char *name;
    ContentKind content;
    const char *url;
    const char *engineSetting;
    bool autoFallback;
    // Handed to play() as the preferred engine of the request.
    std::optional<PlayerKind> preferred;
    QStringList expectedLoads;    // "<ms> <engine>"
    std::optional<qint64> endsAt; // ms of the final state
    const char *finalState;       // "failed", or the description of the final state
};

// Any failed state collapses to the word "failed", so the table need not spell out the error.
// Other states compare by description, such as "playing(mpv)".
QString summary(const State &state)
{
    return state.kind() == State::Kind::failed ? QStringLiteral("failed") : state.description();
}

class CoordinatorOrderTest : public ::testing::TestWithParam<OrderCase>
{
};

TEST_P(CoordinatorOrderTest, TriesEnginesInOrderWithTheirLimits)
{
    const OrderCase &c = GetParam();
    CoordinatorHarness h;
    h.settings.playerEngine = engineSetting(c.engineSetting);
    h.settings.autoFallbackEnabled = c.autoFallback;

    h.coordinator->play(makeRequest(c.content, QString::fromUtf8(c.url)), c.preferred);
    // 120 s lies past every endsAt in the table, the largest being 51000 ms, so the outcome has
    // settled.
    h.clock.advance(120s);

    EXPECT_EQ(h.loads(), c.expectedLoads);
    EXPECT_EQ(summary(h.coordinator->state()), QString::fromLatin1(c.finalState));
    // The final state was reached exactly at the end of the last limit.
    CoordinatorHarness again;
    again.settings = h.settings;
    again.coordinator->play(makeRequest(c.content, QString::fromUtf8(c.url)), c.preferred);
    again.clock.advance(std::chrono::milliseconds(*c.endsAt - 1));
    EXPECT_EQ(again.coordinator->state().kind(), State::Kind::loading);
    again.clock.advance(1ms);
    EXPECT_EQ(summary(again.coordinator->state()), QString::fromLatin1(c.finalState));
}

// Limits read off the table: for live channels, libvlc gets 12 s, the platform player 8 s and
// libmpv 6 s. For films and episodes, libvlc gets 18 s, the platform player 3 s and libmpv 30 s
// (0, 18000, 21000, end 51000). An .mkv path in any letter case, even before a query, puts libmpv
// ahead of the platform player. An address with a space keeps the ordinary film order. Turning
// auto-fallback off cuts only the live order to one engine.
INSTANTIATE_TEST_SUITE_P(
    Orders, CoordinatorOrderTest,
    ::testing::Values(
        OrderCase{"liveAuto", ContentKind::liveChannel, "http://h/live/u/p/1.ts", "auto", true, std::nullopt,
                  {"0 vlc", "12000 avplayer", "20000 mpv"}, 26000, "failed"},
        OrderCase{"liveNoFallback", ContentKind::liveChannel, "http://h/live/u/p/1.ts", "auto", false, std::nullopt,
                  {"0 vlc"}, 12000, "failed"},
        OrderCase{"filmAuto", ContentKind::movie, "http://h/movie/u/p/7.mp4", "auto", true, std::nullopt,
                  {"0 vlc", "18000 avplayer", "21000 mpv"}, 51000, "failed"},
        OrderCase{"filmNoFallbackStillTriesAll", ContentKind::episode, "http://h/series/u/p/7.mp4", "auto", false,
                  std::nullopt, {"0 vlc", "18000 avplayer", "21000 mpv"}, 51000, "failed"},
        OrderCase{"mkvUpperCase", ContentKind::movie, "http://h/movie/u/p/7.MKV", "auto", true, std::nullopt,
                  {"0 vlc", "18000 mpv", "48000 avplayer"}, 51000, "failed"},
        OrderCase{"mkvMixedCaseWithQuery", ContentKind::episode, "http://h/series/u/p/7.MkV?token=a.b", "auto", true,
                  std::nullopt, {"0 vlc", "18000 mpv", "48000 avplayer"}, 51000, "failed"},
        OrderCase{"notAnAddress", ContentKind::movie, "http://exa mple/7.mkv", "auto", true, std::nullopt,
                  {"0 vlc", "18000 avplayer", "21000 mpv"}, 51000, "failed"},
        OrderCase{"liveWithPlatformSetting", ContentKind::liveChannel, "http://h/live/u/p/1.ts", "avplayer", true,
                  std::nullopt, {"0 avplayer", "8000 vlc", "20000 mpv"}, 26000, "failed"},
        OrderCase{"filmWithMpvSettingCountsMpvStarted", ContentKind::movie, "http://h/movie/u/p/7.mp4", "mpv", true,
                  std::nullopt, {"0 mpv"}, 30000, "playing(mpv)"},
        OrderCase{"liveWithMpvSettingFallsBack", ContentKind::liveChannel, "http://h/live/u/p/1.ts", "mpv", true,
                  std::nullopt, {"0 mpv", "6000 vlc", "18000 avplayer"}, 26000, "failed"},
        OrderCase{"preferredVlcFilmAloneCountsStarted", ContentKind::movie, "http://h/movie/u/p/7.mp4", "auto", true,
                  PlayerKind::vlc, {"0 vlc"}, 18000, "playing(vlc)"},
        OrderCase{"preferredVlcLiveIsAnOrdinaryPreference", ContentKind::liveChannel, "http://h/live/u/p/1.ts",
                  "avplayer", true, PlayerKind::vlc, {"0 vlc", "12000 avplayer", "20000 mpv"}, 26000, "failed"},
        OrderCase{"preferredMpvLiveNoFallback", ContentKind::liveChannel, "http://h/live/u/p/1.ts", "auto", false,
                  PlayerKind::mpv, {"0 mpv"}, 6000, "failed"}),
    [](const ::testing::TestParamInfo<OrderCase> &info) { return std::string(info.param.name); });

// ---- start confirmation ----

TEST(CoordinatorStateTest, FailedChecksNameTheStatesTheyCompare)
{
    // PrintToString must give the description, so gtest failure messages name the states. One
    // loading, one playing, one failed and one idle state are checked.
    for (const State &state : { State::loading(PlayerKind::avplayer, 2), State::playing(PlayerKind::mpv),
             State::failed(std::nullopt), State::idle() })
        EXPECT_EQ(testing::PrintToString(state), state.description().toStdString());
}

TEST(CoordinatorStartTest, ConfirmsAtTheFirstPollThatSeesActivePlayback)
{
    struct Case
    {
        const char *name;
        std::chrono::milliseconds startAfter;
        std::chrono::milliseconds confirmedAt;
    };
    // Polls run at 0, 0.2, 0.4 … s; the engine counts as actively playing
    // only once its position is above 0, i.e. after its start instant.
    const Case cases[] = {
        {"atOnce", 0ms, 200ms},
        {"between polls", 1050ms, 1200ms},
        {"on a poll", 1200ms, 1400ms},
        {"just before the limit", 11700ms, 11800ms},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CoordinatorHarness h;
        h.vlc.startAfter = c.startAfter;
        h.coordinator->play(makeRequest(ContentKind::liveChannel));
        // One millisecond before confirmedAt the first attempt is still loading; the next
        // millisecond reaches the confirming poll. Example: a start at 1200 ms leaves the position
        // at 0 on that poll, so confirmation waits for 1400.
        h.clock.advance(c.confirmedAt - 1ms);
        EXPECT_EQ(h.coordinator->state(), State::loading(PlayerKind::vlc, 1));
        h.clock.advance(1ms);
        EXPECT_EQ(h.coordinator->state(), State::playing(PlayerKind::vlc));
        EXPECT_EQ(h.loads(), QStringList{"0 vlc"});
        ASSERT_EQ(h.backend->named("playback_start").size(), 1);
        EXPECT_EQ(h.backend->named("playback_start").first().text("engine"), "VLC");
        EXPECT_EQ(h.backend->named("playback_start").first().text("content_type"), "channel");
        // "42" is the id of makeRequest's default request, as these tests query it.
        EXPECT_EQ(h.coordinator->rememberedEngine("42"), PlayerKind::vlc);
    }
}

TEST(CoordinatorStartTest, NeitherPlayingAtZeroNorAStartAtTheDeadlineCounts)
{
    {
        CoordinatorHarness h;
        h.vlc.stuckAtZero = true; // isPlaying, but the position never leaves 0
        h.coordinator->play(makeRequest(ContentKind::liveChannel));
        h.clock.advance(12s);
        EXPECT_EQ(h.coordinator->state(), State::loading(PlayerKind::avplayer, 2));
    }
    {
        CoordinatorHarness h;
        h.vlc.startAfter = 11900ms; // position above 0 only from 12.0 s, the deadline itself
        h.coordinator->play(makeRequest(ContentKind::liveChannel));
        // At 12 s the deadline and the poll that would see playback coincide. The switch to the
        // platform player wins, and no start event is sent.
        h.clock.advance(12s);
        EXPECT_EQ(h.coordinator->state(), State::loading(PlayerKind::avplayer, 2));
        EXPECT_TRUE(h.backend->named("playback_start").isEmpty());
    }
}

TEST(CoordinatorStartTest, AStretchedStartLimitWaitsLongerForEveryEngineButNotForEver)
{
    const struct
    {
        int factor;
        std::chrono::milliseconds startAfter;
        std::chrono::milliseconds lookAt;
        State expected;
    } cases[] = {
        { 1, 20s, 13s, State::loading(PlayerKind::avplayer, 2) }, // 12 s is the live limit of libvlc
        { 3, 20s, 21s, State::playing(PlayerKind::vlc) }, // 36 s now
        { 3, 40s, 37s, State::loading(PlayerKind::avplayer, 2) },
        { 0, 20s, 13s, State::loading(PlayerKind::avplayer, 2) }, // never shorter than the rule
    };
    // The factor multiplies the limit: with factor 3, libvlc's live 12 s becomes 36 s. A start at
    // 20 s is then confirmed by 21 s, while a start at 40 s still falls back by 37 s. Factor 0
    // keeps the plain 12 s.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "factor " << c.factor << ", starts after " << c.startAfter.count());
        CoordinatorHarness h;
        h.coordinator->setStartLimitFactor(c.factor);
        h.vlc.startAfter = c.startAfter;
        h.coordinator->play(makeRequest(ContentKind::liveChannel));
        h.clock.advance(c.lookAt);
        EXPECT_EQ(h.coordinator->state(), c.expected);
    }
}

// ---- fallback ----

TEST(CoordinatorFallbackTest, EachSwitchPublishesLoadingTextAndOneEvent)
{
    CoordinatorHarness h;
    // Timeline: libvlc runs 0–12 s and the platform player 12–20 s. libmpv is loaded at 20 s,
    // starts at 21 s and is confirmed by 22 s.
    h.mpv.startAfter = 1s;
    QSignalSpy reasons(h.coordinator.get(), &PlaybackCoordinator::fallbackReasonChanged);
    const PlaybackRequest request = makeRequest(ContentKind::liveChannel);
    h.coordinator->play(request);

    // play() only schedules the first attempt. runDue runs it without moving the clock, so libvlc
    // is active at 0 ms.
    h.clock.runDue();
    EXPECT_EQ(h.coordinator->activeKind(), PlayerKind::vlc);
    EXPECT_EQ(h.coordinator->activeEngine(), &h.vlc);
    EXPECT_FALSE(h.coordinator->fallbackInProgress());
    EXPECT_EQ(h.coordinator->currentRequest(), request);

    h.clock.advance(12s);
    EXPECT_EQ(h.coordinator->state(), State::loading(PlayerKind::avplayer, 2));
    EXPECT_EQ(h.coordinator->activeEngine(), &h.avplayer);
    EXPECT_TRUE(h.coordinator->fallbackInProgress());
    EXPECT_EQ(h.coordinator->fallbackReason(),
              QString::fromUtf8("VLC couldn't play this stream — trying Qt Multimedia…"));
    // The other engines were stopped before the next one was loaded.
    EXPECT_EQ(h.log.mid(h.log.indexOf("12000 vlc.stop")),
              (QStringList{"12000 vlc.stop", "12000 mpv.stop", "12000 avplayer.load"}));

    h.clock.advance(8s);
    EXPECT_EQ(h.coordinator->state(), State::loading(PlayerKind::mpv, 3));
    EXPECT_EQ(h.coordinator->fallbackReason(),
              QString::fromUtf8("Qt Multimedia couldn't play this stream — trying MPV…"));

    h.clock.advance(2s); // libmpv starts after 1 s, seen at the 1.2 s poll
    EXPECT_EQ(h.coordinator->state(), State::playing(PlayerKind::mpv));
    EXPECT_FALSE(h.coordinator->fallbackInProgress());
    // The last text stays published after the stream plays.
    EXPECT_EQ(h.coordinator->fallbackReason(),
              QString::fromUtf8("Qt Multimedia couldn't play this stream — trying MPV…"));
    // There were two switches and two signals; playing neither clears the reason nor emits again.
    EXPECT_EQ(reasons.count(), 2);

    const QList<RecordedEvent> fallbacks = h.backend->named("engine_fallback");
    ASSERT_EQ(fallbacks.size(), 2);
    EXPECT_EQ(fallbacks[0].text("from"), "VLC");
    EXPECT_EQ(fallbacks[0].text("to"), "AVPlayer");
    EXPECT_EQ(fallbacks[0].text("content_type"), "channel");
    EXPECT_EQ(fallbacks[0].text("platform"), Analytics::platformName);
    EXPECT_EQ(fallbacks[1].text("from"), "AVPlayer");
    EXPECT_EQ(fallbacks[1].text("to"), "MPV");
    // Events arrive in the order the attempts ran; no failure event is sent.
    EXPECT_EQ(h.backend->names(), (QStringList{"engine_fallback", "engine_fallback", "playback_start"}));
    EXPECT_EQ(h.coordinator->rememberedEngine("42"), PlayerKind::mpv);
}

TEST(CoordinatorFallbackTest, ExhaustedOrderFailsAndStopsTheLastEngine)
{
    CoordinatorHarness h;
    // "mkv": VLC, libmpv, then the platform player, which would start 4 s
    // after its load, past its 3 s limit.
    h.avplayer.startAfter = 4s;
    h.coordinator->play(makeRequest(ContentKind::episode, "http://h/series/u/p/9.mkv"));
    // 18 + 30 + 3 s makes 51 s. The platform player, loaded at 48 s, would start only at 52 s.
    h.clock.advance(51s);

    ASSERT_EQ(h.coordinator->state().kind(), State::Kind::failed);
    ASSERT_TRUE(h.coordinator->state().lastError());
    EXPECT_EQ(*h.coordinator->state().lastError(), PlaybackError::unknown("No engine could play this stream"));
    EXPECT_EQ(h.coordinator->errorMessage(), "No engine could play this stream");
    EXPECT_FALSE(h.coordinator->fallbackInProgress());
    // activeKind still names the last engine tried…
    EXPECT_EQ(h.coordinator->activeKind(), PlayerKind::avplayer);
    EXPECT_EQ(h.coordinator->activeEngine(), &h.avplayer);
    // …but that engine has been stopped: nothing plays under the failure.
    EXPECT_EQ(h.log.last(), "51000 avplayer.stop");
    EXPECT_FALSE(h.avplayer.isLoaded());
    // Five more seconds pass the fake's own start time, showing that the stopped engine does not
    // start late.
    h.clock.advance(5s);
    EXPECT_FALSE(h.avplayer.isPlaying());

    const QList<RecordedEvent> failures = h.backend->named("playback_failed");
    ASSERT_EQ(failures.size(), 1);
    // Episodes are reported with the content type "series".
    EXPECT_EQ(failures[0].text("content_type"), "series");
    EXPECT_EQ(failures[0].text("reason"), "unknown");
    EXPECT_EQ(failures[0].text("engine"), "AVPlayer");
    EXPECT_TRUE(h.backend->named("playback_start").isEmpty());
}

TEST(CoordinatorFallbackTest, LiveFailureLeavesNoEngineRunningEvenOneThatStartsLate)
{
    CoordinatorHarness h;
    h.settings.autoFallbackEnabled = false;
    h.vlc.startAfter = 13s; // after its 12 s limit
    h.coordinator->play(makeRequest(ContentKind::liveChannel));
    // Without fallback a live channel gets only libvlc. It fails at 12 s, one second before the
    // fake would have started.
    h.clock.advance(14s);
    EXPECT_EQ(h.coordinator->state().kind(), State::Kind::failed);
    EXPECT_EQ(h.coordinator->activeKind(), PlayerKind::vlc);
    EXPECT_FALSE(h.vlc.isPlaying());
    EXPECT_TRUE(h.backend->named("engine_fallback").isEmpty());
    EXPECT_EQ(h.backend->named("playback_failed").size(), 1);
}

// ---- the libmpv rule and a stream libmpv could not load ----

// The texts a user reads follow the interface language; the typed error
// carries the same text.
TEST(CoordinatorFallbackTest, TheFallbackAndFailureTextsSpeakTheInterfaceLanguage)
{
    struct Case {
        AppLanguage language;
        const char *fallback;
        const char *failure;
    };
    const Case cases[] = {
        {AppLanguage::english, "VLC couldn't play this stream — trying MPV…", "No engine could play this stream"},
        {AppLanguage::turkish, "VLC bu yayını oynatamadı — MPV deneniyor…", "Bu yayını hiçbir oynatıcı oynatamadı"},
    };
    LocalizationManager &texts = LocalizationManager::shared();
    const AppLanguage before = texts.currentLanguage();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.failure);
        CoordinatorHarness h;
        // The language is set after the harness exists. The texts match, so they are read when the
        // switch and the failure happen.
        texts.setCurrentLanguage(c.language);
        h.avplayer.startAfter = 4s;
        h.coordinator->play(makeRequest(ContentKind::episode, "http://h/series/u/p/9.mkv"));
        // 19 s falls just after libvlc's 18 s limit on an .mkv episode, and libmpv is loading. 32
        // s more reach the end at 51 s.
        h.clock.advance(19s);
        EXPECT_EQ(h.coordinator->fallbackReason(), QString::fromUtf8(c.fallback));
        h.clock.advance(32s);
        ASSERT_EQ(h.coordinator->state().kind(), State::Kind::failed);
        EXPECT_EQ(h.coordinator->errorMessage(), QString::fromUtf8(c.failure));
        EXPECT_EQ(*h.coordinator->state().lastError(), PlaybackError::unknown(QString::fromUtf8(c.failure)));
    }
    // Restores the language so this test's change does not outlast it.
    texts.setCurrentLanguage(before);
}

TEST(CoordinatorMpvRuleTest, SlowStartCountsOnlyWhenLibmpvHasNotFailedToLoad)
{
    struct Case
    {
        const char *name;
        bool failsToLoad;
        std::optional<std::chrono::milliseconds> mpvStartsAfter;
        const char *stateAt30s;
        QStringList eventsAt30s;
    };
    const Case cases[] = {
        // Slow but alive: counted as started when the limit runs out.
        {"slow start", false, std::nullopt, "playing(mpv)", {"playback_start"}},
        {"starts in time", false, 5s, "playing(mpv)", {"playback_start"}},
        // libmpv reported the stream cannot be loaded: the attempt failed and
        // the next engine is tried.
        {"load failed", true, std::nullopt, "loading(vlc, 2)", {"engine_fallback"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CoordinatorHarness h;
        h.settings.playerEngine = AppSettings::PlayerEngine::mpv;
        h.mpv.failsToLoad = c.failsToLoad;
        h.mpv.startAfter = c.mpvStartsAfter;
        // With the mpv setting and an .mp4 film, libmpv runs alone in the slow-start cases. Even
        // after a failed load, the switch waits for its 30 s limit.
        h.coordinator->play(makeRequest(ContentKind::movie, "http://h/movie/u/p/7.mp4"));
        h.clock.advance(30s);
        EXPECT_EQ(h.coordinator->state().description(), QString::fromLatin1(c.stateAt30s));
        EXPECT_EQ(h.backend->names(), c.eventsAt30s);
        if (c.failsToLoad) {
            EXPECT_EQ(h.coordinator->fallbackReason(), QString::fromUtf8("MPV couldn't play this stream — trying VLC…"));
            // A failed attempt remembers no engine for the id.
            EXPECT_EQ(h.coordinator->rememberedEngine("42"), std::nullopt);
            h.clock.advance(21s); // VLC 18 s, then the platform player 3 s
            EXPECT_EQ(h.coordinator->state().kind(), State::Kind::failed);
            EXPECT_TRUE(h.backend->named("playback_start").isEmpty());
            EXPECT_EQ(h.loads(), (QStringList{"0 mpv", "30000 vlc", "48000 avplayer"}));
        }
    }
}

TEST(CoordinatorMpvRuleTest, ReadsTheEngineSettingWhenTheLimitRunsOut)
{
    // The rule looks at the setting after the wait, not at play time.
    CoordinatorHarness h;
    h.settings.playerEngine = AppSettings::PlayerEngine::automatic;
    h.coordinator->play(makeRequest(ContentKind::movie, "http://h/movie/u/p/7.mkv"), PlayerKind::mpv);
    // At 29 s the request is inside libmpv's 30 s film limit. The setting changes just before the
    // limit runs out.
    h.clock.advance(29s);
    EXPECT_EQ(h.coordinator->state(), State::loading(PlayerKind::mpv, 1));
    h.settings.playerEngine = AppSettings::PlayerEngine::mpv;
    h.clock.advance(1s);
    EXPECT_EQ(h.coordinator->state(), State::playing(PlayerKind::mpv));
}

// ---- remembered engines ----

TEST(CoordinatorMemoryTest, AutoStartsWithTheEngineThatLastStartedTheId)
{
    CoordinatorHarness h;
    h.avplayer.startAfter = 500ms;
    h.coordinator->play(makeRequest(ContentKind::liveChannel, "http://h/live/u/p/5.ts", "5"));
    h.clock.advance(13s);
    ASSERT_EQ(h.coordinator->state(), State::playing(PlayerKind::avplayer));

    h.log.clear();
    h.avplayer.startAfter.reset();
    // The replay starts at 13000 with the remembered platform player, then follows the live order:
    // +8 s for libvlc at 21000, +12 s for libmpv at 33000.
    h.coordinator->play(makeRequest(ContentKind::liveChannel, "http://h/live/u/p/5.ts", "5"));
    h.clock.advance(60s);
    EXPECT_EQ(h.loads(), (QStringList{"13000 avplayer", "21000 vlc", "33000 mpv"}));

    // Another id is not affected.
    CoordinatorHarness other;
    other.coordinator->play(makeRequest(ContentKind::liveChannel, "http://h/live/u/p/6.ts", "6"));
    other.clock.advance(1s);
    EXPECT_EQ(other.loads(), QStringList{"0 vlc"});
}

TEST(CoordinatorMemoryTest, RememberedEngineIsFollowedByTheFixedListNotTheFilmOrder)
{
    CoordinatorHarness h;
    h.vlc.startAfter = 100ms;
    const PlaybackRequest film = makeRequest(ContentKind::movie, "http://h/movie/u/p/7.mkv", "7");
    h.coordinator->play(film);
    h.clock.advance(1s);
    ASSERT_EQ(h.coordinator->state(), State::playing(PlayerKind::vlc));

    h.vlc.startAfter.reset();
    h.log.clear();
    h.coordinator->play(film);
    h.clock.advance(60s);
    // After the remembered libvlc comes avplayer then mpv, not the .mkv order. That gives 1000,
    // +18 s = 19000 and +3 s = 22000.
    EXPECT_EQ(h.loads(), (QStringList{"1000 vlc", "19000 avplayer", "22000 mpv"}));
}

TEST(CoordinatorMemoryTest, FixedSettingIgnoresTheMemoryButStillUpdatesIt)
{
    CoordinatorHarness h;
    h.mpv.startAfter = 100ms;
    h.coordinator->play(makeRequest(ContentKind::liveChannel, "http://h/1.ts", "1"), PlayerKind::mpv);
    h.clock.advance(1s);
    ASSERT_EQ(h.coordinator->rememberedEngine("1"), PlayerKind::mpv);

    h.settings.playerEngine = AppSettings::PlayerEngine::avplayer;
    h.avplayer.startAfter = 100ms;
    h.log.clear();
    h.coordinator->play(makeRequest(ContentKind::liveChannel, "http://h/1.ts", "1"));
    h.clock.advance(1s);
    // The avplayer setting wins over the remembered libmpv, and its start overwrites the memory.
    EXPECT_EQ(h.loads(), QStringList{"1000 avplayer"});
    EXPECT_EQ(h.coordinator->rememberedEngine("1"), PlayerKind::avplayer);
}

TEST(CoordinatorMemoryTest, PreferredVlcForAFilmIsRememberedAtOnce)
{
    CoordinatorHarness h;
    h.coordinator->play(makeRequest(ContentKind::movie, "http://h/movie/u/p/7.mp4", "7"), PlayerKind::vlc);
    // A preferred libvlc for a film is stored at play time, before any start. It is counted as
    // started when its 18 s limit runs out.
    EXPECT_EQ(h.coordinator->rememberedEngine("7"), PlayerKind::vlc);
    h.clock.advance(18s);
    EXPECT_EQ(h.coordinator->state(), State::playing(PlayerKind::vlc));
    EXPECT_EQ(h.backend->named("playback_start").size(), 1);
}

// ---- settings are read per decision ----

TEST(CoordinatorSettingsTest, FallbackFilterReadsTheSettingAtPlayTime)
{
    CoordinatorHarness h;
    h.coordinator->play(makeRequest(ContentKind::liveChannel));
    // Both reads happen inside play(), so a later settings change does not reach this request.
    EXPECT_EQ(h.settingsReads, 2); // base order, then the fallback filter
    h.settings.autoFallbackEnabled = false; // too late for this request
    h.clock.advance(26s);
    EXPECT_EQ(h.loads().size(), 3);
}

// ---- replacing and stopping ----

TEST(CoordinatorLifecycleTest, PlayStopsEverythingFirstAndKeepsTheOldStateUntilTheFirstAttempt)
{
    CoordinatorHarness h;
    h.vlc.startAfter = 100ms;
    h.coordinator->play(makeRequest(ContentKind::liveChannel, "http://h/1.ts", "1"));
    h.clock.advance(1s);
    ASSERT_EQ(h.coordinator->state(), State::playing(PlayerKind::vlc));

    h.log.clear();
    h.coordinator->play(makeRequest(ContentKind::liveChannel, "http://h/2.ts", "2"));
    // play() stops all three engines at once and clears the active engine. The old playing state
    // stays until the scheduled first attempt runs.
    EXPECT_EQ(h.log, (QStringList{"1000 avplayer.stop", "1000 vlc.stop", "1000 mpv.stop"}));
    EXPECT_EQ(h.coordinator->activeKind(), std::nullopt);
    EXPECT_EQ(h.coordinator->activeEngine(), nullptr);
    EXPECT_EQ(h.coordinator->state(), State::playing(PlayerKind::vlc)); // not yet replaced
    h.clock.runDue();
    EXPECT_EQ(h.coordinator->state(), State::loading(PlayerKind::vlc, 1));
}

TEST(CoordinatorLifecycleTest, StopDuringLoadingEndsIdleWithNothingFurther)
{
    CoordinatorHarness h;
    QSignalSpy states(h.coordinator.get(), &PlaybackCoordinator::stateChanged);
    h.coordinator->play(makeRequest(ContentKind::liveChannel));
    // At 13 s the platform player, the second live attempt, is loading.
    h.clock.advance(13s); // into the second attempt
    ASSERT_TRUE(h.coordinator->fallbackInProgress());

    h.coordinator->stop();
    EXPECT_EQ(h.coordinator->state(), State::idle());
    EXPECT_EQ(h.coordinator->activeKind(), std::nullopt);
    EXPECT_EQ(h.coordinator->currentRequest(), std::nullopt);
    EXPECT_FALSE(h.coordinator->fallbackInProgress());
    EXPECT_EQ(h.coordinator->fallbackReason(), std::nullopt);
    EXPECT_FALSE(h.avplayer.isLoaded());
    const int stateChanges = states.count();
    const QStringList events = h.backend->names();

    h.clock.advance(120s);
    EXPECT_EQ(states.count(), stateChanges);
    EXPECT_EQ(h.backend->names(), events);
    EXPECT_EQ(h.loads(), (QStringList{"0 vlc", "12000 avplayer"}));
    // No timer or poll is left on the clock after stop().
    EXPECT_EQ(h.clock.pendingCount(), 0);
}

TEST(CoordinatorLifecycleTest, PlayDuringLoadingReplacesWithoutFailureEvent)
{
    CoordinatorHarness h;
    h.coordinator->play(makeRequest(ContentKind::liveChannel, "http://h/1.ts", "1"));
    h.clock.advance(25s); // one second before the first request would fail
    h.coordinator->play(makeRequest(ContentKind::movie, "http://h/movie/u/p/2.mp4", "2"));
    // The old request was on libmpv, its third attempt, which would fail at 26 s. The new film
    // request is still inside libvlc's 18 s.
    h.clock.advance(2s);
    EXPECT_EQ(h.coordinator->state(), State::loading(PlayerKind::vlc, 1));
    EXPECT_EQ(h.coordinator->currentRequest()->id, "2");
    EXPECT_TRUE(h.backend->named("playback_failed").isEmpty());
    EXPECT_EQ(h.backend->named("engine_fallback").size(), 2); // the old request's switches only
}

TEST(CoordinatorLifecycleTest, ReplayingTheSameRequestStartsOver)
{
    CoordinatorHarness h;
    const PlaybackRequest request = makeRequest(ContentKind::liveChannel);
    h.coordinator->play(request);
    h.clock.advance(15s);
    ASSERT_EQ(h.coordinator->state(), State::loading(PlayerKind::avplayer, 2));
    // Replaying resets the fallback state at once; libvlc is loaded again at 15000 ms.
    h.coordinator->play(request);
    EXPECT_FALSE(h.coordinator->fallbackInProgress());
    EXPECT_EQ(h.coordinator->fallbackReason(), std::nullopt);
    h.clock.runDue();
    EXPECT_EQ(h.coordinator->state(), State::loading(PlayerKind::vlc, 1));
    EXPECT_EQ(h.loads().last(), "15000 vlc");
}

TEST(CoordinatorLifecycleTest, DestroyedCoordinatorLeavesNoWorkBehind)
{
    CoordinatorHarness h;
    h.coordinator->play(makeRequest(ContentKind::liveChannel));
    h.clock.advance(1s);
    h.coordinator.reset();
    // Polls and ticks still on the clock must not reach the destroyed coordinator. Only the first
    // load is logged.
    h.clock.advance(60s); // pending polls and ticks find no coordinator
    EXPECT_EQ(h.loads(), QStringList{"0 vlc"});
}

// ---- engines made on demand ----

// A coordinator whose engines are the harness's fakes, handed out by
// factories that record when each is made.
struct LazyEngines
{
    // h is declared first, so the fakes outlive the coordinator that points to them.
    CoordinatorHarness h;
    QList<PlayerKind> made;
    std::unique_ptr<PlaybackCoordinator> coordinator;

    LazyEngines()
    {
        // Each factory records its kind in made when called and hands out the harness's fake of
        // that kind.
        auto factory = [this](PlayerKind kind) {
            return [this, kind]() -> PlaybackEngine * {
                made.append(kind);
                return &h.fake(kind);
            };
        };
        // The settings function copies h.settings on each call, so the coordinator sees later
        // changes to it.
        coordinator = std::make_unique<PlaybackCoordinator>(
            PlaybackCoordinator::EngineFactories{factory(PlayerKind::avplayer), factory(PlayerKind::vlc),
                                                 factory(PlayerKind::mpv)},
            [this] { return h.settings; }, h.analytics, h.clock);
    }
};

TEST(CoordinatorEngineCreationTest, NoEngineIsMadeBeforeARequestNeedsIt)
{
    LazyEngines lazy;
    PlaybackCoordinator &coordinator = *lazy.coordinator;
    coordinator.stop();
    lazy.h.clock.advance(10s);
    EXPECT_EQ(coordinator.activeEngine(), nullptr);
    EXPECT_EQ(coordinator.state(), State::idle());
    EXPECT_TRUE(lazy.made.isEmpty());
    EXPECT_TRUE(lazy.h.log.isEmpty()); // nothing was stopped either

    // A live channel: libvlc first; the others stay unmade while it starts.
    lazy.h.avplayer.startAfter = 100ms;
    coordinator.play(makeRequest(ContentKind::liveChannel));
    EXPECT_TRUE(lazy.made.isEmpty()); // the attempt runs after play() returns
    lazy.h.clock.runDue();
    EXPECT_EQ(lazy.made, QList<PlayerKind>{PlayerKind::vlc});
    EXPECT_EQ(coordinator.activeEngine(), &lazy.h.vlc);

    // libvlc never starts: the fallback makes the platform engine, which
    // starts; libmpv is never needed.
    lazy.h.clock.advance(PlaybackCoordinator::startLimit(ContentKind::liveChannel, PlayerKind::vlc) + 1s);
    EXPECT_EQ(coordinator.state(), State::playing(PlayerKind::avplayer));
    EXPECT_EQ(lazy.made, (QList<PlayerKind>{PlayerKind::vlc, PlayerKind::avplayer}));
    EXPECT_EQ(lazy.h.vlc.stopCount, 1);

    // Each engine is made once; stopping leaves the unmade one alone.
    coordinator.play(makeRequest(ContentKind::liveChannel, QStringLiteral("http://h/2.ts"), QStringLiteral("2")));
    lazy.h.clock.advance(1s);
    coordinator.stop();
    EXPECT_EQ(lazy.made, (QList<PlayerKind>{PlayerKind::vlc, PlayerKind::avplayer}));
    EXPECT_FALSE(coordinator.hasEngine(PlayerKind::mpv));
    EXPECT_EQ(lazy.h.mpv.stopCount, 0);
    EXPECT_EQ(lazy.h.mpv.loadCount, 0);
}
