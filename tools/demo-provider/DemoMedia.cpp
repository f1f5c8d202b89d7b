/*
 * Collects the paths of the media the demo provider serves from the test media fixtures. `prepare`
 * first points the fixture folder, through an environment variable, at a `media` subfolder of the
 * cache, then reads the set the same way `fromFixtures` does.
 */
#include "tools/demo-provider/DemoMedia.h"

#include "tests/support/MediaFixtures.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>
#include "TestPaths.h"

DemoMedia DemoMedia::prepare(const QString &cacheDir)
{
    // The fixtures are made into the folder this variable names.
    qputenv("ZUMLI_TEST_MEDIA_DIR", QFile::encodeName(QDir(cacheDir).filePath(QStringLiteral("media"))));
    return fromFixtures();
}

DemoMedia DemoMedia::fromFixtures()
{
    DemoMedia media;
    media.liveTs = MediaFixtures::mpegTs();
    media.filmMp4 = MediaFixtures::mp4WithTracks();
    media.filmMkv = MediaFixtures::mkvWithTracks();
    // The HLS segments are the `.ts` files beside the fixture playlist, sorted by name; that order
    // is the play order `DemoLiveFeed::hlsPlaylist` walks.
    media.hlsDir = QFileInfo(MediaFixtures::hlsPlaylist()).absolutePath();
    media.hlsSegments = QDir(media.hlsDir).entryList({ QStringLiteral("*.ts") }, QDir::Files, QDir::Name);
    // With no segments the live HLS playlist would come out empty, so this fails early instead.
    if (media.hlsSegments.isEmpty())
        throw std::runtime_error("DemoMedia: no HLS segments in " + media.hlsDir.toStdString());
    return media;
}

QString DemoMedia::filmFor(const QString &extension) const
{
    const QString ext = extension.toLower();
    // The match ignores case, so "MP4" and "m4v" get the MP4; any other extension, including "",
    // gets the Matroska file.
    return ext == QLatin1String("mp4") || ext == QLatin1String("m4v") ? filmMp4 : filmMkv;
}
