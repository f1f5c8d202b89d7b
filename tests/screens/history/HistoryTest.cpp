/*
 * Tests the history screens at two levels: the plain helpers (filter names, tile text, stream-id
 * parsing, layout widths) and the hub and per-kind controllers running over a real store. The
 * fixture gives the store one active playlist and saves history lists straight into it. Every
 * controller gets a clock that always returns kNow, so ages and ordering are fixed. Opening an
 * entry is checked through the shared NavigationManager. The film tests also fill a 200-film index
 * and run queued jobs by hand (drain, runNewest, runAt) to choose the order in which lookups and
 * loads answer.
 */
#include "app/screens/history/ChannelHistoryController.h"
#include "app/screens/history/HistoryFilter.h"
#include "app/screens/history/HistoryIndexLookup.h"
#include "app/screens/history/HistoryTileText.h"
#include "app/screens/history/MovieHistoryController.h"
#include "app/screens/history/SeriesHistoryController.h"
#include "app/screens/history/WatchHistoryController.h"
#include "shared/persistence/ChannelIndexStore.h"
#include "shared/persistence/MovieIndexStore.h"
#include "tests/viewmodels/ViewModelTestSupport.h"

#include "shared/platform/FilePreferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// One fixed instant serves as both the watch time base of every entry and the clock the
// controllers read. A smaller minutesAgo therefore means a newer entry.
const QDateTime kNow(QDate(2026, 3, 1), QTime(12, 0), QTimeZone::utc());

// Builds an entry watched minutesAgo minutes before kNow, with 120 of 2400 seconds played. itemId
// is left empty unless given; the channel tests use that to get an entry without a lookup key.
WatchHistoryItem entry(const QString &id, WatchHistoryItem::ItemType type, const QString &title,
    std::optional<QString> itemId = std::nullopt, int minutesAgo = 0)
{
    WatchHistoryItem item;
    item.id = id;
    item.itemType = type;
    item.title = title;
    // The offset is in seconds and counts back. For example, minutesAgo 3 gives kNow minus 180
    // seconds.
    item.watchedAt = kNow.addSecs(-60 * minutesAgo);
    item.duration = 120;
    item.totalDuration = 2400;
    item.itemId = std::move(itemId);
    return item;
}

// The decimal film number becomes the itemId. The film screen reads that as the stream id, so
// film(190) is looked up as stream 190.
WatchHistoryItem film(int n, const QString &title = {}, int minutesAgo = 0)
{
    return entry(u"movie_%1"_s.arg(n), WatchHistoryItem::ItemType::movie,
        title.isEmpty() ? u"Film %1"_s.arg(n) : title, QString::number(n), minutesAgo);
}

// The itemId "c<n>" is the key a channel entry is matched by. The live TV test expects the index
// to hold "c3" for live(3).
WatchHistoryItem live(int n, const QString &title = {}, int minutesAgo = 0)
{
    return entry(u"channel_%1"_s.arg(n), WatchHistoryItem::ItemType::channel,
        title.isEmpty() ? u"Kanal %1"_s.arg(n) : title, u"c%1"_s.arg(n), minutesAgo);
}

// The id follows the episode_<n>_1_1 pattern and the itemId is the show number. The series section
// is checked through these entries.
WatchHistoryItem episode(int n, int minutesAgo = 0)
{
    return entry(u"episode_%1_1_1"_s.arg(n), WatchHistoryItem::ItemType::series, u"Show %1"_s.arg(n),
        QString::number(n), minutesAgo);
}

// Each filter must map raw value to filter and back, and give its Turkish title, English title and
// symbol. allCases must list the filters in the table's order.
TEST(HistoryFilterTest, RawValuesTitlesAndSymbols)
{
    struct Case
    {
        const char *raw;
        HistoryFilter filter;
        const char *turkish;
        const char *english;
        const char *symbol;
    };
    const Case cases[] = {
        { "all", HistoryFilter::all, "Tümü", "All", "rectangle.grid.2x2" },
        { "channels", HistoryFilter::channels, "Canlı TV", "Live TV", "dot.radiowaves.left.and.right" },
        { "movies", HistoryFilter::movies, "Filmler", "Movies", "film" },
        { "series", HistoryFilter::series, "Diziler", "Series", "tv" },
    };
    QList<HistoryFilter> order;
    for (const Case &c : cases) {
        EXPECT_EQ(HistoryFilters::fromRawValue(QString::fromUtf8(c.raw)), c.filter) << c.raw;
        EXPECT_EQ(HistoryFilters::rawValue(c.filter), QString::fromUtf8(c.raw));
        EXPECT_EQ(HistoryFilters::title(c.filter, true), QString::fromUtf8(c.turkish));
        EXPECT_EQ(HistoryFilters::title(c.filter, false), QString::fromUtf8(c.english));
        EXPECT_EQ(HistoryFilters::symbol(c.filter), QString::fromUtf8(c.symbol));
        order.append(c.filter);
    }
    EXPECT_EQ(HistoryFilters::allCases(), order);
    // Parsing is exact: a capital letter, an empty string, the singular "channel" and a leading
    // blank are all rejected.
    for (const char *raw : { "All", "", "channel", " all" })
        EXPECT_FALSE(HistoryFilters::fromRawValue(QString::fromUtf8(raw))) << raw;
}

