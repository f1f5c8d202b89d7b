/*
 * Picks the programme on air from a channel's guide, lists those after it and orders the guide by
 * start; all are static functions over the given lists.
 */
#include "LiveTVProgrammes.h"

#include <algorithm>

std::optional<EPGItem> LiveTVProgrammes::current(const QList<EPGItem> &items, double now)
{
    for (const EPGItem &item : items) {
        if (item.startTimestamp <= now && now < item.endTimestamp)
            return item;
    }
    if (items.isEmpty())
        return std::nullopt;
    // With items but none on air, the first item stands in even if it has ended or not yet begun.
    return items.first();
}

QList<EPGItem> LiveTVProgrammes::following(const QList<EPGItem> &items, const std::optional<EPGItem> &current)
{
    QList<EPGItem> result;
    if (!current)
        return result;
    for (const EPGItem &item : items) {
        if (item.startTimestamp > current->startTimestamp)
            result.append(item);
    }
    return result;
}

QList<EPGItem> LiveTVProgrammes::sortedByStart(QList<EPGItem> items)
{
    // A stable sort keeps programmes with equal starts in the order they arrived.
    std::stable_sort(items.begin(), items.end(),
        [](const EPGItem &a, const EPGItem &b) { return a.startTimestamp < b.startTimestamp; });
    return items;
}
