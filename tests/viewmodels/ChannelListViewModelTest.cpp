/*
 * Drives ChannelListViewModel through the ViewModelTest fixture. The fixture's provider records
 * each request and answers or fails it only when a test says so, and its job runner holds
 * background work until drain or runNewest runs it. The tests cover where a catalogue comes from
 * (the channel index, the saved catalogue files or a download) and how paged mode reads 240-row
 * pages from the index. They also cover how results of superseded queries or playlists are
 * dropped, and what list mode does without the index. Most tests activate a playlist, build the
 * model, call loadChannels, then drain the jobs.
 */
#include "shared/viewmodels/ChannelListViewModel.h"
#include "shared/persistence/ChannelIndexStore.h"
#include "shared/persistence/MovieIndexStore.h"
#include "shared/persistence/SeriesIndexStore.h"
#include "tests/viewmodels/ViewModelTestSupport.h"

#include <QTest>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

namespace {

// Channel ids in list order, so a whole list compares in one expectation.
QStringList ids(const QList<Channel> &channels)
{
    QStringList list;
    for (const Channel &channel : channels)
        list.append(channel.id);
    return list;
}

class ChannelListTest : public ViewModelTest
{
protected:
    // Paged mode is the default; false gives list mode, where channels() holds the whole
    // catalogue.
    std::unique_ptr<ChannelListViewModel> makeModel(bool paged = true)
    {
        return std::make_unique<ChannelListViewModel>(context(), paged, std::nullopt);
    }