TEST(HistoryTileTextTest, KindsProgressAndArtwork)
{
    using T = WatchHistoryItem::ItemType;
    EXPECT_EQ(HistoryTileText::kindLabel(T::channel, true), u"CANLI"_s);
    EXPECT_EQ(HistoryTileText::kindLabel(T::movie, true), u"FİLM"_s);
    EXPECT_EQ(HistoryTileText::kindLabel(T::series, true), u"DİZİ"_s);
    EXPECT_EQ(HistoryTileText::kindLabel(T::channel, false), u"LIVE"_s);
    EXPECT_EQ(HistoryTileText::kindLabel(T::movie, false), u"MOVIE"_s);
    EXPECT_EQ(HistoryTileText::kindLabel(T::series, false), u"SERIES"_s);
    EXPECT_EQ(HistoryTileText::kindColor(T::channel), u"#EF4444"_s);
    EXPECT_EQ(HistoryTileText::kindColor(T::series), u"#9B5CFF"_s);
    EXPECT_EQ(HistoryTileText::kindSymbol(T::movie), u"film.fill"_s);

    struct Case
    {
        double duration;
        std::optional<double> total;
        std::optional<double> share;
    };
    // The progress share is duration over total: 600 of 2400 gives 0.25, and anything past the end
    // gives 1.0. There is no share when the total is missing or not above zero, or when the
    // duration is zero, negative or NaN.
    const Case cases[] = {
        { 600, 2400, 0.25 },
        { 3000, 2400, 1.0 }, // beyond the end: a full bar
        { 600, std::nullopt, std::nullopt },
        { 600, 0, std::nullopt },
        { 600, -10, std::nullopt },
        { 0, 2400, std::nullopt },
        { -5, 2400, std::nullopt },
        { std::nan(""), 2400, std::nullopt },
    };
    for (const Case &c : cases) {
        WatchHistoryItem item;
        item.duration = c.duration;
        item.totalDuration = c.total;
        // Optionals are compared, so an empty expectation demands no value at all, not a share of
        // zero.
        EXPECT_EQ(HistoryTileText::progress(item), c.share) << c.duration << " of " << c.total.value_or(-1);
    }

    // Only text that reads as an address is kept. Other text, or no text, gives an empty string
    // rather than nothing.
    EXPECT_EQ(HistoryTileText::imageAddress(u"https://img.example/a.jpg"_s), u"https://img.example/a.jpg"_s);
    EXPECT_EQ(HistoryTileText::imageAddress(u"not an address"_s), QString());
    EXPECT_EQ(HistoryTileText::imageAddress(std::nullopt), QString());

    // Three hours back is 3 * 3600 seconds, which gives the hour wording in each language.
    EXPECT_EQ(HistoryTileText::age(kNow.addSecs(-3 * 3600), kNow, false), u"3 hr. ago"_s);
    EXPECT_EQ(HistoryTileText::age(kNow.addSecs(-3 * 3600), kNow, true), u"3 sa. önce"_s);
    EXPECT_EQ(HistoryTileText::age(kNow.addDays(2), kNow, false), u"in 2 days"_s)
        << "a future date is not clamped";
}

TEST(HistoryIndexLookupTest, StreamIdsOfEntries)
{
    // An optional leading sign and leading zeros are accepted, and the largest qint64 parses. One
    // more than that, any blank, any other character, a sign alone or a doubled sign gives no id.
    const std::pair<std::optional<QString>, std::optional<qint64>> cases[] = {
        { u"42"_s, 42 },
        { u"+42"_s, 42 },
        { u"-7"_s, -7 },
        { u"007"_s, 7 },
        { u"9223372036854775807"_s, std::numeric_limits<qint64>::max() },
        { u"9223372036854775808"_s, std::nullopt }, // beyond 64 bits
        { u"42 "_s, std::nullopt },
        { u" 42"_s, std::nullopt },
        { u"4a"_s, std::nullopt },
        { u"+"_s, std::nullopt },
        { u"+-1"_s, std::nullopt },
        { u""_s, std::nullopt },
        { std::nullopt, std::nullopt },
    };
    for (const auto &[text, id] : cases)
        EXPECT_EQ(HistoryIndexLookup::streamId(text), id) << text.value_or(u"<none>"_s).toStdString();
}

