/*
 * Every localized text must read in its own language, judged by InterfaceLanguageCheck: turkishIn
 * and englishIn return the offending word, or an empty string when none is found. The first test
 * pins the checker down on mixed texts seen on screen and on texts that must pass. The second runs
 * it over every key in both languages. It also limits each error prefix to one appearance per
 * text.
 */
#include "shared/services/LocalizationManager.h"
#include "tests/support/InterfaceLanguageCheck.h"

#include <gtest/gtest.h>

namespace {

// Takes an int so the key loop below can run over 0..LocalizedKeyCount-1 without a cast at each
// call.
QString text(int key, AppLanguage language)
{
    return LocalizationManager::text(static_cast<LocalizedKey>(key), language);
}

// The prefixes an error text is made with, in both languages: each stands at
// most once in any text.
QStringList errorPrefixes()
{
    QStringList prefixes;
    for (AppLanguage language : allAppLanguages) {
        for (LocalizedKey key : { LocalizedKey::networkError, LocalizedKey::connectionErrorPrefix,
                 LocalizedKey::error }) {
            // Each prefix is the error word followed by ": ", matching how error texts are built.
            prefixes.append(LocalizationManager::text(key, language) + QStringLiteral(": "));
        }
    }
    return prefixes;
}

} // namespace

TEST(InterfaceLanguage, TheCheckFindsTheOtherLanguage)
{
    using namespace InterfaceLanguageCheck;
    // The faults seen on screen, and texts that must pass.
    for (const char *shown : { "Ağ hatası: Connection refused", "2s 8dk", "Film index'i okunuyor...", "Kapalı",
             "M3U playlist indiriliyor...", "Cache kontrol ediliyor..." }) {
        // Each text mixes in a Turkish word or abbreviation (such as "dk" or "Kapalı"), so the
        // checker must report something.
        EXPECT_FALSE(turkishIn(QString::fromUtf8(shown)).isEmpty()) << shown;
    }
    EXPECT_TRUE(turkishIn(QStringLiteral("Welcome to ZumliTV")).isEmpty());
    EXPECT_TRUE(turkishIn(QStringLiteral("2h 8m")).isEmpty());
    // Turkish letters alone do not trip the checker: a language's own name is exempt.
    EXPECT_TRUE(turkishIn(QStringLiteral("Türkçe")).isEmpty()) << "a language's own name is allowed";
    EXPECT_TRUE(turkishIn(QStringLiteral("Not found on TMDB.")).isEmpty());
    // englishIn reports the English word it finds, here "the", not the whole tail.
    EXPECT_EQ(englishIn(QStringLiteral("Kanal bulunamadı: the server")), QStringLiteral("the"));
    EXPECT_TRUE(englishIn(QStringLiteral("Kanal bulunamadı")).isEmpty());
    EXPECT_TRUE(englishIn(QStringLiteral("Not")).isEmpty()) << "the Turkish word for a note";
    EXPECT_EQ(englishIn(QStringLiteral("Playlist Verileri")), QStringLiteral("Playlist"));
    EXPECT_EQ(englishIn(QStringLiteral("M3U playlist indiriliyor...")), QStringLiteral("playlist"));
}

TEST(InterfaceLanguage, EveryKeyReadsInItsOwnLanguageWithOneErrorPrefix)
{
    using namespace InterfaceLanguageCheck;
    const QStringList prefixes = errorPrefixes();
    // The loop assumes keys are numbered densely from 0 to LocalizedKeyCount-1.
    for (int key = 0; key < LocalizedKeyCount; ++key) {
        const QString raw = toRaw(static_cast<LocalizedKey>(key));
        const QString english = text(key, AppLanguage::english);
        const QString turkish = text(key, AppLanguage::turkish);
        EXPECT_TRUE(turkishIn(english).isEmpty())
            << qPrintable(raw) << ": Turkish \"" << qPrintable(turkishIn(english)) << "\" in the English text \""
            << qPrintable(english) << '"';
        // The one text whose wording is fixed letter for letter, its
        // typographic apostrophe included.
        const bool fixedWording = key == int(LocalizedKey::m3uNoVodSupport);
        // Only m3uNoVodSupport skips the English-in-Turkish check; the Turkish-in-English check
        // above still applies to it.
        EXPECT_TRUE(fixedWording || englishIn(turkish).isEmpty())
            << qPrintable(raw) << ": English \"" << qPrintable(englishIn(turkish)) << "\" in the Turkish text \""
            << qPrintable(turkish) << '"';
        // A text that already holds an error prefix and then gets it prepended again would count 2
        // and fail.
        for (const QString &prefix : prefixes) {
            for (const QString &shown : { english, turkish })
                EXPECT_LE(prefixCount(shown, prefix), 1) << qPrintable(raw) << ": " << qPrintable(shown);
        }
    }
}