    // A playlist whose channel index already holds `list` and whose
    // category file holds two categories.
    Playlist indexedPlaylist(const QList<Channel> &list)
    {
        // The playlist is activated first, so the catalogue files and the index file belong to it.
        // The categories exist only in the files, while the channels go into both the files and
        // the index, leaving the model nothing to build.
        const Playlist playlist = xtream(QStringLiteral("http://a.example"));
        activate(playlist);
        store->saveLiveData(list, { category("1"), category("2") }, playlist, false);
        ChannelIndexStore(indexFile(QStringLiteral("channel_index.sqlite"))).replaceAll(list);
        return playlist;
    }
};

TEST_F(ChannelListTest, NewModelIsLoadingAndFollowsOnlyLaterPlaylistChanges)
{
    const Playlist first = xtream(QStringLiteral("http://a.example"));
    activate(first);
    auto model = makeModel();
    // Before any job runs, the model reports loading and shows nothing.
    EXPECT_TRUE(model->isLoading());
    EXPECT_TRUE(model->visibleItems().isEmpty());
    jobs.drain();
    EXPECT_TRUE(provider.requests.isEmpty()) << "the first playlist is only recorded";

    store->setCurrentPlaylist(first); // the same id again
    jobs.drain();
    EXPECT_TRUE(provider.requests.isEmpty());

    // Only a playlist with another id makes the model fetch the live streams and their categories.
    const Playlist second = xtream(QStringLiteral("http://b.example"));
    store->setCurrentPlaylist(second);
    jobs.drain();
    EXPECT_EQ(provider.requests, (QStringList { "live", "live_categories" })) << "another playlist loads";

    store->setCurrentPlaylist(std::nullopt);
    jobs.drain();
    EXPECT_FALSE(model->isLoading()) << "no playlist any more: nothing to load";
}

TEST_F(ChannelListTest, FilledIndexPublishesFirstPageCountsAndCategoriesWithoutRequests)
{
    QList<Channel> list = channels(300, QStringLiteral("1"));
    list += channels(20, QStringLiteral("2"), 301);
    list.append(channel(400, std::nullopt));
    indexedPlaylist(list);
    auto model = makeModel();
    QSignalSpy loading(model.get(), &LibraryViewModelBase::isLoadingChanged);

    // Worked counts: 300 channels in category 1, 20 in category 2 (c301 to c320) and c400 without
    // a category make 321 in total. The first page shows 240 of them, starting at c1.
    model->loadChannels();
    jobs.drain();

    EXPECT_EQ(model->visibleItems().size(), 240);
    EXPECT_EQ(model->visibleItems().first().id, QStringLiteral("c1"));
    EXPECT_EQ(model->totalCount(), 321);
    EXPECT_EQ(model->countByCategory().value(QStringLiteral("1")), 300);
    EXPECT_EQ(model->countByCategory().value(QStringLiteral("2")), 20);
    // In paged mode the index counts the uncategorized channel under its own id.
    EXPECT_EQ(model->countByCategory().value(ChannelIndexStore::uncategorizedCategoryId), 1);
    EXPECT_EQ(model->categories().size(), 2);
    EXPECT_TRUE(model->isLoadingFromCache());
    EXPECT_FALSE(model->isLoading());
    EXPECT_TRUE(model->channels().isEmpty()) << "paged mode holds no whole catalogue";
    EXPECT_TRUE(provider.requests.isEmpty());
    EXPECT_EQ(model->visibleModel()->rowCount(), 240);
}

TEST_F(ChannelListTest, CatalogueFilesFillTheEmptyIndex)
{
    const Playlist playlist = xtream(QStringLiteral("http://a.example"));
    activate(playlist);
    // Only the catalogue files exist here. Loading reads them and writes the index from them, with
    // no request.
    store->saveLiveData(channels(30), { category("1") }, playlist, false);
    auto model = makeModel();

    model->loadChannels();
    jobs.drain();

    EXPECT_EQ(model->visibleItems().size(), 30);
    EXPECT_TRUE(model->isLoadingFromCache());
    EXPECT_TRUE(ChannelIndexStore(indexFile(QStringLiteral("channel_index.sqlite"))).hasData());
    EXPECT_TRUE(provider.requests.isEmpty());
}

TEST_F(ChannelListTest, XtreamDownloadIndexesPublishesThenSavesWithoutSecondRebuild)
{
    const Playlist playlist = xtream(QStringLiteral("http://a.example"));
    activate(playlist);
    auto model = makeModel();
    model->loadChannels();
    jobs.drain();
    // An Xtream playlist asks for streams and categories separately, and both stay pending until
    // the test answers.
    ASSERT_EQ(provider.requests, (QStringList { "live", "live_categories" }));
    EXPECT_EQ(provider.credentials, QStringList { "http://a.example|user" });

    // The categories arrive first; the streams are still awaited.
    ASSERT_TRUE(provider.answer("live_categories", QList<Category> { category("1") }));
    jobs.drain();
    // Categories alone are not enough; the model keeps loading until the streams arrive.
    EXPECT_TRUE(model->isLoading());
    ASSERT_TRUE(provider.answer("live", channels(10)));
    jobs.drain();

    EXPECT_EQ(model->visibleItems().size(), 10);
    // Downloaded data is not marked as loaded from cache, and the download is saved as catalogue
    // files.
    EXPECT_FALSE(model->isLoadingFromCache());
    EXPECT_FALSE(model->isLoading());
    const std::optional<StorageService::LiveCatalogue> saved = store->loadCachedLiveData();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->channels.size(), 10);
    EXPECT_EQ(saved->categories.size(), 1);
}

TEST_F(ChannelListTest, FailedRequestsPublishTheirErrorAndSaveNothing)
{
    struct Case
    {
        const char *name;
        const char *failing;
        bool streamsFail;
    };
    // In both cases one request fails with the same error. When the categories fail, the streams
    // are answered first, so even a complete stream list is neither shown nor saved.
    for (const Case &c :
        { Case { "streams fail", "live", true }, Case { "categories fail", "live_categories", false } }) {
        SCOPED_TRACE(c.name);
        // Clearing the caches makes each case start without the files the one before may have
        // left.
        store->clearAllCaches();
        const Playlist playlist = xtream(QStringLiteral("http://a.example"));
        activate(playlist);
        auto model = makeModel();
        model->loadChannels();
        jobs.drain();
        ASSERT_TRUE(provider.fail(c.failing, std::make_exception_ptr(APIError::invalidResponse())));
        if (!c.streamsFail) {
            provider.answer("live", channels(5));
        }
        jobs.drain();
        if (c.streamsFail) {
            EXPECT_EQ(provider.waiting("live_categories"), 0) << "the categories request is cancelled";
        }

        EXPECT_EQ(model->errorMessage(), APIError::invalidResponse().message());
        EXPECT_FALSE(model->isLoading());
        EXPECT_TRUE(model->visibleItems().isEmpty());
        EXPECT_FALSE(store->loadCachedLiveData().has_value());
        EXPECT_FALSE(ChannelIndexStore(indexFile(QStringLiteral("channel_index.sqlite"))).hasData());
    }
}

