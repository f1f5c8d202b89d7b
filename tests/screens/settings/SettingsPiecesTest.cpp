/*
 * Checks the settings screen's helpers against fixed tables of inputs and expected outputs. It
 * covers the frame layout's column widths, the section list and its titles, and the
 * active-playlist header and rows model. It also covers relative date text, the about screen's
 * version text and links, the subtitle preview values, and whether each chosen symbol name has a
 * glyph. Most tests loop over a local Case table under SCOPED_TRACE, so a failing row names
 * itself. No test shares state with another: each builds its own objects.
 */
#include "app/kit/SymbolNames.h"
#include "app/screens/settings/AboutInfo.h"
#include "app/screens/settings/PlaylistProfile.h"
#include "app/screens/settings/PlaylistRowsModel.h"
#include "app/screens/settings/RelativeDateText.h"
#include "app/screens/settings/SettingsFrameLayout.h"
#include "app/screens/settings/SettingsSection.h"
#include "app/screens/settings/SubtitleStyle.h"
#include "shared/services/CaptionCase.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds an inactive Playlist with fixed credentials and an empty createdAt, so only the type,
// name, server and link differ between cases; the link goes into m3uURL.
Playlist playlist(PlaylistType type, const QString &name, const QString &server, std::optional<QString> link)
{
    // Each call draws a fresh random id, so two playlists in one model never share an id; the
    // active-mark check in the rows test matches on that id.
    return Playlist { .id = QUuid::createUuid(),
        .name = name,
        .serverURL = server,
        .username = u"u"_s,
        .password = u"p"_s,
        .isActive = false,
        .createdAt = {},
        .playlistType = type,
        .m3uURL = link };
}

} // namespace

TEST(SettingsFrameLayoutTest, ColumnsFollowThePageWidth)
{
    struct Case
    {
        double page, sidebar, content, padding;
    };
    // The rows expect the sidebar to be 26 % of the page, held between 220 and 300, and the
    // content to be page minus sidebar minus one, never below zero. For example, 1000 gives 260
    // and 739, while 1400 caps at 300 and gives 1099.
    const Case cases[] = {
        { 700, 220, 479, 18 }, // 26 % would be 182
        { 900, 234, 665, 18 }, { 1000, 260, 739, 32 }, { 1400, 300, 1099, 32 }, // 26 % would be 364
        { 1500, 300, 1199, 32 }, { 200, 220, 0, 18 }, // no negative content width
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.page);
        SettingsFrameLayout layout;
        layout.setPageWidth(test.page);
        EXPECT_DOUBLE_EQ(layout.sidebarWidth(), test.sidebar);
        EXPECT_DOUBLE_EQ(layout.contentWidth(), test.content);
        EXPECT_DOUBLE_EQ(layout.contentPadding(), test.padding);
    }
    // This pair pins the padding switch exactly at 680: 679 still gets 18 and 680 gets 32.
    EXPECT_EQ(SettingsFrameLayout::contentPaddingFor(679), 18);
    EXPECT_EQ(SettingsFrameLayout::contentPaddingFor(680), 32);
}

TEST(SettingsSectionTest, RawValuesTitlesAndOrder)
{
    QStringList raws;
    // The loop collects the raw names in the order of SettingsSections::all, so the comparison
    // checks that order as well as the spellings.
    for (SettingsSection section : SettingsSections::all)
        raws.append(SettingsSections::toRaw(section));
    EXPECT_EQ(raws,
        (QStringList { u"appearance"_s, u"playback"_s, u"playlists"_s, u"account"_s, u"privacy"_s,
            u"advanced"_s, u"about"_s }));
    // Each raw name must survive fromRaw then toRaw unchanged.
    for (const QString &raw : raws)
        EXPECT_EQ(SettingsSections::toRaw(SettingsSections::fromRaw(raw).value()), raw);
    // fromRaw matches exactly: a singular form or a capitalised form gives an empty optional
    // instead of a near match.
    EXPECT_FALSE(SettingsSections::fromRaw(u"playlist"_s));
    EXPECT_FALSE(SettingsSections::fromRaw(u"Playlists"_s));
    // The boolean argument picks Turkish text when true.
    EXPECT_EQ(SettingsSections::title(SettingsSection::playlists, true), u"Çalma Listeleri"_s);
    EXPECT_EQ(SettingsSections::title(SettingsSection::advanced, false), u"Advanced"_s);
    EXPECT_EQ(SettingsSections::icon(SettingsSection::privacy), u"shield.lefthalf.filled"_s);
}

