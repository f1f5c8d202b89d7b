/*
 * Builds the name/value option lists that the libmpv engine sets on a handle: a fixed list, cache
 * options derived from a buffering level, and the subtitle style derived from subtitle settings.
 * Small helpers map settings enums to the numbers and colour texts that libmpv reads, and format
 * doubles for command arguments. The functions keep no state, and each call returns a fresh list.
 */
#include "app/playback/mpv/MPVOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Option names are plain ASCII literals, so Latin-1 conversion keeps them unchanged.
MPVOption option(const char *name, const QString &value)
{
    return MPVOption { QString::fromLatin1(name), value };
}

MPVOption option(const char *name, const char *value)
{
    return option(name, QString::fromLatin1(value));
}

// The base number behind a buffering level's cache options.
int cacheBase(AppSettings::BufferLevel level)
{
    switch (level) {
    case AppSettings::BufferLevel::off:
        return 0;
    case AppSettings::BufferLevel::low:
        return 1500;
    case AppSettings::BufferLevel::medium:
        return 3000;
    case AppSettings::BufferLevel::high:
        return 6000;
    }
    // Reached only for a value outside the listed cases; it falls back to the medium base.
    return 3000;
}

} // namespace

QList<MPVOption> MPVOptions::fixedOptions()
{
    return {
        option("terminal", "no"),
        option("config", "no"),
        option("idle", "yes"),
        option("keep-open", "no"),
        option("input-builtin-bindings", "no"),
        option("input-builtin-dragging", "no"),
        option("input-media-keys", "no"),
        option("input-terminal", "no"),
        option("input-default-bindings", "no"),
        option("input-vo-keyboard", "no"),
        option("osc", "no"),
        option("load-scripts", "no"),
        option("load-console", "no"),
        option("load-stats-overlay", "no"),
        option("load-auto-profiles", "no"),
        option("autoload-files", "no"),
        option("ytdl", "no"),
        option("osd-level", "0"),
        option("msg-level", "all=warn"),
        option("vo", "libmpv"),
        option("hwdec", "auto-safe"),
        option("video-sync", "audio"),
        option("framedrop", "vo"),
        option("interpolation", "no"),
        option("vd-lavc-dr", "yes"),
    };
}

QList<MPVOption> MPVOptions::cacheOptions(AppSettings::BufferLevel level)
{
    // With the cache off, no size or duration options are sent at all.
    if (level == AppSettings::BufferLevel::off)
        return { option("cache", "no") };
    const int base = cacheBase(level);
    // Worked numbers: low 1500 gives 1536000 bytes and max(10, 3) = 10 seconds; medium 3000 gives
    // 3072000 bytes and 10 seconds; high 6000 gives 6144000 bytes and 12 seconds. The product is
    // computed in 64 bits.
    return {
        option("cache", "yes"),
        option("demuxer-max-bytes", QString::number(qint64(base) * 1024)),
        option("cache-secs", QString::number(std::max(10, base / 500))),
    };
}

int MPVOptions::subtitleFontSize(SubtitleSettings::SubtitleFontSize size)
{
    using S = SubtitleSettings::SubtitleFontSize;
    switch (size) {
    case S::small:
        return 36;
    case S::medium:
        return 48;
    case S::large:
        return 60;
    case S::extraLarge:
        return 72;
    }
    // Fallback for an out-of-range value, matching the medium case.
    return 48;
}

int MPVOptions::subtitlePosition(SubtitleSettings::SubtitlePosition position)
{
    using P = SubtitleSettings::SubtitlePosition;
    switch (position) {
    case P::top:
        return 10;
    case P::center:
        return 50;
    case P::bottom:
        return 95;
    }
    // Fallback for an out-of-range value, matching the bottom case.
    return 95;
}

QString MPVOptions::backgroundColor(SubtitleSettings::SubtitleColor color, double opacity)
{
    if (color == SubtitleSettings::SubtitleColor::transparent)
        return QStringLiteral("#00000000");
    if (std::isnan(opacity))
        opacity = SubtitleSettings().backgroundOpacity;
    opacity = std::clamp(opacity, 0.0, 1.0);
    const int alpha = int(opacity * 255); // the fraction is dropped: 0.7 gives B2
    // Alpha is padded to two hex digits, so opacity 0.05 gives 12, which is "0C". The colour's hex
    // text follows it, and the whole string is upper-cased.
    return QStringLiteral("#%1%2").arg(alpha, 2, 16, QLatin1Char('0')).arg(hexValue(color)).toUpper();
}

QList<MPVOption> MPVOptions::subtitleStyle(const SubtitleSettings &settings)
{
    QList<MPVOption> options;
    options << option("sub-font-size", QString::number(subtitleFontSize(settings.fontSize)));
    // The "#FF" prefix sets full alpha in libmpv's #AARRGGBB form, so the text colour ignores the
    // background opacity.
    options << option("sub-color", QStringLiteral("#FF") + hexValue(settings.textColor));
    options << option(
        "sub-back-color", backgroundColor(settings.backgroundColor, settings.backgroundOpacity));
    if (settings.outline) {
        options << option("sub-border-size", "2");
        options << option("sub-border-color", QStringLiteral("#FF") + hexValue(settings.outlineColor));
    } else {
        // Without an outline no border colour is sent; a size of 0 hides the border.
        options << option("sub-border-size", "0");
    }
    options << option("sub-bold", settings.bold ? "yes" : "no");
    options << option("sub-shadow-offset", "2");
    options << option("sub-shadow-color", "#80000000");
    options << option("sub-pos", QString::number(subtitlePosition(settings.position)));
    return options;
}

QString MPVOptions::commandNumber(double value)
{
    if (!std::isfinite(value))
        return QString::number(value); // "nan", "inf": libmpv rejects them itself
    char buffer[64];
    // Fixed notation with no precision yields the shortest text that reads back as the same
    // double; result.ptr marks its end, since to_chars writes no terminator.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    // Whole values come out without a point, so 125 becomes "125" and then "125.0".
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}