TEST(WatchHistoryLayoutTest, SidebarAndContentWidths)
{
    struct Case
    {
        qreal width, sidebar, content, padding;
    };
    // Every row fits a sidebar of 24% of the width kept between 250 and 300. The content takes the
    // rest less one, never below zero. For example, 1200 gives 288 and 911, and 200 gives 250 and
    // 0 (200 - 250 - 1 is negative).
    const Case cases[] = {
        { 900, 250, 649, 18 },
        { 931, 250, 680, 30 },
        { 1200, 288, 911, 30 },
        { 1250, 300, 949, 30 },
        { 1400, 300, 1099, 30 },
        { 200, 250, 0, 18 },
    };
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(WatchHistoryController::sidebarWidth(c.width), c.sidebar) << c.width;
        EXPECT_DOUBLE_EQ(WatchHistoryController::contentWidth(c.width), c.content) << c.width;
        // The padding depends on the content width alone: 649 gives 18, and 680 and above gives
        // 30.
        EXPECT_DOUBLE_EQ(
            WatchHistoryController::contentPadding(WatchHistoryController::contentWidth(c.width)), c.padding)
            << c.width;
    }
    // The step sits exactly at 680. Just below it gives the narrow padding.
    EXPECT_EQ(KindHistoryController::sidePadding(679.5), 18);
    EXPECT_EQ(KindHistoryController::sidePadding(680), 30);
}

// A store in its own folders with one active playlist, lookups and loads
// that the test runs, and a fixed clock.
class HistoryScreenTest : public ViewModelTest
{
protected:
    // Each test starts from a store that has the playlist active and the watch history already
    // read.
    HistoryScreenTest()
    {
        activate(playlist);
        // The store has read its values, as the program's has once started.
        store->loadPersonalDataInBackground();
        store->getWatchHistory();
        // Starting on the history item lets the tests tell whether an action navigated at all.
        navigation.setSelectedItem(NavigationItem::history);
    }

    // Replaces the whole stored history. The list order is kept as the stored order, newest first
    // in these tests.
    void history(const QList<WatchHistoryItem> &items) { store->saveWatchHistory(items); }

    // Resume positions stored under the entries' ids.
    void positions(const QList<WatchHistoryItem> &items)
    {
        // Each entry gets a resume point of 100 of 2400 seconds, keyed by the entry id. The
        // removal tests can then check which key went.
        StorageService::WatchPositions map;
        for (const WatchHistoryItem &item : items)
            map.insert(item.id, WatchPosition { item.id, 100, 2400, kNow });
        store->saveWatchPositions(map);
    }

    // The hub reads the store directly, while the kind screens below take the context. Navigation
    // is set after construction in both cases.
    std::unique_ptr<WatchHistoryController> hub()
    {
        auto controller = std::make_unique<WatchHistoryController>(
            WatchHistoryController::Dependencies { store.get(), [] { return kNow; } });
        controller->setNavigation(&navigation);
        return controller;
    }

    template<typename Controller> std::unique_ptr<Controller> screen()
    {
        auto controller = std::make_unique<Controller>(
            KindHistoryController::Dependencies { context(), [] { return kNow; } });
        controller->setNavigation(&navigation);
        return controller;
    }

    // Entry ids in list order, so a whole listing is checked in one comparison.
    static QStringList ids(const QList<WatchHistoryItem> &items)
    {
        QStringList list;
        for (const WatchHistoryItem &item : items)
            list.append(item.id);
        return list;
    }

    const Playlist playlist = xtream(u"http://a.example"_s);
    // All controllers a test makes share this one navigation, so an open on any of them shows up
    // here.
    NavigationManager navigation;
};

// Three films only: the movies section shows under "all" and "movies". The "channels" and "series"
// filters show the no-match state instead of the empty state.
TEST_F(HistoryScreenTest, HubGroupsCountsAndFiltersTheHistory)
{
    history({ film(1, {}, 1), film(2, {}, 2), film(3, {}, 3) });
    auto controller = hub();

    struct Case
    {
        const char *filter;
        bool channels, movies, series, noMatch;
        const char *noMatchEnglish;
        const char *noMatchTurkish;
    };
    const Case cases[] = {
        { "all", false, true, false, false, "", "" },
        { "channels", false, false, false, true, "No Live TV history", "Canlı TV geçmişi yok" },
        { "movies", false, true, false, false, "", "" },
        { "series", false, false, false, true, "No Series history", "Diziler geçmişi yok" },
    };
    for (const Case &c : cases) {
        // Reset to English on each pass, because the no-match branch below switches the language
        // to Turkish.
        controller->setTurkish(false);
        controller->selectFilter(QString::fromUtf8(c.filter));
        ASSERT_EQ(controller->selectedFilter(), QString::fromUtf8(c.filter));
        EXPECT_EQ(controller->showsChannels(), c.channels) << c.filter;
        EXPECT_EQ(controller->showsMovies(), c.movies) << c.filter;
        EXPECT_EQ(controller->showsSeries(), c.series) << c.filter;
        EXPECT_EQ(controller->showsNoMatch(), c.noMatch) << c.filter;
        EXPECT_FALSE(controller->showsEmptyState());
        // The counters and the filter rows count the whole history whatever the filter.
        EXPECT_EQ(controller->countFor(u"all"_s), 3);
        EXPECT_EQ(controller->countFor(u"channels"_s), 0);
        EXPECT_EQ(controller->countFor(u"movies"_s), 3);
        EXPECT_EQ(controller->countFor(u"series"_s), 0);
        EXPECT_EQ(controller->badgeText(), u"3 RECORDS"_s);
        if (c.noMatch) {
            EXPECT_EQ(controller->noMatchText(), QString::fromUtf8(c.noMatchEnglish));
            controller->setTurkish(true);
            EXPECT_EQ(controller->noMatchText(), QString::fromUtf8(c.noMatchTurkish));
        }
    }
    EXPECT_EQ(ids(controller->movies()->items()), (QStringList { "movie_1", "movie_2", "movie_3" }))
        << "newest first, as stored";
    // The filter stays at the last one the loop chose, "series".
    controller->selectFilter(u"everything"_s);
    EXPECT_EQ(controller->selectedFilter(), u"series"_s) << "an unknown filter changes nothing";
    EXPECT_EQ(navigation.selectedItem(), NavigationItem::history) << "a filter does not navigate";
}

