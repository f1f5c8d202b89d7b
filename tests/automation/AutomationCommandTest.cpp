/*
 * Checks how AutomationCommand::parse turns one text line into a verb and its arguments, and that
 * malformed lines are refused with a reason. One test walks a table of lines and their expected
 * results, and the other walks lines that must fail. Both pass an error string out, so a failing
 * case prints why it failed.
 */
#include "app/automation/AutomationCommand.h"

#include <gtest/gtest.h>

using Verb = AutomationCommand::Verb;

TEST(AutomationCommand, LinesBecomeVerbsWithTheirArguments)
{
    // Each row pairs a raw line, with the blanks and line ends it may arrive with, with the verb
    // and the argument list the parser must give for it.
    struct Case
    {
        const char *line;
        Verb verb;
        QStringList arguments;
    };
    const Case cases[] = {
        { "state", Verb::State, {} },
        { "  state \r\n", Verb::State, {} },
        { "click loginSubmitButton\n", Verb::Click, { QStringLiteral("loginSubmitButton") } },
        { "click   spaced  ", Verb::Click, { QStringLiteral("spaced") } },
        // The text is the rest of the line, blanks and all.
        { "type loginPasswordField a b  c ", Verb::Type,
            { QStringLiteral("loginPasswordField"), QStringLiteral("a b  c ") } },
        { "type loginServerField http://127.0.0.1:8080/x?y=1&z", Verb::Type,
            { QStringLiteral("loginServerField"), QStringLiteral("http://127.0.0.1:8080/x?y=1&z") } },
        { "type field", Verb::Type, { QStringLiteral("field"), QString() } }, // clears it
        { "get player state", Verb::Get, { QStringLiteral("player"), QStringLiteral("state") } },
        { "grab /tmp/a folder/shot.png", Verb::Grab, { QStringLiteral("/tmp/a folder/shot.png") } },
        { "audit", Verb::Audit, {} },
        { "key Escape", Verb::Key, { QStringLiteral("Escape") } },
        { "reveal opacitySlider", Verb::Reveal, { QStringLiteral("opacitySlider") } },
        { "set theme themeMode light", Verb::Set,
            { QStringLiteral("theme"), QStringLiteral("themeMode"), QStringLiteral("light") } },
        { "set notice message two  words", Verb::Set,
            { QStringLiteral("notice"), QStringLiteral("message"), QStringLiteral("two  words") } },
        { "hover channelCard", Verb::Hover, { QStringLiteral("channelCard") } },
        { "frames", Verb::Frames, {} },
        { "activate", Verb::Activate, {} },
    };
    // Each row is parsed on its own, and the line is streamed into every assertion so that a
    // failure names the row that broke.
    for (const Case &c : cases) {
        QString error;
        const auto command = AutomationCommand::parse(QString::fromLatin1(c.line), &error);
        // A fatal assertion, because the next two checks dereference the result; it ends the whole
        // test at the first refused row.
        ASSERT_TRUE(command) << c.line << ": " << error.toStdString();
        EXPECT_EQ(command->verb, c.verb) << c.line;
        EXPECT_EQ(command->arguments, c.arguments) << c.line;
    }
}

TEST(AutomationCommand, WrongLinesAreRefusedWithAReason)
{
    // The refused lines cover an empty or blank line, an unknown verb, a verb in the wrong case,
    // too few or too many words for a verb, and words after verbs that take none.
    const char *lines[]
        = { "", "   ", "jump", "State", "click", "click a b", "get item", "get a b c", "grab", "state now",
              "audit all", "key", "key a b", "reveal",
              "set", "set theme", "set theme themeMode", "hover", "hover a b" };
    for (const char *line : lines) {
        QString error;
        EXPECT_FALSE(AutomationCommand::parse(QString::fromLatin1(line), &error)) << line;
        // A refusal must also set a non-empty reason, not just return an empty result.
        EXPECT_FALSE(error.isEmpty()) << line;
    }
}
