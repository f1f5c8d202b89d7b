/*
 * Names, decodes and keeps pictures at a displayed size. imageUrl builds an image address from the
 * box, corner radius and path, keyOf cuts it down to the id the provider receives, and parseKey
 * turns that id back into its parts. decode reads a file shrunk just enough to cover the box, then
 * rounds its corners or converts it to a format the scene graph takes.
 */
#include "DecodedImages.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {
// This host must equal DecodedImageProvider::name, the name under which the provider is registered
// with the engine.
const QString scheme = QStringLiteral("image");
const QString provider = QStringLiteral("zumlidecoded");
} // namespace

DecodedImages &DecodedImages::shared()
{
    static DecodedImages images(countLimit, costLimit);
    return images;
}

DecodedImages::DecodedImages(qsizetype count, qint64 cost)
    : m_memory(count, cost)
{
    // Decoding competes with nothing the user waits on more than the
    // window itself: two threads at low priority.
    m_pool.setMaxThreadCount(2);
    m_pool.setThreadPriority(QThread::LowPriority);
}

QUrl DecodedImages::imageUrl(const QString &path, QSize box, int cornerRadius)
{
    QUrl url;
    url.setScheme(scheme);
    url.setHost(provider);
    const QString radius = cornerRadius > 0 ? QStringLiteral("r%1").arg(cornerRadius) : QString();
    // For "/tmp/a.jpg" at 200x300 with radius 12, the path is "/200x300r12/tmp/a.jpg"; a path
    // without a leading slash gets one.
    url.setPath(QStringLiteral("/%1x%2%3%4")
                    .arg(std::max(0, box.width()))
                    .arg(std::max(0, box.height()))
                    .arg(radius, path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path));
    return url;
}

QString DecodedImages::keyOf(const QUrl &imageUrl)
{
    // As the engine names the picture it asks the provider for.
    return imageUrl.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1);
}

bool DecodedImages::parseKey(const QString &key, QString *path, QSize *box, int *cornerRadius)
{
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    if (slash <= 0)
        return false;
    QStringView size = QStringView(key).left(slash);
    int radius = 0;
    // An 'r' starts a radius, which imageUrl writes only when it is positive; from
    // "200x300r12/tmp/a.jpg" this takes 12 and leaves "200x300".
    if (const qsizetype r = size.indexOf(QLatin1Char('r')); r >= 0) {
        bool okR = false;
        radius = size.mid(r + 1).toInt(&okR);
        if (!okR || radius <= 0)
            return false;
        size = size.left(r);
    }
    const qsizetype x = size.indexOf(QLatin1Char('x'));
    if (x <= 0)
        return false;
    bool okW = false;
    bool okH = false;
    const int w = size.left(x).toInt(&okW);
    const int h = size.mid(x + 1).toInt(&okH);
    // Negative sides are refused; the path then keeps the slash that ended the size and is
    // percent-decoded, undoing what the URL encoded.
    if (!okW || !okH || w < 0 || h < 0)
        return false;
    *path = QUrl::fromPercentEncoding(key.mid(slash).toUtf8());
    *box = QSize(w, h);
    if (cornerRadius)
        *cornerRadius = radius;
    return true;
}

QImage DecodedImages::decode(const QString &path, QSize box, int cornerRadius)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize natural = reader.size();
    // This only shrinks. A natural 4000x3000 in a 200x300 box gives sx 0.05, sy 0.1 and scale 0.1,
    // so it is read at 400x300, which covers the box; a zero side leaves the other side to decide.
    if (natural.isValid() && (box.width() > 0 || box.height() > 0)) {
        const double sx = box.width() > 0 ? double(box.width()) / natural.width() : 0;
        const double sy = box.height() > 0 ? double(box.height()) / natural.height() : 0;
        const double scale = std::max(sx, sy); // covers the box
        if (scale < 1.0) {
            reader.setScaledSize(QSize(std::max(1, int(std::ceil(natural.width() * scale))),
                std::max(1, int(std::ceil(natural.height() * scale)))));
        }
    }
    QImage image = reader.read();
    if (image.isNull())
        return image;
    // Rounding needs both sides of the box; otherwise the corners stay square.
    if (cornerRadius > 0 && box.width() > 0 && box.height() > 0)
        return rounded(image, box, cornerRadius);
    // The formats the scene graph uploads without converting.
    return image.convertToFormat(
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

QImage DecodedImages::rounded(const QImage &image, QSize box, int cornerRadius)
{
    if (image.isNull() || box.width() <= 0 || box.height() <= 0 || cornerRadius <= 0)
        return image;
    // The part of the picture an aspect-filling view shows, centred.
    const double boxAspect = double(box.width()) / box.height();
    QSize cut = image.size();
    // An image of 400x300 for a 200x300 box is wider than the box's aspect of 0.667, so cut
    // becomes 200x300 at origin (100, 0).
    if (double(image.width()) / image.height() > boxAspect)
        cut.setWidth(std::max(1, int(std::lround(image.height() * boxAspect))));
    else
        cut.setHeight(std::max(1, int(std::lround(image.width() / boxAspect))));
    const QPoint origin((image.width() - cut.width()) / 2, (image.height() - cut.height()) / 2);
    // A picture smaller than the box is enlarged to it here: the view
    // would enlarge it anyway, and enlarging a cut-out arc there would blur
    // it over several screen pixels, leaving the picture's square corner
    // half showing.
    const QSize size = cut.width() < box.width() ? box : cut;
    // The radius is given in box pixels and scaled to the result: for a 400-wide result in a
    // 200-wide box, radius 12 becomes 24, capped at half the shorter side.
    const double radius = std::min(
        cornerRadius * double(size.width()) / box.width(), std::min(size.width(), size.height()) / 2.0);

    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawPath(shape);
    // SourceIn keeps the picture only where the white rounded shape was painted, along with its
    // antialiased edge.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), image, QRectF(origin, cut));
    painter.end();
    return result;
}

qint64 DecodedImages::costOf(const QImage &image)
{
    // Four bytes a pixel, as in the 32-bit formats decode returns.
    return qint64(image.width()) * image.height() * 4;
}