// The Turkish "Filmler" is capitalised with a dotless I. The "all" filter has no counter caption,
// and Turkish counter captions are singular while the English ones are not.
TEST_F(HistoryScreenTest, HubSidebarAndCounterCaptionsAreInCapitalsByTheLanguagesRules)
{
    auto controller = hub();
    struct Case
    {
        bool turkish;
        const char *filter, *filterCaption, *statCaption;
    };
    // One rule in both languages: "i" becomes "I", whatever the language.
    const Case cases[] = {
        { true, "all", "TÜMÜ", "" },
        { true, "channels", "CANLI TV", "CANLI TV" },
        { true, "movies", "FILMLER", "FILM" },
        { true, "series", "DIZILER", "DIZI" },
        { false, "all", "ALL", "" },
        { false, "channels", "LIVE TV", "LIVE TV" },
        { false, "movies", "MOVIES", "MOVIES" },
        { false, "series", "SERIES", "SERIES" },
    };
    for (const Case &c : cases) {
        controller->setTurkish(c.turkish);
        const QString filter = QString::fromLatin1(c.filter);
        EXPECT_EQ(controller->filterCaption(filter), QString::fromUtf8(c.filterCaption))
            << c.filter << c.turkish;
        EXPECT_EQ(controller->statCaption(filter), QString::fromUtf8(c.statCaption)) << c.filter << c.turkish;
    }
}

TEST_F(HistoryScreenTest, HubSidebarRowsFollowRemovalsAndTheLanguage)
{
    history({ film(1, {}, 1), live(2, {}, 2) });
    auto controller = hub();
    QSignalSpy changed(controller.get(), &WatchHistoryController::contentChanged);
    // Each sidebar row is flattened to raw:caption:symbol:count, so the four rows compare as a
    // list of strings.
    const auto rows = [&controller] {
        QStringList texts;
        for (const QVariant &row : controller->filterRows()) {
            const QVariantMap map = row.toMap();
            texts.append(map.value(u"raw"_s).toString() + u':' + map.value(u"caption"_s).toString() + u':'
                + map.value(u"symbol"_s).toString() + u':' + map.value(u"count"_s).toString());
        }
        return texts;
    };
    EXPECT_EQ(rows(),
        (QStringList { u"all:ALL:rectangle.grid.2x2:2"_s,
            u"channels:LIVE TV:dot.radiowaves.left.and.right:1"_s, u"movies:MOVIES:film:1"_s,
            u"series:SERIES:tv:0"_s }));

    // Row 0 of the channel section is live(2). Removing it drops the "all" count from 2 to 1 and
    // the channel count to 0.
    controller->remove(u"channels"_s, 0);
    EXPECT_GE(changed.count(), 1) << "the rows are announced again";
    EXPECT_EQ(rows().first(), u"all:ALL:rectangle.grid.2x2:1"_s);
    EXPECT_EQ(rows().at(1), u"channels:LIVE TV:dot.radiowaves.left.and.right:0"_s);

    // Cleared so that only the signals from the language switch are counted.
    changed.clear();
    QSignalSpy language(controller.get(), &WatchHistoryController::turkishChanged);
    controller->setTurkish(true);
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(language.count(), 1) << "the counter captions are announced again";
    // One caption rule in both languages: "i" is "I" in Turkish too.
    EXPECT_EQ(rows().at(3), u"series:DIZILER:tv:0"_s);
    EXPECT_EQ(controller->statCaptions().value(u"series"_s), u"DIZI"_s);
}

