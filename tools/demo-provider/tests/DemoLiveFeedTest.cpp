/*
 * Checks the two timing formulas of the live feed. The first is how many bytes of a looped clip
 * may have been sent after some elapsed time. The second is which HLS segments a live playlist
 * lists at a given moment. Both depend only on the clock value passed in, so the cases give times
 * directly. The helpers split a playlist into lines, read the value of one tag, and reduce the
 * playlist to its segment addresses with a bar for each discontinuity.
 */
#include "tools/demo-provider/DemoLiveFeed.h"

#include <QList>

#include <gtest/gtest.h>

TEST(DemoLiveFeed, BytesFollowPlayTimeAfterTheBurst)
{
    // A clip of 1,000 bytes playing 10 s: 100 bytes a second.
    struct Case
    {
        qint64 elapsedMs;
        double burst;
        qint64 allowed;
    };
    // The rate is clip bytes over clip seconds, 1000 / 10 = 100 a second, and the burst adds that
    // rate times its seconds. At 1000 ms that gives 3 × 100 + 1 × 100 = 400, and at 12500 ms it
    // gives 300 + 1250 = 1550.
    const Case cases[] = {
        { 0, 3.0, 300 }, // the burst lets a player start at once
        { 1000, 3.0, 400 }, { 12500, 3.0, 1550 }, // past the clip's end: the loop goes on
        { 0, 0.0, 0 }, { -50, 0.0, 0 }, // a clock step back sends nothing new
    };
    for (const Case &c : cases)
        EXPECT_EQ(DemoLiveFeed::bytesAllowed(c.elapsedMs, 1000, 10.0, c.burst), c.allowed) << c.elapsedMs;
    // A clip with no bytes or no length allows nothing, and the burst argument may be left out.
    EXPECT_EQ(DemoLiveFeed::bytesAllowed(5000, 0, 10.0), 0);
    EXPECT_EQ(DemoLiveFeed::bytesAllowed(5000, 1000, 0.0), 0);
}

namespace {

QList<QByteArray> lines(const QByteArray &playlist)
{
    QList<QByteArray> out = playlist.split('\n');
    // The final newline would leave an empty last element, which is dropped so that it is not read
    // as a segment.
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

QByteArray tag(const QByteArray &playlist, const QByteArray &name)
{
    for (const QByteArray &line : lines(playlist)) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1);
    }
    return {};
}

QList<QByteArray> segmentsOf(const QByteArray &playlist)
{
    QList<QByteArray> out;
    for (const QByteArray &line : lines(playlist)) {
        // Tags other than the discontinuity marker are skipped, and every untagged line is a
        // segment address.
        if (!line.startsWith('#'))
            out << line;
        else if (line == "#EXT-X-DISCONTINUITY")
            out << "|";
    }
    return out;
}

} // namespace

TEST(DemoLiveFeed, TheHlsWindowSlidesOverTheLoopedSegments)
{
    const QStringList segments { QStringLiteral("s0.ts"), QStringLiteral("s1.ts"), QStringLiteral("s2.ts") };
    struct Case
    {
        qint64 nowMs;
        QByteArray sequence;
        QByteArray discontinuities;
        QList<QByteArray> listed; // "|" marks a discontinuity
    };
    // With 2-second segments, segment n = nowMs / 2000 is on air, and the window lists it and up
    // to two segments before it, looping over the three files. At 14100 ms n is 7, so segments 5,
    // 6 and 7 are s2, s0 and s1; the sequence is 5 and one wrap lies before the window.
    const Case cases[] = {
        // At the start the window is not full yet.
        { 0, "0", "0", { "/hls/s0.ts" } },
        { 3999, "0", "0", { "/hls/s0.ts", "/hls/s1.ts" } },
        { 4000, "0", "0", { "/hls/s0.ts", "/hls/s1.ts", "/hls/s2.ts" } },
        // Segment 3 is s0 again, after a discontinuity.
        { 6000, "1", "0", { "/hls/s1.ts", "/hls/s2.ts", "|", "/hls/s0.ts" } },
        { 10000, "3", "1", { "/hls/s0.ts", "/hls/s1.ts", "/hls/s2.ts" } },
        { 14100, "5", "1", { "/hls/s2.ts", "|", "/hls/s0.ts", "/hls/s1.ts" } },
    };
    for (const Case &c : cases) {
        const QByteArray playlist = DemoLiveFeed::hlsPlaylist(c.nowMs, segments, 2, QStringLiteral("/hls/"));
        EXPECT_TRUE(playlist.startsWith("#EXTM3U\n")) << c.nowMs;
        EXPECT_FALSE(playlist.contains("#EXT-X-ENDLIST")) << c.nowMs; // live: never ends
        EXPECT_EQ(tag(playlist, "#EXT-X-TARGETDURATION"), "2") << c.nowMs;
        EXPECT_EQ(tag(playlist, "#EXT-X-MEDIA-SEQUENCE"), c.sequence) << c.nowMs;
        EXPECT_EQ(tag(playlist, "#EXT-X-DISCONTINUITY-SEQUENCE"), c.discontinuities) << c.nowMs;
        EXPECT_EQ(segmentsOf(playlist), c.listed) << c.nowMs << "\n" << playlist.toStdString();
    }
    // A list with no segments gives an empty playlist rather than a header with no entries.
    EXPECT_TRUE(DemoLiveFeed::hlsPlaylist(1000, {}, 2, QStringLiteral("/hls/")).isEmpty());
}
