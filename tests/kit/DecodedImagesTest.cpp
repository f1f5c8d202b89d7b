#include "app/kit/DecodedImages.h"
#include "app/kit/CachedImageDecoder.h"
#include "tests/support/AsyncTest.h"

#include <QImage>
#include <QTemporaryDir>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

class DecodedImagesTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;

    // A picture file of `size` (PNG), under a name that needs escaping in
    // an address.
    QString picture(const QString &name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
};

TEST_F(DecodedImagesTest, DecodesToCoverTheBoxWithoutScalingUp)
{
    const QString path = picture(QStringLiteral("poster.png"), QSize(600, 900));
    struct Case
    {
        QSize box;
        QSize expected;
    };
    const Case cases[] = {
        { { 200, 300 }, { 200, 300 } }, // same aspect
        { { 300, 300 }, { 300, 450 } }, // wider box: the width decides, the height overflows
        { { 100, 300 }, { 200, 300 } }, // taller box: the height decides
        { { 200, 0 }, { 200, 300 } }, // one dimension only
        { { 0, 0 }, { 600, 900 } }, // no box: natural size
        { { 1200, 1800 }, { 600, 900 } }, // never scaled up
    };
    for (const Case &c : cases) {
        const QImage image = DecodedImages::decode(path, c.box);
        EXPECT_EQ(image.size(), c.expected) << c.box.width() << "x" << c.box.height();
        EXPECT_EQ(DecodedImages::costOf(image), qint64(c.expected.width()) * c.expected.height() * 4);
    }
}

