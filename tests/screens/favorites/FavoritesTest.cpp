/*
 * Checks the favourites screen at three levels: the pure text helpers of FavoriteTileText, the
 * layout width functions of FavoritesController, and a FavoritesController over a real
 * StorageService. The fixture builds a store on in-memory preferences and keychain, saves and
 * selects one playlist, and has the store read its personal data, so each test starts from a
 * loaded store. Controllers are built over that store and must follow changes made straight on the
 * store. The tests drive them through selectTab, setTurkish, the remove and open calls and seeAll,
 * then check counts, row maps, captions and the NavigationManager. One test instead uses a
 * file-backed store, to see the asynchronous first read and the notice about films over the bound.
 */
#include "app/screens/favorites/FavoriteTileText.h"
#include "app/screens/favorites/FavoritesController.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/FilePreferences.h"
#include "shared/platform/MemoryKeychain.h"
#include "shared/platform/MemoryPreferences.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/TestDirectories.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <QSignalSpy>
#include <QUuid>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The expected initials drop "hd" wherever it appears, even inside a word, so "hdmi" gives "M".
// They take at most three words, so "A B C D" gives "ABC", and they are upper-cased, so "ç"
// becomes "Ç".
TEST(FavoriteTileTextTest, ChannelInitials)
{
    const std::pair<const char *, const char *> cases[] = {
        { "Sports HD Extra", "SE" },
        { "hdmi news", "MN" }, // "hd" goes inside words too
        { "A B C D", "ABC" },
        { "  spaced   out  ", "SO" },
        { "HD", "" },
        { "", "" },
        { "çağrı tv", "ÇT" },
    };
    // Both sides are converted from UTF-8 so the Turkish letters survive, and the failing name is
    // streamed into the message.
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(FavoriteTileText::initials(QString::fromUtf8(name)), QString::fromUtf8(expected)) << name;
}

TEST(FavoriteTileTextTest, CategoryPosterAndRating)
{
    // A channel whose category name was never set gets the live caption in the chosen language.
    Channel channel;
    EXPECT_EQ(FavoriteTileText::categoryLine(channel, true), u"CANLI"_s);
    EXPECT_EQ(FavoriteTileText::categoryLine(channel, false), u"LIVE"_s);
    // Once a name is set, even to an empty string, the live caption is no longer used.
    channel.categoryName = QString();
    EXPECT_EQ(FavoriteTileText::categoryLine(channel, false), QString()) << "an empty name stays empty";
    channel.categoryName = u"Haber"_s;
    EXPECT_EQ(FavoriteTileText::categoryLine(channel, false), u"Haber"_s);

    const QString icon = u"http://img.example/icon.png"_s;
    // No cover falls back to the stream icon, and so does nothing else: an unusable cover gives
    // empty text.
    EXPECT_EQ(FavoriteTileText::posterAddress(std::nullopt, icon), icon) << "no cover: the stream icon";
    EXPECT_EQ(
        FavoriteTileText::posterAddress(u"http://img.example/c.jpg"_s, icon), u"http://img.example/c.jpg"_s);
    EXPECT_EQ(FavoriteTileText::posterAddress(u"not an address"_s, icon), QString())
        << "a present but unusable cover does not fall back";
    EXPECT_EQ(FavoriteTileText::posterAddress(std::nullopt, std::nullopt), QString());

    // An absent rating and a zero rating both give empty text, and a real rating shows one
    // decimal.
    EXPECT_EQ(FavoriteTileText::ratingText(std::nullopt), QString());
    EXPECT_EQ(FavoriteTileText::ratingText(0.0), QString());
    EXPECT_EQ(FavoriteTileText::ratingText(3.0), u"3.0"_s);
}

// The table fits a sidebar of 24% of the width, held between 250 and 300. For example,
// 900*0.24=216 rises to 250 and 1400*0.24=336 falls to 300. Content is the width minus the sidebar
// minus one, never below zero: 200-250-1 gives 0. The padding is 18 for content of 649 or less and
// 30 for 680 and up.
TEST(FavoritesLayoutTest, SidebarAndContentWidths)
{
    struct Case
    {
        qreal width, sidebar, content, padding;
    };
    const Case cases[] = {
        { 900, 250, 649, 18 },
        { 931, 250, 680, 30 },
        { 1200, 288, 911, 30 },
        { 1250, 300, 949, 30 },
        { 1400, 300, 1099, 30 },
        { 200, 250, 0, 18 },
    };
    for (const Case &c : cases) {
        // Each row is checked at its own width, and the padding is computed from the content
        // width, not from the whole width.
        EXPECT_DOUBLE_EQ(FavoritesController::sidebarWidth(c.width), c.sidebar) << c.width;
        EXPECT_DOUBLE_EQ(FavoritesController::contentWidth(c.width), c.content) << c.width;
        EXPECT_DOUBLE_EQ(
            FavoritesController::contentPadding(FavoritesController::contentWidth(c.width)), c.padding)
            << c.width;
    }
}

