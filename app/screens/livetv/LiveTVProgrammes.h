#pragma once

#include "shared/model/EPGItem.h"

#include <QList>

#include <optional>

// Which of a channel's programmes (sorted by start) is on air and which
// follow it.
class LiveTVProgrammes
{
public:
    // The first programme that spans `now` (start <= now < end); when none
    // does, the first of the list; none for an empty list.
    static std::optional<EPGItem> current(const QList<EPGItem> &items, double now);
    // The programmes that start strictly after `current`, in list order.
    static QList<EPGItem> following(const QList<EPGItem> &items, const std::optional<EPGItem> &current);
    // Stable sort by start.
    static QList<EPGItem> sortedByStart(QList<EPGItem> items);
};
