#pragma once

#include <QString>

struct Movie;

// Which artwork address the film library's banner and the film page take
// from a provider record. An empty result means: show the placeholder and
// load nothing.
namespace MovieArtwork {

// The first backdrop when it forms a usable address; else the cover when
// present (an empty cover is not skipped), else the stream icon.
QString bannerAddress(const Movie &movie);

// The first backdrop when the list has one, else the cover when present,
// else the stream icon (the film page's backdrop without TMDB art).
QString backdropAddress(const Movie &movie);

// A usable address (with a scheme) as given; empty otherwise.
QString usable(const QString &text);

} // namespace MovieArtwork
