// The option lists the libmpv engine hands to each new handle: the fixed
// list, the cache options per buffering level, the subtitle style, and the
// numbers written into commands.

#include "app/playback/mpv/MPVOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Level = AppSettings::BufferLevel;
using Colour = SubtitleSettings::SubtitleColor;
using Size = SubtitleSettings::SubtitleFontSize;
using Position = SubtitleSettings::SubtitlePosition;

// Joins each option as name=value in list order, so the comparisons check order as well as
// content.
QStringList texts(const QList<MPVOption> &options)
{
    QStringList list;
    for (const MPVOption &option : options)
        list << option.name + QLatin1Char('=') + option.value;
    return list;
}

} // namespace

// The whole fixed list is compared in order, so adding, dropping or moving an option fails this
// test.
TEST(MPVOptions, FixedListTurnsOffEverythingInteractiveAndRendersThroughTheClient)
{
    const QStringList expected {
        "terminal=no",
        "config=no",
        "idle=yes",
        "keep-open=no",
        "input-builtin-bindings=no",
        "input-builtin-dragging=no",
        "input-media-keys=no",
        "input-terminal=no",
        "input-default-bindings=no",
        "input-vo-keyboard=no",
        "osc=no",
        "load-scripts=no",
        "load-console=no",
        "load-stats-overlay=no",
        "load-auto-profiles=no",
        "autoload-files=no",
        "ytdl=no",
        "osd-level=0",
        "msg-level=all=warn",
        "vo=libmpv",
        "hwdec=auto-safe",
        "video-sync=audio",
        "framedrop=vo",
        "interpolation=no",
        "vd-lavc-dr=yes",
    };
    EXPECT_EQ(texts(MPVOptions::fixedOptions()), expected);
}

// Off sends only cache=no. demuxer-max-bytes doubles from low to medium to high, and cache-secs
// rises only at high.
TEST(MPVOptions, CacheOptionsPerBufferingLevel)
{
    const struct
    {
        Level level;
        QStringList expected;
    } cases[] = {
        { Level::off, { "cache=no" } },
        { Level::low, { "cache=yes", "demuxer-max-bytes=1536000", "cache-secs=10" } },
        { Level::medium, { "cache=yes", "demuxer-max-bytes=3072000", "cache-secs=10" } },
        { Level::high, { "cache=yes", "demuxer-max-bytes=6144000", "cache-secs=12" } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(texts(MPVOptions::cacheOptions(c.level)), c.expected) << toRaw(c.level).toStdString();
}

// Font sizes go from 36 (small) through 48 (default), 60 (large) and 72 (extraLarge); the position
// maps to 10 (top), 50 (center) or 95 (the default).
TEST(MPVOptions, SubtitleStyleFromTheSettings)
{
    SubtitleSettings defaults;
    SubtitleSettings plain;
    plain.fontSize = Size::extraLarge;
    plain.fontName = QStringLiteral("Comic Sans");
    plain.textColor = Colour::cyan;
    plain.backgroundColor = Colour::transparent;
    plain.backgroundOpacity = 0.9;
    plain.bold = true;
    // With the outline off the border size is 0 and no sub-border-color entry is sent at all.
    plain.outline = false;
    plain.position = Position::center;
    SubtitleSettings boxed;
    boxed.fontSize = Size::small;
    boxed.textColor = Colour::green;
    boxed.backgroundColor = Colour::black;
    boxed.backgroundOpacity = 1.0;
    boxed.outlineColor = Colour::yellow;
    boxed.position = Position::top;

    const struct
    {
        const char *name;
        SubtitleSettings settings;
        QStringList expected;
    } cases[] = {
        { "defaults", defaults,
            { "sub-font-size=48", "sub-color=#FFFFFFFF", "sub-back-color=#B2000000", "sub-border-size=2",
                "sub-border-color=#FF000000", "sub-bold=no", "sub-shadow-offset=2",
                "sub-shadow-color=#80000000", "sub-pos=95" } },
        { "no outline, no background", // no border colour then; the font name never goes to libmpv
            plain,
            { "sub-font-size=72", "sub-color=#FF00FFFF", "sub-back-color=#00000000", "sub-border-size=0",
                "sub-bold=yes", "sub-shadow-offset=2", "sub-shadow-color=#80000000", "sub-pos=50" } },
        { "opaque black box", boxed,
            { "sub-font-size=36", "sub-color=#FF00FF00", "sub-back-color=#FF000000", "sub-border-size=2",
                "sub-border-color=#FFFFFF00", "sub-bold=no", "sub-shadow-offset=2",
                "sub-shadow-color=#80000000", "sub-pos=10" } },
    };
    // In the colour texts the first two hex digits are alpha: a transparent background stays
    // #00000000 despite an opacity of 0.9.
    for (const auto &c : cases)
        EXPECT_EQ(texts(MPVOptions::subtitleStyle(c.settings)), c.expected) << c.name;

    EXPECT_EQ(MPVOptions::subtitleFontSize(Size::large), 60);
}

// Alpha is the opacity times 255 with the fraction dropped: 0.5 gives 127.5, written 7F.
TEST(MPVOptions, BackgroundColourCarriesTheOpacityAsAlpha)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        Colour colour;
        double opacity;
        const char *expected;
    } cases[] = {
        { Colour::transparentBlack, 0.7, "#B2000000" }, // 178.5, the fraction dropped
        { Colour::transparent, 0.7, "#00000000" }, // whatever the opacity
        { Colour::transparent, 1.0, "#00000000" },
        { Colour::yellow, 0.5, "#7FFFFF00" },
        { Colour::white, 0.0, "#00FFFFFF" },
        { Colour::black, 1.0, "#FF000000" },
        // Stored values outside the range: the nearest end, or the default.
        { Colour::black, 1.7, "#FF000000" },
        { Colour::black, -0.3, "#00000000" },
        { Colour::black, nan, "#B2000000" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(MPVOptions::backgroundColor(c.colour, c.opacity), QString::fromLatin1(c.expected))
            << toRaw(c.colour).toStdString() << " " << c.opacity;
}

// Whole numbers keep a ".0"; the others keep every digit needed for the text to parse back to
// exactly the same double.
TEST(MPVOptions, CommandNumbersReadBackExactly)
{
    const struct
    {
        double value;
        const char *expected;
    } cases[] = {
        { 125, "125.0" },
        { 10.5, "10.5" },
        { 0, "0.0" },
        { 3.14159, "3.14159" },
        { 0.1, "0.1" },
        { 1234567.25, "1234567.25" },
        { 7200.000001, "7200.000001" },
    };
    for (const auto &c : cases) {
        const QString text = MPVOptions::commandNumber(c.value);
        EXPECT_EQ(text, QString::fromLatin1(c.expected)) << c.value;
        // The exact equality, not a tolerance, is what proves that no digit was lost, as
        // 7200.000001 would show.
        EXPECT_EQ(text.toDouble(), c.value) << c.value;
    }
}
