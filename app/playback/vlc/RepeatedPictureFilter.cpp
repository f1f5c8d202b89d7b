/*
 * Compares each valid picture with the last one let through. It is a repeat when the surface
 * format matches and then every mapped plane matches in size, row stride and bytes; otherwise it
 * replaces the remembered picture.
 */
#include "app/playback/vlc/RepeatedPictureFilter.h"

#include <cstring>

namespace {

bool sameBytes(QVideoFrame a, QVideoFrame b)
{
    if (!a.map(QVideoFrame::ReadOnly))
        return false;
    // `a` is already mapped at this point, so it is unmapped before the failed comparison returns.
    if (!b.map(QVideoFrame::ReadOnly)) {
        a.unmap();
        return false;
    }
    bool same = a.planeCount() == b.planeCount();
    for (int plane = 0; same && plane < a.planeCount(); ++plane) {
        const int bytes = a.mappedBytes(plane);
        same = bytes == b.mappedBytes(plane) && a.bytesPerLine(plane) == b.bytesPerLine(plane)
            && std::memcmp(a.bits(plane), b.bits(plane), size_t(bytes)) == 0;
    }
    b.unmap();
    a.unmap();
    return same;
}

} // namespace

bool RepeatedPictureFilter::isRepeat(const QVideoFrame &picture)
{
    if (!picture.isValid())
        return false;
    if (m_last.isValid() && m_last.surfaceFormat() == picture.surfaceFormat() && sameBytes(m_last, picture))
        return true;
    m_last = picture;
    return false;
}
