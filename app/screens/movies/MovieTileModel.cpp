/*
 * Wraps the view model's visible rows in an identity proxy that keeps the source's catalogue
 * roles. It adds tile roles, computed on each request from the film at the same row of the view
 * model's visible items. Favourite state is a cached set of ids, rebuilt from the store and
 * announced for every row when the store's favourites or current playlist change. A language
 * change announces again only the two roles whose text depends on the language.
 */
#include "MovieTileModel.h"

#include "app/screens/details/CardRules.h"
#include "shared/persistence/StorageService.h"
#include "shared/services/LocalizationManager.h"
#include "shared/services/TitleSummary.h"
#include "shared/viewmodels/MovieLibraryViewModel.h"

using namespace Qt::StringLiterals;

MovieTileModel::MovieTileModel(MovieLibraryViewModel &viewModel, StorageService &storage,
    LocalizationManager &localization, QObject *parent)
    : QIdentityProxyModel(parent)
    , m_viewModel(viewModel)
    , m_storage(storage)
    , m_localization(localization)
{
    setSourceModel(m_viewModel.visibleModel());
    reloadFavorites();
    connect(&m_storage, &StorageService::favoritesVersionChanged, this, [this] {
        reloadFavorites();
        refreshRoles({ IsFavoriteRole });
    });
    connect(&m_storage, &StorageService::currentPlaylistChanged, this, [this] {
        reloadFavorites();
        refreshRoles({ IsFavoriteRole });
    });
    connect(&m_localization, &LocalizationManager::currentLanguageChanged, this, [this] {
        refreshRoles({ MetaLineRole, DirectorTextRole });
    });
}

QVariant MovieTileModel::data(const QModelIndex &index, int role) const
{
    // Roles below MovieRole belong to the source model and pass straight through.
    if (role < MovieRole)
        return QIdentityProxyModel::data(index, role);
    const QList<Movie> &items = m_viewModel.visibleItems();
    // Rows are looked up in the view model's list, so an invalid index or one past its end gives
    // an empty value.
    if (!index.isValid() || index.row() < 0 || index.row() >= items.size())
        return {};
    const Movie &movie = items.at(index.row());
    const AppLanguage language = m_localization.currentLanguage();
    switch (role) {
    case MovieRole:
        return QVariant::fromValue(movie);
    case MetaLineRole:
        return TitleSummary::metaLine(movie, language);
    case PosterRole:
        return CardRules::moviePosterAddress(movie);
    case RatingTextRole:
        return CardRules::ratingText(movie.rating5based);
    case DirectorTextRole:
        // An absent director and an empty one both fall back to the localised placeholder.
        if (movie.director && !movie.director->isEmpty())
            return *movie.director;
        return LocalizationManager::text(LocalizedKey::noDirector, language);
    case IsFavoriteRole:
        return m_favoriteIds.contains(movie.id);
    default:
        return {};
    }
}

QHash<int, QByteArray> MovieTileModel::roleNames() const
{
    QHash<int, QByteArray> names = QIdentityProxyModel::roleNames();
    names.insert(MovieRole, "movie");
    names.insert(MetaLineRole, "metaLine");
    names.insert(PosterRole, "poster");
    names.insert(RatingTextRole, "ratingText");
    names.insert(DirectorTextRole, "directorText");
    names.insert(IsFavoriteRole, "isFavorite");
    return names;
}

void MovieTileModel::reloadFavorites()
{
    QSet<QString> ids;
    for (const Movie &movie : m_storage.getFavoriteMovies())
        ids.insert(movie.id);
    // The set is replaced whole, so films no longer in favourites drop out as new ones come in.
    m_favoriteIds = std::move(ids);
}

void MovieTileModel::refreshRoles(const QList<int> &roles)
{
    // With no rows, the last index would be invalid, so nothing is emitted.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), roles);
}
