#pragma once

#include "IndexedHistoryController.h"

#include "shared/model/Movie.h"
#include "shared/viewmodels/MovieLibraryViewModel.h"

// What the film history screen reads, loads and opens.
struct MovieHistoryKind
{
    using Record = Movie;
    using ViewModel = MovieLibraryViewModel;
    static constexpr WatchHistoryItem::ItemType itemType = WatchHistoryItem::ItemType::movie;
    static constexpr NavigationItem libraryItem = NavigationItem::movies;

    static void load(ViewModel &viewModel) { viewModel.loadMovies(); }
    static const QList<Movie> &loaded(const ViewModel &viewModel) { return viewModel.movies(); }
    static std::optional<QString> indexFile(StorageService &storage) { return storage.movieIndexURL(); }
    static QHash<qint64, Movie> lookUp(const QString &file, const QList<qint64> &ids)
    {
        return HistoryIndexLookup::moviesByStreamId(file, ids);
    }
    static void present(NavigationManager &navigation, const Movie &movie) { navigation.setPresentedMovie(movie); }
};

// The film history screen: the film entries, opened through the film index
// or, failing that, the films that its library view model has loaded.
class MovieHistoryController : public IndexedHistoryController<MovieHistoryKind>
{
    Q_OBJECT
    QML_ELEMENT

public:
    // Over the shared store, provider, thread pool and analytics.
    explicit MovieHistoryController(QObject *parent = nullptr);
    MovieHistoryController(Dependencies dependencies, QObject *parent = nullptr);
    ~MovieHistoryController() override;
};
