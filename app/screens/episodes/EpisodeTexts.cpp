/*
 * Builds the episode player's texts as static functions over the provider's Series and Episode and
 * the optional TMDB series detail. Titles and counts come from localized words in the language
 * passed in. Series-level values prefer the TMDB detail and fall back to the provider's fields
 * when it or the field is missing.
 */
#include "EpisodeTexts.h"

#include "shared/services/LocalizationManager.h"
#include "shared/services/CountText.h"

#include <QRegularExpression>

namespace {

// Blanks and tabs only, as the provider's and TMDB's texts are trimmed.
QString trimBlanks(const QString &text)
{
    // Unlike QString::trimmed, newlines and other whitespace are kept; only spaces and tabs at
    // either end are cut.
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

QString EpisodeTexts::baseTitle(qint64 season, qint64 episode, AppLanguage language)
{
    // Example: season 2, episode 5 gives the localized season word, " 2 ", the localized episode
    // word and " 5".
    return LocalizationManager::text(LocalizedKey::seasonNumber, language) + u' ' + QString::number(season)
        + u' ' + LocalizationManager::text(LocalizedKey::episodeNumber, language) + u' '
        + QString::number(episode);
}

bool EpisodeTexts::isPlaceholderName(const QString &name)
{
    // Compiled once; matches a number, a dot, optional blanks and the word "Bölüm" with nothing
    // else, e.g. "3. Bölüm" or " 12.bölüm " once trimmed.
    static const QRegularExpression placeholder(
        QStringLiteral("^\\d+\\.\\s*Bölüm\\s*$"), QRegularExpression::CaseInsensitiveOption);
    return placeholder.match(trimBlanks(name)).hasMatch();
}

QString EpisodeTexts::displayTitle(
    qint64 season, qint64 episode, const std::optional<QString> &tmdbName, AppLanguage language)
{
    const QString base = baseTitle(season, episode, language);
    // A placeholder name from TMDB adds nothing, so only the base title is shown.
    if (!tmdbName || tmdbName->isEmpty() || isPlaceholderName(*tmdbName))
        return base;
    return base + QStringLiteral(": ") + *tmdbName;
}

QString EpisodeTexts::rowTitle(const Episode &episode, AppLanguage language)
{
    if (!episode.title.isEmpty())
        return episode.title;
    return LocalizationManager::text(LocalizedKey::episodeNumber, language) + u' '
        + QString::number(episode.num);
}

QString EpisodeTexts::rowNumber(qint64 num)
{
    // Zero-padded to two digits: 7 gives "07", and 123 stays "123".
    return QStringLiteral("%1").arg(num, 2, 10, QLatin1Char('0'));
}

QString EpisodeTexts::castInitials(const QString &name)
{
    // Example: "Alpha Beta Gamma" gives "AB"; a name of only spaces falls back to its first two
    // characters.
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    QString initials;
    for (qsizetype i = 0; i < words.size() && i < 2; ++i)
        initials += words.at(i).at(0);
    if (initials.isEmpty())
        initials = name.left(2);
    return initials.toUpper();
}

QString EpisodeTexts::countsText(const std::optional<TMDBSeriesDetail> &tmdb, bool turkish)
{
    // Both counts must be present, else the text is empty.
    if (!tmdb || !tmdb->numberOfSeasons || !tmdb->numberOfEpisodes)
        return {};
    const AppLanguage language = turkish ? AppLanguage::turkish : AppLanguage::english;
    return CountText::counted(*tmdb->numberOfSeasons, LocalizedKey::seasonsUnit, language) + QStringLiteral(" · ")
        + CountText::counted(*tmdb->numberOfEpisodes, LocalizedKey::episodeCount, language);
}

QString EpisodeTexts::historyTitle(
    const QString &seriesName, qint64 season, qint64 episode, AppLanguage language)
{
    return seriesName + QStringLiteral(" - ") + baseTitle(season, episode, language);
}

QString EpisodeTexts::seriesName(const Series &series, const std::optional<TMDBSeriesDetail> &tmdb)
{
    return tmdb ? tmdb->name : series.name;
}

std::optional<QString> EpisodeTexts::description(
    const Series &series, const std::optional<TMDBSeriesDetail> &tmdb)
{
    if (tmdb && tmdb->overview)
        return tmdb->overview;
    return series.plot;
}

std::optional<QString> EpisodeTexts::genreText(
    const Series &series, const std::optional<TMDBSeriesDetail> &tmdb)
{
    if (tmdb && tmdb->genres)
        return tmdb->genreText();
    return series.genre;
}

std::optional<double> EpisodeTexts::rating(const Series &series, const std::optional<TMDBSeriesDetail> &tmdb)
{
    if (tmdb && tmdb->voteAverage)
        return tmdb->voteAverage;
    // A 5-point provider rating is doubled to the 10-point scale: 3.5 gives 7.
    if (series.rating5based)
        return *series.rating5based * 2;
    return std::nullopt;
}

QList<EpisodeTexts::CastEntry> EpisodeTexts::cast(
    const Series &series, const std::optional<TMDBSeriesDetail> &tmdb)
{
    QList<CastEntry> entries;
    if (tmdb) {
        const QList<TMDBCastMember> top = tmdb->topCast();
        // At most five TMDB cast members are taken. When TMDB lists none, the provider's
        // comma-separated cast is used instead, trimmed of blanks and without characters.
        for (qsizetype i = 0; i < top.size() && i < 5; ++i)
            entries.append({ top.at(i).name, top.at(i).character });
        if (!entries.isEmpty())
            return entries;
    }
    if (!series.cast)
        return entries;
    for (const QString &piece : series.cast->split(u',')) {
        const QString name = trimBlanks(piece);
        if (!name.isEmpty())
            entries.append({ name, std::nullopt });
    }
    return entries;
}

std::optional<QString> EpisodeTexts::year(const std::optional<TMDBSeriesDetail> &tmdb)
{
    if (!tmdb)
        return std::nullopt;
    return tmdb->firstAirYear();
}

QList<TMDBSearchResult> EpisodeTexts::similar(const std::optional<TMDBSeriesDetail> &tmdb)
{
    QList<TMDBSearchResult> list;
    // A present similar list wins even when it is empty.
    if (tmdb && tmdb->similar)
        list = tmdb->similar->results;
    else if (tmdb && tmdb->recommendations)
        list = tmdb->recommendations->results;
    // At most four results: five or more are cut to the first four, and fewer pass unchanged.
    return list.size() >= 5 ? list.mid(0, 4) : list;
}