TEST_F(HistoryScreenTest, HubSectionsFollowTheStoreAndOpenTheKindsHistory)
{
    // episode(5, 1) is the newest entry, and each kind has one entry at row 0 of its section.
    history({ episode(5, 1), live(1, {}, 2), film(2, {}, 3) });
    auto controller = hub();
    EXPECT_TRUE(controller->showsChannels());
    EXPECT_TRUE(controller->showsMovies());
    EXPECT_TRUE(controller->showsSeries());

    const std::pair<const char *, NavigationItem> opens[] = {
        { "channels", NavigationItem::historyChannels },
        { "movies", NavigationItem::historyMovies },
        { "series", NavigationItem::historySeries },
    };
    for (const auto &[section, item] : opens) {
        navigation.setSelectedItem(NavigationItem::history);
        controller->open(QString::fromUtf8(section), 0);
        EXPECT_EQ(navigation.selectedItem(), item) << section;
    }
    navigation.setSelectedItem(NavigationItem::history);
    // The movie section has a single row, so row 5 is out of range.
    controller->open(u"movies"_s, 5);
    EXPECT_EQ(navigation.selectedItem(), NavigationItem::history) << "a row that is not there opens nothing";

    // A removal anywhere (here through the store) shows at once; the hub's
    // own removal also drops the entry's resume position.
    positions({ episode(5), live(1), film(2) });
    controller->remove(u"movies"_s, 0);
    EXPECT_EQ(controller->movieCount(), 0);
    EXPECT_FALSE(controller->showsMovies());
    EXPECT_EQ(controller->badgeText(), u"2 RECORDS"_s);
    EXPECT_FALSE(store->loadWatchPositions().contains(u"movie_2"_s));
    EXPECT_TRUE(store->loadWatchPositions().contains(u"channel_1"_s));
    // Added through the store, not the hub, yet the hub's count follows.
    store->addToWatchHistory(film(9));
    EXPECT_EQ(controller->movieCount(), 1);
}

TEST_F(HistoryScreenTest, HubClearsOnlyAfterConfirmation)
{
    const QList<WatchHistoryItem> items { live(1, {}, 1), film(2, {}, 2) };
    history(items);
    positions(items);
    auto controller = hub();
    QSignalSpy pending(controller.get(), &WatchHistoryController::clearPendingChanged);
    ASSERT_TRUE(controller->showsClearButton());

    // The button only asks: nothing is gone yet.
    controller->requestClear();
    EXPECT_TRUE(controller->clearPending());
    EXPECT_EQ(store->getWatchHistory().size(), 2);
    EXPECT_EQ(store->loadWatchPositions().size(), 2);

    // Cancelling keeps the history and every resume point.
    controller->cancelClear();
    EXPECT_FALSE(controller->clearPending());
    EXPECT_EQ(store->getWatchHistory().size(), 2);
    EXPECT_EQ(store->loadWatchPositions().size(), 2);

    // A confirmation that was not asked for clears nothing.
    controller->confirmClear();
    EXPECT_EQ(store->getWatchHistory().size(), 2);

    controller->requestClear();
    controller->confirmClear();
    EXPECT_FALSE(controller->clearPending());
    EXPECT_TRUE(store->getWatchHistory().isEmpty());
    EXPECT_TRUE(store->loadWatchPositions().isEmpty());
    EXPECT_TRUE(controller->showsEmptyState());
    EXPECT_FALSE(controller->showsClearButton());
    EXPECT_EQ(controller->badgeText(), u"0 RECORDS"_s);
    // Four changes: request, cancel, request and confirm. The confirmation that came without a
    // request changed nothing and sent no signal.
    EXPECT_EQ(pending.count(), 4);

    // Without history there is nothing to ask about.
    controller->requestClear();
    // With the history gone, a request leaves nothing pending.
    EXPECT_FALSE(controller->clearPending());
}

// Over a preferences file left by an earlier run with more entries than the
// history keeps: the hub shows it is loading (not "no history"), takes the
// newest entries once the store has read them on a worker, and tells once
// that the older ones were kept aside. The kinds' screens take them too.
TEST_F(HistoryScreenTest, AStoredHistoryArrivesFromTheStoresReadAndWhatIsOverTheBoundIsTold)
{
    // The file is written under the playlist's scoped history key, as a run that stored more than
    // the limit would have left it.
    const QString file = dirs.config() + u"/stored.json"_s;
    // Five entries over the limit, so exactly five should be kept aside.
    const int stored = int(StorageService::historyLimit) + 5;
    {
        // Scoped so that this writer is gone before the second FilePreferences opens the same
        // file.
        FilePreferences before(file);
        QJsonArray entries;
        // Entry i is i minutes old, so movie_0 is the newest and the later ones are the first to
        // fall over the limit.
        for (int i = 0; i < stored; ++i)
            entries.append(film(i, {}, i).toJson());
        before.setData(u"watchHistory_"_s + StorageService::storageScopeKey(playlist),
            QJsonDocument(entries).toJson(QJsonDocument::Compact));
    }
    FilePreferences preferences(file);
    // A new StorageService over that file, separate from the fixture's store, so its read runs
    // while the controller exists.
    StorageService started(preferences, keychain, dirs.data());
    started.setCurrentPlaylist(playlist);

    WatchHistoryController controller(WatchHistoryController::Dependencies { &started, [] { return kNow; } });
    EXPECT_TRUE(controller.loading());
    EXPECT_FALSE(controller.showsEmptyState()) << "no empty state while the history is read";
    // Waits up to ten seconds for the background read to finish.
    ASSERT_TRUE(waitUntil([&] { return !controller.loading(); }, 10000));
    EXPECT_EQ(controller.movieCount(), StorageService::historyLimit);
    EXPECT_EQ(controller.movies()->items().first().id, u"movie_0"_s) << "the newest are kept";
    ASSERT_TRUE(waitUntil([&] { return controller.showsOverLimitNotice(); }));
    controller.dismissOverLimitNotice();
    EXPECT_FALSE(controller.showsOverLimitNotice());
    // The backup key holds the full stored list, limit + 5 entries, not just the five dropped.
    EXPECT_EQ(QJsonDocument::fromJson(preferences
                                          .data(StorageService::overLimitBackupKey(
                                              u"watchHistory_"_s + StorageService::storageScopeKey(playlist)))
                                          .value_or(QByteArray()))
                  .array()
                  .size(),
        stored)
        << "the whole stored history is kept aside";
}

