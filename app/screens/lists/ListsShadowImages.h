#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QQuickImageProvider>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The soft shadows of the lists screens as pictures. A shadow is rings of
// one colour around a rounded shape, each ring `blur / rings` wider than the
// one inside it and `1 / rings` of the colour's opacity, so that they fade
// out over `blur` points. Drawn once into a picture shared by every item of
// the same shape and colour (a page of tiles then draws all its shadows from
// one texture, in one batch), instead of six translucent rounded rectangles
// per item or a texture of each item's own.
struct ListsShadowShape
{
    QSizeF size; // the shape casting the shadow
    qreal radius = 0;
    qreal blur = 0;
    QColor color;

    // The picture's address within the provider ("image://listsshadow/<key>").
    QString key() const;
    // The shape a key names; none when it is not one.
    static std::optional<ListsShadowShape> fromKey(const QString &key);

    // The picture: `blur` wider and taller than the shape, the shape's
    // top-left corner at (blur / 2, blur / 2).
    QImage paint() const;
};

class ListsShadowImageProvider : public QQuickImageProvider
{
public:
    static constexpr const char *name = "listsshadow";

    ListsShadowImageProvider();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

// The addresses of the shadow pictures for QML; the engine that asks for one
// gets the provider.
class ListsShadowImages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // "image://listsshadow/…" for the shape; empty for an empty shape.
    Q_INVOKABLE QUrl url(qreal width, qreal height, qreal radius, qreal blur, const QColor &color) const;
};