TEST_F(ChannelListTest, M3UDownloadSavesAllThreeKindsAndRebuildsTheOtherIndexes)
{
    const Playlist playlist = m3u(QStringLiteral("http://lists.example/get.m3u"));
    activate(playlist);
    auto model = makeModel();
    model->loadChannels();
    jobs.drain();
    // An M3U playlist is one request, whose answer holds channels, movies and series together.
    ASSERT_EQ(provider.requests, QStringList { "m3u" });

    M3UPlaylistData data;
    data.channels = channels(3);
    data.movies = vods<Movie>(4);
    data.series = vods<Series>(2);
    data.channelCategories = { category("1") };
    ASSERT_TRUE(provider.answer("m3u", data));
    jobs.drain();
    // The movie and series indexes are rebuilt in the background. Waiting for them, at most 10 s,
    // lets the counts below read finished indexes.
    ASSERT_TRUE(store->waitForIndexRebuilds(10000));

    EXPECT_EQ(model->visibleItems().size(), 3);
    EXPECT_EQ(store->loadCachedMovieData().value().movies.size(), 4);
    EXPECT_EQ(store->loadCachedSeriesData().value().series.size(), 2);
    EXPECT_EQ(MovieIndexStore(indexFile(QStringLiteral("movie_index.sqlite"))).count(std::nullopt, {}), 4);
    EXPECT_EQ(SeriesIndexStore(indexFile(QStringLiteral("series_index.sqlite"))).count(std::nullopt, {}), 2);
}

TEST_F(ChannelListTest, M3UPlaylistWithoutUsableLinkFailsAtOnce)
{
    // Three unusable links: none, an empty one, and one whose host holds a space. Each ends in the
    // same error without asking the provider to parse anything.
    for (const std::optional<QString> &link :
        { std::optional<QString>(), std::optional<QString>(QStringLiteral("")),
            std::optional<QString>(QStringLiteral("http://bad host/x")) }) {
        SCOPED_TRACE(link.value_or(QStringLiteral("<none>")).toStdString());
        activate(m3u(link));
        auto model = makeModel();
        model->loadChannels();
        jobs.drain();
        EXPECT_EQ(model->errorMessage(), QStringLiteral("Invalid M3U URL"));
        EXPECT_FALSE(model->isLoading());
        EXPECT_TRUE(provider.parsedUrls.isEmpty());
    }
}

TEST_F(ChannelListTest, PagesAdvanceUntilTheTotalAndStopOnAnEmptyPage)
{
    // 500 channels in pages of 240: the offset goes to 240, then 480, and the last page adds the
    // remaining 20. After that nothing more can be loaded, and a further call queues no job.
    indexedPlaylist(channels(500));
    auto model = makeModel();
    model->loadChannels();
    jobs.drain();
    ASSERT_EQ(model->cursor().offset(), 240);
    EXPECT_TRUE(model->cursor().canLoadMore());

    model->loadMoreIfNeeded(std::nullopt);
    jobs.drain();
    EXPECT_EQ(model->cursor().offset(), 480);
    EXPECT_TRUE(model->cursor().canLoadMore());

    model->loadMoreIfNeeded(std::nullopt);
    jobs.drain();
    EXPECT_EQ(model->visibleItems().size(), 500);
    EXPECT_EQ(model->visibleItems().last().id, QStringLiteral("c500"));
    EXPECT_FALSE(model->cursor().canLoadMore());

    model->loadMoreIfNeeded(std::nullopt);
    EXPECT_EQ(jobs.pending(), 0u) << "nothing more is read";
}

