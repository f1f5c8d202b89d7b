/*
 * These tests cover the two text tables behind LocalizationManager. Each table must hold one row
 * per key with non-empty UTF-8 text. Raw key values must be unique and round-trip exactly. Fixed
 * and on-screen texts must match byte for byte, and typographic marks must be kept. No text may
 * carry a format placeholder or a stray blank at either end.
 */
#include "shared/services/LocalizedTextTable.h"
#include "ExpectedTexts.h"
#include "QtPrinting.h"
#include "shared/services/LocalizationManager.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// An ASSERT failure returns only from this helper, so the caller still checks the second table;
// the SCOPED_TRACE names which table failed.
void expectCompleteTable(std::span<const LocalizedTextRow> rows, const char *language)
{
    SCOPED_TRACE(language);
    // A right-sized table, indexes in range and no duplicates together mean every key is listed
    // exactly once.
    ASSERT_EQ(rows.size(), static_cast<size_t>(LocalizedKeyCount));
    QSet<int> seen;
    for (const LocalizedTextRow &row : rows) {
        const int index = static_cast<int>(row.key);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, LocalizedKeyCount);
        EXPECT_FALSE(seen.contains(index)) << "listed twice: " << qPrintable(toRaw(row.key));
        seen.insert(index);
        ASSERT_NE(row.text, nullptr);
        EXPECT_FALSE(QString::fromUtf8(row.text).isEmpty()) << "empty text: " << qPrintable(toRaw(row.key));
    }
    EXPECT_EQ(seen.size(), LocalizedKeyCount);
}

} // namespace

TEST(LocalizedTextTable, BothTablesHoldEveryKeyOnceWithAText)
{
    expectCompleteTable(LocalizedTextTable::turkishRows(), "Turkish");
    expectCompleteTable(LocalizedTextTable::englishRows(), "English");
}

TEST(LocalizedTextTable, RawValuesAreUniqueCaseNamesThatRoundTrip)
{
    QSet<QString> raws;
    for (int i = 0; i < LocalizedKeyCount; ++i) {
        const auto key = static_cast<LocalizedKey>(i);
        const QString raw = toRaw(key);
        ASSERT_FALSE(raw.isEmpty());
        EXPECT_FALSE(raws.contains(raw)) << qPrintable(raw);
        raws.insert(raw);
        // Every raw value must parse back to the key it came from, so no two keys can share one.
        EXPECT_EQ(fromRaw<LocalizedKey>(raw), key) << qPrintable(raw);
    }
    EXPECT_EQ(toRaw(LocalizedKey::home), QStringLiteral("home"));
    // The trailing underscore of delete_ is not part of the raw value, because delete is a C++
    // keyword.
    EXPECT_EQ(toRaw(LocalizedKey::delete_), QStringLiteral("delete"));
    EXPECT_EQ(toRaw(LocalizedKey::playerEngineAVPlayerDesc), QStringLiteral("playerEngineAVPlayerDesc"));
}

TEST(LocalizedTextTable, ConstructionFromRawValueIsExact)
{
    EXPECT_EQ(fromRaw<LocalizedKey>(u"movies_count"), LocalizedKey::movies_count);
    EXPECT_EQ(fromRaw<LocalizedKey>(u"series_count"), LocalizedKey::series_count);
    EXPECT_EQ(fromRaw<LocalizedKey>(u"delete"), LocalizedKey::delete_);
    // No trimming and no case folding: a leading or trailing blank, or a capital letter, makes the
    // lookup fail.
    for (const char16_t *bad : { u"moviesCount", u"Home", u"", u"delete_", u" home", u"home " })
        EXPECT_FALSE(fromRaw<LocalizedKey>(QStringView(bad)).has_value())
            << QString::fromUtf16(bad).toStdString();
}

