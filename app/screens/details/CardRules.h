#pragma once

#include <QString>

#include <optional>

struct Channel;
struct Movie;

// What the channel and film cards of the search results show, decided from
// the record alone.
namespace CardRules {

// The cover when present (even an empty one), else the stream icon; empty
// when the chosen text is no usable address.
QString moviePosterAddress(const Movie &movie);
// The stream icon when it is a usable address; empty otherwise.
QString channelLogoAddress(const Channel &channel);
// A positive rating with one decimal ("4.3"); empty for none, 0 or less.
QString ratingText(const std::optional<double> &rating);
// The first four characters of the release date (the whole text when
// shorter); empty without a date.
QString yearText(const Movie &movie);
// Position over duration when it lies strictly between 1 % and 95 %;
// none otherwise (no value, no positive duration, not a number).
std::optional<double> progressFraction(
    const std::optional<double> &position, const std::optional<double> &duration);
// The first word of the name (split at each single blank, so a leading
// blank gives an empty word), at most 8 characters, in capitals.
QString channelInitials(const QString &name);
// Exactly "live" (case and blanks count).
bool isLive(const Channel &channel);

} // namespace CardRules