TEST_F(ChannelListTest, FurtherPagesLandBehindTheListedRowsWithoutMovingThem)
{
    // Moving tens of thousands of listed records to a larger block, as the
    // list grows, holds the main thread for a long time while the user
    // scrolls; the first page makes room for the query's total instead.
    indexedPlaylist(channels(500));
    auto model = makeModel();
    model->loadChannels();
    jobs.drain();
    ASSERT_EQ(model->visibleItems().size(), 240);
    // The first row's address must stay the same after each later page; a change would mean the
    // rows were copied to a new block.
    const Channel *first = model->visibleItems().constData();

    for (const qsizetype listed : { 480, 500 }) {
        model->loadMoreIfNeeded(std::nullopt);
        jobs.drain();
        ASSERT_EQ(model->visibleItems().size(), listed);
        EXPECT_EQ(model->visibleItems().constData(), first) << "the listed rows moved at " << listed;
    }
    // Ids start at c1, so row 239 holds c240, the last row of the first page, still in place.
    EXPECT_EQ(model->visibleItems().at(239).id, QStringLiteral("c240"));
    EXPECT_EQ(model->visibleItems().last().id, QStringLiteral("c500"));
}

TEST_F(ChannelListTest, NextPageStartsWithinTheLast48Rows)
{
    indexedPlaylist(channels(500));
    auto model = makeModel();
    model->loadChannels();
    jobs.drain();
    const QList<Channel> shown = model->visibleItems();

    // With 240 rows shown, shown.at(191) is c192, 49 from the end, and triggers nothing. c193, 48
    // from the end, queues the next page.
    model->loadMoreIfNeeded(shown.at(shown.size() - 49).id);
    EXPECT_EQ(jobs.pending(), 0u) << "49 from the end is too early";
    model->loadMoreIfNeeded(shown.at(shown.size() - 48).id);
    EXPECT_EQ(jobs.pending(), 1u);
    model->loadMoreIfNeeded(shown.last().id);
    EXPECT_EQ(jobs.pending(), 1u) << "one next page at a time";
    jobs.drain();
    EXPECT_EQ(model->visibleItems().size(), 480);
}

TEST_F(ChannelListTest, QueryTrimsSearchReportsOnceAndRereadsOnlyAnEmptyList)
{
    QList<Channel> list = channels(10);
    list[2].name = QStringLiteral("Spor Arena");
    list[5].name = QStringLiteral("Spor Max");
    indexedPlaylist(list);
    auto model = makeModel();
    model->loadChannels();
    jobs.drain();

    // The text is trimmed of spaces and the newline and matches names regardless of case (Spor
    // Arena is c3, Spor Max is c6). The search is reported once, with its result count.
    model->applyQuery(std::nullopt, QStringLiteral("  spor \n"), ChannelQuerySort::position);
    jobs.drain();
    EXPECT_EQ(model->currentSearchText(), QStringLiteral("spor"));
    EXPECT_EQ(ids(model->visibleItems()), (QStringList { "c3", "c6" }));
    EXPECT_EQ(tracked->events, QStringList { "search_used:2" });

    model->applyQuery(std::nullopt, QStringLiteral("spor"), ChannelQuerySort::position);
    EXPECT_EQ(jobs.pending(), 0u) << "the same query over a shown list reads nothing";

    // No matches reports a count of 0. Unlike a shown list, an empty result is read again when the
    // same query comes back.
    model->applyQuery(std::nullopt, QStringLiteral("yok"), ChannelQuerySort::position);
    jobs.drain();
    EXPECT_TRUE(model->visibleItems().isEmpty());
    EXPECT_EQ(tracked->events, (QStringList { "search_used:2", "search_used:0" }));
    model->applyQuery(std::nullopt, QStringLiteral("yok"), ChannelQuerySort::position);
    EXPECT_GT(jobs.pending(), 0u) << "an equal query over an empty list reads again";
    jobs.drain();

    // Text of only spaces counts as no search: all 10 channels return and no event is added.
    model->applyQuery(std::nullopt, QStringLiteral("   "), ChannelQuerySort::nameDescending);
    jobs.drain();
    EXPECT_EQ(model->visibleItems().size(), 10);
    EXPECT_EQ(tracked->events.size(), 2) << "clearing the text reports nothing";
}

