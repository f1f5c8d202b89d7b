/*
 * Tests the series library controller against a fake feed that records every load, query, page
 * request and favourite change, and also tests the free category-icon and grid-layout functions.
 * The fixture builds a fake feed, in-memory preferences, a navigation manager and a place store;
 * SetUp wires places, navigation and English into the controller before any test calls appear().
 * Tests drive the controller through its public calls, then read the fake's recorded calls or the
 * controller's derived texts, card and models. The preferences and the place store carry a pending
 * category and a kept place from one controller to the next, and the restore tests depend on that.
 */
#include "app/screens/series/SeriesLibraryController.h"
#include "app/screens/series/SeriesCategoryIcon.h"
#include "app/screens/series/SeriesGridLayout.h"
#include "app/screens/series/SeriesLibraryFeed.h"
#include "app/screens/series/SeriesTileModel.h"

#include "SeriesDetailFixtures.h"
#include "shared/platform/MemoryPreferences.h"
#include "shared/viewmodels/RecordListModel.h"

#include <gtest/gtest.h>

using namespace SeriesDetailFixtures;
using namespace Qt::StringLiterals;

namespace {

// The catalogue as the test sets it; every call is recorded.
class FakeFeed final : public SeriesLibraryFeed
{
public:
    // The arguments of one applyQuery call, kept in order so tests can check exactly what the
    // controller asked for and how often.
    struct Query
    {
        std::optional<QString> categoryId;
        QString searchText;
        SeriesQuerySort sort;
    };

    // Tests set these fields directly; the overridden getters below return them unchanged, so the
    // controller sees whatever state a case prepares.
    bool loading = false;
    std::optional<QString> error;
    QString status;
    bool nextPage = false;
    RecordListModel<Series> model;
    qint64 total = 0;
    QList<Category> categoryList;
    QHash<QString, qint64> counts;
    // Counters and logs of the controller's calls: loadSeries bumps loads, applyQuery appends to
    // queries, loadMoreIfNeeded appends the series id to moreAskedFor.
    int loads = 0;
    QList<Query> queries;
    QList<QString> moreAskedFor;
    // Favourite series ids; addFavorite skips an id already present, so a repeated add leaves one
    // entry.
    QList<QString> favourites;
    bool full = false; // the favourites refuse every add

    // Replaces the listed series and then fires onChange, which is how the controller is made to
    // re-read the feed after a test changes it.
    void publish(QList<Series> series)
    {
        model.reset(std::move(series));
        changed();
    }
    // onChange belongs to the base feed; the guard lets publish and changed run when nothing has
    // set it.
    void changed()
    {
        if (onChange)
            onChange();
    }

    bool isLoading() const override { return loading; }
    std::optional<QString> errorMessage() const override { return error; }
    QString loadingStatus() const override { return status; }
    bool isLoadingNextPage() const override { return nextPage; }
    const QList<Series> &visibleSeries() const override { return model.items(); }
    QAbstractItemModel *visibleModel() override { return &model; }
    qint64 totalSeriesCount() const override { return total; }
    QList<Category> categories() const override { return categoryList; }
    // A null category means all series and answers the total; an id missing from counts answers 0
    // through QHash::value's default.
    qint64 seriesCount(const std::optional<QString> &categoryId) const override
    {
        return categoryId ? counts.value(*categoryId) : total;
    }
    void loadSeries() override { ++loads; }
    void applyQuery(
        const std::optional<QString> &categoryId, const QString &searchText, SeriesQuerySort sort) override
    {
        queries.append({ categoryId, searchText, sort });
    }
    // The fake never adds a page itself, so tests publish the next page by hand after checking
    // which series triggered the request.
    void loadMoreIfNeeded(const Series &series) override { moreAskedFor.append(series.id); }
    bool isFavorite(const Series &series) override { return favourites.contains(series.id); }
    // A refused add changes nothing and reports nothing, so the controller can only learn of the
    // refusal by asking isFavorite afterwards.
    void addFavorite(const Series &series) override
    {
        if (!favourites.contains(series.id) && !full)
            favourites.append(series.id);
    }
    void removeFavorite(const Series &series) override { favourites.removeAll(series.id); }
};

Category category(const QString &id, const QString &name)
{
    Category c;
    c.categoryId = id;
    c.categoryName = name;
    return c;
}

// The controller is declared after feed and preferences because members are built in declaration
// order and it takes both in its constructor.
class SeriesLibraryTest : public ::testing::Test
{
protected:
    std::shared_ptr<FakeFeed> feed = std::make_shared<FakeFeed>();
    MemoryPreferences preferences;
    NavigationManager navigation;
    ScreenPlaces places;
    SeriesLibraryController controller { feed, preferences };

