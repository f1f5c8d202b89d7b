#pragma once

#include <QtGlobal>

// The most bytes one download of each kind may bring (after any transfer
// compression is undone). Real catalogues stay far below them: a playlist
// of 315,000 entries is about 100 MiB, a 7-day guide of 3,000 channels
// about 250 MiB, a film list of 150,000 entries about 90 MiB.
struct DownloadLimits
{
    static constexpr qint64 mebibyte = qint64(1) << 20;
    static constexpr qint64 playlistBytes = 1024 * mebibyte;
    static constexpr qint64 guideBytes = 1024 * mebibyte;
    static constexpr qint64 xtreamAnswerBytes = 512 * mebibyte;
    static constexpr qint64 imageBytes = 20 * mebibyte;
    static constexpr qint64 subtitleBytes = 10 * mebibyte;
};
