#pragma once

#include "shared/persistence/WatchHistoryItem.h"

#include <QDateTime>
#include <QString>

#include <optional>

// What a history tile shows of its entry besides the title: the kind's
// label, symbol and colour, the age of the entry, the watched share and the
// artwork address.
namespace HistoryTileText {

// "CANLI" / "LIVE", "FİLM" / "MOVIE", "DİZİ" / "SERIES".
QString kindLabel(WatchHistoryItem::ItemType type, bool turkish);
QString kindSymbol(WatchHistoryItem::ItemType type);
// "#EF4444" for channels, the history accent for films, "#9B5CFF" for series.
QString kindColor(WatchHistoryItem::ItemType type);
// The abbreviated age of the entry seen from `now` ("3 hr. ago", "3 sa. önce").
QString age(const QDateTime &watchedAt, const QDateTime &now, bool turkish);
// The share of the title watched, at most 1; none without a positive total
// or without a positive share.
std::optional<double> progress(const WatchHistoryItem &item);
// The artwork address when it is a web address; empty otherwise.
QString imageAddress(const std::optional<QString> &imageURL);

} // namespace HistoryTileText
