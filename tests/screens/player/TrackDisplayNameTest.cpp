/*
 * Checks TrackDisplayName, which rewrites libvlc's untitled track names ("Track" plus a number,
 * optionally followed by " - [Language]") into the interface language. It also translates a
 * language given by name or code, and leaves other titles and unknown languages as they are. Cases
 * run from tables, and each failure message names its input and interface language.
 */
#include "app/screens/player/TrackDisplayName.h"

#include <gtest/gtest.h>

namespace {

using L = AppLanguage;

} // namespace

// The untitled form needs "Track", a space and digits. "Tracker 1", "Track one" and a language
// without brackets fall outside it. A titled name still has its bracketed language translated.
TEST(TrackDisplayNameTest, UntitledTracksTakeTheInterfaceWordAndTitledOnesKeepTheirTitle)
{
    const struct
    {
        const char *engine;
        L language;
        const char *shown;
    } cases[] = {
        { "Track 1 - [English]", L::turkish, "Parça 1 - [İngilizce]" },
        { "Track 1 - [English]", L::english, "Track 1 - [English]" },
        { "Track 12", L::turkish, "Parça 12" },
        { "Track 3 - [German]", L::turkish, "Parça 3 - [Almanca]" },
        // A language libvlc wrote that the table does not know stays as it is.
        { "Track 2 - [Klingon]", L::turkish, "Parça 2 - [Klingon]" },
        { "Director's cut - [French]", L::turkish, "Director's cut - [Fransızca]" },
        { "Türkçe - [Turkish]", L::english, "Türkçe - [Turkish]" },
        { "Türkçe - [Turkish]", L::turkish, "Türkçe - [Türkçe]" },
        // Not libvlc's untitled form: left alone.
        { "Track 1 - English", L::turkish, "Track 1 - English" },
        { "Tracker 1", L::turkish, "Tracker 1" },
        { "Track one", L::turkish, "Track one" },
        { "Altyazı (dosya)", L::english, "Altyazı (dosya)" },
        { "", L::turkish, "" },
    };
    for (const auto &c : cases) {
        // The trailing message prints the engine text and the raw language value, so a failing row
        // can be found in the table.
        EXPECT_EQ(TrackDisplayName::name(QString::fromUtf8(c.engine), c.language), QString::fromUtf8(c.shown))
            << c.engine << " in " << toRaw(c.language).toStdString();
    }
}

TEST(TrackDisplayNameTest, LanguagesByNameOrCodeInEitherInterfaceLanguage)
{
    // Lookups ignore case ("EN", "chinese") and accept two- and three-letter codes, including both
    // German codes "ger" and "deu".
    const struct
    {
        const char *detected;
        const char *turkish;
        const char *english;
    } cases[] = {
        { "English", "İngilizce", "English" },
        { "eng", "İngilizce", "English" },
        { "EN", "İngilizce", "English" },
        { "Türkçe", "Türkçe", "Turkish" },
        { "tur", "Türkçe", "Turkish" },
        { "ger", "Almanca", "German" },
        { "deu", "Almanca", "German" },
        { "chinese", "Çince", "Chinese" },
    };
    for (const auto &c : cases) {
        const QString detected = QString::fromUtf8(c.detected);
        EXPECT_EQ(TrackDisplayName::language(detected, L::turkish), QString::fromUtf8(c.turkish)) << c.detected;
        EXPECT_EQ(TrackDisplayName::language(detected, L::english), QString::fromUtf8(c.english)) << c.detected;
    }
    // An unknown code comes back unchanged from language. Below it, languageName gives nullopt for
    // an unknown name, so only language falls back to its input.
    EXPECT_EQ(TrackDisplayName::language(QStringLiteral("xx"), L::turkish), QStringLiteral("xx"));
    // A missing detected language stays missing instead of turning into text.
    EXPECT_EQ(TrackDisplayName::language(std::nullopt, L::turkish), std::nullopt);
    EXPECT_EQ(TrackDisplayName::languageName(QStringLiteral("Klingon"), L::english), std::nullopt);
}
