/*
 * Shortens catalogue texts to fixed lengths counted in UTF-16 units. cut never splits a surrogate
 * pair. Each bound overload returns whether it cut anything. The record overloads combine those
 * results with |=, so every field is bounded even after one has been cut.
 */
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
    // A high surrogate in the last kept slot would lose its low half, so one more unit is dropped.
    // For example, with length 5 and a high surrogate at index 4, only 4 units are kept.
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
    // A none value is never cut and reports false.
    return text && bound(*text, length);
}

bool bound(Category &category)
{
    return bound(category.categoryName, nameLength);
}

namespace {

// Films and series carry the same texts: a title, genre and director of a
// name's length, and cast and plot of a description's.
template<typename Record> bool boundTitleAndCredits(Record &record)
{
    // |= is used instead of || so the later fields are still bounded after an earlier one has been
    // cut.
    bool cutAny = bound(record.name, nameLength);
    cutAny |= bound(record.genre, nameLength);
    cutAny |= bound(record.director, nameLength);
    cutAny |= bound(record.cast, descriptionLength);
    cutAny |= bound(record.plot, descriptionLength);
    return cutAny;
}

} // namespace

bool bound(Channel &channel)
{
    bool cutAny = bound(channel.name, nameLength);
    cutAny |= bound(channel.categoryName, nameLength);
    return cutAny;
}

bool bound(Movie &movie)
{
    return boundTitleAndCredits(movie);
}

bool bound(Series &series)
{
    return boundTitleAndCredits(series);
}

bool bound(EpisodeInfo &info)
{
    return bound(info.plot, descriptionLength);
}

bool bound(Episode &episode)
{
    bool cutAny = bound(episode.title, nameLength);
    // Only the info's plot is bounded, and only when the info and the plot exist and the plot is
    // longer than descriptionLength.
    if (episode.info && episode.info->plot && episode.info->plot->size() > descriptionLength)
        cutAny |= bound(*episode.info);
    return cutAny;
}

} // namespace TextBounds
