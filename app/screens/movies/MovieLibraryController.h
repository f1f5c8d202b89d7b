#pragma once

#include "MovieCategoryRailModel.h"
#include "MovieLibraryPanel.h"
#include "MovieSortOption.h"
#include "MovieTileModel.h"

#include "app/shell/NavigationManager.h"
#include "app/shell/ScreenPlaces.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <memory>

class LocalizationManager;
class MovieLibraryViewModel;
class Preferences;
class StorageService;

// The films tab: the user's query (genre, search text, sort) handed to the
// film library's view model on every change, the grid or list mode, the
// state card over the content, the genre rail, the featured film and the
// texts of the header. Opening a film presents it through the navigation.
//
// `appear()` runs each time the screen comes on screen: it takes the genre
// waiting under "pendingSelectedMovieCategory" (once, removing it), starts
// the first load unless films or an error are shown, and hands the current
// query over (the view model drops one equal to its own).
class MovieLibraryController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NavigationManager *navigation READ navigation WRITE setNavigation NOTIFY navigationChanged)
    Q_PROPERTY(MovieTileModel *tiles READ tiles CONSTANT)
    Q_PROPERTY(MovieCategoryRailModel *rail READ rail CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    // The chosen genre's category id; empty for all films.
    Q_PROPERTY(QString selectedCategory READ selectedCategoryText WRITE setSelectedCategoryText NOTIFY
            selectedCategoryChanged)
    // The index of the sort option in menu order.
    Q_PROPERTY(int sortOption READ sortOptionIndex WRITE setSortOptionIndex NOTIFY sortOptionChanged)
    // "grid" or "list".
    Q_PROPERTY(QString viewMode READ viewModeText WRITE setViewModeText NOTIFY viewModeChanged)
    Q_PROPERTY(QStringList sortTitles READ sortTitles NOTIFY textsChanged)
    Q_PROPERTY(QString sortShortTitle READ sortShortTitle NOTIFY sortOptionChanged)
    Q_PROPERTY(QString contentTitle READ contentTitle NOTIFY contentChanged)
    Q_PROPERTY(QString countLabel READ countLabel NOTIFY contentChanged)
    Q_PROPERTY(QString railCountLabel READ railCountLabel NOTIFY contentChanged)
    Q_PROPERTY(bool isLoadingNextPage READ isLoadingNextPage NOTIFY isLoadingNextPageChanged)
    Q_PROPERTY(bool panelVisible READ panelVisible NOTIFY panelChanged)
    // "loading", "error", "empty" or empty.
    Q_PROPERTY(QString panelKind READ panelKind NOTIFY panelChanged)
    Q_PROPERTY(QString panelIcon READ panelIcon NOTIFY panelChanged)
    Q_PROPERTY(QString panelTitle READ panelTitle NOTIFY panelChanged)
    Q_PROPERTY(QString panelMessage READ panelMessage NOTIFY panelChanged)
    // The featured film: the first film shown (null when none), with the
    // banner's texts in `featured` (name, artwork, rating, year, duration,
    // genre, plot).
    Q_PROPERTY(bool hasFeatured READ hasFeatured NOTIFY featuredChanged)
    Q_PROPERTY(QVariant featuredMovie READ featuredMovie NOTIFY featuredChanged)
    Q_PROPERTY(QVariantMap featured READ featured NOTIFY featuredChanged)
    Q_PROPERTY(bool featuredIsFavorite READ featuredIsFavorite NOTIFY featuredFavoriteChanged)
    // The row to bring back to the top of the view after a page covered the
    // screen, once it is listed; -1 for none.
    Q_PROPERTY(int restoreRow READ restoreRow NOTIFY restoreRowChanged)

public:
    static constexpr const char *pendingCategoryKey = "pendingSelectedMovieCategory";

    MovieLibraryController(std::unique_ptr<MovieLibraryViewModel> viewModel, StorageService &storage,
        Preferences &preferences, LocalizationManager &localization, QObject *parent = nullptr);
    // Over the shared store, preferences and localisation.
    explicit MovieLibraryController(QObject *parent = nullptr);
    ~MovieLibraryController() override;

    MovieLibraryViewModel &viewModel() { return *m_viewModel; }
    NavigationManager *navigation() const { return m_navigation; }
    void setNavigation(NavigationManager *navigation);
    MovieTileModel *tiles() { return m_tiles.get(); }
    MovieCategoryRailModel *rail() { return &m_rail; }

    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    const std::optional<QString> &selectedCategory() const { return m_selectedCategory; }
    void setSelectedCategory(const std::optional<QString> &categoryId);
    QString selectedCategoryText() const { return m_selectedCategory.value_or(QString()); }
    void setSelectedCategoryText(const QString &categoryId);
    MovieSortOption sortOption() const { return m_sortOption; }
    void setSortOption(MovieSortOption option);
    int sortOptionIndex() const { return int(m_sortOption); }
    void setSortOptionIndex(int index);
    MovieViewMode viewMode() const { return m_viewMode; }
    void setViewMode(MovieViewMode mode);
    QString viewModeText() const;
    void setViewModeText(const QString &mode);

    QStringList sortTitles() const;
    QString sortShortTitle() const;
    QString contentTitle() const;
    QString countLabel() const;
    QString railCountLabel() const;
    bool isLoadingNextPage() const;

    const std::optional<MovieLibraryPanel> &panel() const { return m_panel; }
    bool panelVisible() const { return m_panel.has_value(); }
    QString panelKind() const;
    QString panelIcon() const { return m_panel ? m_panel->icon : QString(); }
    QString panelTitle() const { return m_panel ? m_panel->title : QString(); }
    QString panelMessage() const { return m_panel ? m_panel->message : QString(); }

    bool hasFeatured() const { return m_featured.has_value(); }
    QVariant featuredMovie() const;
    QVariantMap featured() const;
    bool featuredIsFavorite() const { return m_featuredIsFavorite; }

    // The name under which the screen's place is kept while a film page
    // covers it.
    static constexpr const char *placeKey = "movies";
    // Where the place is kept (the shared store unless a test gives one).
    void setPlaces(ScreenPlaces &places) { m_places = &places; }

    // Each time the screen comes on screen: the place kept when a film page
    // was opened (category, search text, sort, mode, top row), the pending
    // category over it, a load when nothing is listed, the query.
    Q_INVOKABLE void appear();
    // The first row in sight, as the user scrolls.
    Q_INVOKABLE void noteTopRow(int row) { m_topRow = std::max(0, row); }
    // The view has brought `restoreRow` to the top.
    Q_INVOKABLE void rowRestored();
    int restoreRow() const { return m_restoreRow; }
    // The state card's retry button.
    Q_INVOKABLE void retry();
    // A tile, row or the banner's details button: presents the film.
    Q_INVOKABLE void openMovie(int row);
    Q_INVOKABLE void openFeatured();
    // A tile or row came on screen: the next page when it is near the end.
    Q_INVOKABLE void entryShown(int row);
    // The banner's heart.
    Q_INVOKABLE void toggleFeaturedFavorite();

signals:
    void navigationChanged();
    void searchTextChanged();
    void selectedCategoryChanged();
    void sortOptionChanged();
    void viewModeChanged();
    void textsChanged();
    void contentChanged();
    void isLoadingNextPageChanged();
    void panelChanged();
    void featuredChanged();
    void featuredFavoriteChanged();
    void restoreRowChanged();

private:
    void followRestore();
    void finishRestore(int row);
    void applyQuery();
    void refreshPanel();
    void refreshRail();
    void refreshFeatured();
    void refreshFeaturedFavorite();
    void present(const Movie &movie);

    std::unique_ptr<MovieLibraryViewModel> m_viewModel;
    StorageService &m_storage;
    Preferences &m_preferences;
    LocalizationManager &m_localization;
    QPointer<NavigationManager> m_navigation;
    std::unique_ptr<MovieTileModel> m_tiles;
    MovieCategoryRailModel m_rail;

    QString m_searchText;
    std::optional<QString> m_selectedCategory;
    MovieSortOption m_sortOption = MovieSortOption::recommended;
    MovieViewMode m_viewMode = MovieViewMode::grid;
    std::optional<MovieLibraryPanel> m_panel;
    std::optional<Movie> m_featured;
    bool m_featuredIsFavorite = false;

    ScreenPlaces *m_places = &ScreenPlaces::shared();
    int m_topRow = 0;
    // The row of a taken place still waiting for its page (-1: none).
    int m_pendingRow = -1;
    int m_restoreRow = -1;
};