TEST_F(DecodedImagesTest, NotAPictureDecodesToNothing)
{
    QFile file(dir.filePath(QStringLiteral("broken.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG\r\n\x1a\n and then nothing useful");
    file.close();
    EXPECT_TRUE(DecodedImages::decode(file.fileName(), { 100, 100 }).isNull());
    EXPECT_TRUE(DecodedImages::decode(dir.filePath(QStringLiteral("missing.png")), { 100, 100 }).isNull());
}

TEST_F(DecodedImagesTest, AddressesNameTheFileAndTheBoxWhateverThePath)
{
    for (const QString &name : { QStringLiteral("plain.png"), QStringLiteral("with space #1 ?x=%41 100%.png"),
             QStringLiteral("çağrı.png") }) {
        const QString path = dir.filePath(name);
        const QUrl url = DecodedImages::imageUrl(path, { 160, 240 });
        EXPECT_EQ(url.scheme(), QStringLiteral("image"));
        EXPECT_EQ(url.host(), QStringLiteral("zumlidecoded"));
        QString parsedPath;
        QSize parsedBox;
        ASSERT_TRUE(DecodedImages::parseKey(DecodedImages::keyOf(url), &parsedPath, &parsedBox))
            << url.toString().toStdString();
        EXPECT_EQ(parsedPath, path);
        EXPECT_EQ(parsedBox, QSize(160, 240));
    }
    QString path;
    QSize box;
    for (const char *bad : { "", "/tmp/a.png", "axb/tmp/a.png", "10x/tmp/a.png", "-1x5/tmp/a.png" })
        EXPECT_FALSE(DecodedImages::parseKey(QString::fromLatin1(bad), &path, &box)) << bad;
}

// Rounded artwork: the picture comes out cut to the box around its centre
// with transparent corners, so a card shows what lies behind it there
// instead of a square patch of some colour.
TEST_F(DecodedImagesTest, RoundedDecodeCutsToTheBoxWithTransparentCorners)
{
    // Red bands at the left and right ends: a square picture shown in a 2:3
    // box loses them to the centred cut.
    QImage source(600, 600, QImage::Format_RGB32);
    source.fill(Qt::blue);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 100; ++x) {
            source.setPixel(x, y, qRgb(255, 0, 0));
            source.setPixel(599 - x, y, qRgb(255, 0, 0));
        }
    }
    const QString square = dir.filePath(QStringLiteral("square.png"));
    ASSERT_TRUE(source.save(square, "PNG"));

    struct Case
    {
        const char *name;
        QString path;
        QSize box;
        int radius;
        QSize expected;
        int expectedRadius; // in the decoded picture's pixels
    };
    const Case cases[] = {
        { "same proportions", picture(QStringLiteral("poster.png"), QSize(600, 900)), { 200, 300 }, 20,
            { 200, 300 }, 20 },
        { "square picture, tall box", square, { 200, 300 }, 12, { 200, 300 }, 12 },
        // Enlarged to the box: the arc is cut at the size it is shown at.
        { "smaller than the box", picture(QStringLiteral("small.png"), QSize(60, 90)), { 200, 300 }, 20,
            { 200, 300 }, 20 },
        { "much smaller than a wide box", square, { 2400, 750 }, 16, { 2400, 750 }, 16 },
        { "circle", square, { 210, 210 }, 105, { 210, 210 }, 105 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = DecodedImages::decode(c.path, c.box, c.radius);
        ASSERT_EQ(image.size(), c.expected);
        ASSERT_TRUE(image.hasAlphaChannel());
        const int w = image.width(), h = image.height();
        for (const QPoint corner : { QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1) })
            EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << corner.x() << "," << corner.y();
        // Just inside the arc and along the straight edges: the picture, whole.
        const int in = c.expectedRadius;
        QList<QPoint> inside { QPoint(in, in), QPoint(w - 1 - in, h - 1 - in), QPoint(w / 2, h / 2) };
        if (2 * in < std::min(w, h))
            inside << QPoint(w / 2, 0) << QPoint(0, h / 2);
        for (const QPoint point : inside)
            EXPECT_EQ(qAlpha(image.pixel(point)), 255) << point.x() << "," << point.y();
        // The arc is smooth: some corner pixel is partly covered.
        bool partial = false;
        for (int d = 0; d < in && !partial; ++d) {
            const int a = qAlpha(image.pixel(d, d));
            partial = a > 0 && a < 255;
        }
        EXPECT_TRUE(partial) << "antialiased arc";
    }
    const QImage cut = DecodedImages::decode(square, { 200, 300 }, 12);
    EXPECT_EQ(QColor(cut.pixel(3, 150)).rgb(), QColor(Qt::blue).rgb()) << "the centre of the picture is kept";

    // Without a radius, or without a box bounded both ways, nothing is cut.
    EXPECT_EQ(DecodedImages::decode(square, { 200, 300 }).size(), QSize(300, 300));
    EXPECT_EQ(DecodedImages::decode(square, { 200, 0 }, 12).size(), QSize(200, 200));
}

TEST_F(DecodedImagesTest, RoundedAddressesKeepTheRadiusApart)
{
    const QString path = dir.filePath(QStringLiteral("a.png"));
    const QUrl rounded = DecodedImages::imageUrl(path, { 160, 240 }, 24);
    EXPECT_NE(DecodedImages::keyOf(rounded), DecodedImages::keyOf(DecodedImages::imageUrl(path, { 160, 240 })));
    QString parsedPath;
    QSize box;
    int radius = -1;
    ASSERT_TRUE(DecodedImages::parseKey(DecodedImages::keyOf(rounded), &parsedPath, &box, &radius));
    EXPECT_EQ(parsedPath, path);
    EXPECT_EQ(box, QSize(160, 240));
    EXPECT_EQ(radius, 24);
    ASSERT_TRUE(DecodedImages::parseKey(
        DecodedImages::keyOf(DecodedImages::imageUrl(path, { 160, 240 })), &parsedPath, &box, &radius));
    EXPECT_EQ(radius, 0);
    for (const char *bad : { "10x10r/tmp/a.png", "10x10r0/tmp/a.png", "10x10rx/tmp/a.png", "r5/tmp/a.png" })
        EXPECT_FALSE(DecodedImages::parseKey(QString::fromLatin1(bad), &parsedPath, &box, &radius)) << bad;
}

