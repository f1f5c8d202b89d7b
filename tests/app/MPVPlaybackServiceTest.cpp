// The libmpv engine with real libmpv on generated media over loopback HTTP,
// headless: pictures through the software render API (checked pixel by
// pixel), sound to libmpv's null output.

#include "app/playback/ManualPlaybackClock.h"
#include "app/playback/mpv/MPVPlaybackService.h"
#include "app/playback/mpv/MPVRenderCallbackTarget.h"
#include "app/playback/mpv/MPVRenderSurface.h"
#include "app/playback/mpv/MPVSoftwareRenderer.h"
#include "shared/services/LocalizationManager.h"
#include "tests/app/CoordinatorTestSupport.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/MediaFixtures.h"
#include "tests/support/MessageCapture.h"
#include "tests/support/ReferencePicture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>

#include <mpv/client.h>

#include <clocale>
#include <cmath>
#include "TestPaths.h"

using namespace std::chrono_literals;

// Readable texts in failure messages.
static void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// A 30 s clip (for start positions above 10 s): 160x120, a key frame every
// second, made once per build folder.
QString longClip()
{
    static QString path;
    if (!path.isEmpty())
        return path;
    const QString dir = QStringLiteral(ZUMLI_TEST_MEDIA_DIR);
    QDir().mkpath(dir);
    const QString target = dir + QStringLiteral("/mpv-long-30s.ts");
    QLockFile lock(dir + QStringLiteral("/.mpv-long.lock"));
    lock.tryLock(120000);
    if (!QFileInfo::exists(target)) {
        const QString part = target + QStringLiteral(".part");
        QProcess ffmpeg;
        ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
        ffmpeg.start(QStringLiteral("ffmpeg"),
            { QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-f"),
                QStringLiteral("lavfi"), QStringLiteral("-i"),
                QStringLiteral("testsrc=size=160x120:rate=25:duration=30"), QStringLiteral("-f"),
                QStringLiteral("lavfi"), QStringLiteral("-i"),
                QStringLiteral("sine=frequency=440:sample_rate=44100:duration=30"), QStringLiteral("-c:v"),
                QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
                QStringLiteral("-g"), QStringLiteral("25"), QStringLiteral("-c:a"), QStringLiteral("aac"),
                QStringLiteral("-f"), QStringLiteral("mpegts"), part });
        if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
            throw std::runtime_error("cannot make the long clip: " + ffmpeg.readAll().toStdString());
        QFile::rename(part, target);
    }
    path = target;
    return path;
}

// The engine over a fake settings store, drawing into a software renderer.
class MPVEngineTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // libmpv refuses to start under another numeric locale; the
        // application object has set the one of the environment.
        std::setlocale(LC_NUMERIC, "C");
    }

    void SetUp() override
    {
        server.serveDirectory(QStringLiteral("/media"), MediaFixtures::directory());
        server.serveDirectory(QStringLiteral("/long"), QFileInfo(longClip()).absolutePath());
        // Failure texts are checked in Turkish unless a test says otherwise.
        LocalizationManager::shared().setCurrentLanguage(AppLanguage::turkish);
    }

    // Gone before a test's own clock: a stopped engine would keep its
    // handle on a timer of that clock.
    void TearDown() override
    {
        engine.reset();
        LocalizationManager::shared().setCurrentLanguage(languageBefore);
    }

    const AppLanguage languageBefore = LocalizationManager::shared().currentLanguage();

    // Makes the engine (after the test set up its settings and clock).
    MPVPlaybackService &makeEngine(PlaybackClock &clock = PlaybackClock::system())
    {
        engine = std::make_unique<MPVPlaybackService>([this] { return settings; },
            [] { return QStringLiteral("Kapalı"); }, clock,
            QList<MPVOption> { { QStringLiteral("ao"), QStringLiteral("null") } });
        return *engine;
    }

    QString mediaUrl(const QString &file) const
    {
        return server.url(QStringLiteral("/media/") + QFileInfo(file).fileName());
    }
    QString tsUrl() const { return mediaUrl(MediaFixtures::mpegTs()); }
    QString mkvUrl() const { return mediaUrl(MediaFixtures::mkvWithTracks()); }
    QString longUrl() const
    {
        return server.url(QStringLiteral("/long/") + QFileInfo(longClip()).fileName());
    }

    bool waitPlayingPast(double seconds, int timeoutMs = 8000)
    {
        return waitUntil([&] { return engine->isPlaying() && engine->currentTime() > seconds; }, timeoutMs);
    }

    AppSettings settings;
    FakeHttpServer server;
    std::unique_ptr<MPVPlaybackService> engine;
    MPVSoftwareRenderer renderer;
};

// The colour libmpv drew around a point, averaged over a small square.
QColor colourAt(const QImage &image, int x, int y)
{
    int r = 0, g = 0, b = 0, n = 0;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const QColor c = image.pixelColor(x + dx, y + dy);
            r += c.red();
            g += c.green();
            b += c.blue();
            ++n;
        }
    }
    return QColor(r / n, g / n, b / n);
}

bool near(const QColor &a, const QColor &b, int tolerance = 40)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Points of the generated test pattern (320x240) that do not change from
// frame to frame (a picture mirrored left to right fails them).
struct PatternPoint
{
    int x, y;
    QColor colour;
};
const PatternPoint kPattern[] = {
    { 10, 10, QColor(0, 0, 0) },
    { 100, 20, QColor(255, 0, 255) },
    { 140, 20, QColor(0, 0, 255) },
    { 180, 20, QColor(255, 255, 0) },
    { 220, 20, QColor(0, 255, 0) },
    { 310, 10, QColor(255, 255, 255) },
};

