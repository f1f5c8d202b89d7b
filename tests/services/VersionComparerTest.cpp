/*
 * Checks that version strings compare piece by piece as numbers, that update statuses compare by
 * kind and version, and where the current app version comes from. Each table row runs in both
 * argument orders, so it also proves that swapping the arguments negates the result.
 */
#include "shared/services/VersionComparer.h"
#include "QtPrinting.h"
#include "shared/platform/ApplicationInfo.h"
#include "shared/services/AppVersionHelper.h"
#include "shared/services/UpdateStatus.h"

#include <gtest/gtest.h>

TEST(VersionComparer, ComparesNumberByNumber)
{
    struct Case
    {
        const char *a;
        const char *b;
        int expected;
    };
    // Missing pieces act as zeros, so "1.2" equals "1.2.0". Pieces compare as numbers, so "1.10"
    // beats "1.9" where text order would not. Empty or unreadable pieces drop out, so "1..2" and
    // ".1.2." both reduce to 1, 2.
    const Case cases[] = {
        { "1.2", "1.2.0", 0 },
        { "1.10", "1.9", 1 },
        { "1.9", "1.10", -1 },
        { "2.0-beta", "2", 0 }, // the piece "0-beta" is left out
        { "abc", "x.y", 0 },
        { "", "", 0 },
        { "", "0.0.0", 0 },
        { "1..2", "1.2", 0 },
        { ".1.2.", "1.2", 0 },
        { "1.0.1", "1.0", 1 },
        { "0.9", "1.0.0", -1 },
        { "+2.1", "2.1", 0 },
        { "-1", "0", -1 },
        { "1. 2", "1", 0 }, // " 2" is not a number
        { "1.99999999999999999999.5", "1.5", 0 }, // out of range: left out, the rest closes up
        { "3.0", "3.1", -1 },
        { "10", "9.9.9", 1 },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(VersionComparer::compare(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.expected)
            << c.a << " vs " << c.b;
        EXPECT_EQ(VersionComparer::compare(QString::fromLatin1(c.b), QString::fromLatin1(c.a)), -c.expected)
            << c.b << " vs " << c.a;
    }
}

TEST(UpdateStatus, EqualityByKindAndVersion)
{
    // The default-constructed status counts as up to date, and equality needs both the kind and
    // the version to match.
    EXPECT_EQ(UpdateStatus::upToDate(), UpdateStatus());
    EXPECT_EQ(
        UpdateStatus::forceUpdate(QStringLiteral("2.3")), UpdateStatus::forceUpdate(QStringLiteral("2.3")));
    EXPECT_FALSE(UpdateStatus::forceUpdate(QStringLiteral("2.3"))
        == UpdateStatus::updateAvailable(QStringLiteral("2.3")));
    EXPECT_FALSE(
        UpdateStatus::forceUpdate(QStringLiteral("2.3")) == UpdateStatus::forceUpdate(QStringLiteral("2.4")));
}

TEST(AppVersionHelper, BuildVersionOrDefault)
{
    // The expected value is the build version, or "1.0.0" when that is empty. The environment
    // variable overrides it, and an empty value gives the default. Unsetting the variable at the
    // end lets later tests read the build value again.
    const QString built = ApplicationInfo::version();
    EXPECT_EQ(AppVersionHelper::currentVersion(), built.isEmpty() ? QStringLiteral("1.0.0") : built);
    qputenv("ZUMLI_CFBundleShortVersionString", "");
    EXPECT_EQ(AppVersionHelper::currentVersion(), QStringLiteral("1.0.0"));
    qputenv("ZUMLI_CFBundleShortVersionString", "3.2.1");
    EXPECT_EQ(AppVersionHelper::currentVersion(), QStringLiteral("3.2.1"));
    qunsetenv("ZUMLI_CFBundleShortVersionString");
}
