/*
 * Checks that SeriesGroups::deduplicate keeps only the first series of each stream id, in list
 * order. The series are named by their position, so the kept names show which entries survived.
 */
#include "shared/viewmodels/SeriesGroups.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Series with the given stream ids, named by their place in the list.
QList<Series> seriesWithIds(std::initializer_list<qint64> ids)
{
    QList<Series> list;
    for (const qint64 id : ids) {
        Series series;
        // The id and name come from the list size before the append, so the entry at index k is
        // "Dizi k" whatever its stream id; for { 5, 3, 5 } the third, "Dizi 2", repeats stream id
        // 5.
        series.id = QString::number(list.size());
        series.name = QStringLiteral("Dizi %1").arg(list.size());
        series.streamId = id;
        list.append(series);
    }
    return list;
}

QStringList namesOf(const QList<Series> &list)
{
    QStringList names;
    for (const Series &series : list)
        names.append(series.name);
    return names;
}

} // namespace

TEST(SeriesGroupsTest, DeduplicateKeepsTheFirstOfEachStreamIdInOrder)
{
    struct Case
    {
        const char *name;
        std::initializer_list<qint64> ids;
        QStringList kept;
    };
    const Case cases[] = {
        { "nothing repeated", { 5, 3, 9 }, { "Dizi 0", "Dizi 1", "Dizi 2" } },
        { "the first one repeated at once", { 5, 5, 3 }, { "Dizi 0", "Dizi 2" } },
        { "a repeat in the middle", { 5, 3, 5, 9, 3 }, { "Dizi 0", "Dizi 1", "Dizi 3" } },
        { "the last one a repeat", { 1, 2, 3, 1 }, { "Dizi 0", "Dizi 1", "Dizi 2" } },
        { "all the same", { 7, 7, 7 }, { "Dizi 0" } },
        { "empty", {}, {} },
    };
    // For { 5, 3, 5, 9, 3 }, indexes 2 and 4 repeat earlier ids, which leaves Dizi 0, 1 and 3; the
    // empty case must give an empty list.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<Series> list = seriesWithIds(c.ids);
        const QList<Series> unique = SeriesGroups::deduplicate(list);
        EXPECT_EQ(namesOf(unique), c.kept);
    }
}