// Share of the pixels of rows [from, to) that are no pure bar colour. The
// pattern's moving colour band lies in rows 180 to 210; the rows mirrored
// from it hold only bars.
double mixedShare(const QImage &image, int from, int to)
{
    int mixed = 0, all = 0;
    for (int y = from; y < to; ++y) {
        for (int x = 0; x < image.width(); ++x, ++all) {
            const QColor c = image.pixelColor(x, y);
            for (const int v : { c.red(), c.green(), c.blue() }) {
                if (v >= 40 && v <= 215) {
                    ++mixed;
                    break;
                }
            }
        }
    }
    return all ? double(mixed) / all : 0;
}

// Why `image` (the size of the pattern) does not show the pattern; empty
// when it does.
std::string patternMismatch(const QImage &image)
{
    if (image.isNull())
        return "no frame";
    std::string why;
    for (const PatternPoint &p : kPattern) {
        const QColor seen = colourAt(image, p.x, p.y);
        if (!near(seen, p.colour))
            why += QStringLiteral("(%1,%2) is %3 not %4; ")
                       .arg(p.x)
                       .arg(p.y)
                       .arg(seen.name(), p.colour.name())
                       .toStdString();
    }
    // Upside down, the band would lie near the top.
    if (mixedShare(image, 185, 206) < 0.4 || mixedShare(image, 34, 55) > 0.15)
        why += "the colour band is not near the bottom; ";
    return why;
}

} // namespace

// ---- playing ----

TEST_F(MPVEngineTest, PlaysAStreamOverLoopbackWithTimeDurationAndPictures)
{
    makeEngine();
    engine->attachView(&renderer);
    engine->load(tsUrl());
    EXPECT_TRUE(engine->isBuffering());
    EXPECT_FALSE(engine->isPlaying());

    ASSERT_TRUE(waitPlayingPast(0.5)) << engine->errorMessage().toStdString();
    EXPECT_FALSE(engine->isBuffering());
    EXPECT_TRUE(engine->isActivelyPlaying());
    EXPECT_NEAR(engine->duration(), 10.0, 0.3);
    ASSERT_TRUE(waitUntil([&] { return renderer.frameCount() >= 5 && engine->hasProducedPlaybackOutput(); }));
    EXPECT_EQ(patternMismatch(renderer.lastFrame()), "");

    const double before = engine->currentTime();
    pumpEvents(400);
    EXPECT_GT(engine->currentTime(), before + 0.2);
    EXPECT_FLOAT_EQ(engine->volume(), 1.0f);
    EXPECT_FLOAT_EQ(engine->playbackRate(), 1.0f);
    EXPECT_FALSE(engine->error().has_value());
    EXPECT_FALSE(engine->hasFailedToLoad());
}

// Paused, a seek shows the picture of the new place, forward and back
// (told against ffmpeg's pictures of both places), and stays paused.
TEST_F(MPVEngineTest, ASeekWhilePausedShowsThePictureOfTheNewPlace)
{
    makeEngine();
    engine->attachView(&renderer);
    const QString path = MediaFixtures::mp4();
    engine->load(mediaUrl(path));
    ASSERT_TRUE(waitPlayingPast(0.5)) << engine->errorMessage().toStdString();
    engine->seek(5.0);
    ASSERT_TRUE(waitPlayingPast(5.2));
    engine->setPaused(true);
    for (const double target : { 8.0, 2.0 }) {
        SCOPED_TRACE(target);
        int settled = renderer.frameCount();
        for (int look = 0; look < 20; ++look) {
            pumpEvents(300);
            if (renderer.frameCount() == settled)
                break;
            settled = renderer.frameCount();
        }
        ASSERT_EQ(renderer.frameCount(), settled) << "frames keep coming while paused";
        const double pausedAt = engine->currentTime();
        const QImage before = referencePicture(path, pausedAt);
        const QImage after = referencePicture(path, target);
        ASSERT_GT(pictureDistance(before, after), 0.3) << "the two places look alike";

        engine->seek(target);
        EXPECT_TRUE(waitUntil([&] { return showsRatherThan(renderer.lastFrame(), after, before); }, 10000))
            << "the picture of " << pausedAt << " s stays";
        pumpEvents(1000);
        EXPECT_FALSE(engine->isPlaying());
        EXPECT_NEAR(engine->currentTime(), target, 0.3);
    }
}

TEST_F(MPVEngineTest, NaturalEndStopsWithoutAnError)
{
    makeEngine();
    engine->attachView(&renderer);
    engine->load(tsUrl());
    ASSERT_TRUE(waitPlayingPast(0.2));
    engine->seek(9.4);
    ASSERT_TRUE(waitUntil([&] { return !engine->isPlaying() && !engine->isBuffering(); }, 5000));
    EXPECT_FALSE(engine->error().has_value());
    EXPECT_FALSE(engine->hasFailedToLoad());
}

