/*
 * Builds the secondary line and the artwork address of personal-list tiles from film, series and
 * channel records. When a record has none of the parts, it falls back to a localized kind label.
 * An absent optional text and an empty one are both skipped.
 */
#include "ListTileText.h"

#include "shared/model/Channel.h"
#include "shared/model/Movie.h"
#include "shared/model/Series.h"
#include "shared/services/LocalizationManager.h"
#include "shared/services/CountText.h"

#include <QStringList>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace ListTileText {

namespace {

void appendPresent(QStringList &parts, const std::optional<QString> &text)
{
    if (text && !text->isEmpty())
        parts.append(*text);
}

void appendYear(QStringList &parts, const std::optional<QString> &releaseDate)
{
    // Keeps the first four characters of the release date as the year, whatever follows them.
    if (releaseDate && !releaseDate->isEmpty())
        parts.append(releaseDate->left(4));
}

AppLanguage language(bool turkish)
{
    return turkish ? AppLanguage::turkish : AppLanguage::english;
}

} // namespace

QString movieSubtitle(const Movie &movie, bool turkish)
{
    QStringList parts;
    appendYear(parts, movie.releaseDate);
    appendPresent(parts, movie.genre);
    appendPresent(parts, movie.duration);
    // With no year, genre or duration, the tile names its kind instead of showing an empty line.
    if (parts.isEmpty())
        return LocalizationManager::text(LocalizedKey::movieKind, language(turkish));
    return parts.join(u" · "_s);
}

QString seriesSubtitle(const Series &series, bool turkish)
{
    QStringList parts;
    appendYear(parts, series.releaseDate);
    appendPresent(parts, series.genre);
    // An empty season list adds nothing, so no zero count is shown.
    if (series.seasons && !series.seasons->isEmpty()) {
        const qsizetype count = series.seasons->size();
        parts.append(CountText::counted(
            count, LocalizedKey::seasonsUnit, language(turkish)));
    }
    if (parts.isEmpty())
        return LocalizationManager::text(LocalizedKey::seriesKind, language(turkish));
    return parts.join(u" - "_s);
}

QString posterAddress(const std::optional<QString> &cover, const std::optional<QString> &streamIcon)
{
    // An empty cover still counts as present, so it wins over the icon and leads to an empty
    // result.
    const std::optional<QString> &chosen = cover ? cover : streamIcon;
    if (!chosen || chosen->isEmpty())
        return {};
    const QUrl url(*chosen, QUrl::StrictMode);
    // Only text that parses strictly as a URL with a scheme passes; a bare path or relative text
    // gives an empty string.
    return url.isValid() && !url.scheme().isEmpty() ? *chosen : QString();
}

QString channelCaption(const Channel &channel, bool turkish)
{
    // A present but empty category is returned as it is, so the live label is not shown in its
    // place.
    if (channel.categoryName)
        return *channel.categoryName;
    return LocalizationManager::text(LocalizedKey::liveLabel, language(turkish));
}

} // namespace ListTileText
