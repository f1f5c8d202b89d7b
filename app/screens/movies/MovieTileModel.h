#pragma once

#include <QIdentityProxyModel>
#include <QSet>
#include <QtQml/qqmlregistration.h>

class LocalizationManager;
class MovieLibraryViewModel;
class StorageService;

// The film library's tiles and rows: the view model's loaded pages with
// what a tile or row shows besides the catalogue roles (CatalogueRoles.h):
//   movie       the record, for the navigation and the favourite calls
//   metaLine    year, genre and running time, or "Film" / "Movie"
//   poster      the artwork address (empty: the placeholder, no load)
//   ratingText  "7.2"; empty without a positive rating
//   directorText  the director, or "Yönetmen yok" / "No director"
//   isFavorite  read again whenever the store's favourites change
class MovieTileModel : public QIdentityProxyModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the film library")

public:
    enum Role {
        MovieRole = Qt::UserRole + 100,
        MetaLineRole,
        PosterRole,
        RatingTextRole,
        DirectorTextRole,
        IsFavoriteRole,
    };

    MovieTileModel(MovieLibraryViewModel &viewModel, StorageService &storage,
        LocalizationManager &localization, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void reloadFavorites();
    void refreshRoles(const QList<int> &roles);

    MovieLibraryViewModel &m_viewModel;
    StorageService &m_storage;
    LocalizationManager &m_localization;
    QSet<QString> m_favoriteIds;
};
