/*
 * Count and number texts are tested here against the app's interface language, not the process
 * locale. Grouped digits use a dot in Turkish and a comma in English. Plain counts keep bare
 * digits, and a word after a count takes the English singular only after one. The first test runs
 * a table of producing lambdas under a German default locale. The second runs per-key plural cases
 * through CountText::counted. The third walks CountText::wordForms() and checks each singular twin
 * against its plural in both languages.
 */
#include "shared/services/CountText.h"
#include "shared/services/LocalizationManager.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char *what;
    // Takes the language and returns the finished text, so one lambda serves both expected columns
    // of the row.
    QString (*make)(AppLanguage);
    const char *turkish;
    const char *english;
};

// Grouping counts threes from the right: 1234567 becomes "1.234.567" in Turkish and "1,234,567" in
// English, while plainCounted leaves "1234567" whole. The percent sign goes before the number in
// Turkish ("%37") and after it in English ("37%").
const Case cases[] = {
    { "zero", [](AppLanguage l) { return CountText::grouped(0, l); }, "0", "0" },
    { "three digits stay whole", [](AppLanguage l) { return CountText::grouped(999, l); }, "999", "999" },
    { "four digits", [](AppLanguage l) { return CountText::grouped(1500, l); }, "1.500", "1,500" },
    { "seven digits", [](AppLanguage l) { return CountText::grouped(1234567, l); }, "1.234.567",
        "1,234,567" },
    { "negative", [](AppLanguage l) { return CountText::grouped(-12345, l); }, "-12.345", "-12,345" },
    { "a count with its word",
        [](AppLanguage l) { return CountText::counted(12000, LocalizedKey::channelCountSuffix, l); },
        "12.000 KANAL", "12,000 CHANNELS" },
    { "plain digits with a word",
        [](AppLanguage l) { return CountText::plainCounted(2814, LocalizedKey::resultCountSuffix, l); },
        "2814 sonuç", "2814 results" },
    { "plain digits, seven of them",
        [](AppLanguage l) { return CountText::plainCounted(1234567, LocalizedKey::favoritesCountCaption, l); },
        "1234567 FAVORİ", "1234567 FAVORITES" },
    { "plain digits take the singular after one",
        [](AppLanguage l) { return CountText::plainCounted(1, LocalizedKey::favoritesCountCaption, l); },
        "1 FAVORİ", "1 FAVORITE" },
    { "a season's title", [](AppLanguage l) { return CountText::numbered(LocalizedKey::seasonNumber, 2, l); },
        "2. Sezon", "Season 2" },
    { "an episode's title",
        [](AppLanguage l) { return CountText::numbered(LocalizedKey::episodeNumber, 14, l); }, "14. Bölüm",
        "Episode 14" },
    { "a percentage", [](AppLanguage l) { return CountText::percent(37, l); }, "%37", "37%" },
};

} // namespace

TEST(CountText, NumbersFollowTheInterfaceLanguageNotTheSystem)
{
    // The system's own locale plays no part.
    const QLocale system;
    // Under a German default, any formatting through QLocale() groups with dots, so the English
    // comma columns fail if CountText reads the default locale instead of the language it is
    // given.
    QLocale::setDefault(QLocale(QLocale::German));
    for (const Case &c : cases) {
        EXPECT_EQ(c.make(AppLanguage::turkish), QString::fromUtf8(c.turkish)) << c.what;
        EXPECT_EQ(c.make(AppLanguage::english), QString::fromUtf8(c.english)) << c.what;
    }
    // Restores the locale captured above so later tests see the original. EXPECT failures do not
    // return early, so this line always runs.
    QLocale::setDefault(system);
}