TEST(SettingsSectionTest, SidebarTitlesAreUpperCasedByOneRuleInBothLanguages)
{
    struct Case
    {
        SettingsSection section;
        bool turkish;
        QString expected;
    };
    // The Turkish rows expect plain "I" where Turkish-locale uppercasing would give a dotted
    // capital (GIZLILIK, not GİZLİLİK), so one casing rule serves both languages.
    const Case cases[] = {
        { SettingsSection::privacy, true, u"GIZLILIK"_s },
        { SettingsSection::advanced, true, u"GELIŞMIŞ"_s },
        { SettingsSection::playlists, true, u"ÇALMA LISTELERI"_s },
        { SettingsSection::about, true, u"HAKKINDA"_s },
        { SettingsSection::appearance, true, u"GÖRÜNÜM"_s },
        { SettingsSection::privacy, false, u"PRIVACY"_s },
        { SettingsSection::appearance, false, u"APPEARANCE"_s },
    };
    for (const Case &test : cases) {
        EXPECT_EQ(SettingsSections::upperTitle(test.section, test.turkish), test.expected)
            << SettingsSections::toRaw(test.section).toStdString() << (test.turkish ? " tr" : " en");
    }
    // The dotless "ı" and the plain "i" both become "I"; a dotted capital
    // written in the text stays.
    EXPECT_EQ(CaptionCase::upper(u"ışık iz"_s), u"IŞIK IZ"_s);
    EXPECT_EQ(CaptionCase::upper(u"İzmir"_s), u"İZMIR"_s);
}

TEST(PlaylistProfileTest, HeaderOfTheActivePlaylist)
{
    struct Case
    {
        const char *name;
        std::optional<Playlist> playlist;
        QString initial, title, summary;
    };
    // With no playlist the initial falls back to "Z", and so does a playlist with an empty name.
    // Otherwise it is the uppercased first letter, e.g. "çocuk" gives "Ç". An M3U summary shows
    // the link when there is one and the server otherwise, while an Xtream summary always shows
    // the server.
    const Case cases[] = {
        { "none", std::nullopt, u"Z"_s, u"ZumliTV"_s, u"Aktif playlist yok"_s },
        { "empty name", playlist(PlaylistType::xtreamCodes, {}, u"http://s"_s, {}), u"Z"_s, QString(),
            u"Xtream · http://s"_s },
        { "m3u without link", playlist(PlaylistType::m3u, u"çocuk"_s, u"http://srv"_s, std::nullopt), u"Ç"_s,
            u"çocuk"_s, u"M3U · http://srv"_s },
        { "m3u with link", playlist(PlaylistType::m3u, u"list"_s, {}, u"http://x/get.php"_s), u"L"_s,
            u"list"_s, u"M3U · http://x/get.php"_s },
        { "xtream with a link too",
            playlist(PlaylistType::xtreamCodes, u"tv"_s, u"http://p"_s, u"http://l"_s), u"T"_s, u"tv"_s,
            u"Xtream · http://p"_s },
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(PlaylistProfile::initial(test.playlist), test.initial);
        // The title column is only compared when a playlist exists; without one the name must be
        // the fallback.
        EXPECT_EQ(PlaylistProfile::name(test.playlist), test.playlist ? test.title : u"ZumliTV"_s);
        EXPECT_EQ(PlaylistProfile::summary(test.playlist), test.summary);
    }
}

