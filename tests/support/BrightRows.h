#pragma once

#include <QImage>

// The height in rows of what is drawn bright on a dark picture (subtitle
// letters over a black film); 0 when nothing is.
inline int brightRowsHeight(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(line[x]) > 160) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    return first < 0 ? 0 : last - first + 1;
}