namespace {

struct PluralCase
{
    LocalizedKey word;
    qint64 count;
    const char *turkish;
    const char *english;
};

// English takes the plural for 0 ("0 RECORDS") and for every count but 1. Turkish keeps one form
// for every count, and grouping still applies ("1.500 KAYIT").
const PluralCase pluralCases[] = {
    { LocalizedKey::recordsCaption, 0, "0 KAYIT", "0 RECORDS" },
    { LocalizedKey::recordsCaption, 1, "1 KAYIT", "1 RECORD" },
    { LocalizedKey::recordsCaption, 2, "2 KAYIT", "2 RECORDS" },
    { LocalizedKey::recordsCaption, 1500, "1.500 KAYIT", "1,500 RECORDS" },
    { LocalizedKey::listCountSuffix, 0, "0 LİSTE", "0 LISTS" },
    { LocalizedKey::listCountSuffix, 1, "1 LİSTE", "1 LIST" },
    { LocalizedKey::listCountSuffix, 2, "2 LİSTE", "2 LISTS" },
    { LocalizedKey::listCountSuffix, 1500, "1.500 LİSTE", "1,500 LISTS" },
    { LocalizedKey::records, 0, "0 kayıt", "0 records" },
    { LocalizedKey::records, 1, "1 kayıt", "1 record" },
    { LocalizedKey::records, 2, "2 kayıt", "2 records" },
    { LocalizedKey::records, 1500, "1.500 kayıt", "1,500 records" },
    { LocalizedKey::seasonsUnit, 1, "1 sezon", "1 season" },
    { LocalizedKey::seasonsUnit, 2, "2 sezon", "2 seasons" },
    { LocalizedKey::episodeCount, 1, "1 bölüm", "1 episode" },
    { LocalizedKey::episodeCount, 0, "0 bölüm", "0 episodes" },
    { LocalizedKey::channelCountSuffix, 1, "1 KANAL", "1 CHANNEL" },
    { LocalizedKey::channelCountSuffix, 1500, "1.500 KANAL", "1,500 CHANNELS" },
    { LocalizedKey::itemCountSuffix, 1, "1 içerik", "1 item" },
    { LocalizedKey::itemCountSuffix, 2, "2 içerik", "2 items" },
    { LocalizedKey::resultCountSuffix, 1, "1 sonuç", "1 result" },
    { LocalizedKey::favoritesCountCaption, 1, "1 FAVORİ", "1 FAVORITE" },
    // A word with one form in English stays as it is.
    { LocalizedKey::seriesCount, 1, "1 dizi", "1 series" },
    { LocalizedKey::seriesCount, 2, "2 dizi", "2 series" },
};

} // namespace

TEST(CountText, EnglishTakesTheSingularAfterOneAndTurkishOneFormAfterAnyNumber)
{
    for (const PluralCase &c : pluralCases) {
        // The failure label is the key's raw name followed by the count.
        const QString what = toRaw(c.word) + u' ' + QString::number(c.count);
        EXPECT_EQ(CountText::counted(c.count, c.word, AppLanguage::turkish), QString::fromUtf8(c.turkish))
            << what.toStdString();
        EXPECT_EQ(CountText::counted(c.count, c.word, AppLanguage::english), QString::fromUtf8(c.english))
            << what.toStdString();
    }
}

TEST(CountText, EverySingularTwinDiffersInEnglishOnlyAndIsNeverAPluralItself)
{
    // Turkish puts no plural after a number: both forms read the same. In
    // English the singular is its own word. A twin that is itself a plural
    // key would turn a count of one into a plural again.
    QList<LocalizedKey> plurals;
    // All plural keys are gathered first, so the second loop can check that no singular twin is
    // itself one of them.
    for (const CountText::WordForms &forms : CountText::wordForms())
        plurals.append(forms.plural);
    for (const CountText::WordForms &forms : CountText::wordForms()) {
        const std::string what = toRaw(forms.plural).toStdString();
        EXPECT_EQ(LocalizationManager::text(forms.singular, AppLanguage::turkish),
            LocalizationManager::text(forms.plural, AppLanguage::turkish))
            << what;
        EXPECT_NE(LocalizationManager::text(forms.singular, AppLanguage::english),
            LocalizationManager::text(forms.plural, AppLanguage::english))
            << what;
        // A singular that is also a plural key would map a count of one back to a plural form.
        EXPECT_FALSE(plurals.contains(forms.singular)) << what;
        // Count 1 picks the singular key in English only; Turkish keeps the plural key because
        // both forms read the same.
        EXPECT_EQ(CountText::wordKey(1, forms.plural, AppLanguage::english), forms.singular) << what;
        EXPECT_EQ(CountText::wordKey(1, forms.plural, AppLanguage::turkish), forms.plural) << what;
    }
}
