#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class DecodedImages;

// A decoded picture (`source`: an address of DecodedImages::imageUrl, as
// a cached image view shows it) drawn as an aspect-filling view shows it,
// enlarged `zoom` times about the item's centre and cut to the item's
// rounded rectangle of `radius`: a hover zoom that stays inside a rounded
// outline, whatever lies behind the item. Painted, so it draws the same
// under every scene-graph back end; `ready` while the picture is in memory
// (nothing is drawn otherwise).
class RoundedZoomImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal zoom READ zoom WRITE setZoom NOTIFY zoomChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool ready READ isReady NOTIFY readyChanged)

public:
    explicit RoundedZoomImage(QQuickItem *parent = nullptr);
    RoundedZoomImage(DecodedImages &images, QQuickItem *parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    qreal zoom() const { return m_zoom; }
    void setZoom(qreal zoom);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    bool isReady() const { return !m_image.isNull(); }

    // Where a picture of `image` size lands in an item of `item` size:
    // scaled to cover the item with its aspect kept, centred, then
    // enlarged `zoom` times about the item's centre.
    static QRectF targetRect(QSizeF image, QSizeF item, qreal zoom);

    void paint(QPainter *painter) override;

signals:
    void sourceChanged();
    void zoomChanged();
    void radiusChanged();
    void readyChanged();

private:
    DecodedImages &m_images;
    QUrl m_source;
    QImage m_image;
    qreal m_zoom = 1;
    qreal m_radius = 0;
};