TEST_F(HistoryScreenTest, HubWithoutActivePlaylistIsEmpty)
{
    // With no active playlist there is no history to read at all.
    store->setCurrentPlaylist(std::nullopt);
    auto controller = hub();
    EXPECT_TRUE(controller->showsEmptyState());
    EXPECT_FALSE(controller->showsNoMatch());
    EXPECT_FALSE(controller->showsClearButton());
    controller->setTurkish(true);
    // The badge still shows a zero count, in the chosen language.
    EXPECT_EQ(controller->badgeText(), u"0 KAYIT"_s);
    for (const QString &filter : controller->filters())
        EXPECT_EQ(controller->countFor(filter), 0) << filter.toStdString();
}

TEST_F(HistoryScreenTest, KindScreenFiltersByTitleAndCounts)
{
    // film(7) is mixed in among the channels to show that other kinds never reach the channel
    // list. The double blank inside "haber  merkezi" is the only match for the blank search.
    history({ live(1, u"Spor HD"_s, 1), film(7, {}, 2), live(2, u"haber  merkezi"_s, 3),
        live(3, u"Müzik"_s, 4), live(4, u"SPOR 2"_s, 5) });
    auto controller = screen<ChannelHistoryController>();

    struct Case
    {
        const char *search;
        QStringList listed;
    };
    const Case cases[] = {
        { "", { "channel_1", "channel_2", "channel_3", "channel_4" } },
        { "spor", { "channel_1", "channel_4" } }, // letter case ignored
        { "  ", { "channel_2" } }, // blanks are not trimmed
        { "muzik", {} }, // accents count
        { "Müz", { "channel_3" } }, { "Film", {} }, // other kinds are never listed
    };
    for (const Case &c : cases) {
        controller->setSearchText(QString::fromUtf8(c.search));
        EXPECT_EQ(ids(controller->listed()), c.listed) << '"' << c.search << '"';
        // The eyebrow counts all four channels whatever the search, while the count text below
        // counts only what is listed.
        EXPECT_EQ(controller->kindCount(), 4) << "the eyebrow counts the whole kind";
        EXPECT_EQ(controller->countText(), u"· "_s + QString::number(c.listed.size()));
    }
    // The last search was "Film", which lists nothing, so the screen shows its empty state.
    EXPECT_EQ(controller->eyebrowText(), u"4 CHANNEL HISTORY"_s);
    EXPECT_TRUE(controller->showsEmptyState());
    EXPECT_EQ(controller->emptyTitle(), u"No channels found"_s);
    controller->setTurkish(true);
    EXPECT_EQ(controller->emptyTitle(), u"Kanal bulunamadı"_s);
    EXPECT_EQ(controller->eyebrowText(), u"4 KANAL GEÇMİŞİ"_s);
    // Switching the language keeps the search text.
    EXPECT_EQ(controller->searchText(), u"Film"_s) << "the language keeps the search";
    controller->setSearchText(QString());
    EXPECT_FALSE(controller->showsEmptyState());
}

