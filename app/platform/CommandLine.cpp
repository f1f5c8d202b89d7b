/*
 * Turns the process's arguments into an Outcome before any Qt application exists. parse registers
 * help and version and then every option Qt reads itself, so those options pass the check and only
 * the parser sees them. Errors come from unknown options, a missing or unexpected value, or any
 * positional argument, each with exit code 2. usage and versionLine give the text that parse
 * returns for the two informational actions.
 */
#include "CommandLine.h"

#include "shared/platform/ApplicationInfo.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

// Options QGuiApplication and the QML engine read from the command line,
// with or without a value.
const QStringList &qtOptionsWithValue()
{
    // Each name is registered with a value, so the parser takes the following word as that value:
    // "-platform xcb" leaves no "xcb" behind as a positional argument.
    static const QStringList names { QStringLiteral("platform"), QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"), QStringLiteral("plugin"), QStringLiteral("qwindowgeometry"),
        QStringLiteral("qwindowicon"), QStringLiteral("qwindowtitle"), QStringLiteral("session"),
        QStringLiteral("display"), QStringLiteral("geometry"), QStringLiteral("name"), QStringLiteral("title"),
        QStringLiteral("icon"), QStringLiteral("style"), QStringLiteral("qmljsdebugger") };
    return names;
}

// Qt's options that take no value; a value given to one, such as "--reverse=x", makes parse fail
// with the parser's own error text.
const QStringList &qtFlags()
{
    static const QStringList names { QStringLiteral("reverse"), QStringLiteral("nograb"),
        QStringLiteral("dograb"), QStringLiteral("visual"), QStringLiteral("sync") };
    return names;
}

// The base name of the path the program was started by, e.g. "/usr/bin/zumlitv" gives "zumlitv";
// an empty list or a path with no file name falls back to "zumlitv".
QString programName(const QStringList &arguments)
{
    const QString name = arguments.isEmpty() ? QString() : QFileInfo(arguments.constFirst()).fileName();
    return name.isEmpty() ? QStringLiteral("zumlitv") : name;
}

} // namespace

CommandLine::Outcome CommandLine::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Qt's own options are single-dash words ("-platform xcb").
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    const QCommandLineOption version(QStringList { QStringLiteral("v"), QStringLiteral("version") });
    parser.addOption(help);
    parser.addOption(version);
    for (const QString &name : qtOptionsWithValue())
        parser.addOption(QCommandLineOption(name, QString(), QStringLiteral("value")));
    for (const QString &name : qtFlags())
        parser.addOption(QCommandLineOption(name));

    const QString program = programName(arguments);
    const QString hint = QStringLiteral("; '%1 --help' shows the usage\n").arg(program);
    // The parser skips the first entry as the program path, so an empty list gets the program name
    // in its place.
    if (!parser.parse(arguments.isEmpty() ? QStringList { program } : arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString name = unknown.constFirst();
            // The name is reported with the dashes its length implies, not the ones typed: "-x"
            // stays "-x", while "-foo" read as a long option shows as "--foo".
            const QString dashes = name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
            return { Action::error,
                QStringLiteral("%1: unknown option '%2%3'").arg(program, dashes, name) + hint, 2 };
        }
        // A known option without its value, or a value given to a flag.
        return { Action::error, program + QStringLiteral(": ") + parser.errorText() + hint, 2 };
    }
    // Options come first; a positional argument is as unknown as an option.
    if (!parser.positionalArguments().isEmpty()) {
        return { Action::error,
            QStringLiteral("%1: unexpected argument '%2'").arg(program, parser.positionalArguments().constFirst())
                + hint,
            2 };
    }
    // Help is checked first, so "-h -v" prints the usage, not the version.
    if (parser.isSet(help))
        return { Action::help, usage(program), 0 };
    if (parser.isSet(version))
        return { Action::version, versionLine(), 0 };
    // The default Outcome: run, no text, exit code 0.
    return {};
}

QString CommandLine::usage(const QString &program)
{
    // %1 is the program name as started, %2 the version.
    return QStringLiteral(
               "Usage: %1 [options]\n"
               "ZumliTV %2, an IPTV player for live TV, films and series.\n"
               "\n"
               "Options:\n"
               "  -h, --help       Shows this usage and exits.\n"
               "  -v, --version    Shows the version and exits.\n"
               "  Qt's own options (e.g. -platform xcb, -display :1) are passed to Qt.\n"
               "\n"
               "Environment:\n"
               "  ZUMLI_TMDB_API_KEY, ZUMLI_TMDB_ACCESS_TOKEN, ZUMLI_OPENSUBTITLES_API_KEY\n"
               "                   Keys of the online services, in place of the built-in ones.\n"
               "  ZUMLI_TMDB_API_BASE, ZUMLI_TMDB_IMAGE_BASE, ZUMLI_OPENSUBTITLES_BASE\n"
               "                   Other origins for TMDB's API and images and for OpenSubtitles.\n"
               "  ZUMLI_ANALYTICS_COLLECTOR_URL\n"
               "                   Where usage analytics go (only when the user allows them).\n"
               "  ZUMLI_REMOTE_CONFIG_URL\n"
               "                   The remote configuration that update checks read.\n"
               "  ZUMLI_DOWNLOAD_PAGE_URL\n"
               "                   The page \"Check for Updates...\" offers to open.\n"
               "  XDG_CONFIG_HOME  Preferences and the keychain file (default ~/.config).\n"
               "  XDG_DATA_HOME    Catalogues and index databases (default ~/.local/share).\n"
               "  XDG_CACHE_HOME   Metadata, image and guide caches (default ~/.cache).\n"
               "  XDG_RUNTIME_DIR  Where a running ZumliTV waits for a second start.\n"
               "  QT_QPA_PLATFORM  Qt's window system (on a Wayland session xcb, unless set).\n")
        .arg(program, ApplicationInfo::version());
}

QString CommandLine::versionLine()
{
    // Ends in a newline because main prints the text unchanged.
    return QStringLiteral("ZumliTV %1 (%2)\n").arg(ApplicationInfo::version(), ApplicationInfo::buildNumber());
}
