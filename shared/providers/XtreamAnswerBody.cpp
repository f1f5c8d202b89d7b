/*
 * Gathers an answer's bytes into one array whose allocated size runs ahead of the count taken.
 * expect reserves the announced length up front, take copies whatever the device has ready into
 * the spare room, and release hands over exactly the bytes taken.
 */
#include "shared/providers/XtreamAnswerBody.h"

#include "shared/platform/EagerMemory.h"

#include <QIODevice>

#include <algorithm>
#include <utility>

namespace {

constexpr qint64 kFirstRoom = 64 * 1024;

} // namespace

void XtreamAnswerBody::expect(qint64 announced, qint64 limit)
{
    if (announced > 0 && (limit <= 0 || announced <= limit))
        makeRoom(announced);
}

void XtreamAnswerBody::take(QIODevice &source)
{
    for (;;) {
        const qint64 ready = source.bytesAvailable();
        if (ready <= 0)
            return;
        makeRoom(m_size + ready);
        const qint64 read = source.read(m_bytes.data() + m_size, ready);
        if (read <= 0)
            return;
        m_size += read;
    }
}

QByteArray XtreamAnswerBody::release()
{
    // The array is usually larger than the bytes taken, so the unused room is cut off before it is
    // handed out.
    m_bytes.truncate(m_size);
    m_size = 0;
    return std::exchange(m_bytes, QByteArray());
}

void XtreamAnswerBody::makeRoom(qint64 needed)
{
    if (needed <= m_bytes.size())
        return;
    // Grows to at least the need, otherwise doubles, and never goes below 64 KiB. With 65536 bytes
    // allocated and 70000 needed, max(70000, 131072, 65536) gives 131072.
    const qint64 room = std::max({ needed, qint64(m_bytes.size()) * 2, kFirstRoom });
    m_bytes.resize(room);
    EagerMemory::preferHugePages(m_bytes.data(), std::size_t(m_bytes.size()));
}