    void SetUp() override
    {
        controller.setPlaces(places);
        controller.setNavigation(&navigation);
        controller.setLanguage(AppLanguage::english);
    }
};

} // namespace

// The first appear() loads because the list is empty and no error shows; every appear() then sends
// one query with no category, empty search and the recommended sort.
TEST_F(SeriesLibraryTest, AppearingLoadsOnlyAnEmptyListWithoutErrorAndThenQueries)
{
    controller.appear();
    EXPECT_EQ(feed->loads, 1);
    ASSERT_EQ(feed->queries.size(), 1);
    EXPECT_FALSE(feed->queries.last().categoryId);
    EXPECT_TRUE(feed->queries.last().searchText.isEmpty());
    EXPECT_EQ(feed->queries.last().sort, SeriesQuerySort::recommended);

    // Once series are listed, appearing again queries but does not reload.
    feed->publish({ series(1), series(2) });
    controller.appear();
    EXPECT_EQ(feed->loads, 1); // series are listed: no reload
    EXPECT_EQ(feed->queries.size(), 2);

    // An error with an empty list also suppresses the reload on appear(); only retry() loads
    // again, taking loads from 1 to 2.
    feed->publish({});
    feed->error = QStringLiteral("Sunucu hatası");
    controller.appear();
    EXPECT_EQ(feed->loads, 1); // an error shows: no reload
    controller.retry();
    EXPECT_EQ(feed->loads, 2);
}

// The pending category key is read and removed on appear(); the queried id is the key's value and
// the title is that category's name.
TEST_F(SeriesLibraryTest, PendingCategoryIsTakenOnceAndQueried)
{
    feed->categoryList = { category(u"12"_s, u"Gerilim"_s) };
    preferences.setValue(QString::fromLatin1(SeriesLibraryController::pendingCategoryKey), u"12"_s);
    controller.appear();
    EXPECT_FALSE(preferences.contains(QString::fromLatin1(SeriesLibraryController::pendingCategoryKey)));
    ASSERT_FALSE(feed->queries.isEmpty());
    EXPECT_EQ(feed->queries.last().categoryId, u"12"_s);
    EXPECT_EQ(controller.title(), u"Gerilim");

    // With the key gone, appearing again keeps the selected category and queries it again.
    controller.appear();
    EXPECT_EQ(controller.selectedCategory(), u"12"_s); // no key: kept
    EXPECT_EQ(feed->queries.last().categoryId, u"12"_s);

    // An empty pending text is a category too; one the playlist lacks
    // titles the screen "All Series" and still queries that id.
    preferences.setValue(QString::fromLatin1(SeriesLibraryController::pendingCategoryKey), QString());
    // An empty text is still a category id, not the null that means All, so the rail's All row at
    // index 0 stays unselected.
    controller.appear();
    EXPECT_EQ(controller.selectedCategory(), QString());
    EXPECT_EQ(feed->queries.last().categoryId, QString());
    EXPECT_EQ(controller.title(), u"All Series");
    EXPECT_FALSE(controller.rail()->value(0, u"selected"_s).toBool());
}

