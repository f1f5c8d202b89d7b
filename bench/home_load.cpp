// The home dashboard's first load of a large Xtream Codes account from the
// loopback demo provider: download, decode, save and index of every kind,
// then the counts, through HomeViewModel as the home screen drives it, with
// the longest main-thread stall during the whole load.
//
//   bench_home_load [--smoke]
//
// Catalogue: 45,000 channels, 150,000 films and 20,000 series (generated);
// --smoke uses 1,000 of each.
// Targets: counts published and every index built within 3 s of loadData;
// no main-thread stall over 50 ms.

#include "bench/EventTimingApplication.h"
#include "bench/ZapBench.h"
#include "bench/generator/BenchGenerator.h"
#include "shared/persistence/SQLiteIndexRebuilder.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/MemoryKeychain.h"
#include "shared/platform/MemoryPreferences.h"
#include "shared/providers/M3UParserService.h"
#include "shared/providers/XtreamAPIService.h"
#include "shared/services/Analytics.h"
#include "shared/viewmodels/HomeViewModel.h"
#include "shared/viewmodels/NetworkCatalogueProvider.h"
#include "tools/demo-provider/DemoServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFuture>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

namespace {

QTextStream out(stdout);

} // namespace

int main(int argc, char **argv)
{
    EventTimingApplication app(argc, argv);
    const bool smoke = app.arguments().contains(QStringLiteral("--smoke"));
    const int channelTotal = smoke ? 1000 : 45000;
    const int filmTotal = smoke ? 1000 : 150000;
    const int seriesTotal = smoke ? 1000 : 20000;

    QTemporaryDir dir;
    const QDir catalogueDir(dir.filePath(QStringLiteral("catalogue")));
    QDir().mkpath(catalogueDir.path());
    out << "generating " << channelTotal << " channels, " << filmTotal << " films, " << seriesTotal
        << " series..." << Qt::endl;
    BenchGenerator::writeLiveStreams(
        catalogueDir.filePath(QStringLiteral("live_streams.json")), channelTotal);
    BenchGenerator::writeVodStreams(catalogueDir.filePath(QStringLiteral("vod_streams.json")), filmTotal);
    BenchGenerator::writeSeries(catalogueDir.filePath(QStringLiteral("series.json")), seriesTotal);
    BenchGenerator::writeCategories(catalogueDir.filePath(QStringLiteral("live_categories.json")),
        BenchGenerator::CategoryKind::Live, BenchGenerator::kDefaultLiveCategories);
    BenchGenerator::writeCategories(catalogueDir.filePath(QStringLiteral("vod_categories.json")),
        BenchGenerator::CategoryKind::Vod, BenchGenerator::kDefaultVodCategories);
    BenchGenerator::writeCategories(catalogueDir.filePath(QStringLiteral("series_categories.json")),
        BenchGenerator::CategoryKind::Series, BenchGenerator::kDefaultSeriesCategories);

    // Nothing is played here: placeholder media stand in for the clips.
    DemoMedia media;
    for (QString *path : { &media.liveTs, &media.filmMp4, &media.filmMkv, &media.episodeMp4, &media.episodeMkv }) {
        *path = dir.filePath(QStringLiteral("clip%1").arg(quintptr(path)));
        QFile clip(*path);
        if (!clip.open(QIODevice::WriteOnly) || clip.write(QByteArray(188, '\x47')) != 188)
            return 2;
    }
    DemoServer server(DemoCatalogue::load(catalogueDir.path()), media, DemoServer::Options {});
    if (!server.start()) {
        out << "the demo provider cannot listen" << Qt::endl;
        return 2;
    }

    MemoryPreferences preferences;
    MemoryKeychain keychain;
    StorageService storage(preferences, keychain, dir.filePath(QStringLiteral("data")));
    storage.setIndexRebuilder(std::make_shared<SQLiteIndexRebuilder>());
    const Playlist playlist { QUuid::createUuid(), QStringLiteral("Demo"), server.baseUrl(),
        server.options().username, server.options().password, true, QDateTime::currentDateTimeUtc(),
        PlaylistType::xtreamCodes, std::nullopt };
    storage.setCurrentPlaylist(playlist);

    XtreamAPIService xtream;
    M3UParserService m3u;
    NetworkCatalogueProvider provider(xtream, m3u);
    Analytics analytics(QStringLiteral("bench"));
    HomeViewModel model(LibraryContext { &storage, &provider, BackgroundRunner(), &analytics }, {},
        [] { return AppLanguage::english; });

    ZapBench::StallMeter stalls;
    ZapBench::runEvents(100, 5);
    stalls.reset();
    app.reset();
    QElapsedTimer timer;
    timer.start();
    QStringList timeline;
    QString summary;
    QObject::connect(&model, &HomeViewModel::loadingStageChanged, &model, [&] {
        timeline.append(QStringLiteral("%1 ms %2").arg(timer.elapsed()).arg(toRaw(model.loadingStage())));
    });
    QObject::connect(&model, &HomeViewModel::loadingMessageChanged, &model, [&] {
        if (model.loadingStage() == HomeLoadingStage::complete)
            summary = model.loadingMessage();
    });
    model.loadData();
    qint64 countsAt = -1;
    // The main thread sleeps between its events as in the application's
    // event loop (the stall meter's 5 ms heartbeat wakes it at the latest):
    // a loop polling for events would keep one of the cores the load runs
    // on busy.
    while (countsAt < 0 && timer.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (model.loadingStage() == HomeLoadingStage::complete
            || (!model.isLoading() && timer.elapsed() > 50))
            countsAt = timer.elapsed();
    }
    // The index rebuilds the saves started: waited for off the main thread.
    QFuture<bool> rebuilt = QtConcurrent::run([&storage] { return storage.waitForIndexRebuilds(120000); });
    while (!rebuilt.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    const qint64 indexedAt = timer.elapsed();
    const qint64 stall = stalls.longestMs();
    const double longestEvent = app.longestEventMs();

    out << "counts: " << model.channelCount() << " channels, " << model.movieCount() << " films, "
        << model.seriesCount() << " series; summary \"" << summary << "\"" << Qt::endl;
    for (const QString &step : timeline)
        out << "  " << step << Qt::endl;
    out << "counts published after " << countsAt << " ms (the first 200 ms are the stage pause)" << Qt::endl;
    out << "download, decode, save and index done after " << indexedAt << " ms (target 3000)" << Qt::endl;
    out << "longest main-thread stall during the load: " << stall
        << " ms (target 50); longest main-thread event " << longestEvent << " ms of CPU time" << Qt::endl;

    // Where the time goes: one save of the films alone (files and metadata,
    // no index), and one film index build, outside the view model.
    {
        QFile file(catalogueDir.filePath(QStringLiteral("vod_streams.json")));
        file.open(QIODevice::ReadOnly);
        const QList<Movie> films = XtreamDecoding::movies(file.readAll(), true);
        QElapsedTimer part;
        part.start();
        storage.saveMovieData(films, {}, playlist, false);
        out << "  (for comparison: saving " << films.size() << " films alone takes " << part.elapsed()
            << " ms";
        part.restart();
        SQLiteIndexRebuilder().rebuildMovies(dir.filePath(QStringLiteral("films.sqlite")), films);
        out << ", building their index alone " << part.elapsed() << " ms)" << Qt::endl;
    }

    const bool complete = model.channelCount() == channelTotal && model.movieCount() == filmTotal
        && model.seriesCount() == seriesTotal && !model.errorMessage() && rebuilt.result();
    if (smoke)
        return complete ? 0 : 1;
    return complete && indexedAt <= 3000 && stall <= 50 ? 0 : 1;
}
