// Full-size catalogues still pass through the download bounds unchanged.
//
//   bench_download_bounds [--smoke]
//
// Generates a 315,000-entry M3U playlist, a 150,000-film Xtream Codes list
// and a 3,000-channel, 7-day XMLTV guide (starting today, so the guide's
// retention window keeps every programme), serves them over a loopback HTTP
// server and loads each through its client twice: with the bounds the
// program uses (sizes, time limits, the guide's programme bound) and with
// every bound lifted. Prints the size of each answer against its bound and
// the records of both loads.
//
// Target: every load succeeds within its bounds and gives exactly the
// records of the unbounded load. Exits non-zero otherwise. --smoke uses a
// hundredth of the sizes.

#include "bench/generator/BenchGenerator.h"
#include "shared/platform/DownloadLimits.h"
#include "shared/providers/M3UParserService.h"
#include "shared/providers/XMLTVService.h"
#include "shared/providers/XtreamAPIService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>
#include <QUrlQuery>

#include <qcoro/qcorotask.h>

#include <functional>
#include <limits>
#include <optional>

namespace {

QTextStream out(stdout);

// Answers every GET with the file its path names (the Xtream Codes path by
// its "action"), whole, with its length, on the main thread's event loop.
class LoopbackFileServer
{
public:
    explicit LoopbackFileServer(QHash<QString, QString> files)
        : m_files(std::move(files))
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
        if (!m_server.listen(QHostAddress::LocalHost))
            throw std::runtime_error("cannot listen on the loopback interface");
    }

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    void serve(QTcpSocket *socket)
    {
        auto request = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            *request += socket->readAll();
            if (!request->contains("\r\n\r\n"))
                return;
            const QList<QByteArray> words = request->left(request->indexOf("\r\n")).split(' ');
            const QUrl url(QString::fromLatin1(words.value(1)));
            QString key = url.path();
            const QString action = QUrlQuery(url).queryItemValue(QStringLiteral("action"));
            if (!action.isEmpty())
                key += QLatin1Char('?') + action;
            QFile file(m_files.value(key));
            if (!file.open(QIODevice::ReadOnly)) {
                socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            } else {
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(file.size())
                    + "\r\nConnection: close\r\n\r\n");
                socket->write(file.readAll());
            }
            socket->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    QHash<QString, QString> m_files;
};

struct Load
{
    qint64 records = -1; // -1: failed
    double seconds = 0;
    QString error;
};

// QCoro's waitFor does not come back from a task that throws: this one
// catches.
template<typename T> QCoro::Task<std::optional<T>> caught(QCoro::Task<T> task, QString *error)
{
    std::optional<T> value;
    try {
        value = co_await task;
    } catch (const std::exception &e) {
        *error = QString::fromUtf8(e.what());
    }
    co_return value;
}

template<typename T> Load timed(QCoro::Task<T> task, const std::function<qint64(const T &)> &count)
{
    QElapsedTimer timer;
    timer.start();
    Load load;
    const std::optional<T> value = QCoro::waitFor(caught(std::move(task), &load.error));
    if (value)
        load.records = count(*value);
    load.seconds = double(timer.nsecsElapsed()) / 1e9;
    return load;
}

// Lifts the size bound and the time limits of a client's options.
template<typename Options> Options lifted(Options options)
{
    options.maxBytes = std::numeric_limits<qint64>::max();
    options.requestTimeout = options.resourceTimeout = std::chrono::hours(1);
    return options;
}

Load loadPlaylist(const QUrl &url, bool bounded)
{
    M3UParserService service(bounded ? M3UParserService::Options() : lifted(M3UParserService::Options()));
    return timed<M3UPlaylistData>(service.parsePlaylist(url), [](const M3UPlaylistData &data) {
        qint64 entries = data.channels.size() + data.movies.size();
        for (const Series &series : data.series) {
            for (const Season &season : series.seasons.value_or(QList<Season>()))
                entries += season.episodes ? season.episodes->size() : 0;
        }
        return entries;
    });
}

