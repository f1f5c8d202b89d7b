#include "app/screens/lists/ListsShadowImages.h"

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

TEST(ListsShadowImages, KeyNamesTheShapeItWasMadeFrom)
{
    const ListsShadowShape shapes[] = {
        { QSizeF(150, 225), 10, 12, QColor::fromRgbF(0, 0, 0, 0.32f) },
        { QSizeF(137.5, 206.25), 10, 18, QColor(0x22, 0xB8, 0xCF, 61) },
        { QSizeF(540, 310), 22, 34, QColor(0, 0, 0, 140) },
        { QSizeF(80, 38), 0, 0, QColor(Qt::transparent) },
    };
    for (const ListsShadowShape &shape : shapes) {
        SCOPED_TRACE(shape.key().toStdString());
        const std::optional<ListsShadowShape> read = ListsShadowShape::fromKey(shape.key());
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->size, shape.size);
        EXPECT_EQ(read->radius, shape.radius);
        EXPECT_EQ(read->blur, shape.blur);
        EXPECT_EQ(read->color.rgba(), shape.color.rgba());
    }
    // A width from a layout with float noise is the same picture.
    ListsShadowShape noisy = shapes[0];
    noisy.size.setWidth(150.0000001);
    EXPECT_EQ(noisy.key(), shapes[0].key());
}

TEST(ListsShadowImages, MalformedKeysNameNoShape)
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
    };
    for (const char *key : keys)
        EXPECT_FALSE(ListsShadowShape::fromKey(QString::fromLatin1(key)).has_value()) << key;
}

TEST(ListsShadowImages, RingsFadeOutOverTheBlurAroundTheShape)
{
    const QColor accent(0x22, 0xB8, 0xCF, 0x3D);
    const ListsShadowShape shape { QSizeF(150, 225), 10, 12, accent };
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

TEST(ListsShadowImages, ProviderDrawsTheShapeOfTheAddress)
{
    ListsShadowImages images;
    EXPECT_TRUE(images.url(0, 225, 10, 12, Qt::black).isEmpty());
    EXPECT_TRUE(images.url(150, -1, 10, 12, Qt::black).isEmpty());

    const QUrl url = images.url(150, 225, 10, 12, QColor(0, 0, 0, 82));
    ASSERT_EQ(url.scheme(), QStringLiteral("image"));
    EXPECT_EQ(url.host(), QString::fromLatin1(ListsShadowImageProvider::name));

    ListsShadowImageProvider provider;
    QSize size;
    const QImage image = provider.requestImage(url.path().mid(1), &size, QSize());
    EXPECT_EQ(size, QSize(162, 237));
    EXPECT_EQ(image, (ListsShadowShape { QSizeF(150, 225), 10, 12, QColor(0, 0, 0, 82) }.paint()));

    size = QSize(1, 1);
    EXPECT_TRUE(provider.requestImage(QStringLiteral("nothing"), &size, QSize()).isNull());
    EXPECT_TRUE(size.isEmpty());
}
