/*
 * Decides whether bytes look like a whole encoded image from a small head, a tail and the total
 * length, without decoding. Each format is recognised by the signature at the start of the head.
 * Its own end test then runs: an end marker found in the tail, or a length field read from the
 * head compared with the size. Whatever matches no signature is accepted only as SVG text. The
 * byte-array and file entry points both cut the input to at most `headSize` and `tailSize` bytes
 * before the shared test.
 */
#include "ImageCacheFormat.h"

#include <QFile>
#include <QtEndian>

namespace {

quint32 littleEndian32(const QByteArray &bytes, qsizetype offset)
{
    // A head too short for the field reads as 0, and 0 fails the minimum each caller requires.
    if (bytes.size() < offset + 4)
        return 0;
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

// The tail without trailing blanks, line ends and zero padding.
QByteArray trimmedTail(const QByteArray &tail)
{
    // Strips from the end only; a body made only of these characters becomes empty.
    qsizetype end = tail.size();
    while (end > 0) {
        const char c = tail.at(end - 1);
        if (c != '\0' && c != ' ' && c != '\n' && c != '\r' && c != '\t')
            break;
        --end;
    }
    return tail.left(end);
}

bool isSvg(const QByteArray &head, const QByteArray &tail)
{
    QByteArray start = head;
    // The three-byte prefix is dropped before trimming and case folding, so a document that starts
    // with it still matches the openings below.
    if (start.startsWith("\xEF\xBB\xBF"))
        start.remove(0, 3);
    start = start.trimmed().toLower();
    if (!start.startsWith("<?xml") && !start.startsWith("<svg") && !start.startsWith("<!--")
        && !start.startsWith("<!doctype svg"))
        return false;
    // The closing tag must be the last text after trailing padding, so a document cut short fails.
    return trimmedTail(tail).toLower().endsWith("</svg>");
}

} // namespace

bool ImageCacheFormat::isComplete(const QByteArray &head, const QByteArray &tail, qint64 size)
{
    if (size <= 0 || head.isEmpty())
        return false;

    if (head.startsWith("\x89PNG\r\n\x1a\n")) {
        // The IEND chunk: type and its 4-byte check value close the file.
        const qsizetype iend = tail.lastIndexOf("IEND");
        // "IEND" plus its 4 check bytes must fit in the tail, so tail.size() - iend >= 8; the
        // whole file must be at least 32 bytes.
        return size >= 8 + 12 + 12 && iend >= 0 && tail.size() - iend >= 8;
    }
    if (head.startsWith("\xFF\xD8\xFF")) {
        // The end-of-image marker (entropy-coded data never holds FF D9).
        return size >= 4 && tail.contains("\xFF\xD9");
    }
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a")) {
        const QByteArray end = trimmedTail(tail);
        // A GIF ends with ';' once padding is trimmed, and must be longer than 13 bytes.
        return size > 13 && !end.isEmpty() && end.back() == ';';
    }
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP") {
        const quint32 riffSize = littleEndian32(head, 4);
        // The RIFF length counts the bytes after its first 8: a field of 1000 needs a size of at
        // least 1008, so a shorter, truncated file is refused.
        return riffSize >= 4 && qint64(riffSize) + 8 <= size;
    }
    if (head.startsWith("BM")) {
        const quint32 fileSize = littleEndian32(head, 2);
        // The stored file size may be smaller than `size` (trailing bytes are allowed) but never
        // larger.
        return fileSize >= 26 && qint64(fileSize) <= size;
    }
    if (head.startsWith(QByteArray("\0\0\1\0", 4)))
        return head.size() >= 6 && (uchar(head.at(4)) | uchar(head.at(5)) << 8) > 0 && size > 6 + 16;
    if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)))
        return size > 8;
    return isSvg(head, tail);
}

bool ImageCacheFormat::isCompleteImage(const QByteArray &bytes)
{
    // For short bodies the slices overlap: a 100-byte body gives a 64-byte head and all 100 bytes
    // as tail.
    return isComplete(bytes.left(headSize), bytes.right(tailSize), bytes.size());
}

bool ImageCacheFormat::isCompleteImageFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    const QByteArray head = file.read(headSize);
    QByteArray tail;
    // A file of at most `headSize` bytes is wholly in `head`, so it serves as the tail too and no
    // second read is made.
    if (size <= headSize) {
        tail = head;
    } else {
        // For a 3000-byte file the tail is read from offset 952; for 100 bytes, max() keeps the
        // offset at 0.
        if (!file.seek(std::max<qint64>(0, size - tailSize)))
            return false;
        tail = file.read(tailSize);
    }
    return isComplete(head, tail, size);
}
