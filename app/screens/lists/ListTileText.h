#pragma once

#include <QString>

#include <optional>

struct Channel;
struct Movie;
struct Series;

// The texts and artwork choice of the tiles in a personal list.
namespace ListTileText {

// Year, genre and running time joined by " · "; "Film" / "Movie" when none.
QString movieSubtitle(const Movie &movie, bool turkish);
// Year, genre and season count joined by " - "; "Dizi" / "Series" when none.
QString seriesSubtitle(const Series &series, bool turkish);
// The cover when present, else the stream icon; empty when the chosen text
// is no usable address (an empty cover does not fall back to the icon).
QString posterAddress(const std::optional<QString> &cover, const std::optional<QString> &streamIcon);
// The channel's category when present (even empty), else "CANLI" / "LIVE".
QString channelCaption(const Channel &channel, bool turkish);

} // namespace ListTileText