TEST(PlaylistRowsModelTest, BadgesAddressesAndActiveMark)
{
    PlaylistRowsModel model;
    const Playlist m3uNoLink = playlist(PlaylistType::m3u, u"A"_s, u"http://ignored"_s, std::nullopt);
    const Playlist account
        = playlist(PlaylistType::xtreamCodes, u"B"_s, u"http://server"_s, u"http://link"_s);
    // The second argument is the id of the active playlist, which marks only the row whose id
    // matches.
    model.setPlaylists({ m3uNoLink, account }, account.id);
    auto value = [&](int row, int role) { return model.data(model.index(row), role); };
    EXPECT_EQ(value(0, PlaylistRowsModel::TypeBadgeRole), u"M3U"_s);
    // An M3U row without a link shows an empty address, even though a server URL is set.
    EXPECT_EQ(value(0, PlaylistRowsModel::AddressRole), QString());
    EXPECT_EQ(value(0, PlaylistRowsModel::IsActiveRole), false);
    // Xtream rows carry the "API" badge and show the server, not the link.
    EXPECT_EQ(value(1, PlaylistRowsModel::TypeBadgeRole), u"API"_s);
    EXPECT_EQ(value(1, PlaylistRowsModel::AddressRole), u"http://server"_s);
    EXPECT_EQ(value(1, PlaylistRowsModel::IsActiveRole), true);
    // A later setPlaylists call replaces the active mark, and nullopt leaves no row active.
    model.setPlaylists({ m3uNoLink, account }, std::nullopt);
    EXPECT_EQ(value(1, PlaylistRowsModel::IsActiveRole), false);
}

TEST(RelativeDateTextTest, AbbreviatedInBothLanguages)
{
    // A fixed UTC "now" keeps the expected strings independent of the clock and the time zone.
    const QDateTime now(QDate(2026, 5, 10), QTime(12, 0), Qt::UTC);
    struct Case
    {
        qint64 offset; // seconds from now
        const char *english;
        const char *turkish;
    };
    // The units are truncated, not rounded: 3 h 59 min gives "3 hr.", 14 days gives "2 wk." and
    // 400 days gives "1 yr.". A positive offset lies in the future and switches to the "in …" and
    // "sonra" forms.
    const Case cases[] = {
        { 0, "0 sec. ago", "0 sn. önce" },
        { -45, "45 sec. ago", "45 sn. önce" },
        { -60, "1 min. ago", "1 dk. önce" },
        { -3 * 3600 - 59 * 60, "3 hr. ago", "3 sa. önce" },
        { -86400, "1 day ago", "1 gün önce" },
        { -3 * 86400, "3 days ago", "3 gün önce" },
        { -14 * 86400, "2 wk. ago", "2 hf. önce" },
        { -62 * 86400, "2 mo. ago", "2 ay önce" },
        { -400 * 86400, "1 yr. ago", "1 yıl önce" },
        { 2 * 3600, "in 2 hr.", "2 sa. sonra" },
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.offset);
        const QDateTime date = now.addSecs(test.offset);
        EXPECT_EQ(RelativeDateText::text(date, now, false), QString::fromUtf8(test.english));
        EXPECT_EQ(RelativeDateText::text(date, now, true), QString::fromUtf8(test.turkish));
    }
}

TEST(AboutInfoTest, VersionTextAndItsFallbacks)
{
    // The version and the build fall back separately: an empty version becomes 1.0 and an empty
    // build becomes 5.
    EXPECT_EQ(AboutInfo::versionText(u"2.3.1"_s, u"417"_s), u"v2.3.1 (build 417) · Linux"_s);
    EXPECT_EQ(AboutInfo::versionText({}, {}), u"v1.0 (build 5) · Linux"_s);
    EXPECT_EQ(AboutInfo::versionText(u"2.0"_s, {}), u"v2.0 (build 5) · Linux"_s);
    EXPECT_EQ(AboutInfo::versionText({}, u"9"_s), u"v1.0 (build 9) · Linux"_s);
}

