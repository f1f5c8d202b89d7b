/*
 * Builds the list-mode series catalogue from plain value lists. deduplicate keeps the first series
 * of each stream id. build then groups that deduplicated list by normalized title and counts it
 * per category id. belongsTo matches a series against a category id given as text. The text is
 * compared with the series' single categoryId. When the text parses as a decimal integer, it is
 * also checked against the numeric categoryIds.
 */
#include "shared/viewmodels/SeriesGroups.h"

#include "shared/model/TitleNormalization.h"

#include <QSet>

SeriesGroups SeriesGroups::build(const QList<Series> &series)
{
    SeriesGroups groups;
    // Grouping and counting run on the deduplicated list, so a repeated stream id is neither
    // grouped nor counted twice.
    groups.series = deduplicate(series);
    groups.byNormalizedTitle = groupByNormalizedTitle(groups.series);
    groups.countByCategory = countByCategoryId(groups.series);
    return groups;
}

QList<Series> SeriesGroups::deduplicate(const QList<Series> &series)
{
    QSet<qint64> seen;
    seen.reserve(series.size());
    // Catalogues rarely repeat a series: up to the first repeat the list is
    // kept as it is, and one without any is given back itself, not copied.
    qsizetype kept = 0;
    // kept stops at the index of the first repeated id. Example: ids 1, 2, 1, 3 give kept = 2, and
    // seen then holds {1, 2}. An empty list gives kept = 0 = size and is returned as it is.
    for (; kept < series.size(); ++kept) {
        const qsizetype before = seen.size();
        seen.insert(series.at(kept).streamId);
        if (seen.size() == before)
            break;
    }
    if (kept == series.size())
        return series;
    QList<Series> unique;
    // At least the repeat at kept is dropped, so size − 1 is an upper bound.
    unique.reserve(series.size() - 1);
    unique.append(series.first(kept));
    // Starts past kept because that entry is the repeat. Continuing the example, index 3 adds id
    // 3, giving [1, 2, 3].
    for (qsizetype i = kept + 1; i < series.size(); ++i) {
        const Series &entry = series.at(i);
        if (!seen.contains(entry.streamId)) {
            seen.insert(entry.streamId);
            unique.append(entry);
        }
    }
    return unique;
}

QHash<QString, QList<Series>> SeriesGroups::groupByNormalizedTitle(const QList<Series> &series)
{
    QHash<QString, QList<Series>> groups;
    groups.reserve(series.size());
    for (const Series &entry : series) {
        const QString key = normalizeTitle(entry.name);
        // Series whose title normalizes to an empty key are not grouped, so a title lookup through
        // this hash cannot find them.
        if (!key.isEmpty())
            groups[key].append(entry);
    }
    return groups;
}

QHash<QString, qint64> SeriesGroups::countByCategoryId(const QList<Series> &series)
{
    QHash<QString, qint64> counts;
    counts.reserve(64);
    for (const Series &entry : series) {
        // A set per series, so a series whose categoryId "12" also appears as 12 in categoryIds is
        // counted once under "12".
        QSet<QString> ids;
        if (entry.categoryId)
            ids.insert(*entry.categoryId);
        if (entry.categoryIds) {
            for (qint64 number : *entry.categoryIds)
                ids.insert(QString::number(number));
        }
        for (const QString &id : std::as_const(ids))
            ++counts[id];
    }
    return counts;
}

std::optional<qint64> SeriesGroups::categoryNumber(const QString &categoryId)
{
    // An optional sign, then at least one ASCII digit. "", "+" and "12a" give nullopt. The ok
    // check then rejects digit strings too large for 64 bits.
    qsizetype start = 0;
    if (categoryId.startsWith(u'+') || categoryId.startsWith(u'-'))
        start = 1;
    if (categoryId.size() <= start)
        return std::nullopt;
    for (qsizetype i = start; i < categoryId.size(); ++i) {
        if (categoryId.at(i) < u'0' || categoryId.at(i) > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 number = categoryId.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return number;
}

bool SeriesGroups::belongsTo(const Series &series, const QString &categoryId)
{
    // Compares an optional with a QString, so an absent categoryId never matches here.
    if (series.categoryId == categoryId)
        return true;
    if (!series.categoryIds)
        return false;
    // "007" parses to 7 and matches categoryIds holding 7. countByCategoryId, however, files that
    // number under "7", not "007".
    const std::optional<qint64> number = categoryNumber(categoryId);
    return number && series.categoryIds->contains(*number);
}