TEST_F(SeriesLibraryTest, SortButtonNamesTheTickedOption)
{
    const struct
    {
        SeriesSortOption option;
        AppLanguage language;
        const char *button;
    } cases[] = {
        { SeriesSortOption::recommended, AppLanguage::english, "Recommended" },
        { SeriesSortOption::recommended, AppLanguage::turkish, "Önerilenler" },
        { SeriesSortOption::newest, AppLanguage::english, "Newest" },
        { SeriesSortOption::ratingAsc, AppLanguage::turkish, "Düşük Puan" },
        { SeriesSortOption::nameAZ, AppLanguage::turkish, "A-Z" },
    };
    // setSortIndex takes the option's integer value; each case also switches language, so the
    // short title is checked in both languages.
    for (const auto &c : cases) {
        controller.setLanguage(c.language);
        controller.setSortIndex(int(c.option));
        EXPECT_EQ(controller.sortOption(), c.option);
        EXPECT_EQ(controller.sortShortTitle(), QString::fromUtf8(c.button)) << c.button;
    }
    // The default option's button and its ticked row read the same.
    controller.setSortIndex(int(SeriesSortOption::recommended));
    // After the loop the language is the last case's, Turkish; the check still compares the button
    // with its row in that same language.
    EXPECT_EQ(controller.sortShortTitle(), controller.sortTitles().at(controller.sortIndex()));
}

// Each search change sends its own query at once, so four texts give four queries, including a
// return to an earlier text.
TEST_F(SeriesLibraryTest, EveryChangeIsOneQueryWithoutDelay)
{
    for (const QString &text : { u"a"_s, u"ab"_s, u"a"_s, QString() })
        controller.setSearchText(text);
    ASSERT_EQ(feed->queries.size(), 4);
    EXPECT_EQ(feed->queries.at(1).searchText, u"ab");
    EXPECT_EQ(feed->queries.at(3).searchText, QString());

    controller.setSortIndex(int(SeriesSortOption::nameAZ));
    ASSERT_EQ(feed->queries.size(), 5);
    EXPECT_EQ(feed->queries.last().sort, SeriesQuerySort::nameAZ);
    // Setting the already chosen option or an index with no option leaves the query count at 5.
    controller.setSortIndex(int(SeriesSortOption::nameAZ)); // the same option: no change, no query
    controller.setSortIndex(17); // no such option
    EXPECT_EQ(feed->queries.size(), 5);

    // A category change keeps the chosen sort in its query; selectAllSeries queries with a null
    // category.
    controller.selectCategory(u"7"_s);
    ASSERT_EQ(feed->queries.size(), 6);
    EXPECT_EQ(feed->queries.last().categoryId, u"7"_s);
    EXPECT_EQ(feed->queries.last().sort, SeriesQuerySort::nameAZ);
    controller.selectAllSeries();
    EXPECT_FALSE(feed->queries.last().categoryId);

    // Seven queries so far: four searches, one sort and two category changes; the view mode adds
    // none.
    controller.setViewMode(u"list"_s);
    EXPECT_EQ(controller.viewMode(), u"list");
    EXPECT_EQ(feed->queries.size(), 7); // the display mode queries nothing
}

