/*
 * Builds the demo's film and episode clips with the ffmpeg CLI into a folder of the cache named
 * after the set, so a new set name never reuses old files. `ensure` returns at once when the set
 * exists. Otherwise it takes a lock file, checks again, makes both clips in a temporary folder and
 * renames that folder into place, so other processes see the whole set or nothing. `makeClip`
 * writes an SRT from `subtitles`, encodes once into Matroska and remuxes that into MP4. `run`
 * starts ffmpeg and turns every failure into std::runtime_error carrying ffmpeg's output.
 */
#include "tools/demo-provider/DemoMediaMaker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <stdexcept>

namespace {

// Bump when the set changes, so that caches made earlier are not reused.
const QString kSetName = QStringLiteral("long-media-1");

// ffmpeg is looked up on the PATH on each call. stdout and stderr are merged so that `readAll`
// returns all of its messages. `-nostdin` keeps it from reading the terminal, and `-y` overwrites
// existing outputs.
void run(const QString &workDir, const QStringList &arguments)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        throw std::runtime_error(
            "DemoMediaMaker: ffmpeg is not installed (scripts/install-deps.sh installs it)");
    QProcess process;
    process.setWorkingDirectory(workDir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(ffmpeg,
        QStringList { QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
            QStringLiteral("-nostdin"), QStringLiteral("-y") }
            + arguments);
    // A run that takes over ten minutes, crashes or exits nonzero is killed and reported with the
    // arguments and the output.
    if (!process.waitForFinished(10 * 60 * 1000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        process.kill();
        throw std::runtime_error(("DemoMediaMaker: ffmpeg " + arguments.join(QLatin1Char(' ')) + " failed:\n"
            + QString::fromLocal8Bit(process.readAll()))
                                     .toStdString());
    }
}

// An SRT time stamp with whole seconds; e.g. 3725 gives "01:02:05,000".
QString clock(int seconds)
{
    return QStringLiteral("%1:%2:%3,000")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// `name`.mkv and `name`.mp4 of `seconds`: one encode, the MP4 copies it.
void makeClip(const QString &dir, const QString &name, int seconds)
{
    // The SRT is written into `dir` and passed by its bare name, because ffmpeg runs with `dir` as
    // its working directory.
    const QString srt = name + QStringLiteral(".srt");
    QFile file(dir + QLatin1Char('/') + srt);
    const QByteArray text = DemoMediaMaker::subtitles(seconds);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        throw std::runtime_error("DemoMediaMaker: cannot write " + srt.toStdString());
    file.close();
    const QString length = QString::number(seconds);
    // Each synthetic source is read as a separate `-f lavfi -i GRAPH` input. Input 0 is the
    // picture, inputs 1 and 2 are the 440 Hz and 660 Hz tones that become the two audio tracks,
    // and input 3 is the SRT.
    const auto lavfi = [](const QString &graph) {
        return QStringList { QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), graph };
    };
    // A key frame every 2 s keeps seeking quick; 15 frames a second of a
    // 320x180 picture keep the encode to a few seconds.
    run(dir,
        lavfi(QStringLiteral("testsrc=size=320x180:rate=15:duration=") + length)
            + lavfi(QStringLiteral("sine=frequency=440:sample_rate=44100:duration=") + length)
            + lavfi(QStringLiteral("sine=frequency=660:sample_rate=44100:duration=") + length)
            + QStringList { QStringLiteral("-i"), srt, QStringLiteral("-map"), QStringLiteral("0:v"),
                QStringLiteral("-map"), QStringLiteral("1:a"), QStringLiteral("-map"), QStringLiteral("2:a"),
                QStringLiteral("-map"), QStringLiteral("3:s"), QStringLiteral("-c:v"),
                QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
                QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-b:v"),
                QStringLiteral("120k"), QStringLiteral("-g"), QStringLiteral("30"), QStringLiteral("-c:a"),
                QStringLiteral("aac"), QStringLiteral("-b:a"), QStringLiteral("32k"), QStringLiteral("-c:s"),
                QStringLiteral("srt"), QStringLiteral("-metadata:s:a:0"), QStringLiteral("language=eng"),
                QStringLiteral("-metadata:s:a:0"), QStringLiteral("title=English"),
                QStringLiteral("-metadata:s:a:1"), QStringLiteral("language=tur"),
                QStringLiteral("-metadata:s:a:1"), QStringLiteral("title=Türkçe"),
                QStringLiteral("-metadata:s:s:0"), QStringLiteral("language=eng"),
                name + QStringLiteral(".mkv") });
    // The second pass copies every stream unchanged except the subtitles. MP4 takes them as
    // mov_text, not SRT. `+faststart` puts the index at the front so that playback can begin
    // before the whole file has arrived.
    run(dir,
        { QStringLiteral("-i"), name + QStringLiteral(".mkv"), QStringLiteral("-map"), QStringLiteral("0"),
            QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-c:s"), QStringLiteral("mov_text"),
            QStringLiteral("-movflags"), QStringLiteral("+faststart"), name + QStringLiteral(".mp4") });
}

} // namespace

// One cue starts every 10 s from 0 and lasts 8 s, cut at the end of the clip. E.g. 91 s gives cues
// 1 to 10 at 0, 10, …, 90 s, and the last cue runs 90 to 91 s. Cue numbers start at 1.
QByteArray DemoMediaMaker::subtitles(int seconds)
{
    QByteArray out;
    int cue = 1;
    for (int at = 0; at < seconds; at += 10, ++cue) {
        const int end = qMin(at + 8, seconds);
        out += QStringLiteral("%1\n%2 --> %3\nDemo subtitle %1 (%4 s)\n\n")
                   .arg(cue)
                   .arg(clock(at), clock(end))
                   .arg(at)
                   .toUtf8();
    }
    return out;
}

QString DemoMediaMaker::ensure(const QString &cacheDir)
{
    const QString finalDir = QDir(cacheDir).filePath(kSetName);
    // The folder appears only through the whole rename, so the presence of episode.mp4 means the
    // set is complete.
    if (QFileInfo::exists(finalDir + QStringLiteral("/episode.mp4")))
        return finalDir;
    if (!QDir().mkpath(cacheDir))
        throw std::runtime_error("DemoMediaMaker: cannot create " + cacheDir.toStdString());
    QLockFile lock(QDir(cacheDir).filePath(QStringLiteral(".long-media.lock")));
    // A lock older than ten minutes counts as stale, so a maker that died cannot block later
    // starts. Waiting for the lock is also limited to ten minutes.
    lock.setStaleLockTime(10 * 60 * 1000);
    if (!lock.tryLock(10 * 60 * 1000))
        throw std::runtime_error("DemoMediaMaker: cannot take the lock in " + cacheDir.toStdString());
    // Checked again under the lock: another process may have finished the set while this one
    // waited.
    if (QFileInfo::exists(finalDir + QStringLiteral("/episode.mp4")))
        return finalDir;
    // The work folder sits inside the cache, next to the final folder, so the rename stays within
    // one folder tree. Any throw before the rename lets QTemporaryDir delete the partial work.
    QTemporaryDir work(QDir(cacheDir).filePath(QStringLiteral(".making-media-XXXXXX")));
    if (!work.isValid())
        throw std::runtime_error("DemoMediaMaker: cannot make a folder in " + cacheDir.toStdString());
    makeClip(work.path(), QStringLiteral("film"), filmSeconds);
    makeClip(work.path(), QStringLiteral("episode"), episodeSeconds);
    // A leftover folder at the final path, without episode.mp4, is cleared first so that the
    // rename has a free target.
    QDir(finalDir).removeRecursively();
    if (!QDir().rename(work.path(), finalDir))
        throw std::runtime_error("DemoMediaMaker: cannot move the media into " + finalDir.toStdString());
    // The folder now lives at `finalDir`, so the QTemporaryDir must not try to remove it.
    work.setAutoRemove(false);
    return finalDir;
}
