/*
 * Checks that misbehaviour rules are parsed from text and that a DemoFaults list hands them out by
 * scope. A rule names a status code or a kind (slow, drop, truncate), an optional scope after @
 * and an optional count after a colon. parse fills a DemoFault, or returns nothing and writes an
 * error message. take returns the first added rule whose scope fits and spends one of its count.
 */
#include "tools/demo-provider/DemoFaults.h"

#include <gtest/gtest.h>

using Kind = DemoFault::Kind;

TEST(DemoFault, RulesAreReadWithTheirScopeAndCount)
{
    struct Case
    {
        const char *rule;
        Kind kind;
        int status;
        int delayMs;
        DemoScope scope;
        int remaining;
    };
    // Spaces around the rule are trimmed and scope names match in any case. No scope means All, no
    // count means -1, and a bare slow waits 3000 ms.
    const Case cases[] = {
        { "401", Kind::Status, 401, 0, DemoScope::All, -1 },
        { "503@api", Kind::Status, 503, 0, DemoScope::Api, -1 },
        { "500@account:1", Kind::Status, 500, 0, DemoScope::Account, 1 },
        { " 403@Playlist:3 ", Kind::Status, 403, 0, DemoScope::Playlist, 3 },
        { "slow", Kind::Slow, 0, 3000, DemoScope::All, -1 },
        { "slow=250@guide:2", Kind::Slow, 0, 250, DemoScope::Guide, 2 },
        { "slow=0", Kind::Slow, 0, 0, DemoScope::All, -1 },
        { "drop@streams", Kind::Drop, 0, 0, DemoScope::Streams, -1 },
        { "truncate@guide", Kind::Truncate, 0, 0, DemoScope::Guide, -1 },
    };
    for (const Case &c : cases) {
        QString error;
        const auto fault = DemoFault::parse(QString::fromLatin1(c.rule), &error);
        ASSERT_TRUE(fault) << c.rule << ": " << error.toStdString();
        EXPECT_EQ(fault->kind, c.kind) << c.rule;
        EXPECT_EQ(fault->status, c.status) << c.rule;
        EXPECT_EQ(fault->delayMs, c.delayMs) << c.rule;
        EXPECT_EQ(fault->scope, c.scope) << c.rule;
        EXPECT_EQ(fault->remaining, c.remaining) << c.rule;
    }
}

TEST(DemoFault, RulesThatMeanNothingAreRefusedWithAReason)
{
    // Refused: an empty rule, the codes 200, 404 and 600, unknown words and scopes, a slow with an
    // empty or negative delay, an empty scope, and a count that is zero, negative or not a number.
    const char *rules[] = { "", "200", "404", "600", "slowly", "slow=", "slow=-5", "drop@nowhere", "503@",
        "503:0", "503:x", "503@api:-2", "teapot" };
    for (const char *rule : rules) {
        QString error;
        EXPECT_FALSE(DemoFault::parse(QString::fromLatin1(rule), &error)) << rule;
        // Every refusal has to give a reason in error.
        EXPECT_FALSE(error.isEmpty()) << rule;
    }
}

TEST(DemoFaults, TheFirstRuleOfTheScopeAppliesUntilItsCountIsUsedUp)
{
    DemoFaults faults;
    EXPECT_TRUE(faults.isEmpty());
    // An empty list answers with Kind::None, meaning no fault applies.
    EXPECT_EQ(faults.take(DemoScope::Api).kind, Kind::None);

    // The rules are added in order, and take tries them in that order.
    faults.add(*DemoFault::parse(QStringLiteral("503@api:2")));
    faults.add(*DemoFault::parse(QStringLiteral("drop")));
    // Another scope skips the api rule and meets the rule for all.
    EXPECT_EQ(faults.take(DemoScope::Guide).kind, Kind::Drop);
    const DemoFault first = faults.take(DemoScope::Api);
    EXPECT_EQ(first.kind, Kind::Status);
    EXPECT_EQ(first.status, 503);
    EXPECT_EQ(faults.take(DemoScope::Api).status, 503);
    // Used up: the next rule in line applies, and keeps applying.
    EXPECT_EQ(faults.take(DemoScope::Api).kind, Kind::Drop);
    EXPECT_EQ(faults.take(DemoScope::Api).kind, Kind::Drop);

    // clear drops every rule, including rules that still have part of their count left.
    faults.clear();
    EXPECT_TRUE(faults.isEmpty());
    EXPECT_EQ(faults.take(DemoScope::Streams).kind, Kind::None);
}
