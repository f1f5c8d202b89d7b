#include "app/kit/ShadowImages.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The opacity the rings add up to where all of them lie over each other.
int coreAlpha(const QColor &color)
{
    const int ring = qRound(color.alphaF() / 6 * 255);
    return qRound(255 * (1 - std::pow(1 - ring / 255.0, 6)));
}

} // namespace

TEST(ShadowImages, KeyNamesTheShapeItWasMadeFrom)
{
    const ShadowPicture shapes[] = {
        { QSizeF(150, 225), 10, 12, QColor::fromRgbF(0, 0, 0, 0.32f) },
        { QSizeF(137.5, 206.25), 10, 18, QColor(0x22, 0xB8, 0xCF, 61) },
        { QSizeF(540, 310), 22, 34, QColor(0, 0, 0, 140) },
        { QSizeF(80, 38), 0, 0, QColor(Qt::transparent) },
        { QSizeF(720, 52), 16, 60, QColor(0x22, 0xB8, 0xCF, 46), 18.0 },
        { QSizeF(720, 52), 16, 60, QColor(0x22, 0xB8, 0xCF, 46), -4.5 },
    };
    for (const ShadowPicture &shape : shapes) {
        SCOPED_TRACE(shape.key().toStdString());
        const std::optional<ShadowPicture> read = ShadowPicture::fromKey(shape.key());
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->size, shape.size);
        EXPECT_EQ(read->radius, shape.radius);
        EXPECT_EQ(read->blur, shape.blur);
        EXPECT_EQ(read->color.rgba(), shape.color.rgba());
        EXPECT_EQ(read->cutOffsetY, shape.cutOffsetY);
    }
    // A width from a layout with float noise is the same picture.
    ShadowPicture noisy = shapes[0];
    noisy.size.setWidth(150.0000001);
    EXPECT_EQ(noisy.key(), shapes[0].key());
}

TEST(ShadowImages, MalformedKeysNameNoShape)
{
    const char *keys[] = {
        "",
        "150x225/10/12",
        "150x225/10/12/52000000/1",
        "150/10/12/52000000",
        "150x225/10/12/zz000000",
        "150x225/10/12/520000",
        "0x225/10/12/52000000",
        "150x225/-1/12/52000000",
        "150x225/10/-12/52000000",
        "ax225/10/12/52000000",
        "150x225/10/12/52000000/18",
        "150x225/10/12/52000000/cut",
        "150x225/10/12/52000000/cutx",
        "150x225/10/12/52000000/cut18/1",
    };
    for (const char *key : keys)
        EXPECT_FALSE(ShadowPicture::fromKey(QString::fromLatin1(key)).has_value()) << key;
}

TEST(ShadowImages, RingsFadeOutOverTheBlurAroundTheShape)
{
    const QColor accent(0x22, 0xB8, 0xCF, 0x3D);
    const ShadowPicture shape { QSizeF(150, 225), 10, 12, accent };
    const QImage image = shape.paint();
    ASSERT_EQ(image.size(), QSize(162, 237));

    // Outside the outermost ring's rounded corner nothing is drawn.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(161, 236)), 0);
    // Under the shape every ring lies: the colour at its full strength.
    const QRgb core = image.pixel(81, 118);
    EXPECT_NEAR(qAlpha(core), coreAlpha(accent), 2);
    // Six faint rings stored premultiplied in 8 bits lose a few steps of
    // each channel.
    const QColor unpremultiplied = QColor::fromRgba(qUnpremultiply(core));
    EXPECT_NEAR(unpremultiplied.red(), accent.red(), 10);
    EXPECT_NEAR(unpremultiplied.green(), accent.green(), 10);
    EXPECT_NEAR(unpremultiplied.blue(), accent.blue(), 10);

    // Across the blur, from the shape's edge outwards, it only fades; at the
    // picture's edge only the outermost ring is left.
    int previous = 255;
    for (int x = 6; x >= 0; --x) {
        const int alpha = qAlpha(image.pixel(x, 118));
        EXPECT_LE(alpha, previous) << "x " << x;
        previous = alpha;
    }
    EXPECT_GT(qAlpha(image.pixel(6, 118)), qAlpha(image.pixel(0, 118)));
    EXPECT_GT(qAlpha(image.pixel(0, 118)), 0);
    EXPECT_LT(qAlpha(image.pixel(0, 118)), coreAlpha(accent) / 3);
}

TEST(ShadowImages, ProviderDrawsTheShapeOfTheAddress)
{
    ShadowImages images;
    EXPECT_TRUE(images.url(0, 225, 10, 12, Qt::black).isEmpty());
    EXPECT_TRUE(images.url(150, -1, 10, 12, Qt::black).isEmpty());

    const QUrl url = images.url(150, 225, 10, 12, QColor(0, 0, 0, 82));
    ASSERT_EQ(url.scheme(), QStringLiteral("image"));
    EXPECT_EQ(url.host(), QString::fromLatin1(ShadowImageProvider::name));

    ShadowImageProvider provider;
    QSize size;
    const QImage image = provider.requestImage(url.path().mid(1), &size, QSize());
    EXPECT_EQ(size, QSize(162, 237));
    EXPECT_EQ(image, (ShadowPicture { QSizeF(150, 225), 10, 12, QColor(0, 0, 0, 82) }.paint()));

    size = QSize(1, 1);
    EXPECT_TRUE(provider.requestImage(QStringLiteral("nothing"), &size, QSize()).isNull());
    EXPECT_TRUE(size.isEmpty());
}

TEST(ShadowImages, HaloHasTheSeeThroughShapeCutOut)
{
    // A 200 x 40 bar, its shadow 18 points lower, fading over 60 points.
    const QColor accent(0x22, 0xB8, 0xCF, 46);
    const ShadowPicture solid { QSizeF(200, 40), 16, 60, accent };
    ShadowPicture halo = solid;
    halo.cutOffsetY = 18;
    const QImage full = solid.paint();
    const QImage cut = halo.paint();
    ASSERT_EQ(cut.size(), QSize(260, 100));
    ASSERT_EQ(full.size(), cut.size());

    // The bar lies at (30, 12) - (230, 52) of the picture: nothing of the
    // shadow shows through it, right up to its rounded corners.
    for (const QPoint inside : { QPoint(130, 30), QPoint(32 + 5, 14 + 5), QPoint(227 - 5, 49 - 5),
             QPoint(130, 13), QPoint(130, 51) })
        EXPECT_EQ(qAlpha(cut.pixel(inside)), 0) << inside.x() << "," << inside.y();
    // Below the bar (where only the shadow lies) and around it the halo is
    // the solid shadow's, unchanged.
    for (const QPoint outside : { QPoint(130, 60), QPoint(130, 75), QPoint(20, 50), QPoint(240, 50) }) {
        EXPECT_GT(qAlpha(cut.pixel(outside)), 0) << outside.x() << "," << outside.y();
        EXPECT_EQ(cut.pixel(outside), full.pixel(outside)) << outside.x() << "," << outside.y();
    }

    ShadowImages images;
    const QUrl url = images.haloUrl(200, 40, 16, 60, accent, 18);
    ShadowImageProvider provider;
    QSize size;
    EXPECT_EQ(provider.requestImage(url.path().mid(1), &size, QSize()), cut);
    EXPECT_NE(images.haloUrl(200, 40, 16, 60, accent, 18), images.url(200, 40, 16, 60, accent));
}
