/*
 * Draws a decoded picture from DecodedImages memory filling a rounded rectangle, zoomed about the
 * centre. setSource only looks the picture up; nothing here decodes, so a picture not in memory
 * leaves ready false until the source is set again. paint maps the picture onto targetRect through
 * a brush transform and fills the rounded shape with it.
 */
#include "RoundedZoomImage.h"

#include "DecodedImages.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

// The default constructor uses the shared cache.
RoundedZoomImage::RoundedZoomImage(QQuickItem *parent)
    : RoundedZoomImage(DecodedImages::shared(), parent)
{ }

RoundedZoomImage::RoundedZoomImage(DecodedImages &images, QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_images(images)
{
    setAntialiasing(true);
}

void RoundedZoomImage::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    // Read before m_image is replaced, so readyChanged fires only when readiness flips.
    const bool wasReady = isReady();
    // An empty source, or a key that is not in memory, gives a null image.
    m_image = source.isEmpty() ? QImage() : m_images.find(DecodedImages::keyOf(source)).value_or(QImage());
    update();
    emit sourceChanged();
    if (wasReady != isReady())
        emit readyChanged();
}

void RoundedZoomImage::setZoom(qreal zoom)
{
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    m_zoom = zoom;
    update();
    emit zoomChanged();
}

void RoundedZoomImage::setRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    update();
    emit radiusChanged();
}

QRectF RoundedZoomImage::targetRect(QSizeF image, QSizeF item, qreal zoom)
{
    // An empty size on either side gives an empty rectangle.
    if (image.isEmpty() || item.isEmpty())
        return {};
    // The larger ratio makes both sides cover the item. Example: 400 × 200 into 100 × 100 at zoom
    // 1.2: 0.5 × 1.2 = 0.6, so 240 × 120 at (-70, -10).
    const qreal cover = std::max(item.width() / image.width(), item.height() / image.height()) * zoom;
    const QSizeF size = image * cover;
    return QRectF(QPointF((item.width() - size.width()) / 2, (item.height() - size.height()) / 2), size);
}

void RoundedZoomImage::paint(QPainter *painter)
{
    const QSizeF item = size();
    // A picture not in memory, or an empty item, draws nothing.
    if (m_image.isNull() || item.isEmpty())
        return;
    const QRectF target = targetRect(m_image.size(), item, m_zoom);
    // The picture fills the rounded shape as a brush: the shape's edge is
    // the only edge drawn, smooth at the corners.
    QBrush brush(m_image);
    // Maps picture pixels onto the target: translate to its corner, then scale to its size;
    // whatever lies outside the item is cut off by the shape.
    brush.setTransform(QTransform::fromTranslate(target.x(), target.y())
                           .scale(target.width() / m_image.width(), target.height() / m_image.height()));
    // The radius is kept within half the smaller side.
    const qreal r = std::clamp(m_radius, 0.0, std::min(item.width(), item.height()) / 2);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), item), r, r);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->fillPath(shape, brush);
}
