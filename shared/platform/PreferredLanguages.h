#pragma once

#include <QProcessEnvironment>
#include <QStringList>

// The user's preferred languages, most preferred first, as BCP 47 tags
// ("tr-TR", "en-GB", "de"). Read the way gettext reads them: the messages
// locale is the first set of LC_ALL, LC_MESSAGES and LANG; LANGUAGE, a
// colon-separated list, comes before it unless that locale is "C" or
// "POSIX", in which case there is no preference (an empty list).
class PreferredLanguages
{
public:
    // From the process environment; when none of the variables is set, the
    // platform's list (QLocale::system().uiLanguages()).
    static QStringList current();

    static QStringList fromEnvironment(const QProcessEnvironment &environment);

    // "tr_TR.UTF-8@euro" -> "tr-TR"; empty for "C", "POSIX" and "".
    static QString tagFromLocaleName(const QString &name);
};