TEST(LocalizedTextTable, FixedTextsMatchWordForWord)
{
    auto check = [](const ExpectedText &expected) {
        const auto key = fromRaw<LocalizedKey>(QString::fromLatin1(expected.key));
        ASSERT_TRUE(key.has_value()) << expected.key;
        // Comparing UTF-8 bytes catches a letter written with a combining accent where a
        // precomposed one is expected, which looks identical on screen.
        EXPECT_EQ(
            LocalizationManager::text(*key, AppLanguage::turkish).toUtf8(), QByteArray(expected.turkish))
            << expected.key;
        EXPECT_EQ(
            LocalizationManager::text(*key, AppLanguage::english).toUtf8(), QByteArray(expected.english))
            << expected.key;
    };
    for (const ExpectedText &expected : kFixedTexts)
        check(expected);
    for (const ExpectedText &expected : kScreenTexts)
        check(expected);
}

TEST(LocalizedTextTable, TypographyIsKept)
{
    const auto tr = [](LocalizedKey key) { return LocalizationManager::text(key, AppLanguage::turkish); };
    const auto en = [](LocalizedKey key) { return LocalizationManager::text(key, AppLanguage::english); };
    EXPECT_TRUE(tr(LocalizedKey::welcomeBack).endsWith(QStringLiteral(", ")));
    EXPECT_TRUE(en(LocalizedKey::welcomeBack).endsWith(QStringLiteral(", ")));
    EXPECT_EQ(tr(LocalizedKey::m3uNoVodSupport).count(QLatin1Char('\n')), 1);
    EXPECT_EQ(en(LocalizedKey::m3uNoVodSupport).count(QLatin1Char('\n')), 1);
    // U+2019 is the right single quotation mark, the typographic apostrophe the interface check
    // exempts.
    EXPECT_TRUE(tr(LocalizedKey::m3uNoVodSupport).contains(QChar(0x2019)));
    // English ends with the single ellipsis character U+2026, while Turkish keeps three full
    // stops.
    EXPECT_TRUE(en(LocalizedKey::searchingSubtitles).endsWith(QChar(0x2026)));
    EXPECT_TRUE(tr(LocalizedKey::searchingSubtitles).endsWith(QStringLiteral("...")));
    // U+00B7 is the middle dot separating the parts of this bullet.
    EXPECT_EQ(tr(LocalizedKey::onboardingSetupBulletXtream).count(QChar(0x00B7)), 2);
    // Equal texts under different keys stay separate rows.
    EXPECT_EQ(tr(LocalizedKey::themeSystem), QStringLiteral("Otomatik"));
    EXPECT_EQ(en(LocalizedKey::themeSystem), QStringLiteral("Auto"));
    EXPECT_EQ(tr(LocalizedKey::systemTheme), QStringLiteral("Sistem"));
    EXPECT_EQ(en(LocalizedKey::systemTheme), QStringLiteral("System"));
    for (LocalizedKey key :
        { LocalizedKey::subtitleOff, LocalizedKey::bufferOff, LocalizedKey::bufferOffLabel }) {
        EXPECT_EQ(tr(key), QStringLiteral("Kapalı"));
        EXPECT_EQ(en(key), QStringLiteral("Off"));
    }
}

TEST(LocalizedTextTable, NoTextHoldsAFormatSpecifierOrStrayBlank)
{
    for (auto rows : { LocalizedTextTable::turkishRows(), LocalizedTextTable::englishRows() }) {
        for (const LocalizedTextRow &row : rows) {
            const QString text = QString::fromUtf8(row.text);
            EXPECT_FALSE(text.contains(QStringLiteral("%@")) || text.contains(QStringLiteral("%d"))
                || text.contains(QStringLiteral("%1")))
                << qPrintable(toRaw(row.key));
            EXPECT_FALSE(text.startsWith(QLatin1Char(' '))) << qPrintable(toRaw(row.key));
            // welcomeBack alone may end in a blank, since a name follows its ", ".
            if (row.key != LocalizedKey::welcomeBack) {
                EXPECT_FALSE(text.endsWith(QLatin1Char(' '))) << qPrintable(toRaw(row.key));
            }
        }
    }
}
