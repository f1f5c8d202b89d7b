/*
 * Tests EPGViewModel, the guide's channel list. With a channel index on disk it reads the rows in
 * pages of 80 and counts them per category; with an empty index it asks the provider and filters
 * that answer in memory. Each test makes a fresh model, writes the index or presets provider
 * answers, then calls reload or loadInitial. Background reads wait in the fixture's job queue
 * until drain or runNewest runs them; provider answers arrive through the event loop, so those
 * tests poll with waitUntil or pumpEvents. Other tests check that answers for superseded queries
 * are dropped, how errors show, and when categories are published.
 */
#include "shared/viewmodels/EPGViewModel.h"

#include "shared/persistence/ChannelIndexStore.h"
#include "tests/viewmodels/ViewModelTestSupport.h"

#include <QLocale>
#include <QSignalSpy>

namespace {

class EPGViewModelTest : public ViewModelTest
{
protected:
    // Every test begins with this playlist current; the test without a playlist clears it from the
    // store before it builds its model.
    EPGViewModelTest() { activate(xtream(QStringLiteral("http://panel.test"))); }

    std::unique_ptr<EPGViewModel> makeModel()
    {
        // The localizer gives text only for playlistNotFound and an empty string for every other
        // key, so that message is the only one a test can compare.
        return std::make_unique<EPGViewModel>(context(), [](LocalizedKey key) {
            return key == LocalizedKey::playlistNotFound ? QStringLiteral("Playlist not found") : QString();
        });
    }

    void writeIndex(const QList<Channel> &rows)
    {
        // Replaces every row of the current playlist's index; the optional URL is dereferenced, so
        // a playlist must be current. Tests call this again mid-test to change what the next page
        // reads.
        ChannelIndexStore(*store->channelIndexURL()).replaceAll(rows);
    }

    // The default category is "1". std::nullopt means no category and QString() an empty category
    // id; the fallback cases use both.
    static Channel named(int n, const QString &name, std::optional<QString> category = QStringLiteral("1"))
    {
        Channel c = channel(n, std::move(category));
        c.name = name;
        return c;
    }

    // Reduces rows to their ids, so one list comparison checks both the contents and the order.
    static QStringList ids(const QList<Channel> &rows)
    {
        QStringList list;
        for (const Channel &row : rows)
            list.append(row.id);
        return list;
    }
};

// Pages of 80 in stored order: offset and "more" after each page follow the
// count of matching rows, also when the last page is exactly full.
TEST_F(EPGViewModelTest, PagesOfEightyUntilTheMatchingRowsAreRead)
{
    struct Case
    {
        int rows;
        QList<std::pair<qint64, bool>> afterEachPage; // offset, can load more
    };
    // For example, 81 rows give a full first page (offset 80, more to load) and then a page of one
    // row (offset 81, nothing more). With 80 rows the first page is already the last.
    const Case cases[] = {
        { 200, { { 80, true }, { 160, true }, { 200, false } } },
        { 80, { { 80, false } } },
        { 160, { { 80, true }, { 160, false } } },
        { 81, { { 80, true }, { 81, false } } },
        { 5, { { 5, false } } },
    };
    // Each case writes its own index and builds a new model, so no paging state carries over
    // between cases.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows);
        writeIndex(channels(c.rows));
        auto model = makeModel();
        model->reload(std::nullopt, QString());
        // reload only queues the index read; draining runs it so the first page is present before
        // the checks.
        jobs.drain();
        for (qsizetype page = 0; page < c.afterEachPage.size(); ++page) {
            SCOPED_TRACE(page);
            EXPECT_EQ(model->currentOffset(), c.afterEachPage.at(page).first);
            EXPECT_EQ(model->canLoadMorePages(), c.afterEachPage.at(page).second);
            EXPECT_EQ(model->channels().size(), c.afterEachPage.at(page).first);
            EXPECT_EQ(model->totalChannelCount(), c.rows);
            EXPECT_FALSE(model->isLoading());
            EXPECT_FALSE(model->isLoadingNextPage());
            // Asking from the last shown row is what requests the next page. After the final page
            // this same call must queue nothing.
            model->loadMoreIfNeeded(model->channels().constLast().id);
            jobs.drain();
        }
        // After the last page the last row asks for nothing more.
        EXPECT_EQ(model->channels().size(), c.rows);
        // No job is left from the request made after the last page.
        EXPECT_EQ(jobs.pending(), 0u);
        // The first and last ids show that pages are appended in stored order, with no row skipped
        // or repeated.
        EXPECT_EQ(model->channels().constFirst().id, QStringLiteral("c1"));
        EXPECT_EQ(model->channels().constLast().id, QStringLiteral("c%1").arg(c.rows));
    }
}

