/*
 * Chooses a film's artwork address from its backdrops, cover and stream icon, through
 * ListTileText's poster address rules.
 */
#include "MovieArtwork.h"

#include "app/screens/lists/ListTileText.h"
#include "shared/model/Movie.h"

#include <QUrl>

namespace MovieArtwork {

QString usable(const QString &text)
{
    return ListTileText::posterAddress(text, std::nullopt);
}

QString bannerAddress(const Movie &movie)
{
    if (movie.backdropPath && !movie.backdropPath->isEmpty()) {
        const QString first = usable(movie.backdropPath->first());
        if (!first.isEmpty())
            return first;
    }
    return ListTileText::posterAddress(movie.cover, movie.streamIcon);
}

QString backdropAddress(const Movie &movie)
{
    if (movie.backdropPath && !movie.backdropPath->isEmpty())
        return usable(movie.backdropPath->first());
    return ListTileText::posterAddress(movie.cover, movie.streamIcon);
}

} // namespace MovieArtwork
