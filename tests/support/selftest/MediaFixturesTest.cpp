/*
 * Checks the media files that MediaFixtures makes on demand, probing each with ffprobe and reading
 * some of them directly. The helpers in the anonymous namespace turn an ffprobe JSON report into
 * stream lists, a duration and tag values, and expectVideo bundles the video checks shared by
 * every container. The second test starts three copies of a separate probe program against one
 * empty folder at once. It then checks that a single finished set remains, with no leftovers.
 */
#include "tests/support/MediaFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include "TestPaths.h"

namespace {

// Asks ffprobe for JSON on the format and every stream. On a 60 s timeout or a nonzero exit it
// records a non-fatal failure with ffprobe's error output and returns an empty object, so later
// lookups find no streams and a duration of 0.
QJsonObject probe(const QString &path)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
        { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-of"), QStringLiteral("json"),
            QStringLiteral("-show_format"), QStringLiteral("-show_streams"), path });
    if (!ffprobe.waitForFinished(60000) || ffprobe.exitCode() != 0) {
        ADD_FAILURE() << "ffprobe failed on " << path.toStdString() << ": "
                      << ffprobe.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
}

// Keeps only streams whose codec_type matches, in ffprobe's order, so audio[1] is the file's
// second audio track.
QList<QJsonObject> streams(const QJsonObject &info, const QString &type)
{
    QList<QJsonObject> result;
    for (const QJsonValue &s : info.value(QStringLiteral("streams")).toArray()) {
        if (s.toObject().value(QStringLiteral("codec_type")).toString() == type)
            result << s.toObject();
    }
    return result;
}

// ffprobe reports the duration as a string, so it is converted from text; a missing value gives 0.
double duration(const QJsonObject &info)
{
    return info.value(QStringLiteral("format"))
        .toObject()
        .value(QStringLiteral("duration"))
        .toString()
        .toDouble();
}

// The ASSERT on the stream count returns only from this helper, so the calling test carries on
// after it fails. The expected stream is one H.264 stream at 320x240 and 25 fps, lasting 10 s
// within 0.5 s.
void expectVideo(const QJsonObject &info, const std::string &what)
{
    const auto video = streams(info, QStringLiteral("video"));
    ASSERT_EQ(video.size(), 1) << what;
    EXPECT_EQ(video[0].value(QStringLiteral("codec_name")).toString(), QStringLiteral("h264")) << what;
    EXPECT_EQ(video[0].value(QStringLiteral("width")).toInt(), 320) << what;
    EXPECT_EQ(video[0].value(QStringLiteral("height")).toInt(), 240) << what;
    EXPECT_EQ(video[0].value(QStringLiteral("r_frame_rate")).toString(), QStringLiteral("25/1")) << what;
    EXPECT_NEAR(duration(info), 10.0, 0.5) << what;
}

// Gives an empty string when the stream has no tags object or lacks that tag.
QString tag(const QJsonObject &stream, const QString &name)
{
    return stream.value(QStringLiteral("tags")).toObject().value(name).toString();
}

} // namespace

