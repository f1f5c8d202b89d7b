// Subtitles as libvlc draws them into the pictures that reach the view: a
// generated black film with capital-letter cues (SubtitledFilm) played by
// the real libvlc engine at each stored subtitle size; the drawn letters are
// measured in the frames.

#include "app/playback/vlc/VLCActualDrawableView.h"
#include "app/playback/vlc/VLCCommandQueue.h"
#include "app/playback/vlc/VLCMediaPlayer.h"
#include "app/playback/vlc/VLCPlaybackService.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/BrightRows.h"
#include "tests/support/SubtitledFilm.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMutex>
#include <QTemporaryDir>
#include <QVideoFrame>
#include <QVideoSink>

#include <map>
#include <memory>

namespace {

using FontSize = SubtitleSettings::SubtitleFontSize;

constexpr int kFrameHeight = 720;

} // namespace

class VLCSubtitleDrawingTest : public ::testing::Test
{
protected:
    // The tallest letters seen in the pictures of the film played with
    // `size` stored.
    int drawnHeight(const QString &film, FontSize size)
    {
        AppSettings settings;
        settings.subtitleSettings.fontSize = size;
        QVideoSink sink;
        QMutex mutex;
        int tallest = 0;
        int frames = 0;
        QObject::connect(&sink, &QVideoSink::videoFrameChanged, &sink, [&](const QVideoFrame &frame) {
            if (!frame.isValid())
                return;
            const int height = brightRowsHeight(frame.toImage());
            QMutexLocker lock(&mutex);
            ++frames;
            tallest = std::max(tallest, height);
        });
        VLCActualDrawableView drawable;
        drawable.setVideoSink(&sink);
        VLCPlaybackService engine(VLCPlaybackService::nativeBackend({ QStringLiteral("--aout=dummy") }),
            [settings] { return settings; });
        EXPECT_NE(engine.mediaPlayer(), nullptr);
        if (!engine.mediaPlayer())
            return 0;
        engine.mediaPlayer()->setDrawable(&drawable);
        PlaybackRequest request;
        request.id = QStringLiteral("1");
        request.title = QStringLiteral("Cue");
        request.streamURL = QUrl::fromLocalFile(film).toString();
        request.contentKind = ContentKind::movie;
        engine.load(request);
        EXPECT_TRUE(waitUntil([&] { return engine.isActivelyPlaying(); }, 20000));
        // The film's one subtitle track is shown.
        EXPECT_TRUE(waitUntil(
            [&] {
                engine.refreshTracks();
                return engine.subtitleTracks().size() == 2;
            },
            10000));
        if (engine.subtitleTracks().size() == 2)
            engine.selectSubtitleTrack(engine.subtitleTracks().last().index);
        // Letters at their full height: the film plays on a second and a
        // half past the first picture with letters (a picture that repeats
        // the one before it is not handed on, so they come in few frames).
        double lettersFrom = -1;
        const auto seen = [&] {
            QMutexLocker lock(&mutex);
            if (tallest == 0)
                return false;
            if (lettersFrom < 0)
                lettersFrom = engine.currentTime();
            return engine.currentTime() >= lettersFrom + 1.5;
        };
        EXPECT_TRUE(waitUntil(seen, 20000)) << frames << " frames, letters " << tallest;
        engine.stop();
        VLCCommandQueue::shared().waitForIdle();
        QMutexLocker lock(&mutex);
        return tallest;
    }
};

TEST_F(VLCSubtitleDrawingTest, ALargerSizeDrawsTallerLetters)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString film = SubtitledFilm::make(dir.path(), kFrameHeight);
    ASSERT_FALSE(film.isEmpty());

    std::map<FontSize, int> heights;
    for (FontSize size : SubtitleSettings::allFontSizes)
        heights[size] = drawnHeight(film, size);
    const auto shown = [&] {
        QStringList text;
        for (const auto &[size, height] : heights)
            text.append(toRaw(size) + QLatin1Char(' ') + QString::number(height));
        return text.join(QStringLiteral(", ")).toStdString();
    };
    EXPECT_LT(heights[FontSize::small], heights[FontSize::medium]) << shown();
    EXPECT_LT(heights[FontSize::medium], heights[FontSize::large]) << shown();
    EXPECT_LT(heights[FontSize::large], heights[FontSize::extraLarge]) << shown();
    // Capital letters from about a thirtieth of the picture's height (small)
    // to about a fifteenth (extra large): readable on a window of 800 lines,
    // never a third of the picture.
    EXPECT_GE(heights[FontSize::small], kFrameHeight / 36) << shown();
    EXPECT_LE(heights[FontSize::extraLarge], kFrameHeight / 10) << shown();
}