TEST_F(EPGViewModelTest, OnlyTheLastRowAsksForAPageAndNeverTwoAtOnce)
{
    writeIndex(channels(200));
    auto model = makeModel();
    model->reload(std::nullopt, QString());
    jobs.drain();
    ASSERT_EQ(model->channels().size(), 80);

    // c79 is the second-to-last of the 80 shown rows, so no page is requested.
    model->loadMoreIfNeeded(QStringLiteral("c79"));
    EXPECT_EQ(jobs.pending(), 0u);
    EXPECT_FALSE(model->isLoadingNextPage());

    model->loadMoreIfNeeded(QStringLiteral("c80"));
    EXPECT_TRUE(model->isLoadingNextPage());
    const std::size_t running = jobs.pending();
    // A second request while a page is still loading must add no job.
    model->loadMoreIfNeeded(QStringLiteral("c80"));
    EXPECT_EQ(jobs.pending(), running);
    jobs.drain();
    EXPECT_EQ(model->channels().size(), 160);
    // Position 80 holds c81: the second page starts where the first stopped.
    EXPECT_EQ(model->channels().at(80).id, QStringLiteral("c81"));
}

TEST_F(EPGViewModelTest, IndexModeCountsPerCategoryAndKeepsACategorysTotal)
{
    // Three rows in "1" (c1 to c3), two in "2" numbered from 10 (c10, c11) and c20 with no
    // category.
    QList<Channel> rows = channels(3, QStringLiteral("1"));
    rows += channels(2, QStringLiteral("2"), 10);
    rows.append(channel(20, std::nullopt));
    writeIndex(rows);
    auto model = makeModel();

    model->reload(QStringLiteral("2"), QString());
    jobs.drain();
    EXPECT_EQ(ids(model->channels()), (QStringList { QStringLiteral("c10"), QStringLiteral("c11") }));
    // The count task leaves a category's total alone.
    EXPECT_EQ(model->totalChannelCount(), 2);
    EXPECT_EQ(model->channelCount(std::nullopt), 2);
    EXPECT_EQ(model->channelCount(QStringLiteral("1")), 3);
    // A row without a category is counted under uncategorizedCategoryId, and that id also selects
    // it as a category.
    EXPECT_EQ(model->channelCount(ChannelIndexStore::uncategorizedCategoryId), 1);

    model->reload(ChannelIndexStore::uncategorizedCategoryId, QString());
    jobs.drain();
    EXPECT_EQ(ids(model->channels()), QStringList { QStringLiteral("c20") });

    // An empty category id and a search of spaces act as no filter at all, so all six rows and a
    // total of 6 come back.
    model->reload(QString(), QStringLiteral("   "));
    jobs.drain();
    EXPECT_EQ(model->channels().size(), 6);
    EXPECT_EQ(model->totalChannelCount(), 6);
}

// Whether the index has rows is read with the first page, off the calling
// thread: an index without rows hands the query to the provider only then.
// An index emptied between two pages ends the paging without rows lost.
TEST_F(EPGViewModelTest, TheIndexIsReadOffTheCallingThreadAlsoToFindItEmpty)
{
    writeIndex({});
    provider.preset(QStringLiteral("live"), channels(3));
    auto model = makeModel();
    model->reload(std::nullopt, QString());
    // Right after reload nothing has asked the provider yet: the empty index is found only by a
    // queued job.
    EXPECT_TRUE(model->isLoading());
    EXPECT_TRUE(provider.requests.isEmpty());
    EXPECT_GT(jobs.pending(), 0u);
    jobs.drain();
    // The provider's answer comes through the event loop rather than the job queue, so the test
    // polls.
    ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
    EXPECT_EQ(provider.requests, QStringList { QStringLiteral("live") });
    EXPECT_EQ(model->channels().size(), 3);

    writeIndex(channels(200));
    model->reload(std::nullopt, QString());
    // A reload clears the shown rows at once, before the new first page is read.
    EXPECT_EQ(model->channels().size(), 0);
    jobs.drain();
    ASSERT_EQ(model->channels().size(), 80);
    // Emptying the index before the second page makes that page read nothing. The 80 rows stay,
    // and the provider is not asked again (still one request).
    writeIndex({});
    model->loadMoreIfNeeded(model->channels().constLast().id);
    EXPECT_TRUE(model->isLoadingNextPage());
    jobs.drain();
    EXPECT_FALSE(model->isLoadingNextPage());
    EXPECT_FALSE(model->isLoading());
    EXPECT_EQ(model->channels().size(), 80);
    EXPECT_EQ(provider.requests.size(), 1);
}

