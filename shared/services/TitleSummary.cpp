/*
 * Builds card texts from model fields. The release year is cut from the date, season texts come
 * from the loaded season count through CountText, and metaLine joins whichever parts are non-empty
 * or falls back to a localised kind word. Each overload without a language reads the current
 * language once and delegates.
 */
#include "TitleSummary.h"

#include "CountText.h"
#include "LocalizationManager.h"

#include <QStringList>
#include <QTextBoundaryFinder>

namespace TitleSummary {

namespace {

QString text(LocalizedKey key, AppLanguage language)
{
    return LocalizationManager::text(key, language);
}

AppLanguage currentLanguage()
{
    return LocalizationManager::shared().currentLanguage();
}

// The first `count` grapheme clusters of `text`.
QString leadingCharacters(const QString &text, int count)
{
    // Counts grapheme clusters, so a letter with a combining mark counts as one character.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = graphemes.toNextBoundary();
        // At the end of the text the finder returns -1, so a shorter text such as "20" comes back
        // whole.
        if (next < 0)
            break;
        end = next;
    }
    return text.left(end);
}

std::optional<QString> yearOf(const std::optional<QString> &releaseDate)
{
    if (!releaseDate || releaseDate->isEmpty())
        return std::nullopt;
    // "2023-05-01" gives "2023". The characters are not checked to be digits, so a date in any
    // other form yields its first four characters.
    return leadingCharacters(*releaseDate, 4);
}

qsizetype seasonCount(const Series &series)
{
    // An absent season list and an empty one both count as 0.
    return series.seasons ? series.seasons->size() : 0;
}

void addFilled(QStringList &parts, const std::optional<QString> &text)
{
    // Absent and empty values are both skipped, so the join never produces a doubled separator.
    if (text && !text->isEmpty())
        parts.append(*text);
}

} // namespace

std::optional<QString> releaseYear(const Movie &movie)
{
    return yearOf(movie.releaseDate);
}

std::optional<QString> releaseYear(const Series &series)
{
    return yearOf(series.releaseDate);
}

std::optional<QString> seasonCountText(const Series &series, AppLanguage language)
{
    const qsizetype count = seasonCount(series);
    if (count == 0)
        return std::nullopt;
    return CountText::counted(count, LocalizedKey::seasonsUnit, language);
}

std::optional<QString> seasonCountText(const Series &series)
{
    return seasonCountText(series, currentLanguage());
}

QString seasonBadgeText(const Series &series, AppLanguage language)
{
    const qsizetype count = seasonCount(series);
    if (count == 0)
        return text(LocalizedKey::seriesLabel, language);
    return CountText::counted(count, LocalizedKey::seasonsCaption, language);
}

QString seasonBadgeText(const Series &series)
{
    return seasonBadgeText(series, currentLanguage());
}

QString metaLine(const Movie &movie, AppLanguage language)
{
    QStringList parts;
    addFilled(parts, releaseYear(movie));
    addFilled(parts, movie.genre);
    addFilled(parts, movie.duration);
    if (parts.isEmpty())
        return text(LocalizedKey::movieKind, language);
    // For example, year "2021", an empty genre and duration "1h 50m" give "2021 · 1h 50m".
    return parts.join(QStringLiteral(" \u00B7 "));
}

QString metaLine(const Movie &movie)
{
    return metaLine(movie, currentLanguage());
}

QString metaLine(const Series &series, AppLanguage language)
{
    QStringList parts;
    addFilled(parts, releaseYear(series));
    addFilled(parts, series.genre);
    // The season count uses the given language, so the whole line stays in one language.
    addFilled(parts, seasonCountText(series, language));
    if (parts.isEmpty())
        return text(LocalizedKey::seriesKind, language);
    return parts.join(QStringLiteral(" - "));
}

QString metaLine(const Series &series)
{
    return metaLine(series, currentLanguage());
}

RatingStarLabel ratingStarLabel(double rating)
{
    // Rounds to one decimal: 7.04 gives "7.0" and 3.14 gives "3.1".
    return { QStringLiteral("star.fill"), QString::asprintf("%.1f", rating) };
}

} // namespace TitleSummary
