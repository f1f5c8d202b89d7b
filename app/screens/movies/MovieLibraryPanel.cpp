/*
 * Turns the library view model's state into the state card, if there is one. A load under way wins
 * over an error, and an error wins over an empty result. Films shown with none of these give no
 * card.
 */
#include "MovieLibraryPanel.h"

#include "shared/services/LocalizationManager.h"
#include "shared/services/LocalizedKey.h"

using namespace Qt::StringLiterals;

std::optional<MovieLibraryPanel> MovieLibraryPanel::decide(const Inputs &inputs, AppLanguage language)
{
    if (inputs.isLoading) {
        // A load with an empty loadingStatus falls back to the localised index-preparation
        // message.
        QString message = inputs.loadingStatus;
        if (message.isEmpty())
            message = LocalizationManager::text(LocalizedKey::preparingMovieIndex, language);
        return MovieLibraryPanel { Kind::loading, u"film.stack"_s,
            LocalizationManager::text(LocalizedKey::moviesLoading, language), message };
    }
    if (inputs.errorMessage) {
        return MovieLibraryPanel { Kind::error, u"exclamationmark.triangle.fill"_s,
            LocalizationManager::text(LocalizedKey::error, language), *inputs.errorMessage };
    }
    // A search of only blanks is still non-empty here, so it reads as no match rather than as an
    // empty genre.
    if (!inputs.hasFilms) {
        const QString message = !inputs.searchText.isEmpty()
            ? LocalizationManager::text(LocalizedKey::searchNoMatch, language)
            : LocalizationManager::text(LocalizedKey::noMoviesInGenre, language);
        return MovieLibraryPanel { Kind::empty, u"film.fill"_s,
            LocalizationManager::text(LocalizedKey::movieNotFound, language), message };
    }
    return std::nullopt;
}
