#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// One line of the automation channel: a verb and its arguments. Arguments
// are separated by blanks; the last argument of a verb takes the rest of the
// line as it is (so "type loginPasswordField a b  c" types "a b  c").
struct AutomationCommand
{
    enum class Verb {
        State, // state
        Click, // click OBJECTNAME
        Type, // type OBJECTNAME TEXT
        Get, // get OBJECTNAME PROPERTY
        Grab, // grab PATH
        Audit, // audit
        Key, // key KEYNAME
        Reveal, // reveal OBJECTNAME
        Set, // set OBJECTNAME PROPERTY VALUE
        Hover, // hover OBJECTNAME
        Frames, // frames
        Activate, // activate
    };

    Verb verb = Verb::State;
    QStringList arguments;

    // The command of a line, or nullopt with `error` set.
    static std::optional<AutomationCommand> parse(const QString &line, QString *error = nullptr);
};
