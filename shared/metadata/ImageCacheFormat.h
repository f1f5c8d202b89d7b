#pragma once

#include <QByteArray>
#include <QString>

// Recognises complete encoded images without decoding them: the body must
// begin with the signature of a format the views decode (PNG, JPEG, GIF,
// WebP, BMP, ICO, TIFF, SVG) and, where the format marks its end, end with
// it. An error page, an empty body or a file cut short is refused.
class ImageCacheFormat
{
public:
    static bool isCompleteImage(const QByteArray &bytes);
    // The same test on a file, reading only its first and last bytes.
    static bool isCompleteImageFile(const QString &path);

    static constexpr qsizetype headSize = 64;
    static constexpr qsizetype tailSize = 2048;
    // `head`: the first bytes (up to headSize), `tail`: the last bytes (up to
    // tailSize), `size`: the whole length.
    static bool isComplete(const QByteArray &head, const QByteArray &tail, qint64 size);
};
