#pragma once

#include "SeriesRowsModel.h"
#include "SeriesSortOption.h"
#include "SeriesTileModel.h"

#include "app/shell/NavigationManager.h"
#include "app/shell/ScreenPlaces.h"
#include "shared/services/AppLanguage.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <memory>
#include <optional>

class Preferences;
class SeriesLibraryFeed;

// The series library screen: turns the choice of category, search text and
// sort into one catalogue query per change, takes over a pending category
// when the screen appears, chooses the state card, and opens series.
//
// For QML: `tiles` (the listed series, roles in SeriesTileModel.h), `rail`
// (categoryId, title, icon, count, selected, isAll; the all-series row
// first), `searchText`, `sortOption` (index into `sortTitles`),
// `viewMode` ("grid"/"list"), the header and state-card texts, and the
// actions below.
class SeriesLibraryController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NavigationManager *navigation READ navigation WRITE setNavigation NOTIFY navigationChanged)
    Q_PROPERTY(QString language READ languageCode WRITE setLanguageCode NOTIFY languageChanged)
    Q_PROPERTY(SeriesTileModel *tiles READ tiles CONSTANT)
    Q_PROPERTY(SeriesRowsModel *rail READ rail CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(int sortOption READ sortIndex WRITE setSortIndex NOTIFY sortOptionChanged)
    Q_PROPERTY(QString viewMode READ viewMode WRITE setViewMode NOTIFY viewModeChanged)
    Q_PROPERTY(QStringList sortTitles READ sortTitles NOTIFY languageChanged)
    Q_PROPERTY(QString sortShortTitle READ sortShortTitle NOTIFY sortOptionChanged)
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    Q_PROPERTY(QString totalCaption READ totalCaption NOTIFY stateChanged)
    Q_PROPERTY(QString railCaption READ railCaption NOTIFY stateChanged)
    Q_PROPERTY(bool hasFeatured READ hasFeatured NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap featured READ featured NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingNextPage READ isLoadingNextPage NOTIFY stateChanged)
    Q_PROPERTY(bool showsCard READ showsCard NOTIFY stateChanged)
    Q_PROPERTY(QString cardIcon READ cardIcon NOTIFY stateChanged)
    Q_PROPERTY(QString cardTitle READ cardTitle NOTIFY stateChanged)
    Q_PROPERTY(QString cardMessage READ cardMessage NOTIFY stateChanged)
    Q_PROPERTY(bool cardSpinner READ cardSpinner NOTIFY stateChanged)
    Q_PROPERTY(bool cardRetry READ cardRetry NOTIFY stateChanged)
    // The row to bring back to the top of the view after a page covered the
    // screen, once enough rows are listed; -1 for none.
    Q_PROPERTY(int restoreRow READ restoreRow NOTIFY restoreRowChanged)

public:
    enum class Card { none, loading, error, empty };

    SeriesLibraryController(
        std::shared_ptr<SeriesLibraryFeed> feed, Preferences &preferences, QObject *parent = nullptr);
    // Over a series view model of its own and the shared preferences.
    explicit SeriesLibraryController(QObject *parent = nullptr);
    ~SeriesLibraryController() override;

    static constexpr const char *pendingCategoryKey = "pendingSelectedSeriesCategory";
    // The name under which the screen's place is kept while a series page
    // covers it.
    static constexpr const char *placeKey = "series";

    // Where the place is kept (the shared store unless a test gives one).
    void setPlaces(ScreenPlaces &places) { m_places = &places; }

    NavigationManager *navigation() const { return m_navigation; }
    void setNavigation(NavigationManager *navigation);
    AppLanguage language() const { return m_language; }
    void setLanguage(AppLanguage language);
    QString languageCode() const { return toRaw(m_language); }
    void setLanguageCode(const QString &code);

    SeriesTileModel *tiles() { return m_tiles.get(); }
    SeriesRowsModel *rail() { return &m_rail; }

    const std::optional<QString> &selectedCategory() const { return m_selectedCategory; }
    void setSelectedCategory(const std::optional<QString> &categoryId);
    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    SeriesSortOption sortOption() const { return m_sortOption; }
    void setSortOption(SeriesSortOption option);
    int sortIndex() const { return int(m_sortOption); }
    void setSortIndex(int index);
    QString viewMode() const { return m_listMode ? QStringLiteral("list") : QStringLiteral("grid"); }
    void setViewMode(const QString &mode);

    QStringList sortTitles() const;
    QString sortShortTitle() const { return shortTitle(m_sortOption, m_language); }
    QString title() const;
    QString totalCaption() const;
    QString railCaption() const;
    bool hasFeatured() const;
    // The first listed series (the hero) by the role names of `tiles`.
    QVariantMap featured() const;
    bool isLoadingNextPage() const;

    Card card() const;
    bool showsCard() const { return card() != Card::none; }
    QString cardIcon() const;
    QString cardTitle() const;
    QString cardMessage() const;
    bool cardSpinner() const { return card() == Card::loading; }
    bool cardRetry() const { return card() == Card::error; }

    // Each time the screen comes on screen: the place kept when a series
    // page was opened (category, search text, sort, mode, top row), the
    // pending category over it, a load when nothing is listed and no error
    // shows, the query.
    Q_INVOKABLE void appear();
    // The first row in sight, as the user scrolls.
    Q_INVOKABLE void noteTopRow(int row) { m_topRow = std::max(0, row); }
    // The view has brought `restoreRow` to the top.
    Q_INVOKABLE void rowRestored();
    int restoreRow() const { return m_restoreRow; }
    Q_INVOKABLE void retry();
    // Rail rows: a category id, or the all-series row.
    Q_INVOKABLE void selectCategory(const QString &categoryId);
    Q_INVOKABLE void selectAllSeries();
    // The series at `row` of `tiles` (the hero is row 0).
    Q_INVOKABLE void openSeries(int row);
    // A tile or row came on screen.
    Q_INVOKABLE void seriesShown(int row);
    // Favourites of the series at `row`.
    Q_INVOKABLE bool isFavorite(int row) const;
    // Adds or removes as `current` says and returns what the store holds
    // then (a refused add leaves it false).
    Q_INVOKABLE bool toggleFavorite(int row, bool current);

signals:
    void navigationChanged();
    void languageChanged();
    void searchTextChanged();
    void sortOptionChanged();
    void viewModeChanged();
    void stateChanged();
    void restoreRowChanged();

private:
    void query();
    void followRestore();
    void rebuildRail();
    void feedChanged();

    std::shared_ptr<SeriesLibraryFeed> m_feed;
    Preferences &m_preferences;
    QPointer<NavigationManager> m_navigation;
    AppLanguage m_language = AppLanguage::turkish;
    std::unique_ptr<SeriesTileModel> m_tiles;
    SeriesRowsModel m_rail;

    std::optional<QString> m_selectedCategory;
    QString m_searchText;
    SeriesSortOption m_sortOption = SeriesSortOption::recommended;
    bool m_listMode = false;

    ScreenPlaces *m_places = &ScreenPlaces::shared();
    int m_topRow = 0;
    // The row of a taken place still waiting for its page; -1 for none.
    int m_pendingRow = -1;
    int m_restoreRow = -1;
};
