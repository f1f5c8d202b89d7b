/*
 * Builds the short texts of the series hero, tiles and list rows, falling back from one source to
 * the next when a value is missing.
 */
#include "SeriesTileText.h"

#include "shared/services/TitleSummary.h"
#include "shared/services/LocalizationManager.h"

namespace SeriesTileText {

QString rating(const Series &series)
{
    if (!series.rating5based || *series.rating5based <= 0)
        return {};
    return TitleSummary::ratingStarLabel(*series.rating5based).text;
}

QString rowDetail(const Series &series, AppLanguage language)
{
    if (series.director && !series.director->isEmpty())
        return *series.director;
    // A cast longer than 34 characters is cut at 34 with no ellipsis; a shorter one comes back
    // whole.
    if (series.cast && !series.cast->isEmpty())
        return series.cast->left(34);
    // The season count is optional; when it is absent the localized fallback text is used.
    if (const auto seasons = TitleSummary::seasonCountText(series, language))
        return *seasons;
    return LocalizationManager::text(LocalizedKey::noDetails, language);
}

} // namespace SeriesTileText
