#include "app/playback/vlc/RepeatedPictureFilter.h"

#include <QVideoFrameFormat>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A picture of `size` filled with `value`, one byte changed at `poke` when
// it is not negative, as libvlc draws into the pictures it is given.
QVideoFrame picture(QSize size, unsigned char value, int poke = -1)
{
    QVideoFrame frame(QVideoFrameFormat(size, QVideoFrameFormat::Format_BGRX8888));
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    std::memset(frame.bits(0), value, size_t(frame.mappedBytes(0)));
    if (poke >= 0)
        frame.bits(0)[poke] = static_cast<uchar>(value + 1);
    frame.unmap();
    return frame;
}

struct Step
{
    QVideoFrame picture;
    bool repeat;
};

struct Case
{
    const char *name;
    std::vector<Step> steps;
};

} // namespace

// What a paused player shows again is held back; every new picture goes
// through, also when it differs from the last one in a single byte, in its
// size or after pictures that were held back.
TEST(RepeatedPictureFilter, HoldsBackOnlyPicturesThatRepeatTheLastOneLetThrough)
{
    const QSize size(64, 36);
    const int lastByte = 64 * 36 * 4 - 1;
    const Case cases[] = {
        { "the first picture goes through", { { picture(size, 10), false } } },
        { "a paused player's picture drawn again and again",
            { { picture(size, 10), false }, { picture(size, 10), true }, { picture(size, 10), true } } },
        { "the same picture object again",
            [&] {
                const QVideoFrame same = picture(size, 10);
                return std::vector<Step> { { same, false }, { same, true } };
            }() },
        { "playing: each picture differs",
            { { picture(size, 10), false }, { picture(size, 11), false }, { picture(size, 12), false } } },
        { "a change in the last byte only",
            { { picture(size, 10), false }, { picture(size, 10, lastByte), false } } },
        { "a change in the first byte only",
            { { picture(size, 10), false }, { picture(size, 10, 0), false } } },
        { "a seek while paused lands on another picture, then rests on it",
            { { picture(size, 10), false }, { picture(size, 10), true }, { picture(size, 20), false },
                { picture(size, 20), true } } },
        { "back to an earlier picture after another one",
            { { picture(size, 10), false }, { picture(size, 20), false }, { picture(size, 10), false } } },
        { "another size with the same fill",
            { { picture(size, 10), false }, { picture(QSize(32, 18), 10), false },
                { picture(QSize(32, 18), 10), true } } },
        { "an empty picture is never a repeat", { { QVideoFrame(), false }, { QVideoFrame(), false } } },
    };
    for (const Case &c : cases) {
        RepeatedPictureFilter filter;
        for (size_t i = 0; i < c.steps.size(); ++i)
            EXPECT_EQ(filter.isRepeat(c.steps[i].picture), c.steps[i].repeat) << c.name << ", picture " << i;
    }
}

// A new video output (libvlc set up its pictures again) shows its first
// picture even when it repeats the last one of the output before.
TEST(RepeatedPictureFilter, LetsThroughTheFirstPictureAfterAReset)
{
    RepeatedPictureFilter filter;
    EXPECT_FALSE(filter.isRepeat(picture(QSize(16, 16), 5)));
    EXPECT_TRUE(filter.isRepeat(picture(QSize(16, 16), 5)));
    filter.reset();
    EXPECT_FALSE(filter.isRepeat(picture(QSize(16, 16), 5)));
    EXPECT_TRUE(filter.isRepeat(picture(QSize(16, 16), 5)));
}
