/*
 * Turns TMDB and provider values into the series page's display texts (status names, long dates,
 * episode titles, badges, card labels and position lines), each in the language passed in. The
 * functions hold no state and build on one another: episodeLabel and positionLine both rest on
 * episodeDuration, and episodeLabel on episodeBadge, so a change to either shows in both.
 */
#include "SeriesDetailText.h"

#include "shared/services/LocalizationManager.h"
#include "shared/services/TitleSummary.h"
#include "shared/services/CountText.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace SeriesDetailText {

QString seriesStatusText(const QString &status, AppLanguage language)
{
    if (status == u"Returning Series")
        return LocalizationManager::text(LocalizedKey::statusReturning, language);
    if (status == u"Ended")
        return LocalizationManager::text(LocalizedKey::statusEnded, language);
    if (status == u"Canceled")
        return LocalizationManager::text(LocalizedKey::statusCanceled, language);
    return status;
}

QString longDateText(const QString &text, AppLanguage language)
{
    // Turkish picks the tr_TR locale and every other language en_US; the month names in the result
    // come from this locale.
    const QLocale locale(
        language == AppLanguage::turkish ? QStringLiteral("tr_TR") : QStringLiteral("en_US"));
    // The plain date is tried first; only when it fails is the timestamp form tried, which needs
    // the milliseconds and the literal Z, so "2021-03-05T10:00:00.000Z" gives 5 March 2021 while a
    // timestamp without ".zzz" fits neither.
    QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) {
        const QDateTime stamp = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
        date = stamp.date();
    }
    if (!date.isValid())
        return text;
    return locale.toString(date, QStringLiteral("d MMMM yyyy"));
}

QString episodeDisplayTitle(const Episode &episode, AppLanguage language)
{
    // Static so the pattern is built once; "Show - S01E02 - Pilot" matches and yields "Pilot", and
    // the text before the marker is dropped.
    static const QRegularExpression marker(QStringLiteral(" - S\\d+E\\d+ - "));
    const QString trimmed = episode.title.trimmed();
    const QRegularExpressionMatch match = marker.match(trimmed);
    if (match.hasMatch()) {
        const QString rest = trimmed.mid(match.capturedEnd()).trimmed();
        if (!rest.isEmpty())
            return rest;
    }
    if (!trimmed.isEmpty())
        return trimmed;
    // Reached only when the trimmed title is empty.
    return CountText::numbered(LocalizedKey::episodeNumber, episode.num, language);
}

QString twoDigits(qint64 number)
{
    // Field width 2, base 10, padded with '0': 7 gives "07", while 105 keeps all three digits.
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

QString episodeBadge(qint64 seasonNumber, qint64 episodeNumber)
{
    return u'S' + twoDigits(seasonNumber) + QStringLiteral(" · E") + twoDigits(episodeNumber);
}

std::optional<QString> episodeDuration(const Episode &episode)
{
    // An empty duration counts as missing, so neither the label nor the position line ends with a
    // dangling " · ".
    if (episode.info && episode.info->duration && !episode.info->duration->isEmpty())
        return episode.info->duration;
    return std::nullopt;
}

QString episodeLabel(qint64 seasonNumber, const Episode &episode)
{
    QString label = episodeBadge(seasonNumber, episode.num);
    if (const auto duration = episodeDuration(episode))
        label += QStringLiteral(" · ") + *duration;
    return label;
}

QString positionLine(qint64 seasonNumber, const Episode &episode, AppLanguage language)
{
    QString line = CountText::numbered(LocalizedKey::seasonNumber, seasonNumber, language) + QStringLiteral(" · ")
        + CountText::numbered(LocalizedKey::episodeNumber, episode.num, language);
    if (const auto duration = episodeDuration(episode))
        line += QStringLiteral(" · ") + *duration;
    return line;
}

QString ratingText(double rating)
{
    return TitleSummary::ratingStarLabel(rating).text;
}

} // namespace SeriesDetailText
