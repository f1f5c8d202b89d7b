#pragma once

#include "MacSearchResult.h"
#include "MacSearchScope.h"

#include <QString>

#include <optional>

// The query behind the search screen, over the active playlist's three
// index databases. Synchronous and without state: run it off the main
// thread (the kinds' counts and pages are read side by side on the thread
// pool). It never fails: a kind whose index is absent, cannot be opened or
// fails its query gives an empty list and a count of 0, and the other kinds
// are still searched.
//
// Limits per kind: an empty text lists the first 8 films and 8 series of the
// catalogue (no channels); a text with the scope "all" 8 films, 8 series and
// 12 channels; with one kind 36 films, 36 series or 48 channels.
namespace MacSearchQuery {

struct IndexPaths
{
    std::optional<QString> movies;
    std::optional<QString> series;
    std::optional<QString> channels;
};

struct Limits
{
    qint64 movies = 0;
    qint64 series = 0;
    qint64 channels = 0; // 0: not searched
};

// The text with the whitespace and line breaks at both ends removed.
QString trimmed(const QString &text);
Limits limits(const QString &trimmedText, MacSearchScope scope);
MacSearchResult performSearch(const QString &text, MacSearchScope scope, const IndexPaths &paths);

} // namespace MacSearchQuery
