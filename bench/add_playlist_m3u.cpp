// Adding a large M3U playlist through the add-playlist sheet's controller,
// from a loopback server: download, parse and save of the channels, with
// the longest main-thread stall and whether the sheet showed its progress
// the whole time. (The store keeps only the active playlist's catalogue, so
// the parsed channels of a playlist that is not active yet are not written.)
//
//   bench_add_playlist_m3u [--smoke] [--entries N]
//
// Without arguments: a generated M3U of 315,000 entries (channels, films
// and series episodes). Targets: no main-thread stall over 50 ms; the sheet
// is loading from the save until the playlist is handed over, without a
// gap. --smoke uses 2,000 entries and checks only that the playlist
// arrives.

#include "EventWaits.h"
#include "app/screens/home/AddPlaylistSheetController.h"
#include "bench/EventTimingApplication.h"
#include "bench/ZapBench.h"
#include "bench/generator/BenchGenerator.h"
#include "shared/persistence/SQLiteIndexRebuilder.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/MemoryKeychain.h"
#include "shared/platform/MemoryPreferences.h"
#include "shared/providers/M3UParserService.h"
#include "shared/services/Analytics.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QTextStream out(stdout);

int intArgument(const QStringList &args, const QString &name, int fallback)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

} // namespace

int main(int argc, char **argv)
{
    EventTimingApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool smoke = args.contains(QStringLiteral("--smoke"));
    const int entries = intArgument(args, QStringLiteral("--entries"), smoke ? 2000 : 315000);

    QTemporaryDir dir;
    const QString m3uPath = dir.filePath(QStringLiteral("playlist.m3u"));
    out << "generating an M3U of " << entries << " entries..." << Qt::endl;
    BenchGenerator::writeM3U(m3uPath, entries);
    QFile m3uFile(m3uPath);
    if (!m3uFile.open(QIODevice::ReadOnly))
        return 2;
    ZapBench::FileServer server(m3uFile.readAll());
    const quint16 port = server.start();
    const QString link = QStringLiteral("http://127.0.0.1:%1/playlist.m3u").arg(port);

    MemoryPreferences preferences;
    MemoryKeychain keychain;
    StorageService storage(preferences, keychain, dir.filePath(QStringLiteral("data")));
    storage.setIndexRebuilder(std::make_shared<SQLiteIndexRebuilder>());
    M3UParserService parser;
    Analytics analytics(QStringLiteral("bench"));
    AddPlaylistSheetController sheet(storage, parser, analytics);
    sheet.selectType(PlaylistType::m3u);
    sheet.setName(QStringLiteral("Big list"));
    sheet.setM3uURL(link);

    ZapBench::StallMeter stalls;
    ZapBench::runEvents(100, 5);
    stalls.reset();
    app.reset();

    QElapsedTimer timer;
    timer.start();
    // The loading line starts with the save and may end only with the
    // hand-over (in the same step): two changes in all.
    int loadingChanges = 0;
    qint64 loadingEndedAt = -1;
    qint64 savedAt = -1;
    std::optional<Playlist> added;
    QObject::connect(&sheet, &AddPlaylistSheetController::isLoadingChanged, &sheet, [&] {
        ++loadingChanges;
        if (!sheet.isLoading())
            loadingEndedAt = timer.elapsed();
    });
    sheet.setSaveAction([&](const Playlist &playlist) {
        savedAt = timer.elapsed();
        added = playlist;
        return true;
    });
    sheet.save();
    const bool loadingAtStart = sheet.isLoading();
    BenchEvents::waitUntil([&] { return savedAt >= 0 || sheet.hasError(); }, 300000);
    // The hand-over's own work runs in the next events.
    ZapBench::runEvents(200, 5);
    const bool progressShown
        = loadingChanges == 2 && savedAt >= 0 && loadingEndedAt >= 0 && savedAt - loadingEndedAt <= 1;
    const qint64 stall = stalls.longestMs();
    const double longestEvent = app.longestEventMs();
    server.finish();

    if (sheet.hasError())
        out << "  error: " << sheet.errorText() << Qt::endl;
    out << "handed over after " << savedAt << " ms: "
        << (added ? added->name + QStringLiteral(" (") + toRaw(added->playlistType) + u')'
                  : QStringLiteral("nothing"))
        << Qt::endl;
    out << "sheet loading from the save on: " << (loadingAtStart ? "yes" : "no")
        << ", until the hand-over without a gap: " << (progressShown ? "yes" : "no") << Qt::endl;
    out << "longest main-thread stall: " << stall << " ms (target 50); longest main-thread event "
        << longestEvent << " ms of CPU time" << Qt::endl;

    const bool arrived = added.has_value() && added->playlistType == PlaylistType::m3u;
    if (smoke)
        return arrived ? 0 : 1;
    return arrived && loadingAtStart && progressShown && stall <= 50 ? 0 : 1;
}