// The card picks the first rule that holds: loading, then error, then empty, and the empty message
// depends on whether a search is set.
TEST_F(SeriesLibraryTest, StateCardFollowsTheFirstRuleThatApplies)
{
    struct Case
    {
        const char *name;
        bool loading;
        std::optional<QString> error;
        QString status;
        bool listed;
        QString search;
        SeriesLibraryController::Card card;
        QString icon;
        QString title;
        QString message;
    };
    // The first case has both an error and a listed series yet shows the loading card with the
    // feed's status text; without a status the default loading message shows.
    const QList<Case> cases = {
        { "loading with status", true, u"boom"_s, u"Dizi index'i okunuyor..."_s, true, QString(),
            SeriesLibraryController::Card::loading, u"play.tv.fill"_s, u"Loading series..."_s,
            u"Dizi index'i okunuyor..."_s },
        { "loading without status", true, std::nullopt, QString(), false, QString(),
            SeriesLibraryController::Card::loading, u"play.tv.fill"_s, u"Loading series..."_s,
            u"Preparing series index."_s },
        { "error", false, u"Sunucu hatası"_s, QString(), false, QString(),
            SeriesLibraryController::Card::error, u"exclamationmark.triangle.fill"_s, u"Error"_s,
            u"Sunucu hatası"_s },
        { "empty search", false, std::nullopt, QString(), false, u"zz"_s,
            SeriesLibraryController::Card::empty, u"rectangle.stack.fill"_s, u"Series not found"_s,
            u"No results match your search criteria"_s },
        { "blanks count as a search", false, std::nullopt, QString(), false, u"  "_s,
            SeriesLibraryController::Card::empty, u"rectangle.stack.fill"_s, u"Series not found"_s,
            u"No results match your search criteria"_s },
        { "empty genre", false, std::nullopt, QString(), false, QString(),
            SeriesLibraryController::Card::empty, u"rectangle.stack.fill"_s, u"Series not found"_s,
            u"No series in this genre."_s },
        { "listed", false, std::nullopt, QString(), true, QString(), SeriesLibraryController::Card::none,
            QString(), QString(), QString() },
    };
    // State carries from case to case, so every field the card reads is set again each time, and
    // the search is set after the publish so the card sees both.
    for (const Case &c : cases) {
        feed->loading = c.loading;
        feed->error = c.error;
        feed->status = c.status;
        feed->publish(c.listed ? QList<Series> { series(1) } : QList<Series> {});
        controller.setSearchText(c.search);
        EXPECT_EQ(controller.card(), c.card) << c.name;
        EXPECT_EQ(controller.cardIcon(), c.icon) << c.name;
        EXPECT_EQ(controller.cardTitle(), c.title) << c.name;
        EXPECT_EQ(controller.cardMessage(), c.message) << c.name;
        EXPECT_EQ(controller.cardRetry(), c.card == SeriesLibraryController::Card::error) << c.name;
    }
    // With no error, an empty list and no search, the Turkish genre message shows.
    controller.setLanguage(AppLanguage::turkish);
    feed->error.reset();
    feed->publish({});
    controller.setSearchText(QString());
    EXPECT_EQ(controller.cardMessage(), u"Bu türde dizi görünmüyor.");
}

// The rail has an All row plus one row per category entry, duplicates included: three entries give
// four rows and the caption "4 CATEGORIES".
TEST_F(SeriesLibraryTest, RailMarksTheSelectionAndCountsEachCategory)
{
    feed->categoryList = { category(u"1"_s, u"Drama Dizileri"_s), category(u"2"_s, u"Gerilim"_s),
        category(u"2"_s, u"Gerilim (eski)"_s) };
    feed->counts = { { u"1"_s, 12345 }, { u"2"_s, 3 } };
    feed->total = 12345;
    feed->changed();
    // Counts are formatted when read, so the default locale set after changed() still applies:
    // 12345 reads "12,345" under US English.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    SeriesRowsModel *rail = controller.rail();
    ASSERT_EQ(rail->count(), 4);
    EXPECT_EQ(controller.railCaption(), u"4 CATEGORIES");
    EXPECT_EQ(controller.totalCaption(), u"12,345 SERIES");
    EXPECT_EQ(rail->value(0, u"title"_s).toString(), u"All");
    EXPECT_EQ(rail->value(1, u"icon"_s).toString(), u"theatermasks.fill");
    EXPECT_EQ(rail->value(1, u"count"_s).toString(), u"12,345");
    EXPECT_TRUE(rail->value(0, u"selected"_s).toBool());

    // Selecting id 2 marks both rows with that id, and the title comes from the first entry with
    // that id.
    controller.selectCategory(u"2"_s);
    QList<bool> selected;
    for (int i = 0; i < rail->count(); ++i)
        selected.append(rail->value(i, u"selected"_s).toBool());
    EXPECT_EQ(selected, (QList<bool> { false, false, true, true }));
    EXPECT_EQ(controller.title(), u"Gerilim"); // the first entry with the id

    // A language change retitles the All row and the caption without any new feed data.
    controller.setLanguage(AppLanguage::turkish);
    EXPECT_EQ(controller.railCaption(), u"4 KATEGORİ");
    EXPECT_EQ(rail->value(0, u"title"_s).toString(), u"Tümü");
    // The default locale is process-wide, so it is put back for the tests that follow.
    QLocale::setDefault(QLocale::c());
}