// Mended: play after the natural end starts the stream again from its
// beginning (libmpv has let the file go: resuming alone played nothing
// while showing playing). A pause on request is told apart.
TEST_F(MPVEngineTest, PlayAfterTheNaturalEndStartsTheStreamAgainFromItsBeginning)
{
    makeEngine();
    engine->attachView(&renderer);
    engine->load(tsUrl());
    ASSERT_TRUE(waitPlayingPast(0.2));
    engine->pause();
    EXPECT_TRUE(engine->isPausedOnRequest());
    engine->play();
    EXPECT_FALSE(engine->isPausedOnRequest());
    engine->seek(9.4);
    // The end: played on past the seek and stopped. libmpv's notice of the
    // pause above can come late on a busy machine and shows "not playing"
    // for a moment too, still at 9.4.
    ASSERT_TRUE(waitUntil(
        [&] { return !engine->isPlaying() && !engine->isBuffering() && engine->currentTime() > 9.5; }, 8000))
        << "playing " << engine->isPlaying() << ", buffering " << engine->isBuffering() << " at "
        << engine->currentTime();
    engine->play();
    EXPECT_TRUE(waitUntil(
        [&] { return engine->isPlaying() && engine->currentTime() > 0.2 && engine->currentTime() < 5; }, 8000))
        << "playing " << engine->isPlaying() << " at " << engine->currentTime();
    EXPECT_FALSE(engine->error().has_value());
}

TEST_F(MPVEngineTest, MissingStreamPublishesTheLibmpvFailureText)
{
    makeEngine();
    engine->attachView(&renderer);
    engine->load(server.url(QStringLiteral("/media/missing.ts")));
    ASSERT_TRUE(waitUntil([&] { return engine->error().has_value(); }, 8000));
    EXPECT_EQ(*engine->error(), QStringLiteral("mpv playback hatası: loading failed"));
    EXPECT_FALSE(engine->isPlaying());
    EXPECT_FALSE(engine->isBuffering());
    EXPECT_TRUE(engine->hasFailedToLoad());
    EXPECT_GE(server.requestCount(QStringLiteral("/media/missing.ts")), 1);

    // The text stays through stop; the next load clears it and the flag.
    engine->stop();
    EXPECT_EQ(engine->errorMessage(), QStringLiteral("mpv playback hatası: loading failed"));
    engine->load(tsUrl());
    EXPECT_FALSE(engine->error().has_value());
    EXPECT_FALSE(engine->hasFailedToLoad());
    ASSERT_TRUE(waitPlayingPast(0.2));

    // The words follow the interface language; libmpv's own text stays.
    LocalizationManager::shared().setCurrentLanguage(AppLanguage::english);
    engine->load(server.url(QStringLiteral("/media/missing.ts")));
    ASSERT_TRUE(waitUntil([&] { return engine->error().has_value(); }, 8000));
    EXPECT_EQ(*engine->error(), QStringLiteral("mpv playback error: loading failed"));
}

TEST_F(MPVEngineTest, LoadBeforeAnyViewWaitsForTheRenderContext)
{
    makeEngine();
    engine->load(tsUrl());
    EXPECT_TRUE(engine->hasHandle());
    EXPECT_TRUE(engine->isBuffering());
    pumpEvents(500);
    EXPECT_FALSE(engine->isPlaying()); // libmpv's first "pause" = no comes before any file
    EXPECT_EQ(engine->currentTime(), 0);
    EXPECT_EQ(server.requestCount(QStringLiteral("/media/clip.ts")), 0) << "loaded without a view";

    engine->attachView(&renderer);
    ASSERT_TRUE(waitPlayingPast(0.3));
    ASSERT_TRUE(waitUntil([&] { return renderer.frameCount() > 0; }));
    EXPECT_EQ(patternMismatch(renderer.lastFrame()), "");
}

TEST_F(MPVEngineTest, ControlsPublishAndReachLibmpv)
{
    makeEngine();
    engine->setPaused(true); // without a handle only the published value changes
    EXPECT_FALSE(engine->isPlaying());
    engine->attachView(&renderer);
    engine->load(tsUrl());
    ASSERT_TRUE(waitPlayingPast(0.2));

    struct Case
    {
        float set;
        float published;
        const char *libmpv;
    };
    for (const Case &c : { Case { 1.5f, 1.0f, "100.000000" }, Case { -0.2f, 0.0f, "0.000000" },
             Case { 0.25f, 0.25f, "25.000000" } }) {
        engine->setVolume(c.set);
        EXPECT_FLOAT_EQ(engine->volume(), c.published) << c.set; // at once
        // libmpv is not waited for.
        EXPECT_TRUE(waitUntil([&] {
            return engine->stringProperty(QStringLiteral("volume")) == QLatin1String(c.libmpv);
        })) << c.set;
    }
    engine->setRate(1.5f);
    EXPECT_FLOAT_EQ(engine->playbackRate(), 1.5f);
    EXPECT_TRUE(waitUntil(
        [&] { return engine->stringProperty(QStringLiteral("speed")) == QLatin1String("1.500000"); }));

    // A value libmpv refuses: published anyway, and the failure text follows.
    engine->setRate(-1.0f);
    EXPECT_FLOAT_EQ(engine->playbackRate(), -1.0f);
    ASSERT_TRUE(waitUntil([&] { return engine->error().has_value(); }));
    EXPECT_EQ(engine->errorMessage(),
        QStringLiteral("speed ayarlanamadı: unsupported format for accessing property"));
    engine->setRate(1.0f);

    engine->setPaused(true);
    EXPECT_FALSE(engine->isPlaying());
    EXPECT_TRUE(
        waitUntil([&] { return engine->stringProperty(QStringLiteral("pause")) == QLatin1String("yes"); }));
    pumpEvents(150);
    const double paused = engine->currentTime();
    pumpEvents(300);
    EXPECT_NEAR(engine->currentTime(), paused, 0.01);
    engine->setPaused(false);
    EXPECT_TRUE(engine->isPlaying());
    ASSERT_TRUE(waitUntil([&] { return engine->currentTime() > paused + 0.1; }));

    // A new handle starts from libmpv's own volume and speed.
    engine->load(tsUrl());
    EXPECT_FALSE(engine->error().has_value()); // cleared by the load
    ASSERT_TRUE(waitPlayingPast(0.1));
    EXPECT_FLOAT_EQ(engine->volume(), 1.0f);
    EXPECT_FLOAT_EQ(engine->playbackRate(), 1.0f);
    EXPECT_FALSE(engine->error().has_value());
}