TEST_F(ChannelListTest, LateFirstPageOfAnOlderQueryIsDropped)
{
    QList<Channel> list = channels(10);
    list[0].name = QStringLiteral("Haber Bir");
    list[1].name = QStringLiteral("Haber Iki");
    list[2].name = QStringLiteral("Spor");
    indexedPlaylist(list);
    auto model = makeModel();
    model->loadChannels();
    jobs.drain();

    // Applied back to back, both queries' first pages are pending. The newer one runs first, and
    // the older one's late page must neither replace it nor count as a second search.
    model->applyQuery(std::nullopt, QStringLiteral("haber"), ChannelQuerySort::position);
    model->applyQuery(std::nullopt, QStringLiteral("spor"), ChannelQuerySort::position);
    ASSERT_EQ(jobs.pending(), 2 * ManualRunner::firstPageJobs);
    jobs.runNewest(ManualRunner::firstPageJobs); // the newer query's page: published first
    EXPECT_EQ(ids(model->visibleItems()), QStringList { "c3" });
    jobs.drain(); // the older query's page arrives last

    EXPECT_EQ(ids(model->visibleItems()), QStringList { "c3" });
    EXPECT_EQ(model->totalCount(), 1);
    EXPECT_EQ(tracked->events, QStringList { "search_used:1" });
}

TEST_F(ChannelListTest, LateNextPageOfAnOlderQueryNeverExtendsTheNewList)
{
    indexedPlaylist(channels(500));
    auto model = makeModel();
    model->loadChannels();
    jobs.drain();
    model->loadMoreIfNeeded(std::nullopt);
    ASSERT_EQ(jobs.pending(), 1u);
    // The category query comes while the first query's next page is still pending.
    model->applyQuery(QStringLiteral("1"), QString(), ChannelQuerySort::nameAscending);
    ASSERT_EQ(jobs.pending(), 1 + ManualRunner::firstPageJobs);
    jobs.runNewest(ManualRunner::firstPageJobs); // the new query's first page
    ASSERT_EQ(model->visibleItems().size(), 240);
    jobs.drain(); // the old query's next page arrives last

    // The stale page is discarded: 240 rows stay, the cursor stays at 240 and no next page is
    // reported loading.
    EXPECT_EQ(model->visibleItems().size(), 240);
    EXPECT_EQ(model->cursor().offset(), 240);
    EXPECT_FALSE(model->isLoadingNextPage());
}

TEST_F(ChannelListTest, PlaylistSwitchDuringDownloadWritesAndPublishesNothingForTheOldOne)
{
    const Playlist first = xtream(QStringLiteral("http://a.example"));
    activate(first);
    // Taken while the first playlist is current, so it names that playlist's index; the later
    // indexFile calls come after the switch.
    const QString firstIndex = indexFile(QStringLiteral("channel_index.sqlite"));
    auto model = makeModel();
    model->loadChannels();
    jobs.drain();
    ASSERT_EQ(provider.waiting("live"), 1);

    const Playlist second = xtream(QStringLiteral("http://b.example"));
    store->setCurrentPlaylist(second);
    jobs.drain();
    ASSERT_EQ(provider.waiting("live"), 2) << "the new playlist downloads too";

    // The first playlist's answers arrive late.
    provider.answer("live", channels(7));
    provider.answer("live_categories", QList<Category> { category("1") });
    // These answers belong to the first playlist's requests, so the model ignores them. It keeps
    // loading, shows nothing, and writes neither index nor catalogue.
    jobs.drain();
    EXPECT_TRUE(model->visibleItems().isEmpty());
    EXPECT_TRUE(model->isLoading());
    EXPECT_FALSE(ChannelIndexStore(firstIndex).hasData()) << "the old playlist's index is not written";
    EXPECT_FALSE(ChannelIndexStore(indexFile(QStringLiteral("channel_index.sqlite"))).hasData());
    EXPECT_FALSE(store->loadCachedLiveData().has_value());

    // The second playlist's answers count: c100 to c102 in category 9 are shown and indexed.
    provider.answer("live", channels(3, QStringLiteral("9"), 100));
    provider.answer("live_categories", QList<Category> { category("9") });
    jobs.drain();
    EXPECT_EQ(ids(model->visibleItems()), (QStringList { "c100", "c101", "c102" }));
    EXPECT_EQ(
        ChannelIndexStore(indexFile(QStringLiteral("channel_index.sqlite"))).count(std::nullopt, {}), 3);
}