// Matching ignores letter case, so "FANTASY" matches, but it does not fold accents; a name with no
// matching word, or an empty name, gets the folder symbol.
TEST(SeriesCategoryIcon, PicksTheFirstMatchingWord)
{
    const QList<std::pair<QString, QString>> cases = {
        { u"Drama Dizileri"_s, u"theatermasks.fill"_s },
        { u"Gerilim"_s, u"exclamationmark.triangle.fill"_s },
        { u"Mystery-Thriller"_s, u"questionmark.circle.fill"_s },
        { u"FANTASY"_s, u"sparkles"_s },
        { u"Belgesel"_s, u"globe.europe.africa.fill"_s },
        { u"Komedi"_s, u"face.smiling.fill"_s },
        { u"Animasyon"_s, u"wand.and.stars"_s },
        { u"Anime"_s, u"wand.and.stars"_s },
        { u"Cocuk"_s, u"figure.2.and.child.holdinghands"_s },
        { u"Çocuk"_s, u"folder.fill"_s }, // the word is plain ASCII
        { u"Aile"_s, u"person.2.fill"_s },
        { u"İSTANBUL AİLE"_s, u"folder.fill"_s }, // dotted capital I lower-cases to i + dot
        { QString(), u"folder.fill"_s },
    };
    for (const auto &[name, symbol] : cases)
        EXPECT_EQ(seriesCategoryIcon(name), symbol) << name.toStdString();
}

// Opening a series keeps the controller's whole place: category, search, sort, view mode and the
// top row it was told about.
TEST_F(SeriesLibraryTest, ComingBackFromASeriesPageRestoresThePlace)
{
    feed->categoryList = { category(u"12"_s, u"Gerilim"_s) };
    QList<Series> page;
    for (int k = 1; k <= 40; ++k)
        page.append(series(k, u"Series %1"_s.arg(k)));
    feed->total = 100;
    feed->publish(page);
    controller.appear();
    controller.selectCategory(u"12"_s);
    controller.setSearchText(u"kara"_s);
    controller.setSortIndex(2);
    controller.setViewMode(u"list"_s);
    controller.noteTopRow(57);
    controller.openSeries(3);
    ASSERT_TRUE(navigation.presentedSeries());

    // The shell makes the screen anew when the page closes.
    auto feedAgain = std::make_shared<FakeFeed>();
    feedAgain->categoryList = feed->categoryList;
    feedAgain->total = 100;
    // A new controller sharing the place store and preferences restores that place and sends one
    // query carrying it, not a default query followed by a second one.
    SeriesLibraryController again { feedAgain, preferences };
    again.setPlaces(places);
    again.setNavigation(&navigation);
    again.setLanguage(AppLanguage::english);
    again.appear();
    EXPECT_EQ(again.selectedCategory(), u"12"_s);
    EXPECT_EQ(again.title(), u"Gerilim");
    EXPECT_EQ(again.searchText(), u"kara"_s);
    EXPECT_EQ(again.sortIndex(), 2);
    EXPECT_EQ(again.viewMode(), u"list"_s);
    ASSERT_EQ(feedAgain->queries.size(), 1) << "one query, with the place";
    EXPECT_EQ(feedAgain->queries.last().categoryId, u"12"_s);
    EXPECT_EQ(feedAgain->queries.last().searchText, u"kara"_s);
    EXPECT_EQ(feedAgain->queries.last().sort, querySort(allSeriesSortOptions.at(2)));

    // Row 57 is on the second page: it is asked for, then the view goes there.
    EXPECT_EQ(again.restoreRow(), -1);
    feedAgain->publish(page);
    EXPECT_EQ(feedAgain->moreAskedFor, QList<QString> { u"40"_s });
    EXPECT_EQ(again.restoreRow(), -1);
    // While a page is loading no second request goes out, even though row 57 is still missing.
    feedAgain->nextPage = true;
    feedAgain->changed();
    EXPECT_EQ(feedAgain->moreAskedFor.size(), 1) << "one page at a time";
    QList<Series> twoPages = page;
    for (int k = 41; k <= 80; ++k)
        twoPages.append(series(k));
    feedAgain->nextPage = false;
    feedAgain->publish(twoPages);
    // With 80 rows loaded, row 57 exists and is offered once; rowRestored clears it back to -1.
    EXPECT_EQ(again.restoreRow(), 57);
    again.rowRestored();
    EXPECT_EQ(again.restoreRow(), -1);

    // Taken once: the next appearance starts as a tab change does.
    SeriesLibraryController third { std::make_shared<FakeFeed>(), preferences };
    third.setPlaces(places);
    third.appear();
    EXPECT_FALSE(third.selectedCategory());
    EXPECT_EQ(third.searchText(), QString());
    EXPECT_EQ(third.viewMode(), u"grid"_s);
}

