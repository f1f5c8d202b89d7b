#pragma once

#include "shared/model/Series.h"

#include <QString>

#include <optional>

// Which picture the series views load: an address text, or the empty text
// when there is none (then the view's placeholder shows and nothing loads).
namespace SeriesArtwork {

// The text as an address; empty when absent, empty or no valid address.
QString address(const std::optional<QString> &text);

// `cover` when present (even when empty), else `streamIcon`.
QString poster(const Series &series);
// The first backdrop when the list has one and it is a valid address, else
// the poster.
QString hero(const Series &series);
// The episode's own cover when present (even when empty), else the poster.
QString episode(const Episode &episode, const Series &series);

} // namespace SeriesArtwork