TEST(AboutInfoTest, LinksAndUpdateCheck)
{
    QList<QUrl> opened;
    int checks = 0;
    // The URL opener and the update callback are injected, so the test records calls instead of
    // opening a browser.
    AboutInfo about(
        u"1.2"_s, u"3"_s,
        [&](const QUrl &url) {
            opened.append(url);
            return true;
        },
        [&] { ++checks; });
    about.openWebsite();
    about.openAppStorePage();
    about.checkForUpdates();
    about.checkForUpdates(); // a second press starts another check
    // Only the two link methods open URLs, website first and then the store page; checkForUpdates
    // never goes through the opener.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl(u"https://zumlitv.app"_s));
    EXPECT_EQ(opened[1].toString(), u"https://apps.apple.com/app/id0000000000"_s);
    EXPECT_EQ(checks, 2);
    // The member versionText uses the version and build passed to the constructor.
    EXPECT_EQ(about.versionText(), u"v1.2 (build 3) · Linux"_s);
}

TEST(SubtitleStyleTest, PreviewValues)
{
    EXPECT_EQ(SubtitleStyle::percentText(0.7), u"70%"_s);
    // The value 0.29 × 100 is 28.999999999999996 as a double, so truncation gives 28.
    EXPECT_EQ(SubtitleStyle::percentText(0.29), u"28%"_s) << "truncated, not rounded";
    EXPECT_EQ(SubtitleStyle::percentText(1.0), u"100%"_s);
    // "transparentBlack" is drawn in the same colour as "black"; its transparency comes only from
    // the separate background opacity.
    EXPECT_EQ(SubtitleStyle::drawnColor(u"transparentBlack"_s), SubtitleStyle::drawnColor(u"black"_s));
    EXPECT_EQ(SubtitleStyle::drawnColor(u"transparent"_s).alpha(), 0);
    // "transparent" forces zero opacity whatever opacity is passed, while "black" passes the given
    // value through.
    EXPECT_DOUBLE_EQ(SubtitleStyle::captionBackgroundOpacity(u"transparent"_s, 0.7), 0.0);
    EXPECT_DOUBLE_EQ(SubtitleStyle::captionBackgroundOpacity(u"black"_s, 0.4), 0.4);
    EXPECT_EQ(SubtitleStyle::previewPointSize(u"extraLarge"_s), 21);
    EXPECT_EQ(SubtitleStyle::buttonGlyphSize(u"small"_s), 12);
    // Positions map to slot indexes, with "top" at 0 and "center" at 1.
    EXPECT_EQ(SubtitleStyle::captionSlot(u"top"_s), 0);
    EXPECT_EQ(SubtitleStyle::captionSlot(u"center"_s), 1);
    EXPECT_EQ(SubtitleStyle::outlineColors(), (QStringList { u"black"_s, u"white"_s }));
    EXPECT_EQ(SubtitleStyle::backgroundColors(),
        (QStringList { u"transparent"_s, u"transparentBlack"_s, u"black"_s }));
    EXPECT_EQ(SubtitleStyle::colorName(u"transparentBlack"_s, u"en"_s), u"Semi-Transparent Black"_s);
    EXPECT_EQ(SubtitleStyle::colorName(u"cyan"_s, u"tr"_s), u"Camgöbeği"_s);
    EXPECT_EQ(SubtitleStyle::refreshIntervalName(u"manual"_s, u"tr"_s), u"Manuel"_s);
    EXPECT_EQ(SubtitleStyle::bufferLevelSymbol(u"high"_s), u"gauge.with.dots.needle.100percent"_s);
}

TEST(SettingsSymbolsTest, NamesChosenInCodeHaveGlyphs)
{
    QStringList names;
    // The list gathers every icon the code can choose: one per section and one per buffer level.
    for (SettingsSection section : SettingsSections::all)
        names.append(SettingsSections::icon(section));
    for (const QString &level : SubtitleStyle::bufferLevels())
        names.append(SubtitleStyle::bufferLevelSymbol(level));
    // Any of those names without a codepoint fails here, so a new section or buffer level needs a
    // glyph mapping.
    for (const QString &name : names)
        EXPECT_TRUE(SymbolNames::codepoint(name)) << name.toStdString();
}