// ---- start position ----

TEST_F(MPVEngineTest, StartPositionIsSoughtOnlyAboveTenSeconds)
{
    ManualPlaybackClock clock;
    makeEngine(clock);
    engine->attachView(&renderer);
    struct Case
    {
        std::optional<double> start;
        bool sought;
    };
    for (const Case &c :
        { Case { std::nullopt, false }, Case { 10.0, false }, Case { 10.5, true }, Case { 20.0, true } }) {
        const std::string label = c.start ? std::to_string(*c.start) : "none";
        engine->load(longUrl(), c.start);
        ASSERT_TRUE(waitUntil([&] { return engine->isPlaying(); }, 8000)) << label;
        // Let libmpv report positions of its own.
        pumpEvents(400);
        if (c.sought) {
            EXPECT_GE(engine->currentTime(), *c.start - 0.05) << label;
            EXPECT_LT(engine->currentTime(), *c.start + 2) << label;
        } else {
            EXPECT_LT(engine->currentTime(), 2) << label;
        }
    }
}

TEST_F(MPVEngineTest, StartPositionIsCheckedOnceAndSoughtAgainByKeyFramesWhenBehind)
{
    ManualPlaybackClock clock;
    makeEngine(clock);
    engine->attachView(&renderer);

    // On target at the check: nothing moves back.
    engine->load(longUrl(), 20.5);
    ASSERT_TRUE(waitUntil([&] { return engine->currentTime() > 20.6; }, 8000));
    double lowest = 1e9;
    QObject scope; // ends the connection with the test
    QObject::connect(engine.get(), &MPVPlaybackService::currentTimeChanged, &scope,
        [&] { lowest = std::min(lowest, engine->currentTime()); });
    const double atCheck = engine->currentTime();
    clock.advance(600ms);
    pumpEvents(300);
    EXPECT_GE(lowest, atCheck);

    // Behind at the check (here the viewer jumped back): sought again.
    engine->load(longUrl(), 20.5);
    ASSERT_TRUE(waitUntil([&] { return engine->currentTime() > 20.6; }, 8000));
    engine->seek(3.0);
    ASSERT_TRUE(waitUntil([&] { return engine->currentTime() > 3.05 && engine->currentTime() < 6; }));
    clock.advance(600ms);
    EXPECT_EQ(engine->currentTime(), 20.5);
    pumpEvents(500); // libmpv's own positions follow: near the key frame before 20.5
    EXPECT_GT(engine->currentTime(), 19.5);
    EXPECT_LT(engine->currentTime(), 23);

    // Only once.
    engine->seek(3.0);
    ASSERT_TRUE(waitUntil([&] { return engine->currentTime() > 3.05 && engine->currentTime() < 6; }));
    clock.advance(2s);
    pumpEvents(200);
    EXPECT_LT(engine->currentTime(), 6);
}

TEST_F(MPVEngineTest, StartPositionCheckLeavesALaterStreamAlone)
{
    ManualPlaybackClock clock;
    makeEngine(clock);
    engine->attachView(&renderer);
    engine->load(longUrl(), 20.5);
    ASSERT_TRUE(waitUntil([&] { return engine->currentTime() > 20.6; }, 8000));
    engine->load(tsUrl()); // zapped within 0.6 s of the first stream's start
    ASSERT_TRUE(waitPlayingPast(0.1));
    clock.advance(600ms);
    pumpEvents(300);
    EXPECT_LT(engine->currentTime(), 5) << "the first stream's check moved the second";
}

// ---- a stopped handle kept for the next stream ----