TEST_F(ChannelListTest, CorruptFilesFallThroughToTheNextRoad)
{
    const Playlist playlist = xtream(QStringLiteral("http://a.example"));
    activate(playlist);
    store->saveLiveData(channels(12), { category("1") }, playlist, false);
    {
        // 4096 bytes of x leave a file that cannot be read as an index.
        QFile index(indexFile(QStringLiteral("channel_index.sqlite")));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write(QByteArray(4096, 'x'));
    }
    auto model = makeModel();
    model->loadChannels();
    jobs.drain();
    EXPECT_EQ(model->visibleItems().size(), 12) << "a corrupt index is written anew from the files";
    EXPECT_FALSE(model->errorMessage().has_value());

    {
        QFile catalogue(QDir(store->cacheDirectory().value()).filePath(QStringLiteral("channels.json")));
        ASSERT_TRUE(catalogue.open(QIODevice::WriteOnly));
        // A cut-off JSON array. With the index removed too, the model has only this broken file,
        // so it must show nothing from it and download again.
        catalogue.write("[{\"id\": \"c1\", \"na");
    }
    QFile::remove(indexFile(QStringLiteral("channel_index.sqlite")));
    auto second = makeModel();
    second->loadChannels();
    jobs.drain();
    EXPECT_TRUE(second->visibleItems().isEmpty()) << "no half list";
    EXPECT_EQ(provider.waiting("live"), 1) << "a corrupt catalogue file is downloaded again";
}

TEST_F(ChannelListTest, RefreshClearsAndAlwaysDownloads)
{
    indexedPlaylist(channels(20));
    auto model = makeModel();
    model->loadChannels();
    jobs.drain();
    // A preview is loaded first so the test can see refresh clear previews as well.
    model->loadCategoryPreview(QStringLiteral("1"), 5);
    jobs.drain();
    ASSERT_FALSE(model->visibleItems().isEmpty());

    // Refresh empties the list, categories and previews before any job runs, and downloads even
    // though the index is filled.
    model->refresh();
    EXPECT_TRUE(model->visibleItems().isEmpty());
    EXPECT_TRUE(model->categories().isEmpty());
    EXPECT_TRUE(model->categoryPreviewChannels().isEmpty());
    EXPECT_TRUE(model->isLoading());
    EXPECT_FALSE(model->isLoadingFromCache());
    jobs.drain();
    EXPECT_EQ(provider.requests, (QStringList { "live", "live_categories" }));
}

TEST_F(ChannelListTest, CountsAndPreviewsInListMode)
{
    const Playlist playlist = xtream(QStringLiteral("http://a.example"));
    activate(playlist);
    QList<Channel> list = channels(3, QStringLiteral("1"));
    list += channels(2, QStringLiteral("2"), 4);
    list.append(channel(9, std::nullopt));
    // List mode reads the saved files: 3 channels in category 1, 2 in category 2 (c4, c5) and c9
    // with no category.
    store->saveLiveData(list, { category("1"), category("2") }, playlist, false);
    auto model = makeModel(false);
    model->loadChannels();
    jobs.drain();

    EXPECT_EQ(model->channels().size(), 6);
    EXPECT_EQ(model->visibleItems().size(), 6);
    EXPECT_EQ(model->totalCount(), 6);
    EXPECT_EQ(model->channelCount(std::nullopt), 6);
    EXPECT_EQ(model->channelCount(QStringLiteral("2")), 2);
    // Unlike paged mode, list-mode counts have no uncategorized entry, though c9 is still part of
    // the total of 6.
    EXPECT_FALSE(model->countByCategory().contains(ChannelIndexStore::uncategorizedCategoryId));

    // List-mode previews are filled at once, without jobs. The uncategorized preview holds c9,
    // category 1 is cut to its first 2 channels, and the empty category id adds no entry, leaving
    // 2 previews.
    model->loadCategoryPreview(ChannelIndexStore::uncategorizedCategoryId, 10);
    model->loadCategoryPreview(QStringLiteral("1"), 2);
    model->loadCategoryPreview(QString(), 2);
    EXPECT_EQ(ids(model->categoryPreviewChannels().value(ChannelIndexStore::uncategorizedCategoryId)),
        QStringList { "c9" });
    EXPECT_EQ(ids(model->categoryPreviewChannels().value(QStringLiteral("1"))), (QStringList { "c1", "c2" }));
    EXPECT_EQ(model->categoryPreviewChannels().size(), 2);

    model->applyQuery(QStringLiteral("1"), QStringLiteral("x"), ChannelQuerySort::position);
    EXPECT_EQ(model->visibleItems().size(), 6) << "list mode does not filter";
}