// A state store in its own folders with one active playlist.
class FavoritesControllerTest : public ::testing::Test
{
protected:
    // Only the store needs an initializer. The members it uses are declared above it, so they
    // already exist when it is built and still exist when it is destroyed.
    FavoritesControllerTest()
        : store(prefs, keychain, dirs.data())
    {
        // Favourites are kept per playlist, so a playlist must be saved and selected before
        // anything is added.
        store.savePlaylists({ playlist });
        store.setCurrentPlaylist(playlist);
        // The store has read its values, as the program's has once started.
        store.loadPersonalDataInBackground();
        store.getWatchHistory();
    }

    // The id and streamId both come from n, and the name embeds n, which is how later assertions
    // find the item ("Film 1").
    static Movie film(int n)
    {
        Movie movie;
        movie.id = QString::number(n);
        movie.streamId = n;
        movie.name = u"Film %1"_s.arg(n);
        return movie;
    }
    static Series show(int n)
    {
        Series series;
        series.id = QString::number(n);
        series.streamId = n;
        series.name = u"Show %1"_s.arg(n);
        return series;
    }
    // Channel ids carry a "c" prefix, so they never equal a film or series id with the same n.
    static Channel live(int n)
    {
        Channel channel;
        channel.id = u"c%1"_s.arg(n);
        channel.streamId = n;
        channel.name = u"Kanal %1"_s.arg(n);
        return channel;
    }

    // A fresh UUID in each fixture gives every test its own storage scope.
    const Playlist playlist { QUuid::createUuid(), u"P"_s, u"http://p.example"_s, u"u"_s, u"p"_s, true,
        QDateTime::currentDateTimeUtc(), PlaylistType::xtreamCodes, std::nullopt };
    TestDirectories dirs;
    MemoryPreferences prefs;
    MemoryKeychain keychain;
    // Declared after dirs, prefs and keychain; that declaration order, not the order in the
    // initializer list, is what builds them first.
    StorageService store;
    NavigationManager navigation;
};

// Over a preferences file left by an earlier run, with more films than a
// list keeps: the screen shows it is loading (not "no favourites"), takes
// the lists once the store has read them on a worker, and tells once that
// the films over the bound were kept aside.
TEST_F(FavoritesControllerTest, StoredFavouritesArriveFromTheStoresReadAndWhatIsOverTheBoundIsTold)
{
    // The file lives in the test's own config folder, so no earlier test's data is read.
    const QString file = dirs.config() + u"/stored.json"_s;
    {
        // The inner scope ends the writer before a second FilePreferences opens the same file.
        FilePreferences before(file);
        QJsonArray films;
        // One film more than favoritesLimit, so the stored list is over the bound.
        for (int i = 1; i <= StorageService::favoritesLimit + 1; ++i)
            films.append(film(i).toJson());
        // The keys repeat the store's layout: a kind prefix followed by the playlist's scope key.
        const QString scope = StorageService::storageScopeKey(playlist);
        before.setData(u"favoriteMovies_"_s + scope, QJsonDocument(films).toJson(QJsonDocument::Compact));
        before.setData(u"favoriteChannels_"_s + scope,
            QJsonDocument(QJsonArray { live(1).toJson(), live(2).toJson() }).toJson(QJsonDocument::Compact));
    }
    FilePreferences preferences(file);
    // Unlike the fixture's store, this one is not asked to read its personal data here, so the
    // controller meets lists that are not yet read.
    StorageService started(preferences, keychain, dirs.data());
    started.setCurrentPlaylist(playlist);

    FavoritesController controller(started);
    // The spy is attached before the read can finish, so it counts the signal the read produces.
    QSignalSpy contentSpy(&controller, &FavoritesController::contentChanged);
    EXPECT_TRUE(controller.loading());
    EXPECT_FALSE(controller.showsEmptyState()) << "no empty state while the lists are read";
    EXPECT_EQ(controller.totalCount(), 0);

    ASSERT_TRUE(waitUntil([&] { return !controller.loading(); }, 10000));
    // The movie list keeps exactly favoritesLimit films; the extra one is not listed.
    EXPECT_EQ(controller.movieCount(), StorageService::favoritesLimit);
    EXPECT_EQ(controller.channelCount(), 2);
    EXPECT_EQ(controller.movies()->rowCount(), StorageService::favoritesLimit);
    EXPECT_EQ(contentSpy.size(), 1) << "the read is taken in once";
    // The notice can appear after loading ends, so it gets its own wait.
    ASSERT_TRUE(waitUntil([&] { return controller.showsOverLimitNotice(); }));
    controller.dismissOverLimitNotice();
    EXPECT_FALSE(controller.showsOverLimitNotice());

    // A second screen over the same store reads nothing again.
    FavoritesController again(started);
    EXPECT_FALSE(again.loading());
    // The total is the favoritesLimit films plus the 2 channels, taken from the store's already
    // read lists.
    EXPECT_EQ(again.totalCount(), StorageService::favoritesLimit + 2);
    // The badge counts in plain digits, as the tab rows beside it do.
    const QString total = QString::number(StorageService::favoritesLimit + 2);
    EXPECT_EQ(again.badgeText(), total + u" FAVORITES"_s);
    again.setTurkish(true);
    EXPECT_EQ(again.badgeText(), total + u" FAVORİ"_s);
    // The "all" counter equals totalCount.
    EXPECT_EQ(again.countFor(u"all"_s), StorageService::favoritesLimit + 2);
}

