/*
 * Checks how PreferredLanguages turns the gettext locale variables into an ordered list of
 * hyphenated language tags. The first test feeds fromEnvironment a table of hand-built
 * environments and compares whole lists. The second test sets the real process variables, calls
 * current(), and puts every variable back as it was before asserting.
 */
#include "shared/platform/PreferredLanguages.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {
// Builds an environment from name and value pairs, reading names as Latin-1 and values as UTF-8; a
// repeated name keeps its last value because insert replaces it.
QProcessEnvironment environment(std::initializer_list<std::pair<const char *, const char *>> values)
{
    QProcessEnvironment env;
    for (const auto &[name, value] : values)
        env.insert(QString::fromLatin1(name), QString::fromUtf8(value));
    return env;
}
} // namespace

TEST(PreferredLanguages, FollowTheLocaleVariablesInGettextOrder)
{
    struct Case
    {
        const char *name;
        QProcessEnvironment env;
        QStringList expected;
    };
    // Worked case: LANGUAGE "de_DE:fr::tr" with LANG "en_US.UTF-8" gives de-DE, fr, tr, en-US. The
    // colon list comes first and its empty entry is skipped, then the locale follows; codesets and
    // modifiers are dropped and underscores become hyphens. A C or POSIX locale yields an empty
    // list even when LANGUAGE is set.
    const std::vector<Case> cases {
        { "LANG alone", environment({ { "LANG", "tr_TR.UTF-8" } }), { QStringLiteral("tr-TR") } },
        { "LC_MESSAGES over LANG",
            environment({ { "LANG", "tr_TR.UTF-8" }, { "LC_MESSAGES", "en_GB.UTF-8" } }),
            { QStringLiteral("en-GB") } },
        { "LC_ALL over both",
            environment(
                { { "LANG", "en_US.UTF-8" }, { "LC_MESSAGES", "en_GB" }, { "LC_ALL", "tr_TR.ISO-8859-9" } }),
            { QStringLiteral("tr-TR") } },
        { "LANGUAGE first, then the locale",
            environment({ { "LANGUAGE", "de_DE:fr::tr" }, { "LANG", "en_US.UTF-8" } }),
            { QStringLiteral("de-DE"), QStringLiteral("fr"), QStringLiteral("tr"),
                QStringLiteral("en-US") } },
        { "no duplicates", environment({ { "LANGUAGE", "tr_TR:tr_TR.UTF-8" }, { "LANG", "tr_TR.UTF-8" } }),
            { QStringLiteral("tr-TR") } },
        { "modifier dropped", environment({ { "LANG", "sr_RS@latin" } }), { QStringLiteral("sr-RS") } },
        { "C ignores LANGUAGE", environment({ { "LANGUAGE", "tr" }, { "LC_ALL", "C" } }), {} },
        { "C.UTF-8 is neutral", environment({ { "LANG", "C.UTF-8" } }), {} },
        { "POSIX is neutral", environment({ { "LANG", "POSIX" }, { "LANGUAGE", "de" } }), {} },
        { "empty LC_ALL is unset", environment({ { "LC_ALL", "" }, { "LANG", "tr_TR" } }),
            { QStringLiteral("tr-TR") } },
        { "LANGUAGE without a locale", environment({ { "LANGUAGE", "TR_tr" } }),
            { QStringLiteral("TR-tr") } },
        { "nothing set", QProcessEnvironment(), {} },
    };
    for (const Case &c : cases)
        EXPECT_EQ(PreferredLanguages::fromEnvironment(c.env), c.expected) << c.name;
}

TEST(PreferredLanguages, CurrentReadsTheProcessEnvironment)
{
    const char *names[] = { "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG" };
    // An optional per name tells an unset variable from one set to an empty value, so each is
    // restored to exactly its earlier state.
    std::optional<QByteArray> saved[4];
    for (int i = 0; i < 4; ++i) {
        if (qEnvironmentVariableIsSet(names[i]))
            saved[i] = qgetenv(names[i]);
    }
    qunsetenv("LANGUAGE");
    qunsetenv("LC_MESSAGES");
    qputenv("LC_ALL", "tr_TR.UTF-8");
    qputenv("LANG", "en_US.UTF-8");
    const QStringList languages = PreferredLanguages::current();
    for (int i = 0; i < 4; ++i) {
        if (saved[i])
            qputenv(names[i], *saved[i]);
        else
            qunsetenv(names[i]);
    }
    EXPECT_EQ(languages, QStringList { QStringLiteral("tr-TR") });
}
