/*
 * Writes a cue file, then encodes a black film with it through the ffmpeg CLI. Problems are
 * reported as non-fatal gtest failures together with an empty path, so the calling test goes on
 * and fails where it uses the film.
 */
#include "SubtitledFilm.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

QString SubtitledFilm::make(const QString &dir, int height)
{
    QFile srt(dir + QStringLiteral("/cue.srt"));
    if (!srt.open(QIODevice::WriteOnly)) {
        ADD_FAILURE() << "cannot write " << srt.fileName().toStdString();
        return {};
    }
    // Turns a count of half seconds into an SRT time: 3 gives 00:00:01,500, 4 gives 00:00:02,000.
    const auto time = [](int halves) {
        return QStringLiteral("00:00:%1,%2")
            .arg(halves / 2, 2, 10, QLatin1Char('0'))
            .arg(halves % 2 ? 500 : 0, 3, 10, QLatin1Char('0'));
    };
    // Cue i runs from i to i + 1 half seconds, so the 24 cues cover 0 to 12 s back to back.
    for (int i = 0; i < 24; ++i)
        srt.write(QStringLiteral("%1\n%2 --> %3\nHEH\n\n").arg(i + 1).arg(time(i), time(i + 1)).toUtf8());
    srt.close();

    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        ADD_FAILURE() << "ffmpeg is not installed";
        return {};
    }
    // The 16:9 width rounded to an even number, as yuv420p needs: height 360 gives 640; height 100
    // gives 1600 / 9 = 177, then (177 + 1) / 2 * 2 = 178.
    const int width = (height * 16 / 9 + 1) / 2 * 2;
    QProcess process;
    process.setWorkingDirectory(dir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(ffmpeg,
        { QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
            QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
            QStringLiteral("-i"),
            QStringLiteral("color=c=black:size=%1x%2:rate=10:duration=12").arg(width).arg(height),
            QStringLiteral("-i"), QStringLiteral("cue.srt"), QStringLiteral("-c:v"), QStringLiteral("libx264"),
            QStringLiteral("-preset"), QStringLiteral("ultrafast"), QStringLiteral("-pix_fmt"),
            QStringLiteral("yuv420p"), QStringLiteral("-c:s"), QStringLiteral("srt"),
            QStringLiteral("-disposition:s:0"), QStringLiteral("default"), QStringLiteral("film.mkv") });
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        ADD_FAILURE() << "ffmpeg failed: " << process.readAll().toStdString();
        return {};
    }
    return dir + QStringLiteral("/film.mkv");
}
