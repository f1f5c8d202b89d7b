#include "shared/platform/FilePreferences.h"
#include "tests/support/TestDirectories.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <gtest/gtest.h>

TEST(FilePreferences, EveryTypeSurvivesARestart)
{
    TestDirectories dirs;
    const QString path = dirs.config() + QStringLiteral("/zumlitv/preferences.json");
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1765500000123, QTimeZone::utc());
    {
        FilePreferences prefs(path);
        prefs.setString(QStringLiteral("text"), QStringLiteral("Çay ☕"));
        prefs.setInteger(QStringLiteral("whole"), 9007199254740993LL);
        prefs.setNumber(QStringLiteral("double"), 0.1);
        prefs.setBoolean(QStringLiteral("flag"), false);
        prefs.setDate(QStringLiteral("date"), when);
        prefs.setData(QStringLiteral("raw"), QByteArray("\x00\x01{}", 4));
        prefs.setStringList(QStringLiteral("list"), {QStringLiteral("a"), QString()});
        prefs.setString(QStringLiteral("fav_http://host:8080//user"), QStringLiteral("slashes"));
    }
    FilePreferences again(path);
    EXPECT_EQ(again.string(QStringLiteral("text")), QStringLiteral("Çay ☕"));
    EXPECT_EQ(again.integer(QStringLiteral("whole")), 9007199254740993LL);
    EXPECT_EQ(again.number(QStringLiteral("double")), 0.1);
    EXPECT_EQ(again.boolean(QStringLiteral("flag")), false);
    EXPECT_EQ(again.date(QStringLiteral("date")), when);
    EXPECT_EQ(again.data(QStringLiteral("raw")), QByteArray("\x00\x01{}", 4));
    EXPECT_EQ(again.stringList(QStringLiteral("list")), (QStringList{QStringLiteral("a"), QString()}));
    EXPECT_EQ(again.string(QStringLiteral("fav_http://host:8080//user")), QStringLiteral("slashes"));
    // A value keeps its type: a whole number is not text.
    EXPECT_FALSE(again.string(QStringLiteral("whole")).has_value());
}
