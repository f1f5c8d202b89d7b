#pragma once

#include <QString>
#include <QStringList>

// What the program's command line asks for. Decided before the application
// object exists, so that --help and --version answer without a display.
//
// The program has no options of its own beyond --help and --version; the
// options Qt reads itself (-platform xcb, -display :1, -reverse, ...) are
// accepted and left to Qt. Anything else is an error: one line naming it and
// where the usage is, exit code 2.
class CommandLine
{
public:
    enum class Action { run, help, version, error };

    struct Outcome
    {
        Action action = Action::run;
        // What to print: the usage or the version on standard output, the
        // error line on standard error. Empty for `run`.
        QString text;
        int exitCode = 0;
    };

    // `arguments` as the process got them (the program's path first).
    static Outcome parse(const QStringList &arguments);
    // The usage: the options and the environment variables the program reads.
    static QString usage(const QString &program);
    static QString versionLine();
};
