#include "shared/services/CountText.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *what;
    QString (*make)(AppLanguage);
    const char *turkish;
    const char *english;
};

const Case cases[] = {
    { "zero", [](AppLanguage l) { return CountText::grouped(0, l); }, "0", "0" },
    { "three digits stay whole", [](AppLanguage l) { return CountText::grouped(999, l); }, "999", "999" },
    { "four digits", [](AppLanguage l) { return CountText::grouped(1500, l); }, "1.500", "1,500" },
    { "seven digits", [](AppLanguage l) { return CountText::grouped(1234567, l); }, "1.234.567", "1,234,567" },
    { "negative", [](AppLanguage l) { return CountText::grouped(-12345, l); }, "-12.345", "-12,345" },
    { "a count with its word",
        [](AppLanguage l) { return CountText::counted(12000, LocalizedKey::channelCountSuffix, l); }, "12.000 KANAL",
        "12,000 CHANNELS" },
    { "a season's title", [](AppLanguage l) { return CountText::numbered(LocalizedKey::seasonNumber, 2, l); },
        "2. Sezon", "Season 2" },
    { "an episode's title", [](AppLanguage l) { return CountText::numbered(LocalizedKey::episodeNumber, 14, l); },
        "14. Bölüm", "Episode 14" },
    { "a percentage", [](AppLanguage l) { return CountText::percent(37, l); }, "%37", "37%" },
};

} // namespace

TEST(CountText, NumbersFollowTheInterfaceLanguageNotTheSystem)
{
    // The system's own locale plays no part.
    const QLocale system;
    QLocale::setDefault(QLocale(QLocale::German));
    for (const Case &c : cases) {
        EXPECT_EQ(c.make(AppLanguage::turkish), QString::fromUtf8(c.turkish)) << c.what;
        EXPECT_EQ(c.make(AppLanguage::english), QString::fromUtf8(c.english)) << c.what;
    }
    QLocale::setDefault(system);
}
