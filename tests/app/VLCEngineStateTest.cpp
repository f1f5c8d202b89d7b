// The libvlc engine's own rules on scripted wrapper objects and a manual
// clock: waiting for a drawable (and forgetting an abandoned stream), the
// 0.25 s poll and its playing/buffering/ended signals, start positions,
// seek and volume, settings reloads that rebuild the instance once and keep
// the stream where it was, subtitle files and track lists, and the video
// information.

#include "app/playback/ManualPlaybackClock.h"
#include "tests/app/VLCTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace std::chrono_literals;
using State = VLCPlayerState;

namespace {

const QString kFilm = QStringLiteral("http://panel.example/movie/u/p/42.mkv");
const QString kOtherFilm = QStringLiteral("http://panel.example/movie/u/p/43.mp4");
const QString kLive = QStringLiteral("http://panel.example/live/u/p/7.ts");

class VLCEngineStateTest : public ::testing::Test
{
protected:
    void SetUp() override { engine = makeEngine(); }

    std::unique_ptr<VLCPlaybackService> makeEngine()
    {
        return std::make_unique<VLCPlaybackService>(
            vlc.backend(), [this] { return settings; }, clock);
    }
    FakeVLCMediaPlayer &player() const { return *static_cast<FakeVLCMediaPlayer *>(engine->mediaPlayer()); }
    FakeVLCMedia &media() const { return *static_cast<FakeVLCMedia *>(engine->media().get()); }
    void attachDrawable()
    {
        player().setDrawable(&drawable);
        player().calls.clear();
    }
    void load(const QString &url, ContentKind kind, std::optional<double> start = std::nullopt)
    {
        PlaybackRequest request;
        request.id = QStringLiteral("42");
        request.title = QStringLiteral("Film");
        request.streamURL = url;
        request.contentKind = kind;
        request.startPosition = start;
        engine->load(request);
    }
    // Starts a film of `lengthSeconds` with a drawable attached.
    void startFilm(
        double lengthSeconds, std::optional<double> start = std::nullopt, const QString &url = kFilm)
    {
        attachDrawable();
        load(url, ContentKind::movie, start);
        ASSERT_NE(engine->media(), nullptr);
        media().lengthMs = qint32(lengthSeconds * 1000);
    }
    // The player reports `state` at `seconds`; the next poll reads it.
    void tick(State state, double seconds)
    {
        player().report(state, seconds);
        clock.advance(250ms);
    }
    // Playing from the start until the engine counts it as started.
    void playTo(double seconds)
    {
        tick(State::playing, seconds);
        ASSERT_TRUE(engine->hasStartedPlaying());
    }

    // A two-hour film paused at `seconds`, then restarted for a new buffer
    // level: the rebuilt player, its stream's length known.
    FakeVLCMediaPlayer &restartPausedAt(double seconds)
    {
        startFilm(7200);
        playTo(seconds);
        engine->pause();
        tick(State::paused, seconds);
        settings.bufferLevel = AppSettings::BufferLevel::high;
        engine->restartWithCurrentSettings();
        EXPECT_EQ(vlc.libraries.size(), 2);
        FakeVLCMediaPlayer &fresh = player();
        media().lengthMs = 7200 * 1000;
        return fresh;
    }

    AppSettings settings;
    ManualPlaybackClock clock;
    FakeVLCBackend vlc;
    VLCActualDrawableView drawable;
    std::unique_ptr<VLCPlaybackService> engine;
};

} // namespace

TEST_F(VLCEngineStateTest, CreationBuildsTheLibraryFromTheStoredStyleAndAPlayerOnIt)
{
    settings.bufferLevel = AppSettings::BufferLevel::high;
    settings.subtitleSettings.fontSize = SubtitleSettings::SubtitleFontSize::large;
    vlc.libraries.clear();
    engine = makeEngine();
    ASSERT_EQ(vlc.libraries.size(), 1);
    EXPECT_EQ(vlc.libraries[0]->options, VLCPlaybackService::libraryOptions(settings.subtitleSettings));
    EXPECT_TRUE(vlc.libraries[0]->options.contains(QStringLiteral("--freetype-rel-fontsize=12")));
    EXPECT_EQ(vlc.libraries[0]->players.size(), 1);
    EXPECT_EQ(engine->currentBufferLevel(), AppSettings::BufferLevel::high);
    EXPECT_EQ(engine->kind(), PlayerKind::vlc);
    EXPECT_EQ(engine->volume(), 1.0f);
    EXPECT_EQ(engine->playbackRate(), 1.0f);
    EXPECT_EQ(engine->videoInfo(), VLCPlaybackService::VideoInfo());

    // A library libvlc refuses: the player is made on the default library.
    vlc.refusesLibraries = true;
    engine = makeEngine();
    EXPECT_EQ(engine->vlcLibrary(), nullptr);
    ASSERT_NE(engine->mediaPlayer(), nullptr);
    EXPECT_EQ(vlc.defaultLibrary->players.size(), 1);
}

TEST_F(VLCEngineStateTest, AnAddressThatDoesNotParseChangesNothing)
{
    startFilm(100);
    const auto mediaBefore = engine->media();
    const int pendingBefore = clock.pendingCount();
    for (const QString &bad :
        { QString(), QStringLiteral("http://exa mple.com/a b.ts"), QStringLiteral("http://[::1") }) {
        SCOPED_TRACE(bad.toStdString());
        engine->playStream(bad);
        EXPECT_EQ(engine->currentStreamURL(), kFilm);
        EXPECT_EQ(engine->media(), mediaBefore);
        EXPECT_EQ(clock.pendingCount(), pendingBefore);
        EXPECT_FALSE(engine->pendingStreamURL());
    }
}

TEST_F(VLCEngineStateTest, WithoutADrawableTheStreamWaitsAndStartsWithItsStartPositionOnceOneIsAttached)
{
    load(kFilm, ContentKind::movie, 120.0);
    EXPECT_EQ(engine->pendingStreamURL(), kFilm);
    EXPECT_EQ(engine->currentStreamURL(), kFilm);
    EXPECT_EQ(engine->media(), nullptr);
    EXPECT_FALSE(engine->isPolling());
    // Every 0.2 s it looks again, without a limit.
    clock.advance(1000ms);
    EXPECT_EQ(engine->pendingStreamURL(), kFilm);
    EXPECT_EQ(player().callsStartingWith(QStringLiteral("media")).size(), 0);

    player().setDrawable(&drawable);
    clock.advance(200ms);
    EXPECT_FALSE(engine->pendingStreamURL());
    ASSERT_NE(engine->media(), nullptr);
    EXPECT_EQ(media().url, QUrl(kFilm));
    EXPECT_EQ(engine->pendingSeekPosition(), 120.0);
    EXPECT_EQ(player().count(QStringLiteral("play")), 1);
    EXPECT_TRUE(engine->isPolling());
}

