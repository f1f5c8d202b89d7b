#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QQuickImageProvider>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Soft shadows as pictures. A shadow is rings of one colour around a
// rounded shape, each ring `blur / rings` wider than the one inside it and
// `1 / rings` of the colour's opacity, so that they fade out over `blur`
// points. Drawn once, by the image provider's thread, into a picture shared
// by every item of the same shape and colour (a page of tiles then draws all
// its shadows from one texture, in one batch), instead of six translucent
// rounded rectangles per item, a texture of each item's own or a blur worked
// out on the main thread.
struct ShadowPicture
{
    QSizeF size; // the shape casting the shadow
    qreal radius = 0;
    qreal blur = 0;
    QColor color;
    // When set, the shape itself, this far above its shadow, is cut out of
    // the picture: the halo of a see-through shape, which would otherwise
    // show its own shadow through it.
    std::optional<qreal> cutOffsetY {};

    // The picture's address within the provider ("image://shadow/<key>").
    QString key() const;
    // The shape a key names; none when it is not one.
    static std::optional<ShadowPicture> fromKey(const QString &key);

    // The picture: `blur` wider and taller than the shape, the shape's
    // top-left corner at (blur / 2, blur / 2).
    QImage paint() const;
};

class ShadowImageProvider : public QQuickImageProvider
{
public:
    static constexpr const char *name = "shadow";

    ShadowImageProvider();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

// The addresses of the shadow pictures for QML; the engine that asks for one
// gets the provider.
class ShadowImages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // "image://shadow/…" for the shape; empty for an empty shape.
    Q_INVOKABLE QUrl url(qreal width, qreal height, qreal radius, qreal blur, const QColor &color) const;
    // The same with the shape, `offsetY` above its shadow, cut out.
    Q_INVOKABLE QUrl haloUrl(
        qreal width, qreal height, qreal radius, qreal blur, const QColor &color, qreal offsetY) const;

private:
    QUrl address(qreal width, qreal height, qreal radius, qreal blur, const QColor &color,
        std::optional<qreal> cutOffsetY) const;
};