TEST_F(MPVEngineTest, AStoppedHandleStartsTheNextStreamAsANewOneWouldAndGoesAfterAWhile)
{
    ManualPlaybackClock clock;
    makeEngine(clock);
    engine->attachView(&renderer);

    // A stream left paused, sped up and on its second audio track.
    engine->load(longUrl(), 20.5);
    ASSERT_TRUE(waitUntil([&] { return engine->isPlaying() && engine->currentTime() > 20.6; }, 8000));
    engine->setRate(1.5f);
    engine->setPaused(true);
    ASSERT_TRUE(waitUntil([&] { return !engine->isPlaying() && engine->playbackRate() == 1.5f; }));
    engine->stop();
    EXPECT_TRUE(engine->hasHandle());
    EXPECT_TRUE(engine->hasRenderContext());
    EXPECT_FALSE(engine->isPlaying());
    EXPECT_EQ(engine->currentTime(), 0);

    // The next stream: from its own start, playing at normal speed; the
    // last one's time is not published as this one's.
    double highest = 0;
    QObject scope; // ends the connections with the test
    QObject::connect(engine.get(), &MPVPlaybackService::currentTimeChanged, &scope,
        [&] { highest = std::max(highest, engine->currentTime()); });
    const int framesBefore = renderer.frameCount();
    engine->load(mkvUrl());
    EXPECT_TRUE(engine->isBuffering());
    EXPECT_FALSE(engine->hasProducedPlaybackOutput());
    ASSERT_TRUE(waitPlayingPast(0.5)) << engine->errorMessage().toStdString();
    ASSERT_TRUE(waitUntil([&] { return engine->hasProducedPlaybackOutput(); }));
    EXPECT_GT(renderer.frameCount(), framesBefore);
    EXPECT_LT(highest, 10) << "the stopped stream's time was published";
    EXPECT_FLOAT_EQ(engine->playbackRate(), 1.0f);
    EXPECT_EQ(engine->audioTracks().size(), 2);
    EXPECT_FALSE(engine->error().has_value()) << engine->errorMessage().toStdString();

    // Kept idle only for a while.
    engine->stop();
    clock.advance(4s);
    EXPECT_TRUE(engine->hasHandle());
    clock.advance(2s);
    EXPECT_FALSE(engine->hasHandle());
    EXPECT_FALSE(engine->isPlaying());

    // A new buffering level needs a new handle: the next load makes one.
    engine->load(tsUrl());
    ASSERT_TRUE(waitPlayingPast(0.2));
    engine->stop();
    settings.bufferLevel = AppSettings::BufferLevel::high;
    engine->reloadSettings();
    engine->load(tsUrl());
    EXPECT_FALSE(engine->hasRenderContext()) << "the kept handle was used with the old cache size";
    ASSERT_TRUE(waitPlayingPast(0.2)) << engine->errorMessage().toStdString();
}

// ---- tracks and subtitle style ----

TEST_F(MPVEngineTest, TrackListsOfAFileWithTwoAudioLanguagesAndSubtitles)
{
    makeEngine();
    engine->attachView(&renderer);
    engine->load(mkvUrl());
    ASSERT_TRUE(waitPlayingPast(0.1));

    using T = MPVPlaybackService::TrackInfo;
    EXPECT_EQ(engine->audioTracks(),
        (QList<T> { T { 1, 1, QStringLiteral("English"), QStringLiteral("eng"), false },
            T { 2, 2, QStringLiteral("Türkçe"), QStringLiteral("tur"), false } }));
    const T off { 0, 0, QStringLiteral("Kapalı"), std::nullopt, false };
    const T embedded { 1, 1, QStringLiteral("Track 1"), QStringLiteral("eng"), false };
    EXPECT_EQ(engine->subtitleTracks(), (QList<T> { off, embedded }));
    EXPECT_EQ(engine->currentAudioTrackIndex(), 0);
    EXPECT_EQ(engine->currentSubtitleTrackIndex(), 0);

    // A subtitle file added later shows up through the track count.
    ASSERT_GE(engine->command({ QStringLiteral("sub-add"), MediaFixtures::srtFile() }), 0);
    ASSERT_TRUE(waitUntil([&] { return engine->subtitleTracks().size() == 3; }));
    EXPECT_EQ(
        engine->subtitleTracks().at(2), (T { 2, 2, QStringLiteral("subtitles.srt"), std::nullopt, true }));

    // QML sees the same lists.
    const QVariantMap first = engine->audioTrackList().at(0).toMap();
    EXPECT_EQ(first.value(QStringLiteral("name")).toString(), QStringLiteral("English"));
    EXPECT_EQ(first.value(QStringLiteral("language")).toString(), QStringLiteral("eng"));

    engine->stop();
    EXPECT_TRUE(engine->audioTracks().isEmpty());
    EXPECT_TRUE(engine->subtitleTracks().isEmpty());
}

TEST_F(MPVEngineTest, BufferingLevelAndSubtitleSettingsReachANewHandle)
{
    struct Case
    {
        AppSettings::BufferLevel level;
        SubtitleSettings subtitles;
        QMap<QString, QString> expected; // libmpv's own reading of each option
    };
    SubtitleSettings loud;
    loud.fontSize = SubtitleSettings::SubtitleFontSize::extraLarge;
    loud.fontName = QStringLiteral("DejaVu Serif");
    loud.textColor = SubtitleSettings::SubtitleColor::yellow;
    loud.backgroundColor = SubtitleSettings::SubtitleColor::transparent;
    loud.bold = true;
    loud.outline = false;
    loud.position = SubtitleSettings::SubtitlePosition::top;
    const QList<Case> cases {
        { AppSettings::BufferLevel::medium, SubtitleSettings(),
            { { "cache", "yes" }, { "demuxer-max-bytes", "3072000" }, { "cache-secs", "10.000000" },
                { "sub-font-size", "48.000000" }, { "sub-color", "#FFFFFFFF" },
                { "sub-back-color", "#B2000000" }, { "sub-border-size", "2.000000" },
                { "sub-border-color", "#FF000000" }, { "sub-bold", "no" },
                { "sub-shadow-offset", "2.000000" }, { "sub-shadow-color", "#80000000" },
                { "sub-pos", "95" } } },
        { AppSettings::BufferLevel::high, loud,
            { { "cache", "yes" }, { "demuxer-max-bytes", "6144000" }, { "cache-secs", "12.000000" },
                { "sub-font-size", "72.000000" }, { "sub-color", "#FFFFFF00" },
                { "sub-back-color", "#00000000" }, { "sub-border-size", "0.000000" }, { "sub-bold", "yes" },
                { "sub-pos", "10" }, { "sub-font", "sans-serif" } } }, // the font name is not passed on
        { AppSettings::BufferLevel::off, SubtitleSettings(), { { "cache", "no" } } },
    };
    for (const Case &c : cases) {
        settings.bufferLevel = c.level;
        settings.subtitleSettings = c.subtitles;
        makeEngine();
        engine->attachView(&renderer);
        engine->load(tsUrl());
        ASSERT_TRUE(engine->hasHandle());
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
            EXPECT_EQ(engine->stringProperty(it.key()), it.value())
                << toRaw(c.level).toStdString() << " " << it.key().toStdString();
        EXPECT_FALSE(engine->error().has_value()) << engine->errorMessage().toStdString();
        ASSERT_TRUE(waitPlayingPast(0.1));
        engine->stop();
    }
}