// Mended: stop abandons a parked stream for good, and a newer stream
// (parked or started) is never replaced by an older parked one.
TEST_F(VLCEngineStateTest, AParkedStreamIsForgottenByStopAndReplacedByANewerOne)
{
    // Parked, then stopped: attaching a drawable later starts nothing.
    load(kFilm, ContentKind::movie, 30.0);
    engine->stop();
    EXPECT_FALSE(engine->pendingStreamURL());
    player().setDrawable(&drawable);
    clock.advance(2000ms);
    EXPECT_EQ(engine->media(), nullptr);
    EXPECT_EQ(player().callsStartingWith(QStringLiteral("media")).size(), 0);
    EXPECT_FALSE(engine->isPlaying());

    // Parked A, then B started once a drawable exists: A never follows.
    player().setDrawable(nullptr);
    load(kFilm, ContentKind::movie, 30.0);
    player().setDrawable(&drawable);
    load(kOtherFilm, ContentKind::movie);
    clock.advance(2000ms);
    EXPECT_EQ(player().callsStartingWith(QStringLiteral("media")),
        QStringList { QStringLiteral("media ") + kOtherFilm });
    EXPECT_EQ(engine->currentStreamURL(), kOtherFilm);
    EXPECT_FALSE(engine->pendingSeekPosition());

    // Parked A, then parked B with its own start position: B starts, at 5 s.
    engine->stop();
    player().setDrawable(nullptr);
    player().calls.clear();
    load(kFilm, ContentKind::movie, 30.0);
    clock.advance(100ms);
    load(kOtherFilm, ContentKind::movie, 5.0);
    player().setDrawable(&drawable);
    clock.advance(2000ms);
    EXPECT_EQ(player().callsStartingWith(QStringLiteral("media")),
        QStringList { QStringLiteral("media ") + kOtherFilm });
    EXPECT_EQ(engine->pendingSeekPosition(), 5.0);
}

TEST_F(VLCEngineStateTest, MediaOptionsFollowTheStoredSettingsAtEachStartAndHlsGetsItsThreeOptions)
{
    attachDrawable();
    settings.bufferLevel = AppSettings::BufferLevel::low;
    load(QStringLiteral("http://panel.example/live/u/p/7.M3U8?token=1"), ContentKind::liveChannel);
    EXPECT_EQ(media().options,
        VLCPlaybackService::mediaOptions(AppSettings::BufferLevel::low, settings.subtitleSettings)
            + VLCPlaybackService::hlsOptions());
    EXPECT_EQ(engine->currentBufferLevel(), AppSettings::BufferLevel::low);

    // The library keeps its style; the next media carries the new one.
    settings.subtitleSettings.bold = true;
    load(kLive, ContentKind::liveChannel);
    EXPECT_EQ(media().options,
        VLCPlaybackService::mediaOptions(AppSettings::BufferLevel::low, settings.subtitleSettings));
    EXPECT_TRUE(media().options.contains(QStringLiteral(":freetype-bold")));
    EXPECT_EQ(vlc.libraries.size(), 1);
}

TEST_F(VLCEngineStateTest, PlayingIsShownUntilTheFirstTickThenTheOpeningPlayerShowsAsBuffering)
{
    startFilm(0);
    EXPECT_TRUE(engine->isPlaying());
    EXPECT_FALSE(engine->isBuffering());
    EXPECT_FALSE(engine->isActivelyPlaying());

    tick(State::opening, 0);
    EXPECT_FALSE(engine->isPlaying());
    EXPECT_TRUE(engine->isBuffering());
    tick(State::buffering, 0.2);
    EXPECT_TRUE(engine->isBuffering());
    EXPECT_FALSE(engine->hasStartedPlaying());

    // One playing tick confirms the start; the time is published in seconds.
    tick(State::playing, 0.75);
    EXPECT_TRUE(engine->isPlaying());
    EXPECT_FALSE(engine->isBuffering());
    EXPECT_TRUE(engine->hasStartedPlaying());
    EXPECT_DOUBLE_EQ(engine->currentTime(), 0.75);
    EXPECT_TRUE(engine->isActivelyPlaying());

    // Buffering after the first half second counts as playing.
    tick(State::buffering, 1.0);
    EXPECT_TRUE(engine->isPlaying());
    EXPECT_FALSE(engine->isBuffering());
}

TEST_F(VLCEngineStateTest, BufferingAfterTheStartShowsOnlyWhenItLastsASecond)
{
    startFilm(0);
    playTo(0.1);
    // Buffering before 0.5 s after the start shows only when the player
    // still buffers 1 s after the spell began (mended: the check is not
    // pushed back by every tick, which would never let it come).
    tick(State::buffering, 0.2);
    EXPECT_TRUE(engine->isPlaying());
    EXPECT_FALSE(engine->isBuffering());
    tick(State::buffering, 0.2);
    clock.advance(500ms); // two more buffering ticks
    EXPECT_FALSE(engine->isBuffering());
    player().playerState = State::playing;
    clock.advance(1000ms);
    EXPECT_FALSE(engine->isBuffering());
    EXPECT_TRUE(engine->isPlaying());

    player().report(State::buffering, 0.3);
    clock.advance(1000ms);
    EXPECT_FALSE(engine->isBuffering());
    clock.advance(250ms);
    EXPECT_TRUE(engine->isBuffering());
    EXPECT_FALSE(engine->isPlaying());
    tick(State::playing, 0.6);
    EXPECT_FALSE(engine->isBuffering());
    EXPECT_TRUE(engine->isPlaying());
}

