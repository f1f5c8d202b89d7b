#include "ShadowImages.h"

#include "app/kit/ShadowRings.h"

#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// Rings per picture; each one is drawn at the colour's alpha divided by this.
constexpr int kRings = 6;

} // namespace

// Example: 100.004 x 40, radius 12, blur 8, opaque black gives "100x40/12/8/ff000000", since
// 100.004 rounds to 100 and the colour name loses its leading '#'.
QString ShadowPicture::key() const
{
    // Whole hundredths: sizes from layouts carry float noise that would
    // otherwise make a new picture for the same shape.
    const auto number = [](qreal value) { return QString::number(std::round(value * 100) / 100, 'g', 10); };
    QString key = QStringLiteral("%1x%2/%3/%4/%5")
                      .arg(number(size.width()), number(size.height()), number(radius), number(blur),
                          color.name(QColor::HexArgb).mid(1));
    // A cut 4 above adds "/cut4"; a negative offset gives "/cut-4", which fromKey also reads back.
    if (cutOffsetY)
        key += QStringLiteral("/cut") + number(*cutOffsetY);
    return key;
}

std::optional<ShadowPicture> ShadowPicture::fromKey(const QString &key)
{
    const QStringList parts = key.split(QLatin1Char('/'));
    // Four parts without a cut, five with one.
    if (parts.size() != 4 && parts.size() != 5)
        return std::nullopt;
    const QStringList size = parts[0].split(QLatin1Char('x'));
    if (size.size() != 2)
        return std::nullopt;
    // One flag each for width, height, radius, blur and colour.
    bool ok[5] = {};
    ShadowPicture shape;
    shape.size = QSizeF(size[0].toDouble(&ok[0]), size[1].toDouble(&ok[1]));
    shape.radius = parts[1].toDouble(&ok[2]);
    shape.blur = parts[2].toDouble(&ok[3]);
    const uint argb = parts[3].toUInt(&ok[4], 16);
    // toUInt also accepts shorter hex, so the length check demands all four bytes of AARRGGBB.
    if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) || parts[3].size() != 8)
        return std::nullopt;
    // A width under 0.005 rounds to 0 in the key and is refused here, so its picture is null.
    if (shape.size.isEmpty() || shape.radius < 0 || shape.blur < 0)
        return std::nullopt;
    shape.color = QColor::fromRgba(argb);
    if (parts.size() == 5) {
        if (!parts[4].startsWith(QLatin1String("cut")))
            return std::nullopt;
        bool cutOk = false;
        const qreal cut = parts[4].mid(3).toDouble(&cutOk);
        if (!cutOk || !std::isfinite(cut))
            return std::nullopt;
        shape.cutOffsetY = cut;
    }
    return shape;
}

QImage ShadowPicture::paint() const
{
    // Example: 100x40 with blur 8 needs 108x48 pixels.
    const QSize pixels(int(std::ceil(size.width() + blur)), int(std::ceil(size.height() + blur)));
    if (size.isEmpty() || pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor ring = color;
    // Where all six rings overlap, the opacity reaches 1 - (1 - alpha / 6)^6.
    ring.setAlphaF(color.alphaF() / kRings);
    painter.setBrush(ring);
    // The kit's soft shadow layers, moved so that the outermost starts at 0.
    for (const ShadowRings::Layer &layer : ShadowRings::layers(size, blur, radius, kRings))
        painter.drawRoundedRect(layer.rect.translated(blur / 2, blur / 2), layer.radius, layer.radius);
    if (cutOffsetY) {
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter.setBrush(Qt::black);
        // DestinationOut with an opaque brush erases fully wherever the shape lies, drawn
        // `cutOffsetY` above its shadow's position; blur 8, cut 4 puts it at (4, 0).
        painter.drawRoundedRect(QRectF(QPointF(blur / 2, blur / 2 - *cutOffsetY), size), radius, radius);
    }
    return image;
}

// Image mode is what makes the engine call requestImage.
ShadowImageProvider::ShadowImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{ }

// The requested size is ignored: the picture comes at its painted size.
QImage ShadowImageProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    const std::optional<ShadowPicture> shape = ShadowPicture::fromKey(id);
    QImage image = shape ? shape->paint() : QImage();
    // A bad id reports the null image's empty size.
    if (size)
        *size = image.size();
    return image;
}

QUrl ShadowImages::url(qreal width, qreal height, qreal radius, qreal blur, const QColor &color) const
{
    return address(width, height, radius, blur, color, std::nullopt);
}

QUrl ShadowImages::haloUrl(
    qreal width, qreal height, qreal radius, qreal blur, const QColor &color, qreal offsetY) const
{
    // A non-finite offset becomes 0, which cuts the shape exactly over its shadow; haloUrl
    // therefore sets a cut in every case, unlike url.
    return address(width, height, radius, blur, color, std::isfinite(offsetY) ? offsetY : 0);
}

QUrl ShadowImages::address(qreal width, qreal height, qreal radius, qreal blur, const QColor &color,
    std::optional<qreal> cutOffsetY) const
{
    // The engine that asks gets the provider of the pictures (it owns it).
    if (QQmlEngine *engine = qmlEngine(this)) {
        // Looking the name up first keeps each engine at one provider.
        const QString name = QString::fromLatin1(ShadowImageProvider::name);
        if (!engine->imageProvider(name))
            engine->addImageProvider(name, new ShadowImageProvider);
    }
    // Written as !(x > 0) so that NaN is refused too; the provider is already registered by now.
    if (!(width > 0) || !(height > 0))
        return {};
    // Negative radius and blur become 0, which fromKey would otherwise refuse.
    const ShadowPicture shape {
        QSizeF(width, height), std::max<qreal>(radius, 0), std::max<qreal>(blur, 0), color, cutOffsetY
    };
    return QUrl(QStringLiteral("image://%1/%2").arg(QLatin1String(ShadowImageProvider::name), shape.key()));
}
