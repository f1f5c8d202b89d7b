// The libvlc engine's texts as tables: library and media options from the
// buffering and subtitle settings, track names and languages, codec names
// and the video-information texts.

#include "app/playback/vlc/VLCPlaybackService.h"
#include "shared/services/LocalizationManager.h"

#include <QScopeGuard>

#include <tuple>

#include <gtest/gtest.h>

namespace {

using Size = SubtitleSettings::SubtitleFontSize;
using Color = SubtitleSettings::SubtitleColor;
using Level = AppSettings::BufferLevel;

// Builds an expected option list from plain C strings, each decoded as UTF-8, so a table row can
// be written as one brace list and compared with a QStringList through EXPECT_EQ.
QStringList list(std::initializer_list<const char *> items)
{
    QStringList result;
    for (const char *item : items)
        result.append(QString::fromUtf8(item));
    return result;
}

} // namespace

// The list holds the 9 buffering options, then the 9 subtitle options, then the 3 HLS options, 21
// in all. QStringList equality compares element by element, so the order is part of the check,
// including the HLS entries that repeat network and live caching after the buffering ones.
TEST(VLCOptionsTest, TheHlsExampleGetsItsTwentyOneOptionsInOrder)
{
    const SubtitleSettings defaults; // medium, white, outline black, transparentBlack 0.7, not bold
    // The two lists are plainly concatenated, and hlsOptions takes no arguments, so its three
    // entries do not depend on the level given to mediaOptions; with another level the two caching
    // values in the result would differ.
    const QStringList options
        = VLCPlaybackService::mediaOptions(Level::medium, defaults) + VLCPlaybackService::hlsOptions();
    EXPECT_EQ(options,
        list({ ":network-caching=3000", ":http-reconnect=true", ":live-caching=3000", ":clock-jitter=0",
            ":clock-synchro=0", ":avcodec-hw=any", ":avcodec-fast", ":rtsp-caching=3000", ":udp-timeout=3000",
            ":freetype-rel-fontsize=15", ":sub-text-scale=100", ":freetype-color=16777215",
            ":freetype-outline-thickness=3", ":freetype-outline-color=0", ":freetype-background-opacity=178",
            ":freetype-background-color=0", ":freetype-shadow-opacity=180", ":freetype-shadow-color=0",
            ":http-reconnect=true", ":network-caching=3000", ":live-caching=3000" }));
}