TEST_F(VLCEngineStateTest, AStartPositionIsAppliedOnceWhenPlaybackSettles)
{
    struct Case
    {
        const char *name;
        std::optional<double> start;
        double lengthSeconds;
        QList<State> states; // one a tick
        int appliedAtTick; // -1: never
        bool byPosition;
    };
    const Case cases[] = {
        { "first buffering tick, by position", 120.0, 2400,
            { State::opening, State::buffering, State::playing }, 1, true },
        { "second playing tick without buffering", 120.0, 2400,
            { State::playing, State::playing, State::playing }, 1, true },
        { "second playing tick by time without a length", 120.0, 0, { State::playing, State::playing }, 1,
            false },
        { "buffering without a length waits for playing", 120.0, 0,
            { State::buffering, State::playing, State::playing }, 2, false },
        { "zero", 0.0, 2400, { State::buffering, State::playing, State::playing }, -1, true },
        { "none", std::nullopt, 2400, { State::buffering, State::playing, State::playing }, -1, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startFilm(c.lengthSeconds, c.start);
        player().calls.clear();
        for (int i = 0; i < c.states.size(); ++i) {
            tick(c.states[i], 0.1);
            const bool applied = !player().callsStartingWith(QStringLiteral("position")).isEmpty()
                || !player().callsStartingWith(QStringLiteral("time")).isEmpty();
            EXPECT_EQ(applied, c.appliedAtTick >= 0 && i >= c.appliedAtTick) << "tick " << i;
        }
        if (c.appliedAtTick >= 0) {
            if (c.byPosition) {
                ASSERT_TRUE(player().positionSet);
                EXPECT_FLOAT_EQ(*player().positionSet, float(120.0 / 2400));
                EXPECT_EQ(player().count(QStringLiteral("position")), 1);
            } else {
                EXPECT_EQ(player().timeSet, 120000);
            }
            EXPECT_FALSE(engine->pendingSeekPosition());
        }
        engine->stop();
        player().positionSet.reset();
        player().timeSet.reset();
    }
}

// libvlc may not take a start position (not yet seekable, or a seek it
// drops while the stream opens): the engine applies it once libvlc can
// seek and again while the player reports a time away from it, until the
// player gets there, the user seeks, or it has tried six times.
TEST_F(VLCEngineStateTest, AStartPositionIsHeldUntilThePlayerReportsATimeNearIt)
{
    struct Case
    {
        const char *name;
        // Where the player plays from after each application (the last
        // one repeats); its time moves on from there.
        QList<double> reports;
        bool userSeeks;
        int applications;
        // Told as a failed stream: the player never got past the start,
        // so the server does not give the place (the coordinator opens it
        // again there rather than let the film start over).
        bool failed;
    };
    const Case cases[] = {
        { "taken at once", { 120.4 }, false, 1, false },
        { "dropped once, then taken", { 0.4, 120.2 }, false, 2, false },
        { "never taken: plays on from the start", { 0.4 }, false, 6, true },
        { "never taken precisely: plays on from a key frame short of it", { 80.0 }, false, 6, false },
        { "the user seeks elsewhere", { 0.4 }, true, 1, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startFilm(2400, 120.0);
        player().seekable = false;
        tick(State::opening, 0);
        tick(State::buffering, 0);
        EXPECT_EQ(player().count(QStringLiteral("position")), 0) << "libvlc cannot seek yet";
        player().seekable = true;
        tick(State::buffering, 0);
        ASSERT_EQ(player().count(QStringLiteral("position")), 1);
        EXPECT_FLOAT_EQ(*player().positionSet, float(120.0 / 2400));
        EXPECT_FALSE(engine->pendingSeekPosition());
        if (c.userSeeks)
            engine->seek(300);
        int appliedBefore = 0;
        double played = 0;
        for (int quarter = 0; quarter < 80; ++quarter) {
            const int applied = player().count(QStringLiteral("position"));
            if (applied != appliedBefore)
                played = 0;
            appliedBefore = applied;
            const double from = c.reports.at(std::min<qsizetype>(applied - 1, c.reports.size() - 1));
            tick(State::playing, from + played);
            played += 0.25;
        }
        EXPECT_EQ(player().count(QStringLiteral("position")), c.applications);
        EXPECT_FALSE(engine->heldSeekPosition()) << "settled";
        EXPECT_EQ(engine->hasFailedToLoad(), c.failed);
        engine->stop();
        player().calls.clear();
        player().positionSet.reset();
    }
}

// A buffer change while paused starts the stream again; when libvlc drops
// the start seek the film must not be paused at its beginning: it is paused
// once it stands where it was.
TEST_F(VLCEngineStateTest, APausedRestartWhoseSeekLibvlcDroppedComesBackPausedWhereItWas)
{
    startFilm(7200);
    playTo(600);
    player().playerPosition = 600.0f / 7200;
    engine->pause();
    tick(State::paused, 600);
    settings.bufferLevel = AppSettings::BufferLevel::high;
    engine->restartWithCurrentSettings();
    ASSERT_EQ(vlc.libraries.size(), 2);
    FakeVLCMediaPlayer &fresh = player();
    media().lengthMs = 7200 * 1000;
    fresh.seekable = false;
    tick(State::opening, 0);
    tick(State::buffering, 0);
    EXPECT_FALSE(fresh.positionSet) << "libvlc cannot seek yet";
    fresh.seekable = true;
    tick(State::buffering, 0);
    ASSERT_TRUE(fresh.positionSet);
    fresh.positionSet.reset();

    // libvlc dropped it and plays from the start.
    tick(State::playing, 0.3);
    tick(State::playing, 0.55);
    EXPECT_EQ(fresh.count(QStringLiteral("pause")), 0) << "not paused at the start";
    for (int i = 0; i < 12 && !fresh.positionSet; ++i)
        tick(State::playing, 0.6 + 0.25 * i);
    ASSERT_TRUE(fresh.positionSet) << "applied again";
    EXPECT_EQ(fresh.count(QStringLiteral("pause")), 0);
    EXPECT_FLOAT_EQ(*fresh.positionSet, 600.0f / 7200);
    tick(State::playing, 600.1);
    tick(State::playing, 600.35);
    EXPECT_EQ(fresh.count(QStringLiteral("pause")), 1);
    EXPECT_FALSE(engine->isPlaying());
    EXPECT_FALSE(engine->heldSeekPosition());
}

// libvlc tells the asked time the moment it takes the seek, before it has
// read anything there; paused then, it tells 0 from then on (a slow
// machine's restart came back showing 0:00, where closing would have saved
// 0). The restart pauses once the film plays on from where it was.
TEST_F(VLCEngineStateTest, APausedRestartPausesOnlyOnceTheFilmPlaysOnFromWhereItWas)
{
    FakeVLCMediaPlayer &fresh = restartPausedAt(600);
    tick(State::opening, 0);
    tick(State::playing, 0.3);
    tick(State::playing, 0.55);
    ASSERT_TRUE(fresh.positionSet) << "the start seek";
    EXPECT_FLOAT_EQ(*fresh.positionSet, 600.0f / 7200);

    // The seek taken, not yet read: the asked time, then the same again.
    tick(State::playing, 600.0);
    tick(State::playing, 600.0);
    EXPECT_EQ(fresh.count(QStringLiteral("pause")), 0) << "paused before it plays from there";
    EXPECT_TRUE(engine->heldSeekPosition());
    EXPECT_EQ(fresh.count(QStringLiteral("position")), 1) << "not sent again while it says it is there";
    // It plays on from there: paused where it was.
    tick(State::playing, 600.2);
    EXPECT_EQ(fresh.count(QStringLiteral("pause")), 1);
    EXPECT_FALSE(engine->isPlaying());
    EXPECT_FALSE(engine->heldSeekPosition());
    EXPECT_TRUE(engine->isPausedOnRequest());
}

// Paused right after it takes the restart's seek, libvlc may go on telling
// 0 for as long as the film stays paused (a loaded machine's restart showed
// 0:00 for 20 s, and closing then saved 0 as the place). Until the film
// plays on from there, the engine shows the place the restart goes back
// to, and a further restart goes back there too.
TEST_F(VLCEngineStateTest, APausedRestartShowsItsPlaceWhileLibvlcTellsZero)
{
    FakeVLCMediaPlayer &fresh = restartPausedAt(600);
    EXPECT_EQ(engine->currentTime(), 600.0) << "right after the restart";
    EXPECT_FALSE(engine->isPlaying()) << "right after the restart";
    const struct
    {
        State state;
        double seconds;
    } restart[] = { { State::opening, 0 }, { State::buffering, 0 }, { State::playing, 0.3 },
        { State::playing, 0.55 }, { State::playing, 600.0 }, { State::playing, 600.2 } };
    for (const auto &reading : restart) {
        tick(reading.state, reading.seconds);
        EXPECT_EQ(engine->currentTime(), 600.0) << "libvlc tells " << reading.seconds;
        // The film was paused: its controls do not show it playing while
        // libvlc plays its way back there.
        EXPECT_FALSE(engine->isPlaying()) << "libvlc tells " << reading.seconds;
    }
    ASSERT_EQ(fresh.count(QStringLiteral("pause")), 1) << "paused where it was";

    // Paused, libvlc tells 0 from then on.
    for (int quarter = 0; quarter < 80; ++quarter) {
        tick(State::paused, 0);
        ASSERT_EQ(engine->currentTime(), 600.0) << "after " << (quarter + 1) * 250 << " ms paused";
    }
    EXPECT_FALSE(engine->isPlaying());

    // A second restart while libvlc still tells 0 goes back to the place.
    settings.bufferLevel = AppSettings::BufferLevel::low;
    engine->restartWithCurrentSettings();
    ASSERT_EQ(vlc.libraries.size(), 3);
    EXPECT_EQ(engine->pendingSeekPosition(), 600.0);
    EXPECT_EQ(engine->currentTime(), 600.0);
    FakeVLCMediaPlayer &third = player();
    media().lengthMs = 7200 * 1000;
    for (const auto &reading : restart)
        tick(reading.state, reading.seconds);
    ASSERT_EQ(third.count(QStringLiteral("pause")), 1);
    tick(State::paused, 0);
    EXPECT_EQ(engine->currentTime(), 600.0);

    // Played again, it shows libvlc's time once the film plays on.
    engine->play();
    tick(State::playing, 600.25);
    EXPECT_EQ(engine->currentTime(), 600.25);
    tick(State::playing, 600.5);
    EXPECT_EQ(engine->currentTime(), 600.5);
    EXPECT_TRUE(engine->isPlaying());
}

// A film paused a few seconds in is not taken to be there when its
// restarted stream plays on from the start with the seek on its way: it is
// paused only once it plays on from there.
TEST_F(VLCEngineStateTest, APausedRestartOfAFilmAFewSecondsInIsNotPausedAtTheStart)
{
    FakeVLCMediaPlayer &fresh = restartPausedAt(4.5);
    tick(State::opening, 0);
    tick(State::playing, 0.3);
    tick(State::playing, 0.55);
    ASSERT_EQ(fresh.count(QStringLiteral("position")), 1) << "the start seek";
    for (const double from : { 0.8, 1.05, 1.3 }) {
        tick(State::playing, from);
        EXPECT_EQ(fresh.count(QStringLiteral("pause")), 0) << "paused at " << from;
        EXPECT_TRUE(engine->heldSeekPosition());
        EXPECT_EQ(engine->currentTime(), 4.5);
    }
    // The seek takes; it plays on from there.
    tick(State::playing, 4.5);
    tick(State::playing, 4.75);
    EXPECT_EQ(fresh.count(QStringLiteral("pause")), 1);
    EXPECT_FALSE(engine->heldSeekPosition());
    EXPECT_EQ(engine->currentTime(), 4.5);
}

TEST_F(VLCEngineStateTest, SeekClampsToTheStreamOrWaitsForItsLength)
{
    startFilm(100);
    player().calls.clear();
    // No length known yet: kept for the poll, the player is not moved.
    engine->seek(50);
    EXPECT_EQ(engine->pendingSeekPosition(), 50.0);
    EXPECT_TRUE(player().calls.isEmpty());

    tick(State::playing, 1.0);
    tick(State::playing, 1.25); // the second playing tick applies it
    EXPECT_FLOAT_EQ(*player().positionSet, 0.5f);

    const struct
    {
        double to;
        qint32 ms;
        double published;
    } cases[] = { { -5, 0, 0 }, { 42.5, 42500, 42.5 }, { 250, 100000, 100 } };
    for (const auto &c : cases) {
        engine->seek(c.to);
        EXPECT_EQ(player().timeSet, c.ms) << c.to;
        EXPECT_DOUBLE_EQ(engine->currentTime(), c.published) << c.to;
    }
}

// The end is told near the end; a stream that libvlc ends well before its
// length (the server closed the connection) or that errs has failed, which
// the coordinator hears, and is no end of the item.
TEST_F(VLCEngineStateTest, TheEndIsMarkedNearTheEndPausedOrPlayingAndByAStopAfterNinetyFivePercent)
{
    struct Case
    {
        const char *name;
        State last;
        double at;
        float position;
        bool ended;
        bool failed;
    };
    const Case cases[] = {
        { "paused 2.5 s before the end", State::paused, 97.5, 0.975f, true, false },
        { "paused 3.5 s before the end", State::paused, 96.5, 0.965f, false, false },
        { "playing 2.5 s before the end", State::playing, 97.5, 0.975f, false, false },
        { "playing 1.5 s before the end", State::playing, 98.5, 0.975f, true, false },
        { "playing past 98 %", State::playing, 50, 0.981f, true, false },
        { "stopped after 96 %", State::stopped, 96, 0.96f, true, false },
        { "stopped at 90 %", State::stopped, 90, 0.9f, false, false },
        { "ended at its end", State::ended, 99.8, 0.998f, true, false },
        { "ended at a tenth: cut off", State::ended, 10, 0.1f, false, true },
        { "ended reading 0 after a tenth: cut off", State::ended, 0, 0.0f, false, true },
        { "error state", State::error, 99, 0.99f, false, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startFilm(100);
        player().playerPosition = 0.1f;
        playTo(10);
        EXPECT_FALSE(engine->playbackEnded());
        EXPECT_FALSE(engine->hasFailedToLoad());
        player().playerPosition = c.position;
        tick(c.last, c.at);
        EXPECT_EQ(engine->playbackEnded(), c.ended);
        EXPECT_EQ(engine->hasFailedToLoad(), c.failed);
        engine->stop();
        EXPECT_FALSE(engine->playbackEnded());
        EXPECT_FALSE(engine->hasFailedToLoad());
        player().playerPosition = 0;
    }

    // Ended before its first frame: failed, whatever the length.
    startFilm(100);
    tick(State::opening, 0);
    tick(State::ended, 0);
    EXPECT_TRUE(engine->hasFailedToLoad());
    EXPECT_FALSE(engine->playbackEnded());
    load(kOtherFilm, ContentKind::movie);
    EXPECT_FALSE(engine->hasFailedToLoad()) << "a new stream starts afresh";
}

TEST_F(VLCEngineStateTest, StoppedAndErrorStatesResetTheStartSoTheNextPlayingCountsAgain)
{
    for (State state : { State::stopped, State::error }) {
        startFilm(0);
        playTo(2);
        tick(state, 2);
        EXPECT_FALSE(engine->hasStartedPlaying());
        EXPECT_FALSE(engine->isPlaying());
        EXPECT_FALSE(engine->isBuffering());
        EXPECT_EQ(engine->consecutivePlayingCount(), 0);
        EXPECT_FALSE(engine->playbackEnded());
        tick(State::playing, 3);
        EXPECT_TRUE(engine->hasStartedPlaying());
        EXPECT_EQ(engine->consecutivePlayingCount(), 1);
        engine->stop();
    }
}

TEST_F(VLCEngineStateTest, StopResetsThePlaybackValuesButKeepsTracksAndTheAddress)
{
    startFilm(100);
    player().audioNames = QStringList { QStringLiteral("Disable"), QStringLiteral("English") };
    player().audioIndexes = QList<int> { -1, 1 };
    playTo(5);
    engine->refreshTracks();
    player().calls.clear();
    engine->stop();
    EXPECT_EQ(player().count(QStringLiteral("stop")), 1);
    EXPECT_EQ(engine->media(), nullptr);
    EXPECT_FALSE(engine->isPlaying());
    EXPECT_EQ(engine->currentTime(), 0);
    EXPECT_EQ(engine->duration(), 0);
    EXPECT_FALSE(engine->isPolling());
    EXPECT_EQ(engine->audioTracks().size(), 2);
    EXPECT_EQ(engine->currentStreamURL(), kFilm);
    // The poll is gone: a later state of the player changes nothing.
    player().report(State::playing, 9);
    clock.advance(1000ms);
    EXPECT_FALSE(engine->isPlaying());
}

TEST_F(VLCEngineStateTest, VolumeIsClampedAndRateIsPassedOnUnbounded)
{
    attachDrawable();
    const struct
    {
        float in;
        float published;
        QString call;
    } cases[] = { { 1.7f, 1.0f, QStringLiteral("volume 100") }, { -1.0f, 0.0f, QStringLiteral("volume 0") },
        { 0.555f, 0.555f, QStringLiteral("volume 55") } };
    for (const auto &c : cases) {
        engine->setVolume(c.in);
        EXPECT_FLOAT_EQ(engine->volume(), c.published) << c.in;
        EXPECT_EQ(player().calls.last(), c.call) << c.in;
    }
    engine->setRate(3.5f);
    EXPECT_EQ(engine->playbackRate(), 3.5f);
    EXPECT_EQ(player().calls.last(), QStringLiteral("rate 3.5"));
}

TEST_F(VLCEngineStateTest, PauseAndPlayTellThePlayerAndSetTheSignals)
{
    startFilm(100);
    playTo(5);
    engine->pause();
    EXPECT_EQ(player().calls.last(), QStringLiteral("pause"));
    EXPECT_FALSE(engine->isPlaying());
    tick(State::paused, 5);
    EXPECT_FALSE(engine->isPlaying());
    EXPECT_TRUE(engine->hasStartedPlaying());
    engine->play();
    EXPECT_EQ(player().calls.last(), QStringLiteral("play"));
    EXPECT_TRUE(engine->isPlaying());
    EXPECT_FALSE(engine->isBuffering());
}

TEST_F(VLCEngineStateTest, UnchangedSubtitleStyleOnlyTakesTheBufferLevelAndKeepsTheStream)
{
    startFilm(100);
    playTo(5);
    player().calls.clear();
    VLCMediaPlayer *before = engine->mediaPlayer();
    const auto mediaBefore = engine->media();
    settings.bufferLevel = AppSettings::BufferLevel::off;
    engine->reloadSettings();
    EXPECT_EQ(engine->currentBufferLevel(), AppSettings::BufferLevel::off);
    EXPECT_EQ(vlc.libraries.size(), 1);
    EXPECT_EQ(engine->mediaPlayer(), before);
    EXPECT_EQ(engine->media(), mediaBefore);
    EXPECT_EQ(player().count(QStringLiteral("stop")), 0);
    EXPECT_TRUE(engine->isPlaying());
}

// Mended: a changed style rebuilds the instance once, on the same drawable,
// and the film goes on at its position, paused if it was, with its subtitle
// files under their names.
TEST_F(VLCEngineStateTest, AChangedStyleRebuildsOnceAndTheFilmGoesOnWhereItWas)
{
    startFilm(7200);
    playTo(600);
    player().subtitleNames = QStringList { QStringLiteral("Disable"), QStringLiteral("Track 1 - [English]") };
    player().subtitleIndexes = QList<int> { -1, 3 };
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/film.tr.srt"));
    ASSERT_TRUE(engine->addExternalSubtitle(file, true, QStringLiteral("Türkçe (OpenSubtitles)")));
    player().subtitleNames->append(QStringLiteral("Track 2"));
    player().subtitleIndexes->append(4);
    clock.advance(400ms);
    ASSERT_EQ(engine->externalSubtitleNames().value(4), QStringLiteral("Türkçe (OpenSubtitles)"));
    player().playerPosition = 600.0f / 7200;
    engine->pause();
    tick(State::paused, 600);
    FakeVLCMediaPlayer *oldPlayer = &player();
    engine->setVolume(0.4f);

    settings.subtitleSettings.textColor = SubtitleSettings::SubtitleColor::yellow;
    engine->reloadSettings();
    // The screens then ask for a restart as well: nothing more happens.
    engine->restartWithCurrentSettings();

    ASSERT_EQ(vlc.libraries.size(), 2);
    EXPECT_TRUE(vlc.libraries[1]->options.contains(QStringLiteral("--freetype-color=16776960")));
    ASSERT_EQ(vlc.libraries[1]->players.size(), 1);
    FakeVLCMediaPlayer &fresh = player();
    EXPECT_NE(&fresh, oldPlayer);
    EXPECT_EQ(fresh.drawable(), &drawable);
    EXPECT_EQ(
        fresh.callsStartingWith(QStringLiteral("media")), QStringList { QStringLiteral("media ") + kFilm });
    EXPECT_TRUE(fresh.calls.contains(QStringLiteral("volume 40")));
    EXPECT_TRUE(media().options.contains(QStringLiteral(":freetype-color=16776960")));
    EXPECT_EQ(engine->pendingSeekPosition(), 600.0);

    // The new stream plays: position, pause and subtitle file come back.
    media().lengthMs = 7200 * 1000;
    fresh.subtitleNames = QStringList { QStringLiteral("Disable"), QStringLiteral("Track 1 - [English]") };
    fresh.subtitleIndexes = QList<int> { -1, 3 };
    tick(State::opening, 0);
    tick(State::buffering, 0);
    EXPECT_FLOAT_EQ(*fresh.positionSet, 600.0f / 7200);
    tick(State::playing, 600.2);
    tick(State::playing, 600.45);
    EXPECT_EQ(fresh.count(QStringLiteral("pause")), 1);
    EXPECT_FALSE(engine->isPlaying());
    ASSERT_EQ(fresh.slaves.size(), 1);
    EXPECT_EQ(fresh.slaves[0].url, file);
    EXPECT_TRUE(fresh.slaves[0].enforce);
    fresh.subtitleNames->append(QStringLiteral("Track 2"));
    fresh.subtitleIndexes->append(4);
    clock.advance(400ms);
    EXPECT_EQ(engine->subtitleTracks().last().name, QStringLiteral("Türkçe (OpenSubtitles)"));
    // Nothing is added or paused twice.
    clock.advance(2000ms);
    EXPECT_EQ(fresh.slaves.size(), 1);
    EXPECT_EQ(fresh.count(QStringLiteral("pause")), 1);
    EXPECT_EQ(vlc.libraries.size(), 2);
}

// libvlc reports a pause a moment after it is asked for; a style change in
// that moment must still bring the film back paused.
TEST_F(VLCEngineStateTest, APauseThePlayerHasNotReportedYetSurvivesARebuild)
{
    startFilm(7200);
    playTo(600);
    player().playerPosition = 600.0f / 7200;
    engine->pause();
    ASSERT_EQ(player().state(), State::playing);

    settings.subtitleSettings.textColor = SubtitleSettings::SubtitleColor::yellow;
    engine->reloadSettings();
    ASSERT_EQ(vlc.libraries.size(), 2);
    FakeVLCMediaPlayer &fresh = player();
    media().lengthMs = 7200 * 1000;
    tick(State::opening, 0);
    tick(State::buffering, 0);
    tick(State::playing, 600.2);
    tick(State::playing, 600.45);
    EXPECT_EQ(fresh.count(QStringLiteral("pause")), 1);
    EXPECT_FALSE(engine->isPlaying());

    // Played again, the next rebuild goes on playing.
    engine->play();
    tick(State::playing, 601);
    settings.subtitleSettings.textColor = SubtitleSettings::SubtitleColor::white;
    engine->reloadSettings();
    ASSERT_EQ(vlc.libraries.size(), 3);
    FakeVLCMediaPlayer &third = player();
    media().lengthMs = 7200 * 1000;
    tick(State::opening, 0);
    tick(State::buffering, 0);
    tick(State::playing, 601.2);
    tick(State::playing, 601.4);
    EXPECT_EQ(third.count(QStringLiteral("pause")), 0);
    EXPECT_TRUE(engine->isPlaying());
}

TEST_F(VLCEngineStateTest, RestartAloneRebuildsAndResumesAPlayingFilmAtItsPosition)
{
    startFilm(7200);
    playTo(600);
    settings.subtitleSettings.outline = false;
    engine->restartWithCurrentSettings();
    ASSERT_EQ(vlc.libraries.size(), 2);
    EXPECT_TRUE(vlc.libraries[1]->options.contains(QStringLiteral("--freetype-outline-thickness=0")));
    EXPECT_EQ(player().drawable(), &drawable);
    EXPECT_EQ(engine->pendingSeekPosition(), 600.0);
    media().lengthMs = 7200 * 1000;
    tick(State::playing, 0.1);
    tick(State::playing, 0.35);
    EXPECT_FLOAT_EQ(*player().positionSet, 600.0f / 7200);
    EXPECT_EQ(player().count(QStringLiteral("pause")), 0);
    EXPECT_TRUE(engine->isPlaying());

    // Already following the stored settings: a restart does nothing.
    engine->restartWithCurrentSettings();
    EXPECT_EQ(vlc.libraries.size(), 2);
}

TEST_F(VLCEngineStateTest, ARebuildReconnectsALiveStreamAndLeavesAnIdleOrParkedEngineIdle)
{
    // Live: no length, so no position; it simply reconnects.
    attachDrawable();
    load(kLive, ContentKind::liveChannel);
    tick(State::playing, 30);
    settings.subtitleSettings.bold = true;
    engine->reloadSettings();
    EXPECT_EQ(player().callsStartingWith(QStringLiteral("media")),
        QStringList { QStringLiteral("media ") + kLive });
    EXPECT_FALSE(engine->pendingSeekPosition());

    // Idle: rebuilt, nothing started.
    engine->stop();
    settings.subtitleSettings.bold = false;
    engine->reloadSettings();
    EXPECT_EQ(vlc.libraries.size(), 3);
    EXPECT_TRUE(player().callsStartingWith(QStringLiteral("media")).isEmpty());

    // Parked: still waiting for a drawable on the new player.
    player().setDrawable(nullptr);
    load(kFilm, ContentKind::movie);
    settings.subtitleSettings.bold = true;
    engine->reloadSettings();
    EXPECT_EQ(engine->pendingStreamURL(), kFilm);
    player().setDrawable(&drawable);
    clock.advance(200ms);
    EXPECT_EQ(player().callsStartingWith(QStringLiteral("media")),
        QStringList { QStringLiteral("media ") + kFilm });
}

TEST_F(VLCEngineStateTest, SubtitleFilesAreNamedAfterTheyAppearAndOnlyFilmsAndEpisodesTakeThem)
{
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/tmp/sub.srt"));
    // No media yet.
    attachDrawable();
    EXPECT_FALSE(engine->addExternalSubtitle(file, true, QStringLiteral("Mine")));

    // A live channel (an MPEG-TS would switch program and stop): refused.
    load(kLive, ContentKind::liveChannel);
    EXPECT_FALSE(engine->addExternalSubtitle(file, true, QStringLiteral("Mine")));
    EXPECT_TRUE(player().slaves.isEmpty());

    for (ContentKind kind : { ContentKind::movie, ContentKind::episode }) {
        load(kFilm, kind);
        player().slaves.clear();
        player().subtitleNames = QStringList { QStringLiteral("Disable"), QStringLiteral("Track 1 [eng]") };
        player().subtitleIndexes = QList<int> { -1, 2 };
        EXPECT_TRUE(engine->addExternalSubtitle(file, true, QStringLiteral("Mine")));
        ASSERT_EQ(player().slaves.size(), 1);
        EXPECT_EQ(player().slaves[0].type, VLCMediaPlayer::SlaveType::subtitle);
        auto named = [&] {
            for (const VLCPlaybackService::TrackInfo &track : engine->subtitleTracks()) {
                if (track.name == QStringLiteral("Mine"))
                    return true;
            }
            return false;
        };
        // Named 0.4 s later.
        player().subtitleNames->append(QStringLiteral("Türkçe [tur]"));
        player().subtitleIndexes->append(5);
        clock.advance(399ms);
        EXPECT_FALSE(named());
        clock.advance(1ms);
        const QList<VLCPlaybackService::TrackInfo> expected {
            { -1, -1, QStringLiteral("Kapalı"), std::nullopt },
            { 2, 2, QStringLiteral("Track 1"), QStringLiteral("eng") },
            { 5, 5, QStringLiteral("Mine"), QStringLiteral("tur") },
        };
        EXPECT_EQ(engine->subtitleTracks(), expected);
        engine->stop();
        // Names last for one stream.
        engine->refreshTracks();
        EXPECT_EQ(engine->subtitleTracks().last().name, QStringLiteral("Türkçe"));
        engine->stop();
    }

    // Without a name: only the lists are refreshed. A track that cannot be
    // told apart keeps libvlc's name.
    load(kFilm, ContentKind::movie);
    player().subtitleNames = QStringList { QStringLiteral("Disable") };
    player().subtitleIndexes = QList<int> { -1 };
    EXPECT_TRUE(engine->addExternalSubtitle(file, false));
    EXPECT_TRUE(engine->addExternalSubtitle(file, false, QStringLiteral("Lost")));
    player().subtitleNames->append(QStringLiteral("Track 2"));
    player().subtitleIndexes->append(7);
    clock.advance(400ms);
    EXPECT_EQ(engine->subtitleTracks().last().name, QStringLiteral("Lost"));
    EXPECT_EQ(engine->externalSubtitleNames().size(), 1);

    // A track libvlc lists late (a busy machine, a paused stream) is named
    // when it appears.
    EXPECT_TRUE(engine->addExternalSubtitle(file, true, QStringLiteral("Late")));
    clock.advance(1200ms);
    player().subtitleNames->append(QStringLiteral("Track 4"));
    player().subtitleIndexes->append(9);
    clock.advance(400ms);
    EXPECT_EQ(engine->subtitleTracks().last().name, QStringLiteral("Late"));

    // The naming step of a stopped stream leaves the next stream alone.
    EXPECT_TRUE(engine->addExternalSubtitle(file, false, QStringLiteral("Old")));
    load(kOtherFilm, ContentKind::movie);
    player().subtitleNames->append(QStringLiteral("Track 3"));
    player().subtitleIndexes->append(8);
    clock.advance(400ms);
    EXPECT_TRUE(engine->externalSubtitleNames().isEmpty());

    // A player that refuses the file.
    player().refusesSlaves = true;
    EXPECT_FALSE(engine->addExternalSubtitle(file, false, QStringLiteral("No")));
}

TEST_F(VLCEngineStateTest, TrackListsPairNamesWithIndexesAndStartSubtitlesWithOff)
{
    struct Case
    {
        const char *name;
        std::optional<QStringList> audioNames;
        std::optional<QList<int>> audioIndexes;
        std::optional<QStringList> subtitleNames;
        std::optional<QList<int>> subtitleIndexes;
        QList<VLCPlaybackService::TrackInfo> audio;
        QList<VLCPlaybackService::TrackInfo> subtitles;
    };
    const VLCPlaybackService::TrackInfo off { -1, -1, QStringLiteral("Kapalı"), std::nullopt };
    const Case cases[] = {
        { "libvlc's disabling entries",
            QStringList {
                QStringLiteral("Disable"), QStringLiteral("Track 1 [eng]"), QStringLiteral("Audio (EN)") },
            QList<int> { -1, 1, 2 },
            QStringList { QStringLiteral("Disable"), QStringLiteral("English - [English]") },
            QList<int> { -1, 3 },
            { { -1, -1, QStringLiteral("Disable"), std::nullopt },
                { 1, 1, QStringLiteral("Track 1"), QStringLiteral("eng") },
                { 2, 2, QStringLiteral("Audio (EN)"), QStringLiteral("EN") } },
            { off, { 3, 3, QStringLiteral("English - [English]"), QStringLiteral("English") } } },
        { "more names than indexes",
            QStringList {
                QStringLiteral("Disable"), QStringLiteral("Deutsch - AC3"), QStringLiteral("Extra") },
            QList<int> { -1, 4 },
            QStringList { QStringLiteral("Disable"), QStringLiteral("Track 1"), QStringLiteral("Extra") },
            QList<int> { -1, 6 },
            { { -1, -1, QStringLiteral("Disable"), std::nullopt },
                { 4, 4, QStringLiteral("Deutsch - AC3"), QStringLiteral("Deutsch") } },
            { off, { 6, 6, QStringLiteral("Track 1"), std::nullopt } } },
        { "lists that cannot be read", std::nullopt, QList<int> { -1, 1 },
            QStringList { QStringLiteral("Disable") }, std::nullopt, {}, { off } },
    };
    attachDrawable();
    load(kFilm, ContentKind::movie);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        player().audioNames = c.audioNames;
        player().audioIndexes = c.audioIndexes;
        player().subtitleNames = c.subtitleNames;
        player().subtitleIndexes = c.subtitleIndexes;
        player().currentAudio = 1;
        player().currentSubtitle = 3;
        engine->refreshTracks();
        EXPECT_EQ(engine->audioTracks(), c.audio);
        EXPECT_EQ(engine->subtitleTracks(), c.subtitles);
        EXPECT_EQ(engine->currentAudioTrackIndex(), 1);
        EXPECT_EQ(engine->currentSubtitleTrackIndex(), 3);
    }
    // The QML lists carry the same entries.
    EXPECT_EQ(engine->subtitleTrackList().first().toMap().value(QStringLiteral("name")).toString(),
        QStringLiteral("Kapalı"));
}

TEST_F(VLCEngineStateTest, VideoInformationComesFromThePlayerTheAddressAndTheMedia)
{
    using Track = VLCMedia::TrackInformation;
    // No media: size, buffer, address and container only.
    settings.bufferLevel = AppSettings::BufferLevel::high;
    engine = makeEngine();
    player().size = QSizeF(1280.7, 720.2);
    VLCPlaybackService::VideoInfo info = engine->refreshVideoInfo();
    EXPECT_EQ(info.width, 1280);
    EXPECT_EQ(info.height, 720);
    EXPECT_EQ(info.bufferMs, 6000);
    EXPECT_EQ(info.bufferLevel, displayName(AppSettings::BufferLevel::high));
    EXPECT_EQ(info.containerFormat, QStringLiteral("-"));
    EXPECT_EQ(info.url, QStringLiteral("-"));
    EXPECT_EQ(info.codec, QStringLiteral("-"));
    EXPECT_EQ(info.bitrate, 0);
    EXPECT_EQ(info.fileSize, QStringLiteral("-"));

    struct Case
    {
        const char *name;
        QString url;
        VLCMedia::Statistics stats;
        QList<Track> tracks;
        QString container;
        qint64 bitrate;
        float fps;
        int width;
        QString codec;
        QString audioCodec;
        int sampleRate;
    };
    Track video;
    video.type = Track::Type::video;
    video.codec = 0x34363268; // "h264" low byte first
    video.width = 1920;
    video.height = 1080;
    video.frameRate = 25000;
    video.bitrate = 800;
    Track bigVideo = video;
    bigVideo.bitrate = 1001;
    bigVideo.frameRate = 29.97;
    Track audio;
    audio.type = Track::Type::audio;
    audio.codec = 0x6134706D;
    audio.sampleRate = 48000;
    audio.channels = 2;
    Track bare; // a later video track without values keeps the earlier ones
    bare.type = Track::Type::video;
    Track zeroSize = bare;
    zeroSize.width = 0;
    const Case cases[] = {
        { "film.mkv with demux rate, 800 kb track", kFilm, { 0.5f, 0.25f }, { video, audio },
            QStringLiteral("MKV"), 800000, 25, 1920, QStringLiteral("H.264/AVC"), QStringLiteral("AAC"),
            48000 },
        { "no extension, input rate only", QStringLiteral("http://panel.example/live/u/p/7"), { 0.125f, 0 },
            { audio }, QStringLiteral("-"), 1000000, 0, 1280, QStringLiteral("-"), QStringLiteral("AAC"),
            48000 },
        { "rates of 1001 and more are kept", QStringLiteral("http://h/a/b.ts?x=1"), { 0, 0 },
            { bigVideo, bare, zeroSize }, QStringLiteral("TS"), 1001, 29.97f, 1920,
            QStringLiteral("H.264/AVC"), QStringLiteral("-"), 0 },
        { "no rates at all", QStringLiteral("http://h/x.m3u8"), { 0, 0 }, {}, QStringLiteral("M3U8"), 0, 0,
            1280, QStringLiteral("-"), QStringLiteral("-"), 0 },
    };
    attachDrawable();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        load(c.url, ContentKind::movie);
        media().stats = c.stats;
        media().tracks = c.tracks;
        info = engine->refreshVideoInfo();
        EXPECT_EQ(info.containerFormat, c.container);
        EXPECT_EQ(info.url, c.url);
        EXPECT_EQ(info.bitrate, c.bitrate);
        EXPECT_FLOAT_EQ(info.fps, c.fps);
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.codec, c.codec);
        EXPECT_EQ(info.audioCodec, c.audioCodec);
        EXPECT_EQ(info.sampleRate, c.sampleRate);
    }
    // The published information is never changed by it.
    EXPECT_EQ(engine->videoInfo(), VLCPlaybackService::VideoInfo());
}