// A pending category overrides the kept place's category "12", while the kept search "kara" is
// still restored.
TEST_F(SeriesLibraryTest, AHandedOverCategoryWinsOverTheKeptPlace)
{
    places.keep(QString::fromLatin1(SeriesLibraryController::placeKey),
        ScreenPlace { u"12"_s, u"kara"_s, 1, u"list"_s, 0 });
    preferences.setValue(QString::fromLatin1(SeriesLibraryController::pendingCategoryKey), u"7"_s);
    controller.appear();
    EXPECT_EQ(controller.selectedCategory(), u"7"_s);
    EXPECT_EQ(controller.searchText(), u"kara"_s);
    EXPECT_EQ(feed->queries.last().categoryId, u"7"_s);
}

// The first series has an empty cover but a stream icon, an empty first backdrop with a usable
// second one, a rating of 3.46 and a two-digit year.
TEST_F(SeriesLibraryTest, TilesOpenPageAndToggleFavouritesOfTheirSeries)
{
    Series first = series(1, u"First"_s);
    first.cover = QString();
    first.streamIcon = u"https://img.test/icon.png"_s;
    first.backdropPath = QStringList { QString(), u"https://img.test/b2.jpg"_s };
    first.rating5based = 3.46;
    first.releaseDate = u"98"_s;
    Series second = series(2, u"Second"_s);
    second.streamIcon = u"https://img.test/icon2.png"_s;
    second.cast = QString(60, u'x');
    second.director = QString();
    second.rating5based = 0;
    second.seasons = QList<Season> { season(1, 2), season(2, 2) };
    Series third = series(3, u"Third"_s);
    feed->publish({ first, second, third });

    SeriesTileModel *tiles = controller.tiles();
    ASSERT_EQ(tiles->rowCount(), 3);
    // Reads one role of one row from the tile model.
    auto role = [&](int row, int r) { return tiles->data(tiles->index(row, 0), r); };
    // An empty cover is still preferred over the stream icon, and only the first backdrop is
    // tried, so both come out empty.
    EXPECT_TRUE(role(0, SeriesTileModel::PosterRole).toString().isEmpty()); // present empty cover wins
    EXPECT_TRUE(role(0, SeriesTileModel::HeroRole).toString().isEmpty()); // only the first backdrop is tried
    EXPECT_EQ(role(1, SeriesTileModel::PosterRole).toString(), u"https://img.test/icon2.png");
    // The rating shows one decimal, 3.46 giving "3.5"; a zero rating shows nothing.
    EXPECT_EQ(role(0, SeriesTileModel::RatingRole).toString(), u"3.5");
    EXPECT_TRUE(role(1, SeriesTileModel::RatingRole).toString().isEmpty());
    EXPECT_EQ(role(0, SeriesTileModel::YearRole).toString(), u"98");
    EXPECT_EQ(role(0, SeriesTileModel::BadgeRole).toString(), u"SERIES");
    // With no seasons the badge reads "SERIES"; with two it counts them, "2 SEASONS".
    EXPECT_EQ(role(1, SeriesTileModel::BadgeRole).toString(), u"2 SEASONS");
    // The 60-character cast is cut to its first 34 characters; a series with no details reads "No
    // details".
    EXPECT_EQ(role(1, SeriesTileModel::DetailRole).toString(), QString(34, u'x'));
    EXPECT_EQ(role(2, SeriesTileModel::DetailRole).toString(), u"No details");
    EXPECT_EQ(role(2, SeriesTileModel::MetaLineRole).toString(), u"Series");
    controller.setLanguage(AppLanguage::turkish);
    EXPECT_EQ(role(2, SeriesTileModel::DetailRole).toString(), u"Detay yok");
    EXPECT_EQ(role(1, SeriesTileModel::BadgeRole).toString(), u"2 SEZON");

    // Opening a series presents its page through navigation while the selected tab stays "home".
    controller.openSeries(1);
    ASSERT_TRUE(navigation.presentedSeries());
    EXPECT_EQ(navigation.presentedSeries()->id, second.id);
    EXPECT_EQ(navigation.selectedItemRaw(), u"home"); // the tab stays

    // Showing row 2 asks the feed for more with that row's series.
    controller.seriesShown(2);
    EXPECT_EQ(feed->moreAskedFor, QList<QString> { third.id });

    // toggleFavorite takes the state the caller believes and returns the resulting state; a stale
    // false on an existing favourite reports true and adds no duplicate.
    EXPECT_FALSE(controller.isFavorite(0));
    EXPECT_TRUE(controller.toggleFavorite(0, false));
    EXPECT_TRUE(controller.isFavorite(0));
    // A stale "not favourite" adds nothing twice and ends filled.
    EXPECT_TRUE(controller.toggleFavorite(0, false));
    EXPECT_EQ(feed->favourites, QList<QString> { first.id });
    EXPECT_FALSE(controller.toggleFavorite(0, true));
    EXPECT_TRUE(feed->favourites.isEmpty());
    // An add the full favourites refuse leaves the heart empty.
    feed->full = true;
    EXPECT_FALSE(controller.toggleFavorite(0, false));
    EXPECT_FALSE(controller.isFavorite(0));
}