TEST_F(ChannelListTest, PagedCountsAndPreviewsComeFromTheIndexOnce)
{
    QList<Channel> list = channels(5, QStringLiteral("1"));
    list.append(channel(9, std::nullopt));
    indexedPlaylist(list);
    auto model = makeModel();
    model->loadChannels();
    jobs.drain();
    // Paged counts come from the index; an unknown category counts 0.
    EXPECT_EQ(model->channelCount(QStringLiteral("1")), 5);
    EXPECT_EQ(model->channelCount(QStringLiteral("missing")), 0);
    EXPECT_EQ(model->channelCount(std::nullopt), 6);

    model->loadCategoryPreview(QStringLiteral("1"), 3);
    model->loadCategoryPreview(QStringLiteral("1"), 3);
    EXPECT_EQ(jobs.pending(), 1u) << "one read per category";
    model->loadCategoryPreview(ChannelIndexStore::uncategorizedCategoryId, 10);
    jobs.drain();
    EXPECT_EQ(
        ids(model->categoryPreviewChannels().value(QStringLiteral("1"))), (QStringList { "c1", "c2", "c3" }));
    EXPECT_EQ(ids(model->categoryPreviewChannels().value(ChannelIndexStore::uncategorizedCategoryId)),
        QStringList { "c9" });
    // A category already previewed is not read again, so nothing is queued.
    model->loadCategoryPreview(QStringLiteral("1"), 3);
    EXPECT_EQ(jobs.pending(), 0u);
}

TEST_F(ChannelListTest, RecentChannelsFollowTheFirstFourChannelEntriesOfTheHistory)
{
    indexedPlaylist(channels(10));
    // Each entry is a minute older than the one before, so the store's
    // newest-first order is the order written here however fast it runs.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    int age = 0;
    auto history
        = [&](const QString &id, WatchHistoryItem::ItemType type = WatchHistoryItem::ItemType::channel) {
              WatchHistoryItem item;
              item.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
              item.itemType = type;
              // An empty id makes an entry with no item id.
              item.itemId = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
              item.title = id;
              item.watchedAt = now.addSecs(-60 * age++);
              return item;
          };
    // Newest first: c1, (film), <no id>, c4, c5, c6.
    store->saveWatchHistory({ history("c1"), history("m1", WatchHistoryItem::ItemType::movie),
        history(QString()), history("c4"), history("c5"), history("c6") });
    // The history reaches the model once the store has read the personal
    // data on its worker (the app shows the row when the store says so).
    store->loadPersonalDataInBackground();
    // Waits up to 30 s for the store's background read of the personal data.
    ASSERT_TRUE(QTest::qWaitFor([&] { return store->isPersonalDataLoaded(); }, 30000));
    auto model = makeModel();
    model->loadChannels();
    jobs.drain();
    // The first four channel entries are c1, the one without an id, c4 and c5. The entry without
    // an id yields no channel and the film is skipped, so c6, the fifth channel entry, is left
    // out.
    EXPECT_EQ(ids(model->recentChannels()), (QStringList { "c1", "c4", "c5" }));

    // Bumping the history version is a store change that the paged model answers by looking the
    // channels up again. The result stays the same.
    store->setHistoryVersion(store->historyVersion() + 1); // any change of the store
    jobs.drain();
    EXPECT_EQ(ids(model->recentChannels()), (QStringList { "c1", "c4", "c5" }))
        << "in paged mode the recent channels are looked up in the index again";
}

} // namespace
