#include "shared/model/TextBounds.h"

#include "shared/model/Category.h"
#include "shared/model/Channel.h"
#include "shared/model/Episode.h"
#include "shared/model/Movie.h"
#include "shared/model/Series.h"

namespace TextBounds {

QString cut(const QString &text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

bool bound(QString &text, qsizetype length)
{
    if (text.size() <= length)
        return false;
    text = cut(text, length);
    return true;
}

bool bound(std::optional<QString> &text, qsizetype length)
{
    return text && bound(*text, length);
}

bool bound(Category &category)
{
    return bound(category.categoryName, nameLength);
}

bool bound(Channel &channel)
{
    bool cutAny = bound(channel.name, nameLength);
    cutAny |= bound(channel.categoryName, nameLength);
    return cutAny;
}

bool bound(Movie &movie)
{
    bool cutAny = bound(movie.name, nameLength);
    cutAny |= bound(movie.genre, nameLength);
    cutAny |= bound(movie.director, nameLength);
    cutAny |= bound(movie.cast, descriptionLength);
    cutAny |= bound(movie.plot, descriptionLength);
    return cutAny;
}

bool bound(Series &series)
{
    bool cutAny = bound(series.name, nameLength);
    cutAny |= bound(series.genre, nameLength);
    cutAny |= bound(series.director, nameLength);
    cutAny |= bound(series.cast, descriptionLength);
    cutAny |= bound(series.plot, descriptionLength);
    return cutAny;
}

bool bound(EpisodeInfo &info)
{
    return bound(info.plot, descriptionLength);
}

bool bound(Episode &episode)
{
    bool cutAny = bound(episode.title, nameLength);
    if (episode.info && episode.info->plot && episode.info->plot->size() > descriptionLength)
        cutAny |= bound(*episode.info);
    return cutAny;
}

} // namespace TextBounds
