/*
 * Makes the shared test media once per build folder with the ffmpeg CLI and hands out paths into
 * it. Every public getter goes through ensure(), which holds an in-process mutex and a lock file
 * shared between processes. Under them it builds the set in a temporary folder with generate() and
 * renames it to root()/kSetName. Later calls in the same process return at once through a static
 * flag. generate() encodes clip.mp4 once and makes the other containers from it by stream copy, so
 * the order of its run() calls matters.
 */
#include "MediaFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <stdexcept>
#include "TestPaths.h"

#ifndef ZUMLI_TEST_MEDIA_DIR
#error "ZUMLI_TEST_MEDIA_DIR must name the folder of the generated test media"
#endif

namespace {

// Raise when the files or the way they are made change: a new set is made
// beside the old one.
const QString kSetName = QStringLiteral("set-2");

// Five two-second cues covering 0 to 10 s, matching the 10 s clips; sizeof counts the terminating
// zero, which the write in generate() leaves out.
const char kSrt[] = "1\n00:00:00,000 --> 00:00:02,000\nHello from the test stream\n\n"
                    "2\n00:00:02,000 --> 00:00:04,000\nSecond cue\n\n"
                    "3\n00:00:04,000 --> 00:00:06,000\nThird cue\n\n"
                    "4\n00:00:06,000 --> 00:00:08,000\nFourth cue\n\n"
                    "5\n00:00:08,000 --> 00:00:10,000\nLast cue\n";

// The build's folder; ZUMLI_TEST_MEDIA_DIR in the environment overrides it
// (the fixtures' own tests use that to start from an empty folder).
QString root()
{
    const QString overridden = qEnvironmentVariable("ZUMLI_TEST_MEDIA_DIR");
    return overridden.isEmpty() ? QStringLiteral(ZUMLI_TEST_MEDIA_DIR) : overridden;
}

// Puts quiet, non-interactive, overwrite flags before `arguments` and runs in `workDir`, so
// relative output names land there. It throws with the joined arguments and ffmpeg's merged output
// when ffmpeg is missing, takes over two minutes, crashes or exits non-zero.
void run(const QString &workDir, const QStringList &arguments)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        throw std::runtime_error(
            "MediaFixtures: ffmpeg is not installed (scripts/install-deps.sh installs it)");
    QProcess process;
    process.setWorkingDirectory(workDir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(ffmpeg,
        QStringList { QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
            QStringLiteral("-nostdin"), QStringLiteral("-y") }
            + arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        // Stops a process still running after the two-minute wait before the error is raised.
        process.kill();
        throw std::runtime_error(("MediaFixtures: ffmpeg " + arguments.join(QLatin1Char(' ')) + " failed:\n"
            + QString::fromLocal8Bit(process.readAll()))
                                     .toStdString());
    }
}

// Fills `dir` with subtitles.srt, clip.mp4, clip.ts, hls/ and tracks.mkv/.mp4; each later step
// reads a file an earlier one made.
void generate(const QString &dir)
{
    const QStringList video { QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
        QStringLiteral("testsrc=size=320x240:rate=25:duration=10") };
    // A 10 s sine of `hz` at 44.1 kHz as a lavfi input: 440 Hz goes into the clip, 660 Hz into the
    // second audio track.
    const auto tone = [](int hz) {
        return QStringList { QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("sine=frequency=%1:sample_rate=44100:duration=10").arg(hz) };
    };
    // A key frame every 2 s so that HLS segments are 2 s long.
    const QStringList h264 { QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
        QStringLiteral("ultrafast"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
        QStringLiteral("-b:v"), QStringLiteral("150k"), QStringLiteral("-g"), QStringLiteral("50"),
        QStringLiteral("-keyint_min"), QStringLiteral("50"), QStringLiteral("-sc_threshold"),
        QStringLiteral("0") };
    const QStringList aac { QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"),
        QStringLiteral("48k") };

    {
        QFile srt(dir + QStringLiteral("/subtitles.srt"));
        if (!srt.open(QIODevice::WriteOnly) || srt.write(kSrt) != qint64(sizeof(kSrt) - 1))
            throw std::runtime_error("MediaFixtures: cannot write subtitles.srt");
    }
    // The one encode; the other containers copy its streams.
    run(dir,
        video + tone(440) + h264 + aac
            + QStringList { QStringLiteral("-shortest"), QStringLiteral("-movflags"),
                QStringLiteral("+faststart"), QStringLiteral("clip.mp4") });
    run(dir,
        { QStringLiteral("-i"), QStringLiteral("clip.mp4"), QStringLiteral("-c"), QStringLiteral("copy"),
            QStringLiteral("-f"), QStringLiteral("mpegts"), QStringLiteral("clip.ts") });
    // hls/ is made first because the segment and playlist names below point into it.
    QDir(dir).mkpath(QStringLiteral("hls"));
    // clip.mp4 has a key frame every 50 frames at 25 fps, that is every 2 s, matching -hls_time 2,
    // so the 10 s clip splits into five segments.
    run(dir,
        { QStringLiteral("-i"), QStringLiteral("clip.mp4"), QStringLiteral("-c"), QStringLiteral("copy"),
            QStringLiteral("-f"), QStringLiteral("hls"), QStringLiteral("-hls_time"), QStringLiteral("2"),
            QStringLiteral("-hls_playlist_type"), QStringLiteral("vod"),
            QStringLiteral("-hls_segment_filename"), QStringLiteral("hls/segment%03d.ts"),
            QStringLiteral("hls/index.m3u8") });
    // Inputs are 0 clip.mp4, 1 the 660 Hz tone and 2 subtitles.srt. The maps take video and first
    // audio from 0, second audio from 1 and subtitles from 2. Only the new audio track is encoded,
    // and -shortest ends at the 10 s clip.
    run(dir,
        QStringList { QStringLiteral("-i"), QStringLiteral("clip.mp4") } + tone(660)
            + QStringList { QStringLiteral("-i"), QStringLiteral("subtitles.srt"), QStringLiteral("-map"),
                QStringLiteral("0:v"), QStringLiteral("-map"), QStringLiteral("0:a"), QStringLiteral("-map"),
                QStringLiteral("1:a"), QStringLiteral("-map"), QStringLiteral("2:s"), QStringLiteral("-c:v"),
                QStringLiteral("copy"), QStringLiteral("-c:a:0"), QStringLiteral("copy") }
            + QStringList { QStringLiteral("-c:a:1"), QStringLiteral("aac"), QStringLiteral("-b:a:1"),
                QStringLiteral("48k"), QStringLiteral("-c:s"), QStringLiteral("srt"),
                QStringLiteral("-metadata:s:a:0"), QStringLiteral("language=eng"),
                QStringLiteral("-metadata:s:a:0"), QStringLiteral("title=English"),
                QStringLiteral("-metadata:s:a:1"), QStringLiteral("language=tur"),
                QStringLiteral("-metadata:s:a:1"), QStringLiteral("title=Türkçe"),
                QStringLiteral("-metadata:s:s:0"), QStringLiteral("language=eng"),
                QStringLiteral("-shortest"), QStringLiteral("tracks.mkv") });
    // The same tracks in MP4, whose subtitle format is mov_text.
    run(dir,
        { QStringLiteral("-i"), QStringLiteral("tracks.mkv"), QStringLiteral("-map"), QStringLiteral("0"),
            QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-c:s"), QStringLiteral("mov_text"),
            QStringLiteral("-movflags"), QStringLiteral("+faststart"), QStringLiteral("tracks.mp4") });
}

// Makes the set once per build folder; safe across threads and processes.
QString ensure()
{
    // Statics shared by every caller in this process; the mutex makes a second thread wait until
    // the first has finished generating.
    static QMutex mutex;
    static bool ready = false;
    QMutexLocker guard(&mutex);
    const QString finalDir = root() + QLatin1Char('/') + kSetName;
    // ready is set only after the folder exists, so a thrown error leaves it false and the next
    // call tries again.
    if (ready)
        return finalDir;
    QDir().mkpath(root());
    // Another process may be making the set: wait for it rather than do the
    // same work twice.
    QLockFile lock(root() + QStringLiteral("/.generate.lock"));
    // A lock held longer than five minutes is treated as stale, and a waiter gives up after five
    // minutes.
    lock.setStaleLockTime(5 * 60 * 1000);
    if (!lock.tryLock(5 * 60 * 1000))
        throw std::runtime_error("MediaFixtures: cannot take the lock of " + root().toStdString());
    // Checked under the lock, so a set another process finished meanwhile is reused, not remade.
    if (!QFileInfo(finalDir).isDir()) {
        // Made under root() so the rename below stays within one folder tree; the folder is
        // removed on scope exit unless the rename succeeds.
        QTemporaryDir work(root() + QStringLiteral("/.making-XXXXXX"));
        if (!work.isValid())
            throw std::runtime_error("MediaFixtures: cannot make a folder in " + root().toStdString());
        generate(work.path());
        // rename(2) of a folder is atomic; should another maker have won
        // (without the lock), its complete set stays and ours is dropped.
        if (QDir().rename(work.path(), finalDir))
            work.setAutoRemove(false);
        else if (!QFileInfo(finalDir).isDir())
            throw std::runtime_error("MediaFixtures: cannot move the media into " + finalDir.toStdString());
    }
    ready = true;
    return finalDir;
}

} // namespace

QString MediaFixtures::directory()
{
    return ensure();
}

// Only the first call in a process pays for generation; later calls take the mutex and return the
// path.
QString MediaFixtures::mpegTs()
{
    return ensure() + QStringLiteral("/clip.ts");
}

QString MediaFixtures::mp4()
{
    return ensure() + QStringLiteral("/clip.mp4");
}

QString MediaFixtures::hlsPlaylist()
{
    return ensure() + QStringLiteral("/hls/index.m3u8");
}

QString MediaFixtures::mkvWithTracks()
{
    return ensure() + QStringLiteral("/tracks.mkv");
}

QString MediaFixtures::mp4WithTracks()
{
    return ensure() + QStringLiteral("/tracks.mp4");
}

QString MediaFixtures::srtFile()
{
    return ensure() + QStringLiteral("/subtitles.srt");
}