TEST_F(HistoryScreenTest, KindScreenEmptyPanelAndRemoval)
{
    history({ film(1, {}, 1), live(2, {}, 2) });
    auto channels = screen<ChannelHistoryController>();
    auto films = screen<MovieHistoryController>();
    // All three kind screens run over the same store. The series screen has no entry, so it starts
    // empty.
    auto shows = screen<SeriesHistoryController>();

    EXPECT_TRUE(shows->showsEmptyState());
    EXPECT_EQ(shows->eyebrowText(), u"0 SERIES HISTORY"_s);
    EXPECT_EQ(shows->emptyTitle(), u"No series history"_s);
    EXPECT_EQ(shows->emptyMessage(), u"Episodes you watch will appear here."_s);
    channels->setTurkish(true);
    EXPECT_EQ(channels->libraryButton(), u"Canlı TV\u2019ye Git"_s);

    const std::pair<KindHistoryController *, NavigationItem> buttons[] = {
        { channels.get(), NavigationItem::liveTV },
        { films.get(), NavigationItem::movies },
        { shows.get(), NavigationItem::series },
    };
    // Each screen's library button moves navigation to its own library.
    for (const auto &[controller, item] : buttons) {
        navigation.setSelectedItem(NavigationItem::history);
        controller->goToLibrary();
        EXPECT_EQ(navigation.selectedItem(), item);
    }

    positions({ film(1) });
    // The only film goes, together with its resume point, while the channel screen still lists its
    // entry.
    films->remove(0);
    EXPECT_TRUE(films->showsEmptyState());
    EXPECT_EQ(films->eyebrowText(), u"0 MOVIE HISTORY"_s);
    EXPECT_EQ(films->emptyTitle(), u"No movie history"_s);
    EXPECT_TRUE(store->loadWatchPositions().isEmpty());
    EXPECT_EQ(channels->listedCount(), 1) << "other kinds stay";
}

// Films 1..200 in the index; the film view model's first page holds 1..180.
class FilmHistoryTest : public HistoryScreenTest
{
protected:
    // The first 180 of the 200 films load as the view model's page; all 200 are in the index.
    FilmHistoryTest()
    {
        QList<Movie> movies = vods<Movie>(200);
        store->saveMovieData(movies, { category(u"1"_s, Category::CategoryType::movie) }, playlist, false);
        MovieIndexStore(indexFile(u"movie_index.sqlite"_s)).replaceAll(movies);
    }

    // Shows the screen and lets its load and first lookup finish.
    std::unique_ptr<MovieHistoryController> openScreen()
    {
        auto controller = screen<MovieHistoryController>();
        controller->appear();
        jobs.drain();
        return controller;
    }

    // The stream id of the film navigation presents, or nothing when no film is presented.
    std::optional<qint64> opened() const
    {
        const std::optional<Movie> &movie = navigation.presentedMovie();
        return movie ? std::optional<qint64>(movie->streamId) : std::nullopt;
    }
};

TEST_F(FilmHistoryTest, OpensThroughTheIndexOrTheLoadedFilms)
{
    WatchHistoryItem signedId = film(190);
    signedId.itemId = u"+190"_s;
    WatchHistoryItem blank = film(195);
    blank.itemId = u"195 "_s;
    WatchHistoryItem missing = film(900);
    history({ film(5), signedId, blank, missing });
    auto controller = openScreen();
    // Confirms that films 190 and 195 lie outside the loaded page, so only the index can find
    // them.
    ASSERT_EQ(controller->viewModel()->visibleItems().size(), 180);

    const std::pair<int, std::optional<qint64>> cases[] = {
        { 0, 5 }, // in the index and in the loaded page
        { 1, 190 }, // "+190": in the index only
        { 2, std::nullopt }, // "195 " is no stream id
        { 3, std::nullopt }, // in neither
    };
    for (const auto &[row, streamId] : cases) {
        // Cleared before each row so a film left from the row before cannot pass the check.
        navigation.setPresentedMovie(std::nullopt);
        controller->open(row);
        EXPECT_EQ(opened(), streamId) << "row " << row;
    }
}

TEST_F(FilmHistoryTest, FallsBackToTheViewModelWhileTheLookupRuns)
{
    history({ film(5) });
    auto controller = screen<MovieHistoryController>();
    // The view model's page is loaded first, but no lookup has been run yet.
    controller->viewModel()->loadMovies();
    jobs.drain();
    ASSERT_FALSE(controller->viewModel()->visibleItems().isEmpty());

    // A lookup starts and has not answered yet.
    controller->setSearchText(u"Film"_s);
    // The search queues a lookup that is held unrun, so indexed() stays empty. The open can then
    // find film 5 only in the loaded films.
    ASSERT_EQ(jobs.pending(), 1u);
    ASSERT_TRUE(controller->indexed().isEmpty());
    controller->open(0);
    EXPECT_EQ(opened(), 5);
}