// Without an index the provider's list is filtered in memory: case folded,
// accents significant, counts only for channels with a category.
TEST_F(EPGViewModelTest, FallbackFiltersTheProvidersListAndCountsItsCategories)
{
    const QList<Channel> answer = {
        named(1, QStringLiteral("Café TV"), QStringLiteral("5")),
        named(2, QStringLiteral("Cafe Plus"), QStringLiteral("5")),
        named(3, QStringLiteral("Haber"), QStringLiteral("6")),
        named(4, QStringLiteral("CAFÉ Kids"), std::nullopt),
        named(5, QStringLiteral("Empty category"), QString()),
    };
    struct Case
    {
        QString search;
        QStringList expected;
        QHash<QString, qint64> counts;
    };
    // "café" finds c1 and c4 (case folded, é kept) but not "Cafe Plus". Only c1 is counted,
    // because c4 has no category. Surrounding spaces and newlines in the search are ignored. c5's
    // empty category is never counted.
    const Case cases[] = {
        { QString(), { "c1", "c2", "c3", "c4", "c5" }, { { "5", 2 }, { "6", 1 } } },
        { QStringLiteral("  "), { "c1", "c2", "c3", "c4", "c5" }, { { "5", 2 }, { "6", 1 } } },
        { QStringLiteral("café"), { "c1", "c4" }, { { "5", 1 } } },
        { QStringLiteral("CAFE"), { "c2" }, { { "5", 1 } } },
        { QStringLiteral(" haber\n"), { "c3" }, { { "6", 1 } } },
        { QStringLiteral("radio"), {}, {} },
    };
    provider.preset(QStringLiteral("live"), answer);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.search.toStdString());
        auto model = makeModel();
        model->reload(std::nullopt, c.search);
        jobs.drain();
        ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
        EXPECT_EQ(ids(model->channels()), c.expected);
        EXPECT_EQ(model->totalChannelCount(), c.expected.size());
        EXPECT_EQ(model->channelCountByCategory(), c.counts);
        // In fallback mode rows without a category get no count, unlike in index mode.
        EXPECT_EQ(model->channelCount(ChannelIndexStore::uncategorizedCategoryId), 0);
        // The provider's list arrives whole, so there is no paging and the offset stays 0.
        EXPECT_FALSE(model->canLoadMorePages());
        EXPECT_EQ(model->currentOffset(), 0);
    }
}

TEST_F(EPGViewModelTest, FallbackAsksForACategoryOnlyWhenOneIsGiven)
{
    auto model = makeModel();
    model->reload(QStringLiteral("7"), QString());
    jobs.drain();
    model->reload(QString(), QString());
    jobs.drain();
    model->reload(ChannelIndexStore::uncategorizedCategoryId, QString());
    jobs.drain();
    // Category "7" asks live_in:7, an empty id asks for all live channels, and the uncategorized
    // id is passed on unchanged. No answer is given, so the model is still loading at the end.
    EXPECT_EQ(provider.requests,
        (QStringList { QStringLiteral("live_in:7"), QStringLiteral("live"),
            QStringLiteral("live_in:__uncategorized__") }));
    EXPECT_EQ(provider.credentials.size(), 3);
    EXPECT_TRUE(model->isLoading());
}

