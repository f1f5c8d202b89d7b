/*
 * Checks CommandLine::parse, which takes the full argument list including the program path and
 * returns an Outcome of action, exit code and text to print. The first test walks a table. A plain
 * start runs silently, help and version exit 0 with their text, and Qt's own options pass through
 * to a run. Anything else is an error with exit code 2 and a single line. The second test checks
 * what the usage text names and that it uses the started program's file name.
 */
#include "app/platform/CommandLine.h"
#include "shared/platform/ApplicationInfo.h"

#include <gtest/gtest.h>

namespace {

using Action = CommandLine::Action;

// One row: the arguments, the expected action and exit code, and a phrase the printed text must
// contain, which is empty for a run.
struct Case
{
    QStringList arguments; // after the program's path
    Action action;
    int exitCode;
    QString named; // a text the output holds
};

} // namespace

TEST(CommandLine, AnswersHelpVersionAndUnknownOptions)
{
    const QString version = QStringLiteral("ZumliTV %1 (%2)\n")
                                .arg(ApplicationInfo::version(), ApplicationInfo::buildNumber());
    // An error wins over help: "--help --frobnicate" still fails on the unknown option, and
    // "-platform" without its value fails naming platform.
    const Case cases[] = {
        { {}, Action::run, 0, {} },
        { { QStringLiteral("--help") }, Action::help, 0, QStringLiteral("Usage: zumlitv [options]") },
        { { QStringLiteral("-h") }, Action::help, 0, QStringLiteral("Usage: zumlitv [options]") },
        { { QStringLiteral("--version") }, Action::version, 0, version },
        { { QStringLiteral("-v") }, Action::version, 0, version },
        // Qt reads these itself; the program starts.
        { { QStringLiteral("-platform"), QStringLiteral("offscreen") }, Action::run, 0, {} },
        { { QStringLiteral("--platform=xcb") }, Action::run, 0, {} },
        { { QStringLiteral("-reverse") }, Action::run, 0, {} },
        { { QStringLiteral("-qmljsdebugger=port:3768,block") }, Action::run, 0, {} },
        // Wrong ones name what is wrong.
        { { QStringLiteral("--frobnicate") }, Action::error, 2, QStringLiteral("unknown option '--frobnicate'") },
        { { QStringLiteral("-x") }, Action::error, 2, QStringLiteral("unknown option '-x'") },
        { { QStringLiteral("--help"), QStringLiteral("--frobnicate") }, Action::error, 2,
            QStringLiteral("'--frobnicate'") },
        { { QStringLiteral("-platform") }, Action::error, 2, QStringLiteral("platform") },
        { { QStringLiteral("playlist.m3u") }, Action::error, 2, QStringLiteral("unexpected argument 'playlist.m3u'") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const CommandLine::Outcome outcome
            = CommandLine::parse(QStringList { QStringLiteral("/usr/bin/zumlitv") } + c.arguments);
        EXPECT_EQ(outcome.action, c.action);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        if (c.action == Action::run)
            EXPECT_TRUE(outcome.text.isEmpty()) << outcome.text.toStdString();
        else
            EXPECT_TRUE(outcome.text.contains(c.named)) << outcome.text.toStdString();
        if (c.action == Action::error) {
            // One line: what is wrong and where the usage is.
            EXPECT_EQ(outcome.text.count(QLatin1Char('\n')), 1) << outcome.text.toStdString();
            EXPECT_TRUE(outcome.text.endsWith(QStringLiteral("'zumlitv --help' shows the usage\n")))
                << outcome.text.toStdString();
        }
    }
}

TEST(CommandLine, TheUsageNamesTheOptionsAndTheEnvironmentTheProgramReads)
{
    const QString usage = CommandLine::parse({ QStringLiteral("zumlitv"), QStringLiteral("--help") }).text;
    for (const char *name : { "--help", "--version", "ZUMLI_TMDB_API_BASE", "ZUMLI_TMDB_IMAGE_BASE",
             "ZUMLI_OPENSUBTITLES_BASE", "ZUMLI_TMDB_API_KEY", "ZUMLI_TMDB_ACCESS_TOKEN",
             "ZUMLI_OPENSUBTITLES_API_KEY", "ZUMLI_ANALYTICS_COLLECTOR_URL", "ZUMLI_REMOTE_CONFIG_URL",
             "ZUMLI_DOWNLOAD_PAGE_URL", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "QT_QPA_PLATFORM" })
        EXPECT_TRUE(usage.contains(QLatin1String(name))) << name;
    // The version appears in the usage as well as in the --version line.
    EXPECT_TRUE(usage.contains(ApplicationInfo::version()));
    // The program's own name as it was started.
    EXPECT_TRUE(CommandLine::parse({ QStringLiteral("./build/zumlitv-dev"), QStringLiteral("-h") })
                    .text.startsWith(QStringLiteral("Usage: zumlitv-dev [options]\n")));
}
