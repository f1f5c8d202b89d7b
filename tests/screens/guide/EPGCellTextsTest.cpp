// The picture of a programme block's texts: as wide as its texts reach, up
// to the block's text width, and nothing of the texts cut off.
#include "app/screens/guide/EPGCellTexts.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// The rightmost column holding any ink, -1 when the picture is clear.
int lastInkedColumn(const QImage &image)
{
    for (int x = image.width() - 1; x >= 0; --x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return x;
        }
    }
    return -1;
}

TEST(EPGCellTexts, ThePictureEndsWhereItsLongerLineEnds)
{
    const EPGCellTexts texts;
    const QColor timeColor = QColor::fromRgbF(1, 1, 1, 0.62f);
    const qreal width = 142;
    struct Case
    {
        const char *name;
        QString title;
        QString time;
        qreal pixelRatio;
        // Cut with an ellipsis: it fills the width but for less than a
        // letter.
        bool elided;
    };
    const QList<Case> cases {
        { "short title, the time line longer", QStringLiteral("News"), QStringLiteral("07:00 - 07:45"), 1, false },
        { "title longer than the time", QStringLiteral("Film: Burning"), QStringLiteral("07:45 - 08:15"), 1,
            false },
        { "no time", QStringLiteral("WWWW"), QString(), 1, false },
        { "at twice the pixels", QStringLiteral("News"), QStringLiteral("07:00 - 07:45"), 2, false },
        { "a title cut with an ellipsis", QStringLiteral("A Very Long Programme Title That Cannot Fit At All"),
            QStringLiteral("07:00 - 07:45"), 1, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = texts.draw(c.title, c.time, timeColor, width, c.pixelRatio);
        ASSERT_FALSE(image.isNull());
        const int fullPixels = int(std::ceil(width * c.pixelRatio));
        EXPECT_LE(image.width(), fullPixels);
        if (c.elided)
            EXPECT_GE(image.width(), fullPixels - int(12 * c.pixelRatio));
        else
            EXPECT_LT(image.width(), fullPixels - int(12 * c.pixelRatio));
        EXPECT_EQ(image.height(), int(std::ceil(texts.height() * c.pixelRatio)));
        // The ink reaches close to the right edge but never the last
        // column, which would mean it was cut there.
        const int inked = lastInkedColumn(image);
        ASSERT_GE(inked, 0);
        EXPECT_GE(inked, image.width() - 1 - int(std::ceil(3 * c.pixelRatio)));
        EXPECT_LT(inked, image.width() - 1);
    }

    // The same lines drawn into a wider block give the same picture: the
    // width does not move or clip the texts.
    const QImage narrow = texts.draw(QStringLiteral("News"), QStringLiteral("07:00 - 07:45"), timeColor, 142, 1);
    const QImage wide = texts.draw(QStringLiteral("News"), QStringLiteral("07:00 - 07:45"), timeColor, 400, 1);
    EXPECT_EQ(narrow, wide);

    EXPECT_TRUE(texts.draw(QString(), QString(), timeColor, width, 1).isNull());
    EXPECT_TRUE(texts.draw(QStringLiteral("News"), QString(), timeColor, 0, 1).isNull());
}

} // namespace