TEST_F(FilmHistoryTest, AClickWhileTheFilmsAreReadOpensTheFilmOnceItArrives)
{
    // Films 190 and 195 are in the index only (the library's first page
    // holds 1 to 180); film 900 is nowhere yet.
    history({ film(190), film(195), film(900) });
    QStringList presented;
    // Records every film navigation presents, to count how often and which.
    QObject::connect(&navigation, &NavigationManager::presentedMovieChanged, &navigation, [&] {
        if (navigation.presentedMovie())
            presented.append(QString::number(navigation.presentedMovie()->streamId));
    });

    // Clicks while the lookup and the library load have not answered: the
    // newest one opens its film once it is read, once.
    auto controller = screen<MovieHistoryController>();
    controller->appear();
    ASSERT_GT(jobs.pending(), 0u);
    // Row 1 is film 195 and row 0 is film 190. Only the later click, on 190, should open once the
    // reads finish, and only once.
    controller->open(1);
    controller->open(0);
    ASSERT_TRUE(presented.isEmpty());
    jobs.drain();
    EXPECT_EQ(presented, QStringList { u"190"_s });

    // An entry no read finds is forgotten when the reads end: a later
    // lookup that finds it opens nothing by itself.
    presented.clear();
    controller->reload();
    ASSERT_GT(jobs.pending(), 0u);
    // Row 2 is film 900, which neither the index nor the library holds yet.
    controller->open(2);
    jobs.drain();
    ASSERT_TRUE(presented.isEmpty());
    // The index now holds films 1 to 900. The reload below finds film 900, but the earlier click
    // on it was already dropped.
    MovieIndexStore(indexFile(u"movie_index.sqlite"_s)).replaceAll(vods<Movie>(900));
    controller->reload();
    jobs.drain();
    EXPECT_TRUE(presented.isEmpty()) << qPrintable(presented.join(u','));
    // A fresh click opens film 900 at once through the index.
    controller->open(2);
    EXPECT_EQ(presented, QStringList { u"900"_s });
}

TEST_F(FilmHistoryTest, OnlyTheNewestLookupIsApplied)
{
    // Alpha is film 190 and Beta is film 199, and neither is in the loaded page.
    history({ film(190, u"Alpha"_s, 1), film(199, u"Beta"_s, 2) });
    auto controller = openScreen();
    ASSERT_EQ(controller->indexed().size(), 2);

    // Searching lists only Alpha and looks it up; emptying the search lists
    // both again and looks both up. The newer lookup answers first.
    controller->setSearchText(u"alp"_s);
    controller->setSearchText(QString());
    ASSERT_EQ(jobs.pending(), 2u);
    // The newer lookup runs first and gives two entries.
    jobs.runNewest(1);
    ASSERT_EQ(controller->indexed().size(), 2);
    // The older lookup would give only Alpha, so two entries afterwards show it was ignored.
    jobs.runAt(0);
    EXPECT_EQ(controller->indexed().size(), 2) << "the older lookup, finishing last, is dropped";

    // Beta is in no loaded page: only the index lookup can open it.
    controller->open(1);
    EXPECT_EQ(opened(), 199);
}

TEST_F(FilmHistoryTest, ALookupEndingAfterTheScreenWentWritesNothing)
{
    history({ film(5) });
    auto controller = screen<MovieHistoryController>();
    controller->setSearchText(u"Film"_s);
    ASSERT_EQ(jobs.pending(), 1u);
    // The controller goes away while its lookup is still queued.
    controller.reset();
    jobs.runAt(0); // must not touch the destroyed controller
    SUCCEED();
}

TEST_F(HistoryScreenTest, LeavingWhileTheLibraryDownloadsIsSafe)
{
    // Nothing cached: the channel library downloads when the screen appears.
    history({ live(1) });
    auto controller = screen<ChannelHistoryController>();
    controller->appear();
    jobs.drain();
    // The controller and its view model are gone before the provider answers.
    controller.reset();
    // The download ends after the screen (and its view model) went.
    provider.answer(u"live"_s, channels(2));
    provider.answer(u"live_categories"_s, QList<Category> { category(u"1"_s) });
    jobs.drain();
    SUCCEED();
}

TEST_F(HistoryScreenTest, ChannelEntriesOpenLiveTVWithTheirChannel)
{
    // Channels are saved and indexed, and the entries then match c3, carry no id, or carry c9.
    QList<Channel> list = channels(3);
    store->saveLiveData(list, { category(u"1"_s) }, playlist, false);
    ChannelIndexStore(indexFile(u"channel_index.sqlite"_s)).replaceAll(list);
    WatchHistoryItem noId = live(2);
    noId.itemId.reset();
    history({ live(3), noId, live(9) });
    auto controller = screen<ChannelHistoryController>();
    controller->appear();
    jobs.drain();
    // Only c3 is both in the history and in the index. The entry without an id and c9 are not
    // there.
    EXPECT_EQ(controller->indexed().keys(), QStringList { u"c3"_s });

    controller->open(0);
    EXPECT_EQ(navigation.selectedItem(), NavigationItem::liveTV);
    // The live TV selection is the indexed channel itself, matched by id.
    EXPECT_EQ(navigation.liveTVSelectedChannel()->id, u"c3"_s);

    for (int row : { 1, 2 }) {
        // Reset on each pass so a stay on the channel history can be seen.
        navigation.setSelectedItem(NavigationItem::historyChannels);
        controller->open(row);
        EXPECT_EQ(navigation.selectedItem(), NavigationItem::historyChannels)
            << "row " << row << " opens nothing";
    }
}

} // namespace
