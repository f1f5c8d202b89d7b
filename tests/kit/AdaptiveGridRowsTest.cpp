/*
 * Checks that AdaptiveGridRows flattens sections into header and tile rows, each with its section,
 * first entry, count, columns, cell width and gap below, and rebuilds them when the width or the
 * sections change.
 */
#include "app/kit/AdaptiveGridRows.h"

#include <QVariantMap>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(AdaptiveGridRowsTest, SectionsBecomeHeaderAndTileLines)
{
    AdaptiveGridRows rows;
    rows.setHeaderSpacing(16);
    rows.setSectionSpacing(30);
    rows.setWidth(700);
    auto section
        = [](const char *key, int entries, qreal minimum, qreal maximum, qreal spacing, qreal rowSpacing) {
              return QVariantMap { { u"key"_s, QString::fromUtf8(key) }, { u"entries"_s, entries },
                  { u"header"_s, true }, { u"minimumColumn"_s, minimum }, { u"maximumColumn"_s, maximum },
                  { u"columnSpacing"_s, spacing }, { u"rowSpacing"_s, rowSpacing } };
          };
    rows.setSections({ section("channels", 5, 300, 420, 12, 12), section("movies", 0, 132, 178, 16, 22),
        section("series", 3, 132, 178, 16, 22) });

    struct Expected
    {
        bool header;
        const char *section;
        int first, count, columns;
        qreal cellWidth, gapAfter;
    };
    // At width 700, channels fit 2 columns (2·300+12 = 612, 3 would need 924), each (700−12)/2 =
    // 344 wide. Movies and series fit 4 (4·132+3·16 = 576, 5 would need 740), each (700−48)/4 =
    // 163 wide. A header's gap is 16, a tile row's is its row spacing, a section's last row takes
    // 30, and the page's last row takes 0.
    const Expected expected[] = {
        { true, "channels", 0, 5, 2, 344, 16 }, { false, "channels", 0, 2, 2, 344, 12 },
        { false, "channels", 2, 2, 2, 344, 12 }, { false, "channels", 4, 1, 2, 344, 30 }, // the section ends
        { true, "movies", 0, 0, 4, 163, 30 }, // no entries: the header alone
        { true, "series", 0, 3, 4, 163, 16 }, { false, "series", 0, 3, 4, 163, 0 }, // the page ends
    };
    ASSERT_EQ(rows.count(), int(std::size(expected)));
    for (int i = 0; i < rows.count(); ++i) {
        const AdaptiveGridRows::Row &row = rows.rows().at(i);
        const Expected &e = expected[i];
        EXPECT_EQ(row.header, e.header) << i;
        EXPECT_EQ(row.section, QString::fromUtf8(e.section)) << i;
        EXPECT_EQ(row.first, e.first) << i;
        EXPECT_EQ(row.count, e.count) << i;
        EXPECT_EQ(row.columns, e.columns) << i;
        EXPECT_DOUBLE_EQ(row.cellWidth, e.cellWidth) << i;
        EXPECT_DOUBLE_EQ(row.gapAfter, e.gapAfter) << i;
    }

    // A narrower page: one channel per line.
    rows.setWidth(400);
    EXPECT_EQ(rows.rows().at(1).columns, 1);
    EXPECT_EQ(rows.rows().at(1).count, 1);
    // At 400, channels drop to 1 column, so 5 tile rows. Series' 3 columns would need 428, so 2
    // columns give 2 rows. Movies is still a lone header.
    EXPECT_EQ(rows.count(), 1 + 5 + 1 + 1 + 2);
    rows.setSections({});
    EXPECT_EQ(rows.count(), 0);
}
