#include "tools/demo-provider/DemoLiveFeed.h"

#include <cmath>

namespace {

constexpr int kWindowSegments = 3;

} // namespace

qint64 DemoLiveFeed::bytesAllowed(qint64 elapsedMs, qint64 clipBytes, double clipSeconds, double burstSeconds)
{
    if (clipBytes <= 0 || clipSeconds <= 0)
        return 0;
    const double seconds = burstSeconds + std::max<qint64>(elapsedMs, 0) / 1000.0;
    return qint64(std::floor(double(clipBytes) * seconds / clipSeconds));
}

QByteArray DemoLiveFeed::hlsPlaylist(
    qint64 nowMs, const QStringList &segments, int segmentSeconds, const QString &urlPrefix)
{
    if (segments.isEmpty() || segmentSeconds <= 0)
        return {};
    const qint64 count = segments.size();
    // The newest segment is the one that "airs" now; the window ends there.
    const qint64 newest = std::max<qint64>(nowMs, 0) / (qint64(segmentSeconds) * 1000);
    const qint64 first = std::max<qint64>(newest - kWindowSegments + 1, 0);
    QByteArray out = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:" + QByteArray::number(segmentSeconds)
        + "\n#EXT-X-MEDIA-SEQUENCE:"
        + QByteArray::number(first)
        // Each segment counts the discontinuities up to and including its
        // own: one before every segment k > 0 with k % count == 0.
        + "\n#EXT-X-DISCONTINUITY-SEQUENCE:" + QByteArray::number(first / count) + '\n';
    for (qint64 k = first; k <= newest; ++k) {
        if (k > first && k % count == 0)
            out += "#EXT-X-DISCONTINUITY\n";
        out += "#EXTINF:" + QByteArray::number(segmentSeconds) + ".000,\n" + urlPrefix.toUtf8()
            + segments[k % count].toUtf8() + '\n';
    }
    return out;
}