Load loadFilms(const QString &baseUrl, bool bounded)
{
    XtreamAPIService api(bounded ? XtreamAPIService::Options() : lifted(XtreamAPIService::Options()));
    api.configure(baseUrl, QStringLiteral("bench"), QStringLiteral("bench"));
    return timed<QList<Movie>>(api.fetchMovies(), [](const QList<Movie> &movies) { return movies.size(); });
}

Load loadGuide(const QUrl &url, bool bounded)
{
    XMLTVService::Options options;
    options.cacheDirectory = QString(); // no disk cache
    if (!bounded) {
        options = lifted(options);
        options.maxProgrammes = std::numeric_limits<qint64>::max();
        options.keepEndedWithin = std::chrono::hours(24 * 365 * 100);
    }
    XMLTVService service(options);
    return timed<XMLTVEPGData>(
        service.fetch(url), [](const XMLTVEPGData &data) { return qint64(data.programmeCount()); });
}

double mebibytes(qint64 bytes)
{
    return double(bytes) / double(DownloadLimits::mebibyte);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool smoke = app.arguments().contains(QStringLiteral("--smoke"));
    const int scale = smoke ? 100 : 1;

    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    const QString playlist = dir.filePath(QStringLiteral("playlist.m3u"));
    const QString films = dir.filePath(QStringLiteral("vod_streams.json"));
    const QString guide = dir.filePath(QStringLiteral("xmltv.xml"));
    out << "generating ...\n";
    out.flush();
    BenchGenerator::writeM3U(playlist, 315000 / scale);
    BenchGenerator::writeVodStreams(films, 150000 / scale);
    BenchGenerator::writeXmltv(guide, 3000 / scale, 7, false, 6, QDate::currentDate());

    LoopbackFileServer server({ { QStringLiteral("/playlist.m3u"), playlist },
        { QStringLiteral("/player_api.php?get_vod_streams"), films },
        { QStringLiteral("/xmltv.xml"), guide } });

    struct Kind
    {
        const char *name;
        QString file;
        qint64 bound;
        std::function<Load(bool)> load;
    };
    const QString base = server.baseUrl();
    const Kind kinds[] = {
        { "M3U playlist (entries)", playlist, DownloadLimits::playlistBytes,
            [&](bool b) { return loadPlaylist(QUrl(base + QStringLiteral("/playlist.m3u")), b); } },
        { "Xtream films (films)", films, DownloadLimits::xtreamAnswerBytes,
            [&](bool b) { return loadFilms(base, b); } },
        { "XMLTV guide (programmes)", guide, DownloadLimits::guideBytes,
            [&](bool b) { return loadGuide(QUrl(base + QStringLiteral("/xmltv.xml")), b); } },
    };

    bool met = true;
    for (const Kind &kind : kinds) {
        const Load bounded = kind.load(true);
        const Load free = kind.load(false);
        const bool same = bounded.records >= 0 && bounded.records == free.records;
        met = met && same;
        out << QStringLiteral("%1: %2 MiB of a %3 MiB bound; bounded %4 in %5 s, unbounded %6 in %7 s: %8\n")
                   .arg(QString::fromLatin1(kind.name))
                   .arg(mebibytes(QFileInfo(kind.file).size()), 0, 'f', 1)
                   .arg(mebibytes(kind.bound), 0, 'f', 0)
                   .arg(bounded.records)
                   .arg(bounded.seconds, 0, 'f', 2)
                   .arg(free.records)
                   .arg(free.seconds, 0, 'f', 2)
                   .arg(same ? QStringLiteral("unchanged") : QStringLiteral("CHANGED ") + bounded.error);
    }
    out << QStringLiteral("guide programme bound: %1\n").arg(XMLTVDocumentParser::defaultMaxProgrammes);
    out << "target: every load succeeds and equals the unbounded load: " << (met ? "met" : "MISSED") << "\n";
    return met ? 0 : 1;
}