// Mended: an item that has ended no longer plays (the centre button offers
// play, the controls stay), and play starts it again from its beginning,
// its next end being a new end. An item paused near its end only resumes.
TEST_F(VLCEngineStateTest, AnEndedItemStopsPlayingAndPlayStartsItAgainFromItsBeginning)
{
    startFilm(100);
    playTo(10);
    tick(State::ended, 100);
    EXPECT_TRUE(engine->playbackEnded());
    EXPECT_FALSE(engine->isPlaying());
    EXPECT_FALSE(engine->isBuffering());
    EXPECT_FALSE(engine->isPausedOnRequest());

    player().calls.clear();
    engine->play();
    EXPECT_EQ(player().calls, (QStringList { QStringLiteral("stop"), QStringLiteral("play") }));
    EXPECT_FALSE(engine->playbackEnded());
    EXPECT_EQ(engine->currentTime(), 0);
    EXPECT_EQ(media().url, QUrl(kFilm)) << "the same item";
    tick(State::opening, 0);
    tick(State::playing, 1);
    EXPECT_TRUE(engine->isPlaying());
    tick(State::ended, 100);
    EXPECT_TRUE(engine->playbackEnded()) << "the next end is told again";
    EXPECT_FALSE(engine->isPlaying());
    engine->stop();

    startFilm(100);
    player().playerPosition = 0.1f;
    playTo(10);
    engine->pause();
    player().playerPosition = 0.975f;
    tick(State::paused, 97.5);
    ASSERT_TRUE(engine->playbackEnded()) << "near the end counts as the end";
    EXPECT_TRUE(engine->isPausedOnRequest());
    player().calls.clear();
    engine->play();
    EXPECT_EQ(player().calls, QStringList { QStringLiteral("play") }) << "resumed where it was";
    EXPECT_FALSE(engine->isPausedOnRequest());
}

