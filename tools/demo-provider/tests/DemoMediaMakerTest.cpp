#include "tools/demo-provider/DemoMediaMaker.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// What ffprobe reads in a file: its length and its streams.
QJsonObject probe(const QString &path)
{
    QProcess ffprobe;
    ffprobe.start(QStandardPaths::findExecutable(QStringLiteral("ffprobe")),
        { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-print_format"),
            QStringLiteral("json"), QStringLiteral("-show_format"), QStringLiteral("-show_streams"), path });
    if (!ffprobe.waitForFinished(60000) || ffprobe.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
}

} // namespace

TEST(DemoMediaMaker, SubtitlesRunThroughTheWholeClip)
{
    const QString text = QString::fromUtf8(DemoMediaMaker::subtitles(181));
    EXPECT_TRUE(text.startsWith(QStringLiteral("1\n00:00:00,000 --> 00:00:08,000\n")));
    // The last cue starts at 180 s and ends with the clip.
    EXPECT_TRUE(text.contains(QStringLiteral("19\n00:03:00,000 --> 00:03:01,000\n"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("\n20\n")));
}

// Long enough that the players keep the place (past a minute for films,
// thirty seconds for episodes) and resume it, with the tracks the track
// sheet lists; made once into the build's demo cache, which the end-to-end
// tests share.
TEST(DemoMediaMaker, FilmsAndEpisodesAreLongEnoughToResumeAndCarryTheirTracks)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty())
        GTEST_SKIP() << "ffprobe is not installed";
    const QDir made(DemoMediaMaker::ensure(QStringLiteral(ZUMLI_DEMO_CACHE_DIR)));
    EXPECT_EQ(DemoMediaMaker::ensure(QStringLiteral(ZUMLI_DEMO_CACHE_DIR)), made.path()) << "made once";
    const struct
    {
        const char *file;
        double atLeast;
    } cases[] {
        { "film.mkv", 180 },
        { "film.mp4", 180 },
        { "episode.mkv", 90 },
        { "episode.mp4", 90 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QJsonObject info = probe(made.filePath(QLatin1String(c.file)));
        ASSERT_FALSE(info.isEmpty());
        EXPECT_GE(info.value(QStringLiteral("format"))
                      .toObject()
                      .value(QStringLiteral("duration"))
                      .toString()
                      .toDouble(),
            c.atLeast);
        QStringList audio;
        int subtitles = 0;
        for (const QJsonValue &value : info.value(QStringLiteral("streams")).toArray()) {
            const QJsonObject stream = value.toObject();
            const QString type = stream.value(QStringLiteral("codec_type")).toString();
            const QString language = stream.value(QStringLiteral("tags"))
                                         .toObject()
                                         .value(QStringLiteral("language"))
                                         .toString();
            if (type == QLatin1String("audio"))
                audio << language;
            subtitles += type == QLatin1String("subtitle") ? 1 : 0;
        }
        EXPECT_EQ(audio, (QStringList { QStringLiteral("eng"), QStringLiteral("tur") }));
        EXPECT_EQ(subtitles, 1);
    }
}