// Changing the subtitle style while a film plays changes it in place: the
// film keeps its position, its pause and an added subtitle file, and the
// picture shows the new style at once.
TEST_F(MPVEngineTest, SubtitleStyleChangeKeepsPositionPauseAndExternalTrack)
{
    makeEngine();
    engine->attachView(&renderer);
    engine->load(mkvUrl());
    ASSERT_TRUE(waitPlayingPast(0.3));
    ASSERT_GE(engine->command({ QStringLiteral("sub-add"), MediaFixtures::srtFile() }), 0); // selects it
    ASSERT_TRUE(waitUntil([&] { return engine->subtitleTracks().size() == 3; }));

    // Cues follow each other for the whole clip. The top rows of the
    // pattern never change, so text drawn there shows as pixels that differ
    // from a frame without it.
    auto changedAtTop = [](const QImage &frame, const QImage &reference) {
        int count = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 250; ++x) // the moving counter sits further right
                count += near(frame.pixelColor(x, y), reference.pixelColor(x, y), 60) ? 0 : 1;
        return count;
    };
    ASSERT_TRUE(waitUntil([&] { return renderer.frameCount() > 3; }));
    const QImage reference = renderer.lastFrame();
    const int framesNow = renderer.frameCount();
    ASSERT_TRUE(waitUntil([&] { return renderer.frameCount() > framesNow + 3; }));
    EXPECT_LT(changedAtTop(renderer.lastFrame(), reference), 20) << "the top rows should not change";

    // While playing: no jump back to the start.
    double lowest = 1e9;
    QObject scope; // ends the connection with the test
    QObject::connect(engine.get(), &MPVPlaybackService::currentTimeChanged, &scope,
        [&] { lowest = std::min(lowest, engine->currentTime()); });
    const double beforePlaying = engine->currentTime();
    settings.subtitleSettings.fontSize = SubtitleSettings::SubtitleFontSize::extraLarge;
    settings.subtitleSettings.textColor = SubtitleSettings::SubtitleColor::yellow;
    settings.subtitleSettings.position = SubtitleSettings::SubtitlePosition::top;
    settings.bufferLevel = AppSettings::BufferLevel::high;
    engine->reloadSettings();
    const int framesAtChange = renderer.frameCount();
    ASSERT_TRUE(waitUntil([&] { return renderer.frameCount() > framesAtChange + 3; }));
    EXPECT_GE(lowest, beforePlaying);
    EXPECT_TRUE(engine->isPlaying());
    EXPECT_GT(changedAtTop(renderer.lastFrame(), reference), 200)
        << "the subtitle did not move to the top at once";
    EXPECT_EQ(engine->stringProperty(QStringLiteral("sub-font-size")), QStringLiteral("72.000000"));
    EXPECT_EQ(engine->stringProperty(QStringLiteral("sub-color")), QStringLiteral("#FFFFFF00"));
    // The buffering level waits for the next load.
    EXPECT_EQ(engine->currentBufferLevel(), AppSettings::BufferLevel::high);
    EXPECT_EQ(engine->stringProperty(QStringLiteral("cache-secs")), QStringLiteral("10.000000"));

    // While paused: stays paused at the same place.
    engine->setPaused(true);
    pumpEvents(200);
    const double pausedAt = engine->currentTime();
    settings.subtitleSettings.position = SubtitleSettings::SubtitlePosition::bottom;
    settings.subtitleSettings.fontSize = SubtitleSettings::SubtitleFontSize::small;
    engine->reloadSettings();
    pumpEvents(400);
    EXPECT_FALSE(engine->isPlaying());
    EXPECT_EQ(engine->stringProperty(QStringLiteral("pause")), QStringLiteral("yes"));
    EXPECT_NEAR(engine->currentTime(), pausedAt, 0.05);
    EXPECT_EQ(engine->stringProperty(QStringLiteral("sub-font-size")), QStringLiteral("36.000000"));
    ASSERT_EQ(engine->subtitleTracks().size(), 3);
    EXPECT_TRUE(engine->subtitleTracks().at(2).isExternal);
    EXPECT_EQ(engine->stringProperty(QStringLiteral("sid")), QStringLiteral("2"))
        << "the added file is still shown";
    EXPECT_FALSE(engine->error().has_value()) << engine->errorMessage().toStdString();

    engine->setPaused(false);
    ASSERT_TRUE(waitUntil([&] { return engine->currentTime() > pausedAt + 0.2; }));
}

// ---- faults mended ----

