#pragma once

#include <QList>
#include <QString>

#include <optional>

struct Category;
struct Channel;
struct Episode;
struct EpisodeInfo;
struct Movie;
struct Series;

// How long a title, name or description may be once kept: far past any
// real one, short enough for a screen to lay it out at once. The one rule
// for texts a provider sends, applied where its records enter storage and
// where stored records are read back.
namespace TextBounds {

// Titles and names (of a film, series, episode, channel, category, genre,
// director).
inline constexpr qsizetype nameLength = 1000;
// Plots and cast lists.
inline constexpr qsizetype descriptionLength = 10000;

// `text` cut to at most `length` UTF-16 units, never inside a surrogate
// pair.
QString cut(const QString &text, qsizetype length);
// Cuts in place; true when the text was longer.
bool bound(QString &text, qsizetype length);
bool bound(std::optional<QString> &text, qsizetype length);

// Every name and description of a record cut to its bound; true when one
// was longer.
bool bound(Category &category);
bool bound(Channel &channel);
bool bound(Movie &movie);
bool bound(Series &series);
bool bound(EpisodeInfo &info);
bool bound(Episode &episode);

// The records with every text within its bound; the list is copied only
// when a record needs cutting.
template<typename T> QList<T> bounded(QList<T> records)
{
    for (qsizetype i = 0; i < records.size(); ++i) {
        T probe = records.at(i);
        if (bound(probe))
            records[i] = std::move(probe);
    }
    return records;
}

} // namespace TextBounds
