// Subtitles as libvlc draws them into the pictures that reach the view: a
// generated film (black picture, one cue of capital letters over its whole
// length) played by the real libvlc engine at each stored subtitle size; the
// drawn letters are measured in the frames.

#include "app/playback/vlc/VLCActualDrawableView.h"
#include "app/playback/vlc/VLCCommandQueue.h"
#include "app/playback/vlc/VLCMediaPlayer.h"
#include "app/playback/vlc/VLCPlaybackService.h"
#include "tests/support/AsyncTest.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVideoFrame>
#include <QVideoSink>

#include <map>
#include <memory>

namespace {

using FontSize = SubtitleSettings::SubtitleFontSize;

constexpr int kFrameHeight = 720;

// A 12 s 1280 x 720 black film (MKV) whose one subtitle track shows "HEH"
// from start to end; empty when ffmpeg cannot make it.
QString makeFilm(const QString &dir)
{
    // Short cues one after the other, so that a track chosen after the
    // start has a cue to show soon.
    QFile srt(dir + QStringLiteral("/cue.srt"));
    if (!srt.open(QIODevice::WriteOnly))
        return {};
    for (int i = 0; i < 24; ++i) {
        const auto time = [](int halves) {
            return QStringLiteral("00:00:%1,%2").arg(halves / 2, 2, 10, QLatin1Char('0')).arg(halves % 2 ? 500 : 0, 3, 10, QLatin1Char('0'));
        };
        srt.write(QStringLiteral("%1\n%2 --> %3\nHEH\n\n").arg(i + 1).arg(time(i), time(i + 1)).toUtf8());
    }
    srt.close();
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return {};
    QProcess process;
    process.setWorkingDirectory(dir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(ffmpeg,
        { QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
            QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
            QStringLiteral("-i"),
            QStringLiteral("color=c=black:size=1280x%1:rate=10:duration=12").arg(kFrameHeight),
            QStringLiteral("-i"), QStringLiteral("cue.srt"), QStringLiteral("-c:v"), QStringLiteral("libx264"),
            QStringLiteral("-preset"), QStringLiteral("ultrafast"), QStringLiteral("-pix_fmt"),
            QStringLiteral("yuv420p"), QStringLiteral("-c:s"), QStringLiteral("srt"),
            QStringLiteral("film.mkv") });
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        ADD_FAILURE() << process.readAll().toStdString();
        return {};
    }
    return dir + QStringLiteral("/film.mkv");
}

// The height in rows of what is drawn bright on the picture (the letters;
// the film itself is black); 0 when nothing is.
int brightHeight(const QImage &image)
{
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(line[x]) > 160) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

} // namespace

class VLCSubtitleDrawingTest : public ::testing::Test
{
protected:
    // The tallest letters seen in the pictures of the film played with
    // `size` stored (the cue shows from the first picture on).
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
            const int height = brightHeight(frame.toImage().convertToFormat(QImage::Format_RGB32));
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
        // Letters at their full height in a few pictures.
        const auto seen = [&] {
            QMutexLocker lock(&mutex);
            return tallest > 0 && frames > 15;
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
    const QString film = makeFilm(dir.path());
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
