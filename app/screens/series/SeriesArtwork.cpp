/*
 * Turns a series' or episode's picture fields into a loadable address. Each fallback is decided by
 * which optional field is present, not by whether it is empty.
 */
#include "SeriesArtwork.h"

#include <QUrl>

namespace SeriesArtwork {

QString address(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return {};
    const QUrl url(*text, QUrl::StrictMode);
    // A scheme is required, so a bare relative path such as "poster.jpg" yields the empty text.
    return url.isValid() && !url.scheme().isEmpty() ? url.toString() : QString();
}

QString poster(const Series &series)
{
    // A present but empty `cover` still wins, so `streamIcon` is then never tried.
    return address(series.cover ? series.cover : series.streamIcon);
}

QString hero(const Series &series)
{
    if (series.backdropPath && !series.backdropPath->isEmpty()) {
        const QString first = address(series.backdropPath->first());
        if (!first.isEmpty())
            return first;
    }
    return poster(series);
}

QString episode(const Episode &episode, const Series &series)
{
    return episode.cover ? address(episode.cover) : poster(series);
}

} // namespace SeriesArtwork