TEST(MediaFixtures, EveryFileIsMadeAndProbesAsDescribed)
{
    const QString dir = MediaFixtures::directory();
    for (const QString &path : { MediaFixtures::mpegTs(), MediaFixtures::mp4(), MediaFixtures::hlsPlaylist(),
             MediaFixtures::mkvWithTracks(), MediaFixtures::mp4WithTracks(), MediaFixtures::srtFile() }) {
        EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
        // The trailing slash rules out a sibling folder whose name merely begins with the fixture
        // directory's name.
        EXPECT_TRUE(path.startsWith(dir + QLatin1Char('/'))) << path.toStdString();
    }

    const QJsonObject ts = probe(MediaFixtures::mpegTs());
    EXPECT_EQ(ts.value(QStringLiteral("format")).toObject().value(QStringLiteral("format_name")).toString(),
        QStringLiteral("mpegts"));
    expectVideo(ts, "ts");
    ASSERT_EQ(streams(ts, QStringLiteral("audio")).size(), 1);
    EXPECT_EQ(streams(ts, QStringLiteral("audio"))[0].value(QStringLiteral("codec_name")).toString(),
        QStringLiteral("aac"));

    const QJsonObject mp4 = probe(MediaFixtures::mp4());
    EXPECT_TRUE(mp4.value(QStringLiteral("format"))
                    .toObject()
                    .value(QStringLiteral("format_name"))
                    .toString()
                    .contains(QStringLiteral("mp4")));
    expectVideo(mp4, "mp4");
    EXPECT_EQ(streams(mp4, QStringLiteral("audio")).size(), 1);
    // Fast start: the index ("moov") comes before the media data ("mdat").
    QFile mp4File(MediaFixtures::mp4());
    ASSERT_TRUE(mp4File.open(QIODevice::ReadOnly));
    const QByteArray head = mp4File.read(64 * 1024);
    ASSERT_GE(head.indexOf("moov"), 0);
    // moov must lie in the first 64 KiB and before mdat. When mdat is not in that span, its
    // position counts as the end of the head, so any moov found there passes.
    EXPECT_LT(head.indexOf("moov"), head.indexOf("mdat") < 0 ? head.size() : head.indexOf("mdat"));

    // HLS: 2 s segments listed in a finished playlist, playable as a whole.
    QFile playlist(MediaFixtures::hlsPlaylist());
    ASSERT_TRUE(playlist.open(QIODevice::ReadOnly));
    const QString m3u8 = QString::fromUtf8(playlist.readAll());
    EXPECT_TRUE(m3u8.startsWith(QStringLiteral("#EXTM3U")));
    EXPECT_TRUE(m3u8.contains(QStringLiteral("#EXT-X-ENDLIST")));
    EXPECT_TRUE(m3u8.contains(QStringLiteral("#EXT-X-TARGETDURATION:2")));
    // Counts lines that follow a newline, do not start with # and contain .ts. Five 2 s segments
    // make the 10 s that expectVideo checks on the whole playlist.
    const auto segments = m3u8.count(QRegularExpression(QStringLiteral("\\n[^#\\n][^\\n]*\\.ts")));
    EXPECT_EQ(segments, 5);
    for (const QString &line : m3u8.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1String(".ts"))) {
            // Segment names are resolved against the playlist's own folder, so they must be listed
            // relative to it.
            EXPECT_TRUE(QFileInfo::exists(
                QFileInfo(MediaFixtures::hlsPlaylist()).absolutePath() + QLatin1Char('/') + line));
        }
    }
    // Probing the playlist reads through every segment, so the 10 s duration shows the segments
    // join into one stream.
    expectVideo(probe(MediaFixtures::hlsPlaylist()), "hls");

    const QJsonObject mkv = probe(MediaFixtures::mkvWithTracks());
    expectVideo(mkv, "mkv");
    const auto audio = streams(mkv, QStringLiteral("audio"));
    // Audio tracks come in file order: English first, then Turkish, each tagged with a language
    // and a title.
    ASSERT_EQ(audio.size(), 2);
    EXPECT_EQ(audio[0].value(QStringLiteral("codec_name")).toString(), QStringLiteral("aac"));
    EXPECT_EQ(audio[1].value(QStringLiteral("codec_name")).toString(), QStringLiteral("aac"));
    EXPECT_EQ(tag(audio[0], QStringLiteral("language")), QStringLiteral("eng"));
    EXPECT_EQ(tag(audio[0], QStringLiteral("title")), QStringLiteral("English"));
    EXPECT_EQ(tag(audio[1], QStringLiteral("language")), QStringLiteral("tur"));
    EXPECT_EQ(tag(audio[1], QStringLiteral("title")), QStringLiteral("Türkçe"));
    const auto subtitles = streams(mkv, QStringLiteral("subtitle"));
    ASSERT_EQ(subtitles.size(), 1);
    EXPECT_EQ(subtitles[0].value(QStringLiteral("codec_name")).toString(), QStringLiteral("subrip"));
    EXPECT_EQ(tag(subtitles[0], QStringLiteral("language")), QStringLiteral("eng"));

    // The MP4 twin carries the same tracks, its subtitles as mov_text.
    const QJsonObject tracksMp4 = probe(MediaFixtures::mp4WithTracks());
    expectVideo(tracksMp4, "tracks mp4");
    const auto mp4Audio = streams(tracksMp4, QStringLiteral("audio"));
    ASSERT_EQ(mp4Audio.size(), 2);
    EXPECT_EQ(tag(mp4Audio[1], QStringLiteral("language")), QStringLiteral("tur"));
    const auto mp4Subtitles = streams(tracksMp4, QStringLiteral("subtitle"));
    ASSERT_EQ(mp4Subtitles.size(), 1);
    EXPECT_EQ(mp4Subtitles[0].value(QStringLiteral("codec_name")).toString(), QStringLiteral("mov_text"));
    EXPECT_EQ(tag(mp4Subtitles[0], QStringLiteral("language")), QStringLiteral("eng"));

    QFile srt(MediaFixtures::srtFile());
    ASSERT_TRUE(srt.open(QIODevice::ReadOnly));
    const QString cues = QString::fromUtf8(srt.readAll());
    // The first cue starts at zero and some cue ends at 10 s, the video's length.
    EXPECT_TRUE(cues.startsWith(QStringLiteral("1\n00:00:00,000 --> ")));
    EXPECT_TRUE(cues.contains(QStringLiteral("--> 00:00:10,000")));
    EXPECT_EQ(streams(probe(MediaFixtures::srtFile()), QStringLiteral("subtitle")).size(), 1);
}

// Several test processes asking at once for the media of an empty folder
// all get the complete set, made once.
TEST(MediaFixtures, ProcessesAskingAtOnceShareOneCompleteSet)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::vector<std::unique_ptr<QProcess>> probes;
    // All three are started before any is awaited, so their requests for the media overlap.
    for (int i = 0; i < 3; ++i) {
        auto probe = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Every probe is pointed at the same empty folder, so all three race to make the set
        // there.
        env.insert(QStringLiteral("ZUMLI_TEST_MEDIA_DIR"), folder.path());
        probe->setProcessEnvironment(env);
        probe->setProcessChannelMode(QProcess::MergedChannels);
        probe->start(QStringLiteral(ZUMLI_MEDIA_FIXTURES_PROBE));
        probes.push_back(std::move(probe));
    }
    for (auto &probe : probes) {
        // A hang of over 180 s stops the test, since the exit codes would mean nothing.
        ASSERT_TRUE(probe->waitForFinished(180000));
        EXPECT_EQ(probe->exitCode(), 0) << probe->readAll().toStdString();
    }
    // One set, no leftovers of the making.
    const QStringList entries
        = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // QDir::Hidden lists dot-named entries too, so a left-over .making- entry is seen. Exactly one
    // entry named with set- must exist.
    EXPECT_EQ(entries.filter(QStringLiteral("set-")).size(), 1)
        << entries.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(entries.filter(QStringLiteral(".making-")).isEmpty())
        << entries.join(QLatin1Char(' ')).toStdString();
}