// Only films are stored, so the "series" and "channels" tabs show their tab-empty card while "all"
// and "movies" show the films section.
TEST_F(FavoritesControllerTest, TabsDecideSectionsCardsAndCounts)
{
    for (int i = 1; i <= 3; ++i)
        store.addFavoriteMovie(film(i));
    FavoritesController controller(store);
    // Navigation is attached to show that choosing a tab works with it in place.
    controller.setNavigation(&navigation);
    EXPECT_EQ(controller.movieCount(), 3);
    EXPECT_EQ(controller.movies()->rowCount(), 3);
    EXPECT_EQ(controller.badgeText(), u"3 FAVORITES"_s);

    struct Case
    {
        const char *tab;
        bool movies, series, channels, tabEmpty;
        const char *tabEmptyText;
    };
    const Case cases[] = {
        { "all", true, false, false, false, "" },
        { "movies", true, false, false, false, "" },
        { "series", false, false, false, true, "No Series favorites" },
        { "channels", false, false, false, true, "No Live TV favorites" },
    };
    for (const Case &c : cases) {
        controller.selectTab(QString::fromLatin1(c.tab));
        SCOPED_TRACE(c.tab);
        EXPECT_EQ(controller.showsMovies(), c.movies);
        EXPECT_EQ(controller.showsSeries(), c.series);
        EXPECT_EQ(controller.showsChannels(), c.channels);
        EXPECT_EQ(controller.showsTabEmpty(), c.tabEmpty);
        if (c.tabEmpty) {
            EXPECT_EQ(controller.tabEmptyText(), QString::fromLatin1(c.tabEmptyText));
        }
        // The counters do not depend on the tab.
        EXPECT_EQ(controller.countFor(u"all"_s), 3) << "counters do not depend on the tab";
        // Some favourites exist, so no tab shows the whole-screen empty state.
        EXPECT_FALSE(controller.showsEmptyState());
    }
    // The loop ends on "channels", so the Turkish text checked here is that tab's empty text.
    controller.setTurkish(true);
    EXPECT_EQ(controller.tabEmptyText(), u"Canlı TV favorisi yok"_s);
    EXPECT_EQ(controller.badgeText(), u"3 FAVORİ"_s);
    // The selected tab stays the last valid one, which is "channels".
    controller.selectTab(u"bogus"_s);
    EXPECT_EQ(controller.selectedTab(), u"channels"_s) << "an unknown tab changes nothing";
}

TEST_F(FavoritesControllerTest, ChangesAnywhereShowAtOnceAndRemovingEmptiesTheScreen)
{
    // The store is empty, so the screen shows the empty state, not a tab's empty card.
    FavoritesController controller(store);
    EXPECT_TRUE(controller.showsEmptyState());
    EXPECT_FALSE(controller.showsTabEmpty());

    // A heart set elsewhere (a detail page) shows without any call here.
    store.addFavoriteSeries(show(7));
    store.addFavoriteChannel(live(1));
    store.addFavoriteChannel(live(2));
    EXPECT_EQ(controller.seriesCount(), 1);
    EXPECT_EQ(controller.channelCount(), 2);
    EXPECT_EQ(controller.totalCount(), 3);
    EXPECT_EQ(controller.channels()->rowCount(), 2);

    controller.selectTab(u"channels"_s);
    // Row 0 is "Kanal 1", so "Kanal 2" is left first in the store.
    controller.removeChannel(0);
    EXPECT_EQ(store.getFavoriteChannels().size(), 1);
    EXPECT_EQ(store.getFavoriteChannels().first().name, u"Kanal 2"_s);
    EXPECT_EQ(controller.channelCount(), 1);
    controller.removeChannel(0);
    EXPECT_TRUE(controller.showsTabEmpty()) << "the last channel gone: the tab-empty card";
    EXPECT_EQ(controller.selectedTab(), u"channels"_s) << "the tab stays";
    // With the last favourite gone, the empty state replaces the tab-empty card.
    controller.removeSeries(0);
    EXPECT_TRUE(controller.showsEmptyState());
    EXPECT_FALSE(controller.showsTabEmpty());
    controller.removeSeries(5); // nothing there: nothing happens
    EXPECT_EQ(controller.totalCount(), 0);
}