// The expected cells fit the sizes, e.g. 944 wide with minimum 150 and spacing 16: six columns
// would need 6*150+5*16 = 980, five need 814, so five columns share the 944-64 = 880 left after
// the gaps, 176 each.
TEST(SeriesGridLayout, FitsColumnsOfAtLeastTheMinimumAndWidensThemUpToTheMaximum)
{
    struct Case
    {
        qreal width, minimum, maximum, spacing;
        int columns;
        qreal cell;
    };
    // At 316 two columns just fit at 150; at 315 only one does and it is held at the 190 maximum;
    // a maximum of 0 leaves the cells uncapped, giving (1000-42)/4 = 239.5.
    const QList<Case> cases = {
        { 944, 150, 190, 16, 5, 176 },
        { 316, 150, 190, 16, 2, 150 },
        { 315, 150, 190, 16, 1, 190 }, // one column, held at the maximum
        { 100, 150, 190, 16, 1, 100 }, // narrower than the minimum: one column as wide as offered
        { 1000, 220, 0, 14, 4, (1000 - 42) / 4.0 },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SeriesGridLayout::columns(c.width, c.minimum, c.spacing), c.columns) << c.width;
        EXPECT_DOUBLE_EQ(SeriesGridLayout::cellWidth(c.width, c.minimum, c.maximum, c.spacing), c.cell)
            << c.width;
    }
}
