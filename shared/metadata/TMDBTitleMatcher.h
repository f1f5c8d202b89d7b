#pragma once

#include "TMDBSearchResponse.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// Turns a catalogue title ("Örnek Film (2010) Türkçe Dublaj", "Example -
// Part Two HD") into TMDB search queries and chooses one search result by
// comparing titles and years. The regular expressions are compiled once per
// process; texts are compared in Unicode composed form (NFC), lower-cased
// without language rules but with the Turkish dotted and dotless i folded to
// "i", with words made of letters, marks and numbers.
namespace TMDBTitleMatcher {

// The first "(yyyy)", "[yyyy]" or blank-delimited four-digit group; its text
// when it lies in 1900...2099, none otherwise (later groups are not tried).
std::optional<QString> extractYear(const QString &title);

// Cleans one " - " piece: bracketed groups and one trailing tag of each kind
// (year, quality, source, language, codec) removed, first " - " piece kept,
// trimmed, double blanks collapsed.
QString cleanTitlePart(const QString &text);

// Cleans a whole title: bracketed groups removed, " - " made a blank, the
// trailing quality and language tags removed, trimmed, blanks collapsed.
QString cleanTitle(const QString &text);

// Lower-cased, bracketed groups removed, trimmed, in composed form, "i̇" and
// "ı" folded to "i".
QString normalizeForComparison(const QString &text);

// The words of the comparison form of `text`.
QSet<QString> wordSet(const QString &text);

// The year of a result's release (or first air) date, when its first four
// characters read as a whole number.
std::optional<qint64> resultYear(const TMDBSearchResult &result);

// Whether a title field of `result` has the comparison form `key`.
bool hasExactTitle(const TMDBSearchResult &result, const QString &key);

// The best intersection-over-union of word sets between `query` and the
// result's title fields, 0 to 1.
double titleSimilarity(const QString &query, const TMDBSearchResult &result);

// Chooses among results: an exact title first (same year, else within one
// year, else the first exact one); else, with a year, the first result of
// that year or within one year when it is similar enough; else the first
// result when similar enough (similarity >= 0.5).
std::optional<TMDBSearchResult> bestMatch(
    const QList<TMDBSearchResult> &results, const std::optional<QString> &year, const QString &query);

using SearchFunction
    = std::function<QCoro::Task<QList<TMDBSearchResult>>(QString query, std::optional<QString> year)>;

// Searches the pieces of a " - " title in order, then the whole cleaned
// title (once more without the year when that finds nothing) and returns the
// id of the first match. A search error ends the operation.
QCoro::Task<std::optional<qint64>> findBestMatch(
    QString title, std::optional<QString> year, SearchFunction search);

} // namespace TMDBTitleMatcher