TEST_F(DecodedImagesTest, MemoryIsBoundedByDecodedPixels)
{
    DecodedImages images(300, 1000 * 1000 * 4); // room for one megapixel
    QImage big(600, 1000, QImage::Format_RGB32);
    images.insert(QStringLiteral("a"), big);
    images.insert(QStringLiteral("b"), big); // 2 × 2.4 MB > 4 MB: a goes
    EXPECT_FALSE(images.contains(QStringLiteral("a")));
    EXPECT_TRUE(images.contains(QStringLiteral("b")));
    EXPECT_EQ(images.totalCost(), 600 * 1000 * 4);
}

// The decoding step of the view: a miss decodes on the pool and publishes
// later; the same file and box afterwards is a hit published during the
// call; a newer request supersedes an older decode.
TEST_F(DecodedImagesTest, DecoderPublishesHitsAtOnceAndOnlyTheNewestDecode)
{
    DecodedImages images(300, 100 * 1024 * 1024);
    const QString first = picture(QStringLiteral("first.png"), QSize(400, 600));
    const QString second = picture(QStringLiteral("second.png"), QSize(400, 600));

    CachedImageDecoder decoder(images);
    QList<QUrl> published;
    QObject::connect(
        &decoder, &CachedImageDecoder::imageUrlChanged, [&] { published << decoder.imageUrl(); });
    decoder.setBox({ 100, 150 });
    decoder.setFileUrl(QUrl::fromLocalFile(first));
    EXPECT_TRUE(decoder.imageUrl().isEmpty()) << "a miss is decoded off this thread";
    EXPECT_TRUE(decoder.isDecoding());
    decoder.setFileUrl(QUrl::fromLocalFile(second)); // supersedes the first decode
    ASSERT_TRUE(waitUntil([&] { return !decoder.isDecoding(); }));
    images.pool().waitForDone();
    pumpEvents(20);
    const QUrl secondUrl = DecodedImages::imageUrl(second, { 100, 150 });
    EXPECT_EQ(decoder.imageUrl(), secondUrl);
    EXPECT_TRUE(decoder.fromMemory());
    EXPECT_EQ(published, QList<QUrl> { secondUrl }) << "the first file's picture never showed";
    const auto picture = images.find(DecodedImages::keyOf(secondUrl));
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->size(), QSize(100, 150));

    CachedImageDecoder again(images);
    again.setBox({ 100, 150 });
    again.setFileUrl(QUrl::fromLocalFile(second));
    EXPECT_EQ(again.imageUrl(), secondUrl) << "a hit is published during the call";
    EXPECT_TRUE(again.fromMemory());
    EXPECT_FALSE(again.isDecoding());

    // A larger box for the same file keeps the picture shown until the new one is there.
    again.setBox({ 200, 300 });
    EXPECT_EQ(again.imageUrl(), secondUrl);
    ASSERT_TRUE(waitUntil([&] { return !again.isDecoding(); }));
    EXPECT_EQ(again.imageUrl(), DecodedImages::imageUrl(second, { 200, 300 }));
}

TEST_F(DecodedImagesTest, DecoderReportsUndecodableFilesAndPassesRemoteAddressesThrough)
{
    DecodedImages images(300, 100 * 1024 * 1024);
    CachedImageDecoder decoder(images);
    int undecodable = 0;
    QObject::connect(&decoder, &CachedImageDecoder::undecodable, [&] { ++undecodable; });
    QFile file(dir.filePath(QStringLiteral("text.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    decoder.setFileUrl(QUrl::fromLocalFile(file.fileName()));
    ASSERT_TRUE(waitUntil([&] { return undecodable == 1; }));
    EXPECT_TRUE(decoder.imageUrl().isEmpty());
    EXPECT_EQ(images.count(), 0);

    const QUrl remote(QStringLiteral("http://images.example/p.png"));
    decoder.setFileUrl(remote);
    EXPECT_EQ(decoder.imageUrl(), remote) << "the view loads an address with no disk copy itself";
    EXPECT_FALSE(decoder.fromMemory());
    decoder.setFileUrl({});
    EXPECT_TRUE(decoder.imageUrl().isEmpty());
}

} // namespace
