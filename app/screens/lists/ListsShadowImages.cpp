/*
 * Shadow pictures are named by a text key that holds the size, radius, blur and colour.
 * ListsShadowImages::url builds such an address and installs the provider on the engine that asks.
 * The provider parses the key back with fromKey and paints the shape. key and fromKey must agree
 * on the "WxH/radius/blur/AARRGGBB" form.
 */
#include "ListsShadowImages.h"

#include "app/kit/ShadowRings.h"

#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// Number of rings in each shadow; each ring gets 1/kRings of the colour's alpha.
constexpr int kRings = 6;

} // namespace

QString ListsShadowShape::key() const
{
    // Whole hundredths: sizes from layouts carry float noise that would
    // otherwise make a new picture for the same shape.
    const auto number = [](qreal value) { return QString::number(std::round(value * 100) / 100, 'g', 10); };
    // HexArgb names start with '#'; mid(1) drops it so the address has no fragment mark, and
    // fromKey then expects exactly eight hex digits.
    return QStringLiteral("%1x%2/%3/%4/%5")
        .arg(number(size.width()), number(size.height()), number(radius), number(blur),
             color.name(QColor::HexArgb).mid(1));
}

std::optional<ListsShadowShape> ListsShadowShape::fromKey(const QString &key)
{
    const QStringList parts = key.split(QLatin1Char('/'));
    if (parts.size() != 4)
        return std::nullopt;
    const QStringList size = parts[0].split(QLatin1Char('x'));
    if (size.size() != 2)
        return std::nullopt;
    // One flag per parsed number; any failed parse, or a colour that is not eight digits long,
    // rejects the key.
    bool ok[5] = {};
    ListsShadowShape shape;
    shape.size = QSizeF(size[0].toDouble(&ok[0]), size[1].toDouble(&ok[1]));
    shape.radius = parts[1].toDouble(&ok[2]);
    shape.blur = parts[2].toDouble(&ok[3]);
    const uint argb = parts[3].toUInt(&ok[4], 16);
    if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) || parts[3].size() != 8)
        return std::nullopt;
    // A malformed or hand-made address with an empty size or a negative radius or blur paints
    // nothing.
    if (shape.size.isEmpty() || shape.radius < 0 || shape.blur < 0)
        return std::nullopt;
    shape.color = QColor::fromRgba(argb);
    return shape;
}

QImage ListsShadowShape::paint() const
{
    // Rounded up so the blur margin fits; a 100x60 shape with blur 12 gives 112x72 pixels.
    const QSize pixels(int(std::ceil(size.width() + blur)), int(std::ceil(size.height() + blur)));
    if (size.isEmpty() || pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor ring = color;
    // Each layer gets one sixth of the colour's alpha, so where all six layers overlap the shadow
    // reaches the colour's own opacity.
    ring.setAlphaF(color.alphaF() / kRings);
    painter.setBrush(ring);
    // The kit's soft shadow layers, moved so that the outermost starts at 0.
    for (const ShadowRings::Layer &layer : ShadowRings::layers(size, blur, radius, kRings))
        painter.drawRoundedRect(layer.rect.translated(blur / 2, blur / 2), layer.radius, layer.radius);
    return image;
}

ListsShadowImageProvider::ListsShadowImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{ }

QImage ListsShadowImageProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    const std::optional<ListsShadowShape> shape = ListsShadowShape::fromKey(id);
    // A key that does not parse gives a null image, and its empty size is reported.
    QImage image = shape ? shape->paint() : QImage();
    if (size)
        *size = image.size();
    return image;
}

QUrl ListsShadowImages::url(qreal width, qreal height, qreal radius, qreal blur, const QColor &color) const
{
    // The engine that asks gets the provider of the pictures (it owns it).
    if (QQmlEngine *engine = qmlEngine(this)) {
        const QString name = QString::fromLatin1(ListsShadowImageProvider::name);
        // Checked first so each engine gets a single provider even though url runs once for every
        // item.
        if (!engine->imageProvider(name))
            engine->addImageProvider(name, new ListsShadowImageProvider);
    }
    // The !(x > 0) form also rejects NaN sizes.
    if (!(width > 0) || !(height > 0))
        return {};
    // A negative radius or blur is clamped to zero, so fromKey will accept the key.
    const ListsShadowShape shape { QSizeF(width, height), std::max<qreal>(radius, 0), std::max<qreal>(blur, 0), color };
    return QUrl(QStringLiteral("image://%1/%2").arg(QLatin1String(ListsShadowImageProvider::name), shape.key()));
}
