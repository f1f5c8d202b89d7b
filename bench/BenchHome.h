#pragma once

#include "shared/model/Playlist.h"
#include "shared/persistence/StorageService.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>
#include <QUuid>
#include <QtGlobal>

// The application's user folders (data, cache, configuration) of one
// benchmark run, below `home`, so that no earlier run's playlist, catalogue
// or settings changes what is measured. The graphics driver's compiled
// shaders stay in the user's own cache: a real user has them from the second
// start on, and compiling them again on every run would time the driver,
// not the screen. So does the media framework's list of plug-ins
// (GStreamer's registry): without it every run would first scan every
// plug-in of the system, as only a first start after an installation or a
// system update does. A MESA_SHADER_CACHE_DIR or GST_REGISTRY given by the
// caller is kept, so a cold run stays possible.
namespace BenchHome {

inline void isolateUserFolders(const QString &home)
{
    const QString cache = qEnvironmentVariable("XDG_CACHE_HOME", QDir::homePath() + QStringLiteral("/.cache"));
    if (!qEnvironmentVariableIsSet("MESA_SHADER_CACHE_DIR"))
        qputenv("MESA_SHADER_CACHE_DIR", QFile::encodeName(cache + QStringLiteral("/mesa_shader_cache")));
    if (!qEnvironmentVariableIsSet("GST_REGISTRY")) {
        QDir().mkpath(cache + QStringLiteral("/gstreamer-1.0"));
        qputenv("GST_REGISTRY", QFile::encodeName(cache + QStringLiteral("/gstreamer-1.0/registry.bench.bin")));
    }
    for (const char *variable : { "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME" })
        qputenv(variable, QFile::encodeName(home + QLatin1Char('/') + QString::fromLatin1(variable)));
}

// Saves an account playlist named "Bench" whose panel answers nothing and
// makes it the active one, so the screens read the indexes a benchmark
// writes into its cache folder and no download replaces them.
inline Playlist activateSilentAccount(StorageService &storage)
{
    Playlist playlist;
    playlist.id = QUuid::createUuid();
    playlist.name = QStringLiteral("Bench");
    playlist.serverURL = QStringLiteral("http://127.0.0.1:9");
    playlist.username = QStringLiteral("bench");
    playlist.playlistType = PlaylistType::xtreamCodes;
    playlist.createdAt = QDateTime::currentDateTimeUtc();
    storage.savePlaylists({ playlist });
    storage.setCurrentPlaylist(playlist);
    return playlist;
}

// Records the active playlist's catalogue as synced just now with these
// counts, as a real sync does after writing the indexes. Without it the
// start-up treats the cache as never synced: the home screen and the launch
// refresh download the catalogue again (from a panel that refuses), and that
// work competes with the screens being measured.
inline void markCatalogueSynced(StorageService &storage, const Playlist &playlist, qint64 channels,
    qint64 movies, qint64 series)
{
    storage.updateCacheMetadata(StorageService::storageScopeKey(playlist), channels, movies, series);
}

} // namespace BenchHome
