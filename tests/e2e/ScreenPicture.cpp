/*
 * Both helpers read RGB32 copies of the pictures and look only at every second pixel of every
 * second line inside a region. A null region means the whole picture, and any other region is
 * clipped to it first. distinctColours counts the different colours it meets, ignoring alpha.
 * changedShare gives the fraction of sampled points whose colour moved by more than a fixed
 * tolerance.
 */
#include "ScreenPicture.h"

#include <QSet>

#include <cstdlib>

namespace ScreenPicture {

namespace {

QRect within(const QImage &image, const QRect &region)
{
    // A region partly outside the picture keeps only its inside part; one wholly outside becomes
    // empty, so the loops below sample nothing.
    return region.isNull() ? image.rect() : region.intersected(image.rect());
}

} // namespace

int distinctColours(const QImage &image, const QRect &region)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRect r = within(rgb, region);
    QSet<QRgb> colours;
    for (int y = r.top(); y <= r.bottom(); y += 2) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        // The mask drops the alpha byte, so one colour counts once whatever its alpha.
        for (int x = r.left(); x <= r.right(); x += 2)
            colours.insert(line[x] & 0xFFFFFF);
    }
    return int(colours.size());
}

double changedShare(const QImage &a, const QImage &b, const QRect &region)
{
    // Pictures of different sizes, or a null one, count as unchanged.
    if (a.size() != b.size() || a.isNull())
        return 0;
    const QImage ra = a.convertToFormat(QImage::Format_RGB32);
    const QImage rb = b.convertToFormat(QImage::Format_RGB32);
    const QRect r = within(ra, region);
    qint64 sampled = 0;
    qint64 changed = 0;
    for (int y = r.top(); y <= r.bottom(); y += 2) {
        const QRgb *la = reinterpret_cast<const QRgb *>(ra.constScanLine(y));
        const QRgb *lb = reinterpret_cast<const QRgb *>(rb.constScanLine(y));
        for (int x = r.left(); x <= r.right(); x += 2) {
            ++sampled;
            // d is the summed channel difference, 0 to 765: (10,10,10) against (20,20,20) gives 30
            // and counts as changed, while (18,18,18) against (10,10,10) gives 24 and does not.
            const int d = std::abs(qRed(la[x]) - qRed(lb[x])) + std::abs(qGreen(la[x]) - qGreen(lb[x]))
                + std::abs(qBlue(la[x]) - qBlue(lb[x]));
            changed += d > 24 ? 1 : 0;
        }
    }
    // An empty clipped region samples nothing and yields 0 rather than dividing by zero.
    return sampled ? double(changed) / double(sampled) : 0;
}

} // namespace ScreenPicture
