/*
 * Works out the user's preferred language tags from the locale environment variables, or from Qt's
 * system locale list when none is set. tagFromLocaleName turns one locale name into a tag.
 * fromEnvironment applies the precedence rules to a given environment, and current() feeds it the
 * process environment or falls back to the platform list.
 */
#include "PreferredLanguages.h"

#include <QLocale>

namespace {
// Searched in this order; the first non-empty one is the messages locale.
const char *const kLocaleVariables[] = { "LC_ALL", "LC_MESSAGES", "LANG" };

bool isNeutral(const QString &name)
{
    // The "C." prefix makes names such as "C.UTF-8" neutral too.
    return name.isEmpty() || name == QLatin1String("C") || name.startsWith(QLatin1String("C."))
        || name == QLatin1String("POSIX");
}
} // namespace

QString PreferredLanguages::tagFromLocaleName(const QString &name)
{
    QString tag = name.trimmed();
    // Drops the modifier after '@', then the codeset after '.': "de_DE@euro" becomes "de_DE".
    tag = tag.section(QLatin1Char('@'), 0, 0).section(QLatin1Char('.'), 0, 0);
    if (isNeutral(tag))
        return {};
    tag.replace(QLatin1Char('_'), QLatin1Char('-'));
    return tag;
}

QStringList PreferredLanguages::fromEnvironment(const QProcessEnvironment &environment)
{
    QString messagesLocale;
    for (const char *variable : kLocaleVariables) {
        messagesLocale = environment.value(QString::fromLatin1(variable));
        if (!messagesLocale.isEmpty())
            break;
    }
    const QString localeTag = tagFromLocaleName(messagesLocale);
    if (localeTag.isEmpty() && !messagesLocale.isEmpty())
        return {}; // "C" or "POSIX": LANGUAGE is not consulted.

    QStringList languages;
    // An unset LANGUAGE splits into one empty entry, which gives an empty tag that the loop skips.
    const QStringList entries = environment.value(QStringLiteral("LANGUAGE")).split(QLatin1Char(':'));
    for (const QString &entry : entries) {
        const QString tag = tagFromLocaleName(entry);
        // A duplicate keeps its first place: "de:en:de" gives de, en.
        if (!tag.isEmpty() && !languages.contains(tag))
            languages << tag;
    }
    // The messages locale comes last: LANGUAGE="fr" with LANG="de_DE.UTF-8" gives fr, de-DE.
    if (!localeTag.isEmpty() && !languages.contains(localeTag))
        languages << localeTag;
    return languages;
}

QStringList PreferredLanguages::current()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LANGUAGE counts as set even when empty; the locale variables count only when non-empty.
    bool anySet = environment.contains(QStringLiteral("LANGUAGE"));
    for (const char *variable : kLocaleVariables)
        anySet = anySet || !environment.value(QString::fromLatin1(variable)).isEmpty();
    if (anySet)
        return fromEnvironment(environment);
    QStringList languages = QLocale::system().uiLanguages();
    // The platform list goes through the same neutral test.
    languages.removeIf([](const QString &tag) { return isNeutral(tag); });
    return languages;
}
