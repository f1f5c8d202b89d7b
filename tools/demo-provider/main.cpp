// Stands in for an IPTV provider on 127.0.0.1: the Xtream Codes API, the
// M3U playlist and the XMLTV guide of a generated (or given) catalogue, and
// playable test streams for every channel, film and episode, the pictures
// the catalogue names, and stand-ins for TMDB and OpenSubtitles.
//
//   zumli-demo-provider [--port N] [--scale F | --catalogue DIR]
//                       [--username U] [--password P] [--gzip-guide]
//                       [--misbehave RULE]... [--cache DIR]
//                       [--tmdb-key K] [--subtitles-key K]
#include "app/platform/QuitOnSignals.h"
#include "tools/demo-provider/DemoServer.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTextStream>

#include <stdexcept>

namespace {

// One shared stdout stream. Progress lines are flushed at once so they show before the long
// preparation steps that follow them.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Writes the error to stderr and returns `code` for main to exit with: 2 for bad options and the
// default 1 for failures while preparing or listening.
int failWith(const QString &message, int code = 1)
{
    QTextStream(stderr) << "zumli-demo-provider: " << message << '\n';
    return code;
}

} // namespace

int main(int argc, char **argv)
{
    // The pictures are drawn with fonts, which need a GUI application; it
    // never shows a window.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zumli-demo-provider"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Serves a demo IPTV catalogue on 127.0.0.1: Xtream Codes "
                                                    "API, M3U, XMLTV and playable test streams."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
        QStringLiteral("Port to listen on (default 0: a free one)."), QStringLiteral("n"),
        QStringLiteral("0"));
    const QCommandLineOption scaleOption(QStringLiteral("scale"),
        QStringLiteral("Size of the generated catalogue: 1 is 45,000 channels, 150,000 films and 20,000 "
                       "series (default 0.01: a few hundred of each)."),
        QStringLiteral("factor"), QStringLiteral("0.01"));
    const QCommandLineOption catalogueOption(QStringLiteral("catalogue"),
        QStringLiteral("Serve the catalogue files of DIR (playlist.m3u, live_streams.json, vod_streams.json, "
                       "series.json, *_categories.json, xmltv.xml[.gz]) instead of generating one."),
        QStringLiteral("dir"));
    const QCommandLineOption userOption(QStringLiteral("username"),
        QStringLiteral("Account name (default demo)."), QStringLiteral("name"), QStringLiteral("demo"));
    const QCommandLineOption passwordOption(QStringLiteral("password"),
        QStringLiteral("Account password (default demo)."), QStringLiteral("password"),
        QStringLiteral("demo"));
    const QCommandLineOption gzipOption(
        QStringLiteral("gzip-guide"), QStringLiteral("xmltv.php answers with the gzip file."));
    const QCommandLineOption misbehaveOption(QStringLiteral("misbehave"),
        QStringLiteral("Misbehave: MODE[@SCOPE][:COUNT]; MODE 401, 403, 5xx, slow[=MS], drop or truncate; "
                       "SCOPE all, account, api, playlist, guide or streams; COUNT requests (default all). "
                       "Repeatable; GET /demo/misbehave?rule=RULE adds one while running, rule=off clears."),
        QStringLiteral("rule"));
    const QCommandLineOption cacheOption(QStringLiteral("cache"),
        QStringLiteral("Folder for the test media and generated catalogues (default: the user's cache "
                       "folder/zumli-demo-provider)."),
        QStringLiteral("dir"),
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
            .filePath(QStringLiteral("zumli-demo-provider")));
    const QCommandLineOption tmdbKeyOption(QStringLiteral("tmdb-key"),
        QStringLiteral("Key the stand-in TMDB wants (default zumli-demo)."), QStringLiteral("key"),
        QStringLiteral("zumli-demo"));
    const QCommandLineOption subtitlesKeyOption(QStringLiteral("subtitles-key"),
        QStringLiteral("Key the stand-in OpenSubtitles wants (default zumli-demo)."), QStringLiteral("key"),
        QStringLiteral("zumli-demo"));
    parser.addOptions({ portOption, scaleOption, catalogueOption, userOption, passwordOption, gzipOption,
        misbehaveOption, cacheOption, tmdbKeyOption, subtitlesKeyOption });
    // process() handles --help and unknown options itself and exits the program for them.
    parser.process(app);

    bool ok = false;
    // "-1" fails toUInt, and 70000 is rejected here, so the quint16 cast at start keeps the value.
    // Port 0 leaves the choice of a free port to the server.
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535)
        return failWith(QStringLiteral("--port needs a number from 0 to 65535"), 2);
    // The scale has to be above 0 and at most 10, so "0" and "11" exit with 2. It is checked even
    // when --catalogue makes it unused.
    const double scale = parser.value(scaleOption).toDouble(&ok);
    if (!ok || scale <= 0 || scale > 10)
        return failWith(QStringLiteral("--scale needs a number above 0 and at most 10"), 2);
    DemoServer::Options options;
    options.username = parser.value(userOption);
    options.password = parser.value(passwordOption);
    options.gzipGuide = parser.isSet(gzipOption);
    options.tmdbKey = parser.value(tmdbKeyOption);
    options.subtitlesKey = parser.value(subtitlesKeyOption);
    if (options.username.isEmpty() || options.password.isEmpty())
        return failWith(QStringLiteral("the username and password cannot be empty"), 2);
    QList<DemoFault> faults;
    // Every rule is parsed before any media or catalogue is prepared, and the first bad rule ends
    // the program with the parser's message.
    for (const QString &rule : parser.values(misbehaveOption)) {
        QString error;
        const auto fault = DemoFault::parse(rule, &error);
        if (!fault)
            return failWith(error, 2);
        faults << *fault;
    }
    const QString cache = parser.value(cacheOption);

    // The server is created inside the try block but used after it, so it is held here.
    std::unique_ptr<DemoServer> server;
    // A std::exception from media preparation, catalogue generation or loading, or server
    // construction ends the program with its message and exit code 1.
    try {
        out() << "Preparing the test media in " << cache << " ...\n";
        out().flush();
        DemoMedia media = DemoMedia::prepare(cache);
        QString folder = parser.value(catalogueOption);
        // Without --catalogue, a catalogue is generated under the cache folder at the given scale
        // and dated today, and the callback prints each file it writes.
        if (folder.isEmpty()) {
            out() << "Preparing the catalogue at scale " << scale << " ...\n";
            out().flush();
            folder
                = DemoCatalogue::generatedFolder(cache, scale, QDate::currentDate(), [](const QString &file) {
                      out() << "  wrote " << file << '\n';
                      out().flush();
                  });
        }
        // The catalogue and media are moved into the server, so later code reads the catalogue
        // through server->catalogue().
        DemoCatalogue catalogue = DemoCatalogue::load(folder);
        server = std::make_unique<DemoServer>(std::move(catalogue), std::move(media), options);
    } catch (const std::exception &e) {
        return failWith(QString::fromUtf8(e.what()));
    }
    // Rules from the command line are added before start, so they apply from the first request.
    for (const DemoFault &fault : faults)
        server->faults().add(fault);
    if (!server->start(quint16(port)))
        return failWith(QStringLiteral("cannot listen on 127.0.0.1:%1 (is the port taken?)").arg(port));

    using List = DemoCatalogue::List;
    const DemoCatalogue &c = server->catalogue();
    // The credentials are percent-encoded so that a name with "&" or a space stays one query
    // value: "a b" gives "a%20b".
    const QString account = QStringLiteral("username=%1&password=%2")
                                .arg(QString::fromLatin1(QUrl::toPercentEncoding(options.username)),
                                    QString::fromLatin1(QUrl::toPercentEncoding(options.password)));
    out() << "\nZumliTV demo provider\n"
          << "  Catalogue: " << c.count(List::LiveStreams) << " channels, " << c.count(List::VodStreams)
          << " films, " << c.count(List::Series) << " series\n"
          << "Log in with Xtream Codes:\n"
          << "  Server:   " << server->baseUrl() << '\n'
          << "  Username: " << options.username << '\n'
          << "  Password: " << options.password << '\n'
          << "or with an M3U playlist:\n"
          << "  " << server->baseUrl() << "/get.php?" << account << "&type=m3u_plus&output=ts\n"
          << "Guide: " << server->baseUrl() << "/xmltv.php?" << account << '\n'
          << "Stand-ins for TMDB and OpenSubtitles (give the application this environment):\n";
    // Each pair is printed as NAME=value, ready to be set in the application's environment.
    for (const auto &[name, value] : server->standInEnvironment())
        out() << "  " << name << '=' << value << '\n';
    if (!faults.isEmpty())
        out() << "Misbehaving: " << parser.values(misbehaveOption).join(QStringLiteral(", ")) << '\n';
    out() << "Serving on " << server->baseUrl() << " (Ctrl+C stops)\n";
    out().flush();

    QuitOnSignals::install();
    // The event loop runs until the application quits. The server is then stopped, and the loop's
    // exit code becomes the program's.
    const int code = app.exec();
    server->stop();
    return code;
}