// Checks the library-wide options ("--" prefix) and the per-media options (":" prefix) for five
// styles. Beyond the prefix, only the media list has sub-text-scale=100, and the shadow opacity is
// 128 for the library but 180 for the media.
TEST(VLCOptionsTest, LibraryAndSubtitleOptionsFollowTheStyle)
{
    // One row per style: a label for SCOPED_TRACE, the settings, and the exact lists that
    // libraryOptions and subtitleMediaOptions must return.
    struct Case
    {
        const char *name;
        SubtitleSettings settings;
        QStringList library;
        QStringList media;
    };
    // Each style below changes only the fields set after it; every other field keeps the defaults
    // noted in the first test.
    SubtitleSettings extraLarge;
    extraLarge.fontSize = Size::extraLarge;
    SubtitleSettings transparent;
    // With a transparent background the 0.9 opacity is not used: the expected background opacity
    // is 0 and no background-color entry appears at all.
    transparent.backgroundColor = Color::transparent;
    transparent.backgroundOpacity = 0.9;
    SubtitleSettings opaqueBlack;
    opaqueBlack.backgroundColor = Color::transparentBlack;
    // Full opacity gives 255. The other expectations match opacity times 255 with the fraction
    // dropped: 0.7 gives 178.5 and so 178, and 0.5 gives 127.5 and so 127.
    opaqueBlack.backgroundOpacity = 1.0;
    SubtitleSettings plain;
    plain.fontSize = Size::small;
    // With the outline off, the thickness becomes 0 and the outline-color entry is left out. Bold
    // adds a bare freetype-bold flag after the background entries.
    plain.outline = false;
    plain.bold = true;
    plain.textColor = Color::yellow;
    plain.backgroundColor = Color::cyan;
    plain.backgroundOpacity = 0.5;
    SubtitleSettings green;
    green.fontSize = Size::large;
    green.textColor = Color::green;
    green.outlineColor = Color::white;
    green.backgroundColor = Color::black;
    // An opacity of 0 on black still emits a background-color entry, unlike the transparent colour
    // above, so these two cases are told apart by the colour and not by the opacity.
    green.backgroundOpacity = 0.0;
    // Neither list carries the font name or the position.
    SubtitleSettings elsewhere = green;
    elsewhere.fontName = QStringLiteral("DejaVu Sans");
    elsewhere.position = SubtitleSettings::SubtitlePosition::top;

    const Case cases[] = {
        { "extra large", extraLarge,
            list({ "--freetype-rel-fontsize=10", "--freetype-color=16777215",
                "--freetype-outline-thickness=3", "--freetype-outline-color=0",
                "--freetype-background-opacity=178", "--freetype-background-color=0",
                "--freetype-shadow-opacity=128", "--freetype-shadow-color=0" }),
            list({ ":freetype-rel-fontsize=10", ":sub-text-scale=100", ":freetype-color=16777215",
                ":freetype-outline-thickness=3", ":freetype-outline-color=0",
                ":freetype-background-opacity=178", ":freetype-background-color=0",
                ":freetype-shadow-opacity=180", ":freetype-shadow-color=0" }) },
        { "transparent background ignores the opacity", transparent,
            list(
                { "--freetype-rel-fontsize=15", "--freetype-color=16777215", "--freetype-outline-thickness=3",
                    "--freetype-outline-color=0", "--freetype-background-opacity=0",
                    "--freetype-shadow-opacity=128", "--freetype-shadow-color=0" }),
            list({ ":freetype-rel-fontsize=15", ":sub-text-scale=100", ":freetype-color=16777215",
                ":freetype-outline-thickness=3", ":freetype-outline-color=0",
                ":freetype-background-opacity=0", ":freetype-shadow-opacity=180",
                ":freetype-shadow-color=0" }) },
        { "transparent black at full opacity", opaqueBlack,
            list({ "--freetype-rel-fontsize=15", "--freetype-color=16777215",
                "--freetype-outline-thickness=3", "--freetype-outline-color=0",
                "--freetype-background-opacity=255", "--freetype-background-color=0",
                "--freetype-shadow-opacity=128", "--freetype-shadow-color=0" }),
            list({ ":freetype-rel-fontsize=15", ":sub-text-scale=100", ":freetype-color=16777215",
                ":freetype-outline-thickness=3", ":freetype-outline-color=0",
                ":freetype-background-opacity=255", ":freetype-background-color=0",
                ":freetype-shadow-opacity=180", ":freetype-shadow-color=0" }) },
        { "no outline, bold, yellow on cyan", plain,
            list(
                { "--freetype-rel-fontsize=20", "--freetype-color=16776960", "--freetype-outline-thickness=0",
                    "--freetype-background-opacity=127", "--freetype-background-color=65535",
                    "--freetype-bold", "--freetype-shadow-opacity=128", "--freetype-shadow-color=0" }),
            list({ ":freetype-rel-fontsize=20", ":sub-text-scale=100", ":freetype-color=16776960",
                ":freetype-outline-thickness=0", ":freetype-background-opacity=127",
                ":freetype-background-color=65535", ":freetype-bold", ":freetype-shadow-opacity=180",
                ":freetype-shadow-color=0" }) },
        { "large green with a white outline on black", green,
            list({ "--freetype-rel-fontsize=12", "--freetype-color=65280", "--freetype-outline-thickness=3",
                "--freetype-outline-color=16777215", "--freetype-background-opacity=0",
                "--freetype-background-color=0", "--freetype-shadow-opacity=128",
                "--freetype-shadow-color=0" }),
            list({ ":freetype-rel-fontsize=12", ":sub-text-scale=100", ":freetype-color=65280",
                ":freetype-outline-thickness=3", ":freetype-outline-color=16777215",
                ":freetype-background-opacity=0", ":freetype-background-color=0",
                ":freetype-shadow-opacity=180", ":freetype-shadow-color=0" }) },
    };
    for (const Case &c : cases) {
        // Both checks in a row share one source line, so SCOPED_TRACE puts the row's name on any
        // failure.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VLCPlaybackService::libraryOptions(c.settings), c.library);
        EXPECT_EQ(VLCPlaybackService::subtitleMediaOptions(c.settings), c.media);
    }
    // The comparison is against green's own output and not a literal list, so this check still
    // holds if green's expected options change.
    EXPECT_EQ(VLCPlaybackService::libraryOptions(elsewhere), VLCPlaybackService::libraryOptions(green));
    EXPECT_EQ(
        VLCPlaybackService::subtitleMediaOptions(elsewhere), VLCPlaybackService::subtitleMediaOptions(green));
}