// Options of other libmpv versions are skipped with one debug line; a value
// libmpv rejects is still reported.
TEST_F(MPVEngineTest, UnknownOptionsAreSkippedQuietlyAndRejectedValuesReported)
{
    MessageCapture messages;
    makeEngine();
    engine->attachView(&renderer);
    for (int round = 0; round < 2; ++round) {
        engine->load(tsUrl());
        EXPECT_FALSE(engine->error().has_value()) << engine->errorMessage().toStdString();
        ASSERT_TRUE(waitPlayingPast(0.1));
        EXPECT_FALSE(engine->error().has_value()) << engine->errorMessage().toStdString();
    }
    EXPECT_EQ(messages.count(QStringLiteral("input-builtin-dragging")), 1);
    EXPECT_EQ(messages.count(QStringLiteral("load-console")), 1);
    engine->stop();

    engine = std::make_unique<MPVPlaybackService>([this] { return settings; }, [] { return QString(); },
        PlaybackClock::system(),
        QList<MPVOption> { { QStringLiteral("ao"), QStringLiteral("null") },
            { QStringLiteral("cache-secs"), QStringLiteral("soon") } });
    engine->attachView(&renderer);
    engine->load(tsUrl());
    ASSERT_TRUE(engine->error().has_value());
    EXPECT_EQ(engine->errorMessage(), QStringLiteral("cache-secs ayarı uygulanamadı: error setting option"))
        << engine->errorMessage().toStdString();
    ASSERT_TRUE(waitPlayingPast(0.1)) << "the remaining options and the stream go on";
}

// Stopping and loading in quick succession, also from inside the engine's
// own notifications, never touches a handle that is gone (run under
// AddressSanitizer too) and never lets an old stream's event change the new
// one's values.
TEST_F(MPVEngineTest, StopAndLoadInQuickSuccession)
{
    makeEngine();
    engine->attachView(&renderer);
    const QStringList urls { tsUrl(), mkvUrl() };
    for (int i = 0; i < 50; ++i) {
        engine->load(urls.at(i % 2));
        switch (i % 3) {
        case 0:
            break; // stopped at once
        case 1:
            ASSERT_TRUE(waitUntil([&] { return engine->isPlaying(); }, 8000)) << i;
            break;
        case 2:
            pumpEvents(5); // events arrive while the next load replaces the handle
            engine->load(urls.at((i + 1) % 2));
            break;
        }
        engine->stop();
        EXPECT_FALSE(engine->isPlaying()) << i;
        EXPECT_EQ(engine->currentTime(), 0) << i;
    }
    pumpEvents(300); // whatever the old handles still had to say
    EXPECT_FALSE(engine->isPlaying());
    EXPECT_FALSE(engine->isBuffering());
    EXPECT_EQ(engine->currentTime(), 0);
    EXPECT_EQ(engine->duration(), 0);
    EXPECT_TRUE(engine->audioTracks().isEmpty());
    EXPECT_FALSE(engine->error().has_value()) << engine->errorMessage().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !renderer.hasContext(); }));

    engine->load(tsUrl());
    ASSERT_TRUE(waitPlayingPast(0.3));
    const int frames = renderer.frameCount();
    ASSERT_TRUE(waitUntil([&] { return renderer.frameCount() > frames + 2; }));
    EXPECT_EQ(patternMismatch(renderer.lastFrame()), "");
}

TEST_F(MPVEngineTest, ObserversMayStopOrReloadFromInsideANotification)
{
    makeEngine();
    engine->attachView(&renderer);

    // Stop from the file-loaded notification.
    bool stopOnce = true;
    QObject scope; // ends the connections with the test
    auto stopper = QObject::connect(engine.get(), &MPVPlaybackService::isPlayingChanged, &scope, [&] {
        if (engine->isPlaying() && std::exchange(stopOnce, false))
            engine->stop();
    });
    engine->load(mkvUrl());
    ASSERT_TRUE(waitUntil([&] { return !stopOnce; }, 8000));
    pumpEvents(300);
    QObject::disconnect(stopper);
    EXPECT_FALSE(engine->isPlaying());
    EXPECT_EQ(engine->currentTime(), 0);
    EXPECT_TRUE(engine->audioTracks().isEmpty()) << "tracks read after the stop";
    EXPECT_FALSE(engine->hasProducedPlaybackOutput());

    // Load another stream from the failure notification of the first.
    bool reloadOnce = true;
    auto reloader = QObject::connect(engine.get(), &MPVPlaybackService::errorChanged, &scope, [&] {
        if (engine->error() && std::exchange(reloadOnce, false))
            engine->load(tsUrl());
    });
    engine->load(server.url(QStringLiteral("/media/missing.ts")));
    ASSERT_TRUE(waitUntil([&] { return !reloadOnce; }, 8000));
    QObject::disconnect(reloader);
    EXPECT_TRUE(engine->isBuffering()) << "the first stream's end cleared the second's state";
    ASSERT_TRUE(waitPlayingPast(0.3));
    EXPECT_FALSE(engine->error().has_value());
}

// ---- render contexts ----

