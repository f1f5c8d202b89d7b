#pragma once

#include "shared/persistence/AppSettings.h"

#include <QList>
#include <QString>

// One option handed to libmpv before a handle is initialised (or, for the
// subtitle style, to a running handle).
struct MPVOption
{
    QString name;
    QString value;

    friend bool operator==(const MPVOption &, const MPVOption &) = default;
};

// The options the libmpv engine gives every new handle, in the order they
// are set: the fixed list that turns off everything interactive or external
// and keeps the client render interface as the only video output, the cache
// options of a buffering level, and the subtitle style of the subtitle
// settings. Pure functions; the engine sets them.
class MPVOptions
{
public:
    // The 25 fixed options.
    static QList<MPVOption> fixedOptions();
    // "cache" alone for `off`; otherwise "cache", "demuxer-max-bytes",
    // "cache-secs".
    static QList<MPVOption> cacheOptions(AppSettings::BufferLevel level);
    // "sub-font-size", "sub-color", "sub-back-color", "sub-border-size"
    // (and "sub-border-color" with an outline), "sub-bold",
    // "sub-shadow-offset", "sub-shadow-color", "sub-pos". The font name is
    // not passed on.
    static QList<MPVOption> subtitleStyle(const SubtitleSettings &settings);

    // 36, 48, 60, 72.
    static int subtitleFontSize(SubtitleSettings::SubtitleFontSize size);
    // "sub-pos" in percent of the screen height: 10, 50, 95.
    static int subtitlePosition(SubtitleSettings::SubtitlePosition position);
    // "#AARRGGBB" of a background colour at an opacity from 0 to 1; an
    // opacity outside that range counts as the nearest end, one that is not
    // a number as the default 0.7. `transparent` is always "#00000000".
    static QString backgroundColor(SubtitleSettings::SubtitleColor color, double opacity);

    // A number in a libmpv command: the shortest decimal text that reads
    // back as the same double, with at least one digit after the point
    // ("125.0", "10.5").
    static QString commandNumber(double value);
};
