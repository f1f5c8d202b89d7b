/*
 * Small text helpers for favourites tiles. They give channel initials and category lines, a poster
 * address kept only when it is an absolute web address, and a rating label that is left empty for
 * a missing or non-positive rating.
 */
#include "FavoriteTileText.h"

#include "shared/services/TitleSummary.h"
#include "shared/services/LocalizationManager.h"

#include <QUrl>

namespace FavoriteTileText {

QString initials(const QString &name)
{
    QString rest = name;
    // Every occurrence goes, also inside words: "HDTV One" becomes "TV One", which gives "TO".
    rest.remove(QStringLiteral("HD"), Qt::CaseInsensitive);
    const QStringList words = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString letters;
    // Empty parts are skipped by the split, so each word has a first character for front().
    for (qsizetype i = 0; i < words.size() && i < 3; ++i)
        letters += words.at(i).front();
    return letters.toUpper();
}

QString categoryLine(const Channel &channel, bool turkish)
{
    if (channel.categoryName)
        return *channel.categoryName;
    return LocalizationManager::text(
        LocalizedKey::liveLabel, turkish ? AppLanguage::turkish : AppLanguage::english);
}

QString posterAddress(const std::optional<QString> &cover, const std::optional<QString> &streamIcon)
{
    // The cover wins whenever it is present, even when the check below then rejects it.
    const std::optional<QString> &chosen = cover ? cover : streamIcon;
    if (!chosen)
        return {};
    const QUrl url(*chosen, QUrl::StrictMode);
    const bool web = url.isValid()
        && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
        && !url.host().isEmpty();
    return web ? *chosen : QString();
}

QString ratingText(const std::optional<double> &rating5based)
{
    // Written as !(x > 0) so that NaN counts as no rating, as zero and negatives do.
    if (!rating5based || !(*rating5based > 0))
        return {};
    return TitleSummary::ratingStarLabel(*rating5based).text;
}

} // namespace FavoriteTileText