TEST_F(MPVEngineTest, MovingToAnotherSurfaceKeepsTheStreamPlaying)
{
    makeEngine();
    engine->attachView(&renderer);
    engine->load(tsUrl());
    ASSERT_TRUE(waitPlayingPast(0.5));
    ASSERT_TRUE(waitUntil([&] { return renderer.frameCount() >= 3; }));

    double lowest = 1e9;
    QObject scope; // ends the connection with the test
    QObject::connect(engine.get(), &MPVPlaybackService::currentTimeChanged, &scope,
        [&] { lowest = std::min(lowest, engine->currentTime()); });
    const double before = engine->currentTime();

    // Another window: the old context goes, a new one is made there.
    MPVSoftwareRenderer other;
    engine->attachView(&other);
    EXPECT_EQ(engine->attachedView(), &other);
    ASSERT_TRUE(waitUntil([&] { return !renderer.hasContext(); }));
    const int framesLeftBehind = renderer.frameCount();
    ASSERT_TRUE(waitUntil([&] { return other.frameCount() >= 3; }, 5000)) << "no picture after the move";
    EXPECT_EQ(patternMismatch(other.lastFrame()), "");
    EXPECT_EQ(renderer.frameCount(), framesLeftBehind);
    EXPECT_GE(lowest, before) << "the stream started again";
    EXPECT_TRUE(engine->isPlaying());

    // The render side loses its context (its window went away): the engine
    // asks again and the picture comes back, still without a restart.
    other.dropContext();
    const int framesBeforeLoss = other.frameCount();
    ASSERT_TRUE(
        waitUntil([&] { return other.hasContext() && other.frameCount() >= framesBeforeLoss + 3; }, 5000));
    EXPECT_GE(lowest, before);
    EXPECT_FALSE(engine->error().has_value());

    // Attaching the same surface again changes nothing.
    engine->attachView(&other);
    EXPECT_TRUE(engine->hasRenderContext());
}

// ---- the coordinator's view of a stream libmpv cannot load ----

TEST_F(MPVEngineTest, CoordinatorGivesUpOnAFilmLibmpvCannotLoad)
{
    CoordinatorHarness harness;
    harness.settings.playerEngine = AppSettings::PlayerEngine::mpv;
    harness.avplayer.startAfter = 1s;
    makeEngine();
    engine->attachView(&renderer);
    PlaybackCoordinator coordinator(
        PlaybackCoordinator::Engines { &harness.avplayer, &harness.vlc, engine.get() },
        [&] { return harness.settings; }, harness.analytics, harness.clock);

    coordinator.play(makeRequest(ContentKind::movie, server.url(QStringLiteral("/media/missing.mp4"))));
    harness.clock.runDue();
    ASSERT_EQ(coordinator.activeKind(), PlayerKind::mpv);
    ASSERT_TRUE(waitUntil([&] { return engine->hasFailedToLoad(); }, 8000));
    harness.advance(PlaybackCoordinator::startLimit(ContentKind::movie, PlayerKind::mpv));
    EXPECT_NE(coordinator.state(), PlaybackCoordinator::CoordinatorState::playing(PlayerKind::mpv))
        << coordinator.state().description().toStdString();
    EXPECT_NE(coordinator.activeKind(), PlayerKind::mpv);
    coordinator.stop();
}

// ---- a surface that cannot make a render context ----

namespace {

// A surface without OpenGL: every render context request fails.
class FailingSurface : public QObject, public MPVRenderSurface
{
public:
    int requests = 0;
    QObject *surfaceObject() override { return this; }
    void requestRenderContext(std::shared_ptr<MPVHandle>, std::shared_ptr<MPVRenderCallbackTarget> target) override
    {
        ++requests;
        target->postFailed(MPV_ERROR_UNSUPPORTED);
    }
    void releaseRenderContext(const std::shared_ptr<MPVRenderCallbackTarget> &target) override
    {
        target->postReleased();
    }
    void requestFrame() override { }
};

} // namespace

TEST_F(MPVEngineTest, ARenderContextFailureIsAFailedLoadUntilAnotherSurfaceLoadsTheFile)
{
    makeEngine();
    FailingSurface failing;
    engine->attachView(&failing);
    engine->load(tsUrl());
    ASSERT_TRUE(waitUntil([&] { return engine->error().has_value(); }));
    EXPECT_TRUE(engine->errorMessage().startsWith(QStringLiteral("mpv render context hatası: ")))
        << engine->errorMessage().toStdString();
    EXPECT_TRUE(engine->hasFailedToLoad());
    EXPECT_FALSE(engine->isBuffering());
    EXPECT_FALSE(engine->isPlaying());
    EXPECT_EQ(server.requestCount(QStringLiteral("/media/clip.ts")), 0);

    // A surface that can draw takes the same pending file over.
    engine->attachView(&renderer);
    ASSERT_TRUE(waitPlayingPast(0.2));
    EXPECT_FALSE(engine->hasFailedToLoad());
}

TEST_F(MPVEngineTest, CoordinatorFallsBackWhenLibmpvCannotMakeARenderContext)
{
    CoordinatorHarness harness;
    harness.settings.playerEngine = AppSettings::PlayerEngine::mpv; // a slow start would count
    harness.avplayer.startAfter = 1s;
    makeEngine();
    FailingSurface failing;
    engine->attachView(&failing);
    PlaybackCoordinator coordinator(
        PlaybackCoordinator::Engines { &harness.avplayer, &harness.vlc, engine.get() },
        [&] { return harness.settings; }, harness.analytics, harness.clock);

    coordinator.play(makeRequest(ContentKind::movie, tsUrl()));
    harness.clock.runDue();
    ASSERT_EQ(coordinator.activeKind(), PlayerKind::mpv);
    ASSERT_TRUE(waitUntil([&] { return engine->hasFailedToLoad(); }));
    harness.advance(PlaybackCoordinator::startLimit(ContentKind::movie, PlayerKind::mpv));
    EXPECT_NE(coordinator.activeKind(), PlayerKind::mpv);
    harness.advance(2s);
    EXPECT_NE(coordinator.state(), PlaybackCoordinator::CoordinatorState::playing(PlayerKind::mpv))
        << coordinator.state().description().toStdString();
    for (const RecordedEvent &event : harness.backend->named(QStringLiteral("playback_start")))
        EXPECT_NE(event.text(QStringLiteral("engine")), QStringLiteral("MPV"));
    coordinator.stop();
}