// A Turkish locale folds İ with i, so the fallback search "istanbul" finds
// "İSTANBUL"; elsewhere the dotted capital keeps its dot and does not.
TEST_F(EPGViewModelTest, FallbackSearchFoldsCaseByTheUsersLocale)
{
    // setDefault is process-wide, so the previous locale is restored after the cases.
    const QLocale before;
    provider.preset(QStringLiteral("live"),
        QList<Channel> { named(1, QStringLiteral("İSTANBUL TV")), named(2, QStringLiteral("Izmir")) });
    struct Case
    {
        QLocale::Language language;
        QString search;
        QStringList expected;
    };
    const Case cases[] = {
        { QLocale::Turkish, QStringLiteral("istanbul"), { "c1" } },
        { QLocale::Turkish, QStringLiteral("izmir"), {} },
        { QLocale::Turkish, QStringLiteral("ızmir"), { "c2" } },
        { QLocale::English, QStringLiteral("izmir"), { "c2" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.search.toStdString());
        QLocale::setDefault(QLocale(c.language));
        auto model = makeModel();
        model->reload(std::nullopt, c.search);
        jobs.drain();
        ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
        EXPECT_EQ(ids(model->channels()), c.expected);
    }
    QLocale::setDefault(before);
}

// Typing "a" then "abc": the answer for "a" arrives last and is dropped.
TEST_F(EPGViewModelTest, AnOlderQuerysPageArrivingLastIsDropped)
{
    writeIndex({ named(1, QStringLiteral("a one")), named(2, QStringLiteral("abc two")),
        named(3, QStringLiteral("a three")) });
    auto model = makeModel();
    model->reload(std::nullopt, QStringLiteral("a"));
    // Counts the jobs the second reload queues, so only those can be run first.
    const std::size_t afterFirst = jobs.pending();
    model->reload(std::nullopt, QStringLiteral("abc"));
    const std::size_t secondJobs = jobs.pending() - afterFirst;

    // The newer query ("abc") finishes first and shows only c2.
    jobs.runNewest(secondJobs);
    ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
    EXPECT_EQ(ids(model->channels()), QStringList { QStringLiteral("c2") });

    // The older query's jobs run last; their page must not replace the rows, total or search text.
    jobs.drain();
    EXPECT_EQ(ids(model->channels()), QStringList { QStringLiteral("c2") });
    EXPECT_EQ(model->totalChannelCount(), 1);
    EXPECT_EQ(model->currentSearchText(), QStringLiteral("abc"));
}

// Two categories asked from the provider: the first answer arrives after the
// second and does not replace (or mix into) its rows.
TEST_F(EPGViewModelTest, AnOlderProviderAnswerArrivingLastIsDropped)
{
    auto model = makeModel();
    model->reload(QStringLiteral("1"), QString());
    jobs.drain();
    model->reload(QStringLiteral("2"), QString());
    jobs.drain();
    // Answers the newer category first; the older answer follows and must change nothing.
    ASSERT_TRUE(provider.answer(QStringLiteral("live_in:2"), channels(2, QStringLiteral("2"), 10)));
    ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
    ASSERT_TRUE(provider.answer(QStringLiteral("live_in:1"), channels(3, QStringLiteral("1"))));
    // Gives the late answer time to be delivered before the checks.
    pumpEvents(20);
    EXPECT_EQ(ids(model->channels()), (QStringList { QStringLiteral("c10"), QStringLiteral("c11") }));
    EXPECT_EQ(model->totalChannelCount(), 2);
    EXPECT_FALSE(model->isLoading());
}

TEST_F(EPGViewModelTest, AnOlderQuerysFailureDoesNotReachTheScreen)
{
    auto model = makeModel();
    model->reload(QStringLiteral("1"), QString());
    jobs.drain();
    model->reload(QStringLiteral("2"), QString());
    jobs.drain();
    ASSERT_TRUE(provider.answer(QStringLiteral("live_in:2"), channels(1, QStringLiteral("2"))));
    ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
    ASSERT_TRUE(
        provider.fail(QStringLiteral("live_in:1"), std::make_exception_ptr(APIError::invalidResponse())));
    pumpEvents(20);
    // A failure of a superseded request sets no error message and leaves the newer rows in place.
    EXPECT_FALSE(model->errorMessage().has_value());
    EXPECT_EQ(model->channels().size(), 1);
}

TEST_F(EPGViewModelTest, AProviderFailureIsShownAndLeavesNoRows)
{
    auto model = makeModel();
    model->reload(std::nullopt, QString());
    EXPECT_TRUE(model->isLoading());
    jobs.drain();
    ASSERT_TRUE(provider.fail(QStringLiteral("live"), std::make_exception_ptr(APIError::invalidResponse())));
    ASSERT_TRUE(waitUntil([&] { return !model->isLoading(); }));
    ASSERT_TRUE(model->errorMessage().has_value());
    // The shown message is the error's own message, and no rows remain.
    EXPECT_EQ(*model->errorMessage(), APIError::invalidResponse().message());
    EXPECT_TRUE(model->channels().isEmpty());
}

TEST_F(EPGViewModelTest, WithoutAPlaylistOnlyTheMessageIsPublished)
{
    store->setCurrentPlaylist(std::nullopt);
    auto model = makeModel();
    // Without a playlist, both loadInitial and reload set the message at once; they queue no work
    // and make no request.
    model->loadInitial();
    EXPECT_EQ(model->errorMessage(), QStringLiteral("Playlist not found"));
    model->reload(QStringLiteral("1"), QStringLiteral("x"));
    EXPECT_EQ(model->errorMessage(), QStringLiteral("Playlist not found"));
    EXPECT_FALSE(model->isLoading());
    EXPECT_TRUE(model->channels().isEmpty());
    EXPECT_EQ(model->totalChannelCount(), 0);
    EXPECT_TRUE(provider.requests.isEmpty());
}

TEST_F(EPGViewModelTest, CategoriesComeFromTheCacheThenFromTheProvider)
{
    store->saveLiveData({}, { category(QStringLiteral("1")), category(QStringLiteral("2")) },
        store->getCurrentPlaylist().value(), false);
    auto model = makeModel();
    model->loadInitial();
    EXPECT_EQ(model->categories().size(), 2);
    // An empty answer from the provider still replaces the two cached categories.
    ASSERT_TRUE(provider.answer(QStringLiteral("live_categories"), QList<Category> {}));
    ASSERT_TRUE(waitUntil([&] { return model->categories().isEmpty(); }));
    EXPECT_FALSE(model->isLoading());
}

// The cache and then the provider give the same list on every visit of
// the guide: only a list that differs is published (each publication
// rebuilds the category chips on screen).
TEST_F(EPGViewModelTest, OnlyACategoryListThatDiffersIsPublished)
{
    const QList<Category> listed { category(QStringLiteral("1")), category(QStringLiteral("2")) };
    store->saveLiveData({}, listed, store->getCurrentPlaylist().value(), false);
    auto model = makeModel();
    QSignalSpy published(model.get(), &EPGViewModel::categoriesChanged);
    model->loadInitial();
    // The cached list is published once. The provider's identical answer and the second visit's
    // identical cache publish nothing.
    EXPECT_EQ(published.count(), 1);
    ASSERT_TRUE(provider.answer(QStringLiteral("live_categories"), listed));
    model->loadInitial(); // shown again
    EXPECT_EQ(published.count(), 1);
    ASSERT_TRUE(provider.answer(QStringLiteral("live_categories"), listed));

    // A renamed category is published; the answers before it were not.
    QList<Category> renamed = listed;
    renamed[1].categoryName = QStringLiteral("Sport");
    model->loadInitial();
    ASSERT_TRUE(provider.answer(QStringLiteral("live_categories"), renamed));
    ASSERT_TRUE(waitUntil([&] { return model->categories().at(1).categoryName == QStringLiteral("Sport"); }));
    EXPECT_EQ(published.count(), 2);
    // The cache still has the old name, which differs from the renamed list now shown, so it is
    // published again (3).
    model->loadInitial(); // the cache still holds the old name
    EXPECT_EQ(published.count(), 3);
}

// The guide screen may go while the provider still answers (the user
// switched to another section): a failure arriving then is not turned into
// a text by the view model that is gone.
TEST_F(EPGViewModelTest, AFailureArrivingAfterTheScreenWentTouchesNothing)
{
    int languageReads = 0;
    LibraryContext counted = context();
    // Counts reads of the language; producing an error text would read it.
    counted.language = [&languageReads] {
        ++languageReads;
        return AppLanguage::english;
    };
    auto model = std::make_unique<EPGViewModel>(counted, [](LocalizedKey) { return QString(); });
    model->loadInitial(); // the categories
    model->reload(std::nullopt, QString()); // no index: the provider's channels
    jobs.drain();
    const QStringList asked { QStringLiteral("live_categories"), QStringLiteral("live") };
    for (const QString &request : asked)
        ASSERT_TRUE(provider.requests.contains(request)) << provider.requests.join(' ').toStdString();
    // The model is destroyed while both requests are still waiting.
    model.reset();
    languageReads = 0;
    for (const QString &request : asked) {
        SCOPED_TRACE(request.toStdString());
        // Each failure is delivered after the model is gone and must read no language.
        ASSERT_TRUE(provider.fail(request, std::make_exception_ptr(APIError::invalidResponse())));
        pumpEvents(20);
        EXPECT_EQ(languageReads, 0);
    }
}

} // namespace