TEST(VLCOptionsTest, SizeAndColourTables)
{
    // Larger stored sizes give smaller numbers, from small 20 down to extraLarge 10. These are the
    // values that appear as freetype-rel-fontsize in the option lists above.
    const std::pair<Size, int> sizes[]
        = { { Size::small, 20 }, { Size::medium, 15 }, { Size::large, 12 }, { Size::extraLarge, 10 } };
    for (const auto &[size, number] : sizes)
        EXPECT_EQ(VLCPlaybackService::subtitleSizeNumber(size), number) << toRaw(size).toStdString();
    // Black, transparentBlack and transparent all give 0, so the colour number alone cannot tell
    // them apart; the opacity entries, and the missing background-color for transparent, carry the
    // difference.
    const std::pair<Color, int> colors[] = { { Color::white, 16777215 }, { Color::yellow, 16776960 },
        { Color::green, 65280 }, { Color::cyan, 65535 }, { Color::black, 0 }, { Color::transparentBlack, 0 },
        { Color::transparent, 0 } };
    for (const auto &[color, value] : colors)
        EXPECT_EQ(VLCPlaybackService::subtitleColorValue(color), value) << toRaw(color).toStdString();
}

// For each level, mediaOptions must equal that level's buffering options followed by the unchanged
// subtitle options, and bufferMilliseconds must return the level's caching time.
TEST(VLCOptionsTest, BufferLevelsGiveTheirCachingOptions)
{
    const SubtitleSettings style;
    // These are computed once from the default style and appended to every row, so this test pins
    // only the buffering part; the subtitle part is checked in its own test.
    const QStringList styleOptions = VLCPlaybackService::subtitleMediaOptions(style);
    // Low, medium and high double from 1500 to 6000 ms. Off is different: caching falls to 500 ms,
    // not 0, and the rtsp-caching and udp-timeout entries are left out, yet bufferMilliseconds
    // reports 0.
    const struct
    {
        Level level;
        QStringList buffer;
        int bufferMs;
    } cases[] = {
        { Level::off,
            list({ ":network-caching=500", ":http-reconnect=true", ":live-caching=500", ":clock-jitter=0",
                ":clock-synchro=0", ":avcodec-hw=any", ":avcodec-fast" }),
            0 },
        { Level::low,
            list({ ":network-caching=1500", ":http-reconnect=true", ":live-caching=1500", ":clock-jitter=0",
                ":clock-synchro=0", ":avcodec-hw=any", ":avcodec-fast", ":rtsp-caching=1500",
                ":udp-timeout=1500" }),
            1500 },
        { Level::medium,
            list({ ":network-caching=3000", ":http-reconnect=true", ":live-caching=3000", ":clock-jitter=0",
                ":clock-synchro=0", ":avcodec-hw=any", ":avcodec-fast", ":rtsp-caching=3000",
                ":udp-timeout=3000" }),
            3000 },
        { Level::high,
            list({ ":network-caching=6000", ":http-reconnect=true", ":live-caching=6000", ":clock-jitter=0",
                ":clock-synchro=0", ":avcodec-hw=any", ":avcodec-fast", ":rtsp-caching=6000",
                ":udp-timeout=6000" }),
            6000 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(toRaw(c.level).toStdString());
        EXPECT_EQ(VLCPlaybackService::mediaOptions(c.level, style), c.buffer + styleOptions);
        EXPECT_EQ(VLCPlaybackService::bufferMilliseconds(c.level), c.bufferMs);
    }
    // The HLS options are fixed at 3000 ms, the medium value, whatever level is stored.
    EXPECT_EQ(VLCPlaybackService::hlsOptions(),
        list({ ":http-reconnect=true", ":network-caching=3000", ":live-caching=3000" }));
}

// Each name goes to both detectLanguage and cleanTrackName. A lowercase two- or three-letter code
// in brackets or parentheses is detected and stripped, while an uppercase one ("[ENG]", "(EN)") is
// detected but kept in the name.
TEST(VLCOptionsTest, TrackNamesAreCleanedAndTheirLanguagesDetected)
{
    // A code standing alone ("[en]", "[deu]") is detected but not stripped, so those names do not
    // become empty. Four letters ("[abcd]") are neither detected nor stripped. Spelled-out words
    // match without regard to case and come back with only the first letter capitalised: "TÜRKÇE"
    // gives "Türkçe".
    const struct
    {
        const char *name;
        // std::nullopt marks the names where no language is found, including the empty name and
        // "Disable".
        std::optional<QString> language;
        const char *clean;
    } cases[] = {
        { "Track 1 [eng]", QStringLiteral("eng"), "Track 1" },
        { "Track 1 [ENG]", QStringLiteral("ENG"), "Track 1 [ENG]" },
        { "Audio (EN)", QStringLiteral("EN"), "Audio (EN)" },
        { "Audio (en)", QStringLiteral("en"), "Audio" },
        { "Türkçe Stereo", QStringLiteral("Türkçe"), "Türkçe Stereo" },
        { "[en]", QStringLiteral("en"), "[en]" },
        { "Track 2 - English", QStringLiteral("English"), "Track 2 - English" },
        { "Deutsch - AC3", QStringLiteral("Deutsch"), "Deutsch - AC3" },
        // libvlc's names for a seekable Matroska stream.
        { "English - [English]", QStringLiteral("English"), "English - [English]" },
        { "Türkçe - [Turkish]", QStringLiteral("Turkish"), "Türkçe - [Turkish]" },
        { "Track 1 - [English]", QStringLiteral("English"), "Track 1 - [English]" },
        { "TÜRKÇE", QStringLiteral("Türkçe"), "TÜRKÇE" },
        { "Stereo JAPANESE dub", QStringLiteral("Japanese"), "Stereo JAPANESE dub" },
        { "russian and arabic", QStringLiteral("Russian"), "russian and arabic" },
        { "\tFilm [tr] (de) \t", QStringLiteral("tr"), "Film" },
        { "Track 1", std::nullopt, "Track 1" },
        { "Disable", std::nullopt, "Disable" },
        { "", std::nullopt, "" },
        { "[deu]", QStringLiteral("deu"), "[deu]" },
        { "x [abcd]", std::nullopt, "x [abcd]" },
    };
    // The tab-padded "Film" row shows that the first code wins ("tr" before "de"), that both codes
    // are stripped and that the surrounding whitespace is trimmed.
    for (const auto &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(VLCPlaybackService::detectLanguage(name), c.language) << c.name;
        EXPECT_EQ(VLCPlaybackService::cleanTrackName(name), QString::fromUtf8(c.clean)) << c.name;
    }
    // The words are tried in their order: "turkish" before "türkçe".
    EXPECT_EQ(
        VLCPlaybackService::detectLanguage(QStringLiteral("türkçe turkish")), QStringLiteral("Turkish"));
    // Each word in the search order, upper-cased inside other text, must come back with only its
    // first letter upper-cased. For "türkçe" that is "Türkçe", since QString's case mapping covers
    // the non-ASCII letters.
    const char *words[] = { "english", "turkish", "türkçe", "german", "french", "spanish", "italian",
        "russian", "arabic", "japanese", "korean", "chinese" };
    for (const char *word : words) {
        const QString w = QString::fromUtf8(word);
        EXPECT_EQ(VLCPlaybackService::detectLanguage(
                      QStringLiteral("Audio ") + w.toUpper() + QStringLiteral(" 5.1")),
            w.left(1).toUpper() + w.mid(1))
            << word;
    }
}

// Known codes must map to their display names, and several codes share one name. std::hex makes a
// failure print the code in hexadecimal.
TEST(VLCOptionsTest, CodecNamesFromTheTableOrFromTheFourCharacters)
{
    const struct
    {
        std::uint32_t code;
        const char *name;
    } table[] = {
        { 0x31637661, "H.264/AVC" },
        { 0x61766331, "H.264/AVC" },
        { 0x34363248, "H.264/AVC" },
        { 0x48323634, "H.264/AVC" },
        { 0x68323634, "H.264/AVC" },
        { 0x78323634, "H.264/AVC" },
        { 0x63657668, "H.265/HEVC" },
        { 0x68657663, "H.265/HEVC" },
        { 0x31637668, "H.265/HEVC" },
        { 0x68766331, "H.265/HEVC" },
        { 0x35363248, "H.265/HEVC" },
        { 0x48323635, "H.265/HEVC" },
        { 0x3436706D, "MPEG-4" },
        { 0x6D703476, "MPEG-4" },
        { 0x7078706D, "MPEG-2" },
        { 0x39507056, "VP9" },
        { 0x30315641, "AV1" },
        { 0x6134706D, "AAC" },
        { 0x6D703461, "AAC" },
        { 0x332D6361, "AC-3" },
        { 0x332D6365, "E-AC-3" },
        { 0x7375706F, "Opus" },
        { 0x73746474, "DTS" },
    };
    for (const auto &entry : table)
        EXPECT_EQ(VLCPlaybackService::codecName(entry.code), QString::fromLatin1(entry.name))
            << std::hex << entry.code;

    // Packs four characters into a code with the first character in the lowest byte:
    // fourcc("mp4v") puts 'm' in bits 0–7 and 'v' in bits 24–31. Each char is cast to uint8_t
    // first, so bytes at or above 0x80 are not sign-extended into the upper bits.
    auto fourcc = [](const char(&text)[5]) {
        return std::uint32_t(std::uint8_t(text[0])) | std::uint32_t(std::uint8_t(text[1])) << 8
            | std::uint32_t(std::uint8_t(text[2])) << 16 | std::uint32_t(std::uint8_t(text[3])) << 24;
    };
    // Codes not in the table fall back to their four characters, upper-cased: "mp4v" gives "MP4V".
    // A trailing space or zero byte is trimmed ("vp8 " gives "VP8"). A non-alphanumeric character
    // inside the code, non-ASCII bytes, or zero all give "-".
    const struct
    {
        std::uint32_t code;
        const char *name;
    } derived[] = {
        { fourcc("mp4v"), "MP4V" }, // not in the table
        { fourcc("h264"), "H.264/AVC" }, // libvlc's own code for H.264
        { fourcc("hevc"), "H.265/HEVC" },
        { fourcc("x265"), "H.265/HEVC" },
        { fourcc("avc "), "H.264/AVC" },
        { fourcc("mpga"), "MPGA" },
        { fourcc("vp8 "), "VP8" },
        { fourcc("a52\0"), "A52" }, // trailing control character trimmed
        { fourcc("s-16"), "-" }, // not only letters and digits either way
        { 0x80FF8081u, "-" }, // not ASCII
        { 0, "-" },
    };
    for (const auto &entry : derived)
        EXPECT_EQ(VLCPlaybackService::codecName(entry.code), QString::fromLatin1(entry.name))
            << std::hex << entry.code;
}

TEST(VLCOptionsTest, VideoInformationTexts)
{
    using Info = VLCPlaybackService::VideoInfo;
    // A default VideoInfo has width 0 and "-" in each text field, so an unknown value reads "-"
    // and not an empty string.
    const Info empty;
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.codec, QStringLiteral("-"));
    EXPECT_EQ(empty.audioCodec, QStringLiteral("-"));
    EXPECT_EQ(empty.bufferLevel, QStringLiteral("-"));
    EXPECT_EQ(empty.containerFormat, QStringLiteral("-"));
    EXPECT_EQ(empty.fileSize, QStringLiteral("-"));
    EXPECT_EQ(empty.url, QStringLiteral("-"));

    // The tags are the English interface's; the Turkish one names the low
    // tag in its own words and keeps the others.
    LocalizationManager &localization = LocalizationManager::shared();
    // Captures the current language when the guard is made and sets it back when the test ends,
    // even after a failed expectation, because LocalizationManager::shared() is one instance that
    // outlives this test.
    const auto restore = qScopeGuard([&localization, before = localization.currentLanguage()] {
        localization.setCurrentLanguage(before);
    });
    // Under Turkish only the low tag is translated; "Full HD" is the same in both languages.
    localization.setCurrentLanguage(AppLanguage::turkish);
    for (const auto &[width, height, resolution] : { std::tuple { 320, 240, "320x240 (Düşük)" },
             std::tuple { 640, 479, "640x479 (Düşük)" }, std::tuple { 1920, 1080, "1920x1080 (Full HD)" } }) {
        Info info;
        info.width = width;
        info.height = height;
        EXPECT_EQ(info.resolutionText(), QString::fromUtf8(resolution)) << width << "x" << height;
    }
    // Switches to English explicitly, so the table below does not depend on which language was
    // current before the test.
    localization.setCurrentLanguage(AppLanguage::english);

    // The tag follows the height alone, with boundaries at 480, 720, 1080, 1440 and 2160: 479 is
    // Low and 480 is SD, 1079 is HD and 1080 is Full HD, and 1440x1080 still counts as Full HD.
    // The aspect ratio is width and height divided by their greatest common divisor: 1920:1080
    // divided by 120 gives 16:9, and 1440:1080 divided by 360 gives 4:3. 640:479 has no common
    // divisor and stays as it is. A zero or negative side gives "-" for both texts.
    const struct
    {
        int width, height;
        const char *resolution;
        const char *aspect;
    } sizes[] = {
        { 1920, 1080, "1920x1080 (Full HD)", "16:9" },
        { 1440, 1080, "1440x1080 (Full HD)", "4:3" },
        { 320, 240, "320x240 (Low)", "4:3" },
        { 640, 479, "640x479 (Low)", "640:479" },
        { 640, 480, "640x480 (SD)", "4:3" },
        { 1280, 719, "1280x719 (SD)", "1280:719" },
        { 1280, 720, "1280x720 (HD)", "16:9" },
        { 1920, 1079, "1920x1079 (HD)", "1920:1079" },
        { 2560, 1439, "2560x1439 (Full HD)", "2560:1439" },
        { 2560, 1440, "2560x1440 (2K QHD)", "16:9" },
        { 3840, 2159, "3840x2159 (2K QHD)", "3840:2159" },
        { 3840, 2160, "3840x2160 (4K UHD)", "16:9" },
        { 1920, 0, "-", "-" },
        { 0, 1080, "-", "-" },
        { -4, 3, "-", "-" },
    };
    for (const auto &c : sizes) {
        Info info;
        info.width = c.width;
        info.height = c.height;
        EXPECT_EQ(info.resolutionText(), QString::fromLatin1(c.resolution)) << c.width << "x" << c.height;
        EXPECT_EQ(info.aspectRatioText(), QString::fromLatin1(c.aspect)) << c.width << "x" << c.height;
    }
    // Whole rates print with no decimals and others with one rounded decimal: 29.97 gives "30.0",
    // 23.976 gives "24.0" and 59.94 gives "59.9". Zero or negative gives "-".
    const struct
    {
        float fps;
        const char *text;
    } rates[] = { { 25, "25 FPS" }, { 29.97f, "30.0 FPS" }, { 23.976f, "24.0 FPS" }, { 59.94f, "59.9 FPS" },
        { 0, "-" }, { -1, "-" } };
    for (const auto &c : rates) {
        Info info;
        info.fps = c.fps;
        EXPECT_EQ(info.fpsText(), QString::fromLatin1(c.text)) << c.fps;
    }
}
