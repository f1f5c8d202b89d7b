#include "app/screens/lists/ListGridSlots.h"

#include <QList>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// What every slot shows for a window start.
QList<int> shown(int slotTotal, int start, int count)
{
    QList<int> entries;
    for (int slot = 0; slot < slotTotal; ++slot)
        entries.append(ListGridSlots::entryOfSlot(slot, slotTotal, start, count));
    return entries;
}

constexpr qreal kView = 800;
constexpr qreal kCell = 341;

} // namespace

TEST(ListGridSlots, SlotsCoverTheWindowAndARowAboveAndBelow)
{
    // 800 points show parts of 3 rows of 341 at once; with one cut at each
    // edge and a row above and below, 6 rows.
    EXPECT_EQ(ListGridSlots::slotCount(6, kView, kCell), 36);
    EXPECT_EQ(ListGridSlots::slotCount(2, kView, 98), 2 * (9 + 3));
    EXPECT_EQ(ListGridSlots::slotCount(0, kView, kCell), 0);
    EXPECT_EQ(ListGridSlots::slotCount(6, kView, 0), 0);
}

// Rows are spaced apart, but nothing trails the last one: the section after
// the grid starts at the column's own spacing, not that plus a row gap.
TEST(ListGridSlots, GridIsAsTallAsItsRowsAndTheGapsBetweenThem)
{
    struct Case
    {
        const char *what;
        int count;
        int columns;
        qreal expected;
    };
    const Case cases[] = {
        { "one row", 3, 6, 300 },
        { "one full row", 6, 6, 300 },
        { "a row and a part", 7, 6, 300 + 22 + 300 },
        { "five rows", 30, 6, 5 * 300 + 4 * 22 },
        { "no entries", 0, 6, 0 },
        { "no columns", 5, 0, 0 },
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(ListGridSlots::gridHeight(c.count, c.columns, 300, 22), c.expected) << c.what;
}

TEST(ListGridSlots, WindowStartFollowsThePageAndStaysInsideTheGrid)
{
    struct Case
    {
        const char *what;
        qreal viewTop;
        int count;
        int start;
    };
    const Case cases[] = {
        { "grid just below the window: its first rows", -500, 1700, 0 },
        { "window at the grid's top", 0, 1700, 0 },
        { "one row and a bit in: one row kept above", 1.5 * kCell, 1700, 0 },
        { "ten rows in: from the ninth row", 10.2 * kCell, 1700, 9 * 6 },
        { "at the end: the last six rows", 283 * kCell - kView, 1700, (284 - 6) * 6 },
        { "past the end but within a window: the last six rows", 284 * kCell + 100, 1700, (284 - 6) * 6 },
        { "fewer rows than slots", 200, 20, 0 },
        { "grid more than a window below", -kView * 2 - 1, 1700, -1 },
        { "grid ended more than a window above", 284 * kCell + kView + 1, 1700, -1 },
        { "empty grid", 0, 0, -1 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ListGridSlots::windowStart(c.viewTop, kView, kCell, 6, c.count), c.start) << c.what;
}

TEST(ListGridSlots, EachEntryOfTheWindowShowsOnceAndAMoveOfARowChangesOnlyThatRow)
{
    const int slotTotal = ListGridSlots::slotCount(6, kView, kCell);
    const QList<int> before = shown(slotTotal, 9 * 6, 1700);
    const QSet<int> entries(before.cbegin(), before.cend());
    ASSERT_EQ(entries.size(), slotTotal);
    EXPECT_EQ(*std::min_element(before.cbegin(), before.cend()), 54);
    EXPECT_EQ(*std::max_element(before.cbegin(), before.cend()), 54 + slotTotal - 1);

    // One row down: six slots take the next row; the rest keep theirs.
    const QList<int> after = shown(slotTotal, 10 * 6, 1700);
    int changed = 0;
    for (int slot = 0; slot < slotTotal; ++slot) {
        if (after[slot] != before[slot]) {
            ++changed;
            EXPECT_GE(after[slot], 54 + slotTotal) << slot;
            EXPECT_LT(before[slot], 60) << slot;
        }
    }
    EXPECT_EQ(changed, 6);
    // A jump gives every slot another entry, each of the new window once.
    const QList<int> far = shown(slotTotal, 600, 1700);
    EXPECT_EQ(QSet<int>(far.cbegin(), far.cend()).size(), slotTotal);
    EXPECT_EQ(*std::min_element(far.cbegin(), far.cend()), 600);
}

TEST(ListGridSlots, SlotsBeyondTheEntriesOrWithoutAWindowShowNothing)
{
    EXPECT_EQ(shown(6, 0, 4), (QList<int> { 0, 1, 2, 3, -1, -1 }));
    EXPECT_EQ(shown(4, -1, 100), (QList<int> { -1, -1, -1, -1 }));
    EXPECT_EQ(ListGridSlots::entryOfSlot(6, 6, 0, 100), -1);
}
