/*
 * Parses one protocol line into an AutomationCommand with the kVerbs table. The first word picks
 * the verb, and that entry's argument count and lastTakesRest flag decide how the rest of the line
 * is split. Ordinary arguments are single words between runs of spaces; a rest-taking last
 * argument keeps everything after the single space that ends the previous word, inner and trailing
 * blanks included. Failures go out through failed, which fills the optional error string.
 */
#include "app/automation/AutomationCommand.h"

namespace {

struct VerbForm
{
    const char *name;
    AutomationCommand::Verb verb;
    int arguments;
    bool lastTakesRest;
};

// Verb names match exactly and case-sensitively; a new verb needs an entry here as well as an
// enumerator.
const VerbForm kVerbs[] {
    { "state", AutomationCommand::Verb::State, 0, false },
    { "click", AutomationCommand::Verb::Click, 1, false },
    { "type", AutomationCommand::Verb::Type, 2, true },
    { "get", AutomationCommand::Verb::Get, 2, false },
    { "grab", AutomationCommand::Verb::Grab, 1, true },
    { "audit", AutomationCommand::Verb::Audit, 0, false },
    { "key", AutomationCommand::Verb::Key, 1, false },
    { "reveal", AutomationCommand::Verb::Reveal, 1, false },
    { "set", AutomationCommand::Verb::Set, 3, true },
    { "hover", AutomationCommand::Verb::Hover, 1, false },
    { "frames", AutomationCommand::Verb::Frames, 0, false },
    { "activate", AutomationCommand::Verb::Activate, 0, false },
};

// Without the blanks in front; the ones at the end stay (they may be text).
QString leftTrimmed(const QString &text)
{
    qsizetype start = 0;
    // Only leading whitespace goes, and QChar::isSpace counts tabs too.
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    return text.mid(start);
}

std::optional<AutomationCommand> failed(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return std::nullopt;
}

} // namespace

std::optional<AutomationCommand> AutomationCommand::parse(const QString &line, QString *error)
{
    QString rest = line;
    // Line ends are stripped first, so a trailing "\r\n" never becomes part of a rest-taking
    // argument.
    while (rest.endsWith(QLatin1Char('\n')) || rest.endsWith(QLatin1Char('\r')))
        rest.chop(1);
    rest = leftTrimmed(rest);
    // Only a space ends the verb: a tab after it stays part of the name, and no verb matches.
    const qsizetype blank = rest.indexOf(QLatin1Char(' '));
    const QString name = blank < 0 ? rest : rest.left(blank);
    rest = blank < 0 ? QString() : rest.mid(blank + 1);

    for (const VerbForm &form : kVerbs) {
        if (name != QLatin1String(form.name))
            continue;
        AutomationCommand command;
        command.verb = form.verb;
        // E.g. "set theme accent dark red" yields "theme", "accent" and then the whole rest "dark
        // red".
        for (int i = 0; i < form.arguments; ++i) {
            const bool last = i + 1 == form.arguments;
            if (last && form.lastTakesRest) {
                // Only the blank that separates it goes; the text stays whole.
                if (rest.isEmpty())
                    break;
                command.arguments << rest;
                rest.clear();
                break;
            }
            rest = leftTrimmed(rest);
            const qsizetype end = rest.indexOf(QLatin1Char(' '));
            const QString argument = end < 0 ? rest : rest.left(end);
            // Running out of words stops early, and the count check below reports the missing
            // ones.
            if (argument.isEmpty())
                break;
            command.arguments << argument;
            rest = end < 0 ? QString() : rest.mid(end + 1);
        }
        // "type NAME" with an empty text clears the field.
        if (form.verb == Verb::Type && command.arguments.size() == 1)
            command.arguments << QString();
        if (command.arguments.size() != form.arguments)
            return failed(error, QStringLiteral("\"%1\" needs %2 argument(s)").arg(name).arg(form.arguments));
        // Extra words after a verb without a rest-taking argument are refused, e.g. "click a b"
        // fails with "takes 1 argument(s)".
        if (!rest.trimmed().isEmpty())
            return failed(error, QStringLiteral("\"%1\" takes %2 argument(s)").arg(name).arg(form.arguments));
        return command;
    }
    return failed(error, QStringLiteral("unknown command \"%1\" (state, click, type, get, grab, audit, key, reveal, set, hover, frames, activate)").arg(name));
}
