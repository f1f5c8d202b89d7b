#pragma once

// Pictures of generated test media as ffmpeg decodes them, to tell which
// place of a clip an engine shows.

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QTemporaryFile>

#include <cstdlib>

// The picture of the media file `path` at `seconds`, decoded by the ffmpeg
// CLI; null when it cannot be made.
inline QImage referencePicture(const QString &path, double seconds)
{
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("reference-XXXXXX.png")));
    if (!file.open())
        return {};
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
        { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-ss"),
            QString::number(seconds, 'f', 3), QStringLiteral("-i"), path, QStringLiteral("-frames:v"),
            QStringLiteral("1"), file.fileName() });
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return {};
    return QImage(file.fileName()).convertToFormat(QImage::Format_RGB32);
}

// The mean difference of two pictures' colour channels (0 to 255), the
// first scaled to the second's size.
inline double pictureDistance(const QImage &shown, const QImage &reference)
{
    if (shown.isNull() || reference.isNull())
        return 255;
    const QImage a = shown.convertToFormat(QImage::Format_RGB32)
                         .scaled(reference.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage b = reference.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            sum += std::abs(qRed(p[x]) - qRed(q[x])) + std::abs(qGreen(p[x]) - qGreen(q[x]))
                + std::abs(qBlue(p[x]) - qBlue(q[x]));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

// Whether `shown` is nearer to the picture `wanted` than to `other`.
inline bool showsRatherThan(const QImage &shown, const QImage &wanted, const QImage &other)
{
    return !shown.isNull() && pictureDistance(shown, wanted) < pictureDistance(shown, other);
}

// Lets `pump` run the events in looks of 300 ms until a look brings no new
// frame (at most twenty looks): whether the count of `frames` settled, as a
// paused picture does once the pictures on their way have arrived.
template<typename Pump> bool framesSettle(const int &frames, Pump pump)
{
    int settled = frames;
    for (int look = 0; look < 20; ++look) {
        pump(300);
        if (frames == settled)
            return true;
        settled = frames;
    }
    return false;
}