// Mended: a style change keeps the subtitle track the user chose (an
// embedded one, or none) instead of libvlc's own choice on the new stream.
TEST_F(VLCEngineStateTest, AChangedStyleKeepsTheChosenSubtitleTrack)
{
    const QStringList names { QStringLiteral("Disable"), QStringLiteral("Track 1 - [English]"),
        QStringLiteral("Track 2 - [Türkçe]") };
    const QList<int> indexes { -1, 3, 5 };
    const struct
    {
        int chosen;
        int libvlcsOwn;
        SubtitleSettings::SubtitleColor colour;
    } cases[] = { { 5, 3, SubtitleSettings::SubtitleColor::yellow },
        { -1, 3, SubtitleSettings::SubtitleColor::green } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen);
        engine = makeEngine();
        startFilm(7200);
        player().subtitleNames = names;
        player().subtitleIndexes = indexes;
        playTo(600);
        engine->selectSubtitleTrack(c.chosen);

        EXPECT_FALSE(engine->isRestartingItself());
        settings.subtitleSettings.textColor = c.colour;
        engine->reloadSettings();
        EXPECT_TRUE(engine->isRestartingItself()) << "standing still on its own account";
        FakeVLCMediaPlayer &fresh = player();
        fresh.subtitleNames = names;
        fresh.subtitleIndexes = indexes;
        fresh.currentSubtitle = c.libvlcsOwn;
        media().lengthMs = 7200 * 1000;
        tick(State::opening, 0);
        tick(State::buffering, 0);
        tick(State::playing, 600.2);
        EXPECT_FALSE(engine->isRestartingItself());
        EXPECT_EQ(fresh.currentSubtitle, c.chosen);
        EXPECT_EQ(engine->currentSubtitleTrackIndex(), c.chosen);
        // Chosen once: a later choice of the user stands.
        engine->selectSubtitleTrack(3);
        clock.advance(1000ms);
        EXPECT_EQ(fresh.currentSubtitle, 3);
        engine->stop();
    }
}
