#include "app/kit/DecodedImages.h"
#include "app/kit/RoundedZoomImage.h"

#include <QPainter>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// A 180 × 270 poster: green, with a 4-pixel black frame.
QImage framedPoster()
{
    QImage image(180, 270, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.fillRect(QRect(4, 4, 172, 262), Qt::green);
    return image;
}

QImage drawn(RoundedZoomImage &view)
{
    QImage canvas(int(view.width()), int(view.height()), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    view.paint(&painter);
    return canvas;
}

} // namespace

TEST(RoundedZoomImage, ThePictureCoversTheItemAndGrowsAboutItsCentre)
{
    struct Case
    {
        QSizeF image, item;
        qreal zoom;
        QRectF target;
    };
    const Case cases[] = {
        { { 180, 270 }, { 180, 270 }, 1, { 0, 0, 180, 270 } },
        { { 180, 270 }, { 180, 270 }, 1.02, { -1.8, -2.7, 183.6, 275.4 } },
        { { 100, 200 }, { 180, 270 }, 1, { 0, -45, 180, 360 } }, // too tall: cut top and bottom
        { { 400, 200 }, { 180, 270 }, 1, { -180, 0, 540, 270 } }, // too wide: cut the sides
        { { 0, 0 }, { 180, 270 }, 1, {} },
    };
    for (const Case &c : cases) {
        const QRectF target = RoundedZoomImage::targetRect(c.image, c.item, c.zoom);
        EXPECT_NEAR(target.x(), c.target.x(), 1e-9) << c.zoom;
        EXPECT_NEAR(target.y(), c.target.y(), 1e-9) << c.zoom;
        EXPECT_NEAR(target.width(), c.target.width(), 1e-9) << c.zoom;
        EXPECT_NEAR(target.height(), c.target.height(), 1e-9) << c.zoom;
    }
}

// Enlarged, the picture still ends at the rounded outline: its corners
// stay clear (whatever lies behind shows there), and the enlargement pushes
// the picture's own edges out of sight.
TEST(RoundedZoomImage, AnEnlargedPictureStaysInsideTheRoundedOutline)
{
    DecodedImages images(10, 1 << 24);
    const QUrl source = DecodedImages::imageUrl(QStringLiteral("/posters/one.png"), QSize(180, 270));
    images.insert(DecodedImages::keyOf(source), framedPoster());

    RoundedZoomImage view(images);
    view.setSize(QSizeF(180, 270));
    view.setRadius(12);
    QSignalSpy ready(&view, &RoundedZoomImage::readyChanged);
    view.setSource(source);
    ASSERT_TRUE(view.isReady());
    EXPECT_EQ(ready.count(), 1);

    const auto alpha = [](const QImage &image, int x, int y) { return qAlpha(image.pixel(x, y)); };
    const auto isGreen = [](const QImage &image, int x, int y) {
        const QRgb p = image.pixel(x, y);
        return qGreen(p) > 200 && qRed(p) < 40 && qBlue(p) < 40 && qAlpha(p) == 255;
    };
    const auto isBlack = [](const QImage &image, int x, int y) {
        const QRgb p = image.pixel(x, y);
        return qGreen(p) < 40 && qAlpha(p) == 255;
    };
    for (const qreal zoom : { 1.0, 1.02, 1.1 }) {
        view.setZoom(zoom);
        const QImage image = drawn(view);
        SCOPED_TRACE(zoom);
        // Outside the arcs of the four corners.
        for (const QPoint corner : { QPoint(0, 0), QPoint(1, 1), QPoint(179, 0), QPoint(0, 269), QPoint(178, 268) })
            EXPECT_EQ(alpha(image, corner.x(), corner.y()), 0) << corner.x() << "," << corner.y();
        EXPECT_LT(alpha(image, 2, 2), 60) << "just outside the arc";
        EXPECT_TRUE(isGreen(image, 90, 135));
        EXPECT_TRUE(isGreen(image, 6, 6)) << "inside the arc";
    }
    // At its own size the frame shows at the edge; enlarged by a tenth it
    // has grown out of the outline.
    view.setZoom(1);
    EXPECT_TRUE(isBlack(drawn(view), 1, 135));
    view.setZoom(1.1);
    EXPECT_TRUE(isGreen(drawn(view), 1, 135));
}

TEST(RoundedZoomImage, APictureNotInMemoryDrawsNothing)
{
    DecodedImages images(10, 1 << 24);
    RoundedZoomImage view(images);
    view.setSize(QSizeF(180, 270));
    view.setRadius(12);
    view.setSource(DecodedImages::imageUrl(QStringLiteral("/posters/absent.png"), QSize(180, 270)));
    EXPECT_FALSE(view.isReady());
    const QImage image = drawn(view);
    EXPECT_EQ(qAlpha(image.pixel(90, 135)), 0);
}
