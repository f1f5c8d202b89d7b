#pragma once

#include "shared/model/Channel.h"
#include "shared/model/Movie.h"
#include "shared/model/Series.h"

#include <QString>

// What the favourites rows and tiles print for a record.
namespace FavoriteTileText {

// The logo placeholder of a channel: "HD" removed anywhere (any case), the
// first letters of at most three words, upper-cased ("Sports HD Extra" ->
// "SE").
QString initials(const QString &name);
// The channel's category name when it has one (also when empty), else
// "CANLI" / "LIVE".
QString categoryLine(const Channel &channel, bool turkish);
// The poster address: the cover when present, else the stream icon; empty
// when neither (a present but unusable cover does not fall back).
QString posterAddress(const std::optional<QString> &cover, const std::optional<QString> &streamIcon);
// The rating with one decimal for a positive rating, else empty (no badge).
QString ratingText(const std::optional<double> &rating5based);

} // namespace FavoriteTileText