TEST_F(FavoritesControllerTest, RowsGiveEachTileItsTextsInStoredOrderAndFollowTheLanguage)
{
    // One film carries every field a tile shows, and the other carries none, to compare the two
    // meta lines.
    Movie dated = film(2);
    dated.releaseDate = u"2019-05-01"_s;
    dated.genre = u"Drama"_s;
    dated.rating5based = 3.5;
    dated.cover = u"http://img.example/f2.jpg"_s;
    store.addFavoriteMovie(film(1));
    store.addFavoriteMovie(dated);
    store.addFavoriteSeries(show(7));
    Channel channel = live(4);
    channel.name = u"Spor Haber HD"_s;
    channel.categoryName = u"Spor"_s;
    store.addFavoriteChannel(channel);
    FavoritesController controller(store);

    // at() returns a map of the tile's texts for that row.
    const QVariantMap plain = controller.movies()->at(0);
    EXPECT_EQ(plain.value(u"name"_s), u"Film 1"_s);
    // With no date or genre, the meta line is the plain kind word.
    EXPECT_EQ(plain.value(u"metaLine"_s), u"Movie"_s);
    EXPECT_EQ(plain.value(u"rating"_s), QString());
    const QVariantMap full = controller.movies()->at(1);
    EXPECT_EQ(full.value(u"name"_s), u"Film 2"_s);
    EXPECT_EQ(full.value(u"image"_s), u"http://img.example/f2.jpg"_s);
    // The year comes from the start of releaseDate and is joined to the genre with " · ".
    EXPECT_EQ(full.value(u"metaLine"_s), u"2019 · Drama"_s);
    EXPECT_EQ(full.value(u"rating"_s), u"3.5"_s);
    // Role Qt::UserRole + 1 gives the name, the same text as the map.
    EXPECT_EQ(controller.movies()->data(controller.movies()->index(1), Qt::UserRole + 1), u"Film 2"_s)
        << "the roles give the same texts";
    EXPECT_EQ(controller.series()->at(0).value(u"seasonBadge"_s), u"SERIES"_s);
    // "Spor Haber HD" loses the HD word and gives "SH".
    EXPECT_EQ(controller.channels()->at(0).value(u"initials"_s), u"SH"_s);
    EXPECT_EQ(controller.channels()->at(0).value(u"categoryLine"_s), u"Spor"_s);
    // Rows before the first or past the last give an empty map.
    for (const int row : { -1, 2 })
        EXPECT_TRUE(controller.movies()->at(row).isEmpty()) << row;

    // Rows that already exist change language without being rebuilt by the test.
    controller.setTurkish(true);
    EXPECT_EQ(controller.movies()->at(0).value(u"metaLine"_s), u"Film"_s);
    EXPECT_EQ(controller.series()->at(0).value(u"seasonBadge"_s), u"DİZİ"_s);

    // The rows follow the store: the first film gone, the second is first.
    controller.removeMovie(0);
    EXPECT_EQ(controller.movies()->count(), 1);
    EXPECT_EQ(controller.movies()->at(0).value(u"name"_s), u"Film 2"_s);
    EXPECT_TRUE(controller.movies()->at(1).isEmpty());
}

TEST_F(FavoritesControllerTest, SidebarAndCounterCaptionsAreInCapitalsByTheLanguagesRules)
{
    // The "all" tab has no counter caption in either language.
    FavoritesController controller(store);
    struct Case
    {
        bool turkish;
        const char *tab, *tabCaption, *statCaption;
    };
    // One rule in both languages: "i" becomes "I", whatever the language.
    const Case cases[] = {
        { true, "all", "TÜMÜ", "" },
        { true, "movies", "FILMLER", "FILM" },
        { true, "series", "DIZILER", "DIZI" },
        { true, "channels", "CANLI TV", "KANAL" },
        { false, "all", "ALL", "" },
        { false, "movies", "MOVIES", "MOVIES" },
        { false, "series", "SERIES", "SERIES" },
        { false, "channels", "LIVE TV", "CHANNELS" },
    };
    for (const Case &c : cases) {
        controller.setTurkish(c.turkish);
        const QString tab = QString::fromLatin1(c.tab);
        EXPECT_EQ(controller.tabCaption(tab), QString::fromUtf8(c.tabCaption)) << c.tab << c.turkish;
        EXPECT_EQ(controller.statCaption(tab), QString::fromUtf8(c.statCaption)) << c.tab << c.turkish;
    }
}

