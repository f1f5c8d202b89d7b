#include "tools/demo-provider/DemoMedia.h"

#include "tests/support/MediaFixtures.h"
#include "tools/demo-provider/DemoMediaMaker.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>
#include "TestPaths.h"

namespace {

bool isMp4(const QString &extension)
{
    const QString ext = extension.toLower();
    return ext == QLatin1String("mp4") || ext == QLatin1String("m4v");
}

} // namespace

DemoMedia DemoMedia::prepare(const QString &cacheDir)
{
    // The fixtures are made into the folder this variable names.
    qputenv("ZUMLI_TEST_MEDIA_DIR", QFile::encodeName(QDir(cacheDir).filePath(QStringLiteral("media"))));
    DemoMedia media = fromFixtures();
    const QDir made(DemoMediaMaker::ensure(cacheDir));
    media.filmMkv = made.filePath(QStringLiteral("film.mkv"));
    media.filmMp4 = made.filePath(QStringLiteral("film.mp4"));
    media.filmSeconds = DemoMediaMaker::filmSeconds;
    media.episodeMkv = made.filePath(QStringLiteral("episode.mkv"));
    media.episodeMp4 = made.filePath(QStringLiteral("episode.mp4"));
    media.episodeSeconds = DemoMediaMaker::episodeSeconds;
    return media;
}

DemoMedia DemoMedia::fromFixtures()
{
    DemoMedia media;
    media.liveTs = MediaFixtures::mpegTs();
    media.filmMp4 = MediaFixtures::mp4WithTracks();
    media.filmMkv = MediaFixtures::mkvWithTracks();
    media.episodeMp4 = media.filmMp4;
    media.episodeMkv = media.filmMkv;
    media.hlsDir = QFileInfo(MediaFixtures::hlsPlaylist()).absolutePath();
    media.hlsSegments = QDir(media.hlsDir).entryList({ QStringLiteral("*.ts") }, QDir::Files, QDir::Name);
    if (media.hlsSegments.isEmpty())
        throw std::runtime_error("DemoMedia: no HLS segments in " + media.hlsDir.toStdString());
    return media;
}

QString DemoMedia::filmFor(const QString &extension) const
{
    return isMp4(extension) ? filmMp4 : filmMkv;
}

QString DemoMedia::episodeFor(const QString &extension) const
{
    return isMp4(extension) ? episodeMp4 : episodeMkv;
}

QStringList DemoMedia::files() const
{
    QStringList paths { liveTs, filmMp4, filmMkv, episodeMp4, episodeMkv };
    for (const QString &segment : hlsSegments)
        paths << hlsDir + QLatin1Char('/') + segment;
    paths.removeDuplicates();
    return paths;
}