TEST_F(FavoritesControllerTest, SidebarRowsFollowRemovalsAndTheLanguage)
{
    store.addFavoriteMovie(film(1));
    store.addFavoriteChannel(live(2));
    FavoritesController controller(store);
    QSignalSpy changed(&controller, &FavoritesController::contentChanged);
    // Each call reads tabRows() again, so it shows the state at that moment as
    // raw:caption:symbol:count strings.
    const auto rows = [&controller] {
        QStringList texts;
        for (const QVariant &row : controller.tabRows()) {
            const QVariantMap map = row.toMap();
            texts.append(map.value(u"raw"_s).toString() + u':' + map.value(u"caption"_s).toString() + u':'
                + map.value(u"symbol"_s).toString() + u':' + map.value(u"count"_s).toString());
        }
        return texts;
    };
    EXPECT_EQ(rows(),
        (QStringList { u"all:ALL:rectangle.grid.2x2:2"_s, u"movies:MOVIES:film:1"_s, u"series:SERIES:tv:0"_s,
            u"channels:LIVE TV:dot.radiowaves.left.and.right:1"_s }));

    controller.removeChannel(0);
    // At least once, because a removal may announce more than one change.
    EXPECT_GE(changed.count(), 1) << "the rows are announced again";
    // The "all" count drops from 2 to 1 with the channel, and the channels row drops to 0.
    EXPECT_EQ(rows().first(), u"all:ALL:rectangle.grid.2x2:1"_s);
    EXPECT_EQ(rows().last(), u"channels:LIVE TV:dot.radiowaves.left.and.right:0"_s);

    // Cleared so that only announcements caused by the language change are counted.
    changed.clear();
    QSignalSpy language(&controller, &FavoritesController::turkishChanged);
    controller.setTurkish(true);
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(language.count(), 1) << "the counter captions are announced again";
    // One caption rule in both languages: "i" is "I" in Turkish too.
    EXPECT_EQ(rows().at(2), u"series:DIZILER:tv:0"_s);
    EXPECT_EQ(controller.statCaptions().value(u"series"_s), u"DIZI"_s);
}

// One favourite of each kind, so each open call has a row 0.
TEST_F(FavoritesControllerTest, OpeningAndSeeingAll)
{
    store.addFavoriteMovie(film(1));
    store.addFavoriteSeries(show(2));
    store.addFavoriteChannel(live(3));
    // Starting on favorites lets the checks see whether a call moved the navigation away from it.
    navigation.setSelectedItem(NavigationItem::favorites);
    FavoritesController controller(store);
    controller.setNavigation(&navigation);

    controller.selectTab(u"movies"_s);
    EXPECT_EQ(navigation.selectedItem(), NavigationItem::favorites) << "a tab leaves the navigation alone";
    // Opening a film presents it in place, leaving the selected item alone.
    controller.openMovie(0);
    ASSERT_TRUE(navigation.presentedMovie().has_value());
    EXPECT_EQ(navigation.presentedMovie()->name, u"Film 1"_s);
    controller.openSeries(0);
    ASSERT_TRUE(navigation.presentedSeries().has_value());
    // Opening a channel switches to live TV and selects that channel there.
    controller.openChannel(0);
    EXPECT_EQ(navigation.selectedItem(), NavigationItem::liveTV);
    ASSERT_TRUE(navigation.liveTVSelectedChannel().has_value());
    EXPECT_EQ(navigation.liveTVSelectedChannel()->name, u"Kanal 3"_s);

    const std::pair<const char *, NavigationItem> links[] = {
        { "movies", NavigationItem::movies },
        { "series", NavigationItem::series },
        { "channels", NavigationItem::liveTV },
    };
    // Each kind is reset to favorites first, so the selected item checked afterwards comes from
    // that seeAll call.
    for (const auto &[kind, item] : links) {
        navigation.setSelectedItem(NavigationItem::favorites);
        controller.seeAll(QString::fromLatin1(kind));
        EXPECT_EQ(navigation.selectedItem(), item) << kind;
    }
}

} // namespace
