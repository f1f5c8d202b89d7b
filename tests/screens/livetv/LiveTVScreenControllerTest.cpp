/*
 * Tests the live TV screen controller against a fake programme source that holds each channel's
 * request open until the test answers or fails it, so the test chooses the order in which answers
 * arrive. The fixture stores a catalogue for an active Xtream playlist. It builds the screen over
 * the store, preferences, notification centre, fake guide and a clock fixed at `now`. Then
 * openScreen shows the screen and drains the background jobs. Tests read the selection, guide
 * section, overlay and row models, and count loads through `guide.requests`, which lists every
 * channel id asked for in order.
 */
#include "app/screens/livetv/LiveTVScreenController.h"

#include "app/shell/MainNavigationController.h"
#include "shared/persistence/ChannelIndexStore.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/platform/NotificationNames.h"
#include "shared/providers/EPGUnavailableError.h"
#include "tests/viewmodels/ViewModelTestSupport.h"

#include <QDateTime>
#include <QPromise>

#include <qcoro/qcorofuture.h>

namespace {

// Timestamps are seconds since the epoch, so tests place programmes relative to `now`. The title
// is "Programme " plus the id, which the row test reads back as the now-playing line.
EPGItem programme(const QString &id, double start, double end)
{
    EPGItem item;
    item.id = id;
    item.title = QStringLiteral("Programme ") + id;
    item.startTimestamp = start;
    item.endTimestamp = end;
    return item;
}

// A programme source whose answers the test gives, in the order it decides.
class FakeGuide
{
public:
    LiveTVScreenController::ProgrammeSource source()
    {
        // The lambda holds `this`, so the source is usable only while this FakeGuide lives. The
        // fixture owns it, so it outlives each screen a test creates.
        return [this](Channel channel) { return request(std::move(channel)); };
    }

    // Answers the oldest waiting request for `channelId`.
    bool answer(const QString &channelId, const QList<EPGItem> &items)
    {
        // The deque is scanned from the front and settled entries are skipped, so two requests for
        // one channel are answered in the order they were made.
        for (Pending &pending : m_pending) {
            if (pending.channelId == channelId && !pending.done) {
                pending.done = true;
                pending.promise->addResult(items);
                pending.promise->finish();
                // Runs pending events so the awaiting coroutine resumes and the screen handles the
                // result before the caller asserts.
                pumpEvents(2);
                return true;
            }
        }
        // Returns false only when no open request exists for the id. A request made by a destroyed
        // screen still counts as open, which the teardown test relies on.
        return false;
    }

    // Fails the oldest waiting request for `channelId` as the resolver does
    // when no guide source could be loaded.
    bool fail(const QString &channelId)
    {
        for (Pending &pending : m_pending) {
            if (pending.channelId == channelId && !pending.done) {
                pending.done = true;
                // The exception is stored in the future, so `co_await future` in request rethrows
                // it to whatever awaits the task.
                pending.promise->setException(std::make_exception_ptr(EPGUnavailableError()));
                pending.promise->finish();
                pumpEvents(2);
                return true;
            }
        }
        return false;
    }

    // Repeats are kept: the same channel asked twice appears twice, which the reappearing-screen
    // test counts.
    QStringList requests;

private:
    // The promise is shared because the deque keeps it while the coroutine awaits only its future.
    // `done` marks a settled entry, since entries are never removed.
    struct Pending
    {
        QString channelId;
        std::shared_ptr<QPromise<QList<EPGItem>>> promise;
        bool done = false;
    };

    // Records the id, starts the promise so its future counts as running, and parks it as pending.
    // The coroutine then suspends until answer or fail settles it.
    QCoro::Task<QList<EPGItem>> request(Channel channel)
    {
        requests.append(channel.id);
        auto promise = std::make_shared<QPromise<QList<EPGItem>>>();
        promise->start();
        QFuture<QList<EPGItem>> future = promise->future();
        m_pending.push_back(Pending { channel.id, promise });
        co_return co_await future;
    }

    std::deque<Pending> m_pending;
};

class LiveTVScreenTest : public ViewModelTest
{
protected:
    // Every test starts with live TV as the navigation's selected item.
    LiveTVScreenTest() { navigation.setSelectedItem(NavigationItem::liveTV); }

    // The active playlist's index holds `list`; categories "1" and "2".
    void index(const QList<Channel> &list)
    {
        // Activates an Xtream playlist, then writes the same list both as its live data, with
        // categories "1" and "2", and into the channel index file, so the two stores agree.
        const Playlist playlist = xtream(QStringLiteral("http://a.example"));
        activate(playlist);
        store->saveLiveData(list, { category("1"), category("2") }, playlist, false);
        ChannelIndexStore(indexFile(QStringLiteral("channel_index.sqlite"))).replaceAll(list);
    }

    std::unique_ptr<LiveTVScreenController> makeScreen()
    {
        // The clock lambda returns the fixture's fixed `now`, so programme windows built from
        // `now` match the instant the screen measures against.
        auto screen = std::make_unique<LiveTVScreenController>(context(),
            LiveTVScreenController::Services {
                store.get(), &prefs, &notifications, guide.source(), [this] { return now; } });
        screen->setNavigation(&navigation);
        return screen;
    }

    // Shows the screen and lets its loads finish.
    std::unique_ptr<LiveTVScreenController> openScreen()
    {
        auto screen = makeScreen();
        // appear only starts the catalogue loads on the job runner. drain runs them, so the list
        // and first selection are in place, while the programme request stays open until the test
        // answers it.
        screen->appear();
        jobs.drain();
        return screen;
    }

    static QStringList listed(const LiveTVScreenController &screen)
    {
        QStringList ids;
        // const_cast only because viewModel() is non-const; nothing is changed.
        for (const Channel &channel :
            const_cast<LiveTVScreenController &>(screen).viewModel()->visibleItems())
            ids.append(channel.id);
        return ids;
    }

    // Taken once per test in whole seconds. Every programme window and the screen's clock share
    // this value.
    const double now = double(QDateTime::currentSecsSinceEpoch());
    NavigationManager navigation;
    NotificationCenter notifications;
    FakeGuide guide;
};

} // namespace

TEST_F(LiveTVScreenTest, OpeningSelectsTheFirstListedChannelAndShowsItsProgrammes)
{
    // From the assertions below: the first call gives c1..c3 in category 1, and the second,
    // starting at 10, gives c10 and c11 in category 2.
    index(channels(3, QStringLiteral("1")) + channels(2, QStringLiteral("2"), 10));
    auto screen = openScreen();

    ASSERT_EQ(screen->selectedChannelId(), QStringLiteral("c1"));
    EXPECT_EQ(screen->selectedChannel()->id, QStringLiteral("c1"));
    EXPECT_EQ(guide.requests, (QStringList { "c1" }))
        << "only the selected channel's programmes are asked for";
    EXPECT_TRUE(screen->isLoadingEPG());
    EXPECT_EQ(screen->guideSection(), QStringLiteral("loading"));
    EXPECT_TRUE(screen->isPagePresented());
    EXPECT_EQ(screen->overlay(), QString());
    EXPECT_EQ(screen->detailContent(), QStringLiteral("channel"));

    // "onAir" runs from now-600 to now+600, so 600 of its 1200 seconds have passed: 50 percent.
    // "old" ended 29 days ago and falls outside the retention window; "later" becomes the next
    // item.
    ASSERT_TRUE(guide.answer(QStringLiteral("c1"),
        { programme("later", now + 600, now + 1200), programme("old", now - 30 * 86400, now - 29 * 86400),
            programme("onAir", now - 600, now + 600) }));
    EXPECT_FALSE(screen->isLoadingEPG());
    ASSERT_EQ(screen->epgItems().size(), 2) << "a programme beyond the retention window is dropped";
    EXPECT_EQ(screen->currentEPG()->id, QStringLiteral("onAir"));
    EXPECT_EQ(screen->nextEPGItems().first().id, QStringLiteral("later"));
    EXPECT_EQ(screen->currentProgramme().value(QStringLiteral("percent")).toInt(), 50);
    EXPECT_EQ(screen->guideSection(), QStringLiteral("now"));
    // A successful answer records the guide refresh time in preferences.
    EXPECT_TRUE(prefs.number(QStringLiteral("epg_last_refresh_timestamp")).has_value());

    // The selected row's second line is the programme on air; the others
    // show their category name, or nothing (the live text) without one.
    LiveTVChannelRows &rows = *screen->channelRows();
    // Row 0 is the selected c1, whose second line is its current programme. Row 1 has no now-title
    // and shows its number padded to three digits, 2 → "002".
    EXPECT_EQ(rows.data(rows.index(0, 0), LiveTVChannelRows::NowTitleRole).toString(),
        QStringLiteral("Programme onAir"));
    EXPECT_TRUE(rows.data(rows.index(0, 0), LiveTVChannelRows::SelectedRole).toBool());
    EXPECT_TRUE(rows.data(rows.index(1, 0), LiveTVChannelRows::NowTitleRole).isNull());
    EXPECT_EQ(
        rows.data(rows.index(1, 0), LiveTVChannelRows::NumberTextRole).toString(), QStringLiteral("002"));
}

TEST_F(LiveTVScreenTest, WithoutACatalogueTheEmptyCardShowsAndNoChannelIsSelected)
{
    // An empty index: nothing to list and so nothing to ask the guide for.
    index({});
    auto screen = openScreen();
    EXPECT_EQ(screen->overlay(), QStringLiteral("empty"));
    EXPECT_EQ(screen->detailContent(), QString()) << "one card: the empty card, not also the no-channel card";
    EXPECT_FALSE(screen->selectedChannel());
    EXPECT_TRUE(guide.requests.isEmpty());
}

TEST_F(LiveTVScreenTest, ChangingTheCategoryClearsTheSelectionAndIsRemembered)
{
    index(channels(3, QStringLiteral("1")) + channels(2, QStringLiteral("2"), 10));
    auto screen = openScreen();
    guide.answer(QStringLiteral("c1"), { programme("p", now - 10, now + 10) });

    // The clear and the remembered key are synchronous. The new list arrives only after
    // jobs.drain, when its first channel is selected and its programmes requested.
    screen->selectCategory(QStringLiteral("2"));
    EXPECT_FALSE(screen->selectedChannelId()) << "the selection goes with the old category";
    EXPECT_TRUE(screen->epgItems().isEmpty());
    EXPECT_EQ(prefs.string(LiveTVScreenController::lastCategoryKey), QStringLiteral("2"));
    jobs.drain();
    EXPECT_EQ(listed(*screen), (QStringList { "c10", "c11" }));
    EXPECT_EQ(screen->selectedChannelId(), QStringLiteral("c10")) << "the new list's first channel";
    EXPECT_EQ(screen->columnTitle(), QStringLiteral("Kategori 2"));
    EXPECT_EQ(guide.requests, (QStringList { "c1", "c10" }));

    // The next visit starts in the remembered category.
    screen.reset();
    auto again = openScreen();
    EXPECT_EQ(again->selectedCategory(), QStringLiteral("2"));
    EXPECT_EQ(listed(*again), (QStringList { "c10", "c11" }));

    // All channels forgets the category.
    again->selectCategory(QString());
    EXPECT_FALSE(prefs.contains(LiveTVScreenController::lastCategoryKey));
    EXPECT_EQ(again->columnTitle(), QString()) << "the view writes its all-channels title";

    // A category that no longer exists still filters (nothing is found)
    // while the title falls back to all channels.
    again->selectCategory(QStringLiteral("gone"));
    jobs.drain();
    EXPECT_EQ(again->overlay(), QStringLiteral("empty"));
    EXPECT_EQ(again->detailContent(), QString()) << "the empty category shows one card";
    EXPECT_EQ(again->columnTitle(), QString());
}

TEST_F(LiveTVScreenTest, APendingCategoryIsTakenOnceAndRememberedAsTheLastOne)
{
    index(channels(3, QStringLiteral("1")) + channels(2, QStringLiteral("2"), 10));
    // The pending key wins over the last key, is removed once read, and becomes the new last
    // category.
    prefs.setString(LiveTVScreenController::lastCategoryKey, QStringLiteral("1"));
    prefs.setString(LiveTVScreenController::pendingCategoryKey, QStringLiteral("2"));
    auto screen = openScreen();
    EXPECT_EQ(screen->selectedCategory(), QStringLiteral("2"));
    EXPECT_FALSE(prefs.contains(LiveTVScreenController::pendingCategoryKey));
    EXPECT_EQ(prefs.string(LiveTVScreenController::lastCategoryKey), QStringLiteral("2"));
}

TEST_F(LiveTVScreenTest, AHandedOverChannelStaysSelectedOutsideTheLoadedPage)
{
    // 300 channels in category 1: the first page lists 240 of them.
    QList<Channel> list = channels(300, QStringLiteral("1"));
    index(list);
    Channel handed = list.at(289);
    handed.name = QStringLiteral("Handed");
    navigation.openChannelInLiveTV(handed);

    auto screen = openScreen();
    EXPECT_EQ(screen->selectedCategory(), QStringLiteral("1"));
    ASSERT_EQ(listed(*screen).size(), 240);
    EXPECT_FALSE(listed(*screen).contains(QStringLiteral("c290")));
    EXPECT_EQ(screen->selectedChannelId(), QStringLiteral("c290"));
    EXPECT_EQ(screen->selectedChannel()->name, QStringLiteral("Handed")) << "the handed-over record is shown";
    EXPECT_EQ(guide.requests, (QStringList { "c290" }));

    // The quick switch cannot move from a channel the list does not hold.
    screen->nextChannel();
    EXPECT_EQ(screen->selectedChannelId(), QStringLiteral("c290"));

    // Choosing a row forgets the handed-over channel.
    screen->selectChannel(QStringLiteral("c5"));
    EXPECT_FALSE(screen->externallySelectedChannel());
    screen->nextChannel();
    EXPECT_EQ(screen->selectedChannelId(), QStringLiteral("c6"));

    // The next visit selects the handed-over channel again.
    screen.reset();
    auto again = openScreen();
    EXPECT_EQ(again->selectedChannelId(), QStringLiteral("c290"));
}

TEST_F(LiveTVScreenTest, AHandOffWhileShownSelectsTheChannelAndItsCategory)
{
    index(channels(3, QStringLiteral("1")) + channels(2, QStringLiteral("2"), 10));
    auto screen = openScreen();
    ASSERT_EQ(screen->selectedChannelId(), QStringLiteral("c1"));

    // Handed over while shown: the screen switches to the channel's category and keeps that
    // channel rather than the new list's first.
    navigation.openChannelInLiveTV(channel(11, QStringLiteral("2")));
    jobs.drain();
    EXPECT_EQ(screen->selectedCategory(), QStringLiteral("2"));
    EXPECT_EQ(screen->selectedChannelId(), QStringLiteral("c11")) << "not the first of the new list";
    EXPECT_EQ(guide.requests, (QStringList { "c1", "c11" }));

    // A channel without a category selects all channels.
    navigation.openChannelInLiveTV(channel(12, std::nullopt));
    jobs.drain();
    EXPECT_FALSE(screen->selectedCategory());
    EXPECT_EQ(screen->selectedChannelId(), QStringLiteral("c12"));
}

TEST_F(LiveTVScreenTest, ChangingTheActivePlaylistForgetsTheHandedOverChannel)
{
    // No-op hooks: only the shell's navigation and its reaction to playlist changes are under
    // test.
    MainNavigationController main(notifications,
        MainNavigationController::Hooks {
            [] {}, [](const QString &) {}, [](const QString &) { return false; }, {} });
    NavigationManager &shell = *main.navigation();
    const QUuid first = QUuid::createUuid();
    main.activePlaylistChanged(first);
    shell.openChannelInLiveTV(channel(7));

    // Same id again keeps the handed-over channel; a different id or none clears it.
    main.activePlaylistChanged(first);
    EXPECT_TRUE(shell.liveTVSelectedChannel()) << "the same playlist again keeps it";
    main.activePlaylistChanged(QUuid::createUuid());
    EXPECT_FALSE(shell.liveTVSelectedChannel()) << "another playlist's channel is not handed over";
    shell.openChannelInLiveTV(channel(8));
    main.activePlaylistChanged(std::nullopt);
    EXPECT_FALSE(shell.liveTVSelectedChannel());
}

TEST_F(LiveTVScreenTest, TheQuickSwitchStaysWithinTheListedChannels)
{
    index(channels(4, QStringLiteral("1")));
    auto screen = openScreen();
    // Each case starts from `from`, moves by `offset`, and expects `to`. Moves off either end of
    // c1..c4 leave the selection where it was.
    const struct
    {
        const char *from;
        int offset;
        const char *to;
    } cases[] = {
        { "c1", -1, "c1" }, // previous on the first: nothing
        { "c1", +1, "c2" },
        { "c3", +1, "c4" }, // next on the second-to-last: the last
        { "c4", +1, "c4" }, // next on the last: nothing, no wrap
        { "c4", -1, "c3" },
    };
    for (const auto &c : cases) {
        screen->selectChannel(QString::fromLatin1(c.from));
        const int requestsBefore = int(guide.requests.size());
        screen->switchChannel(c.offset);
        EXPECT_EQ(screen->selectedChannelId(), QString::fromLatin1(c.to)) << c.from << " " << c.offset;
        // qstrcmp is non-zero when the selection moved, so exactly one new programme request is
        // expected then, and none otherwise.
        EXPECT_EQ(guide.requests.size(), requestsBefore + (qstrcmp(c.from, c.to) ? 1 : 0))
            << "a load only when the selection moved";
    }
}

TEST_F(LiveTVScreenTest, RowsShownReadTheNextPageOnlyOnceTheListIsLaidOut)
{
    // 300 channels: the first page lists 240. The reads here are over before
    // they are awaited, as a fast worker's are; rows are reported while the
    // list lays itself out, when the rows must not change under it.
    index(channels(300, QStringLiteral("1")));
    LibraryContext atOnce = context();
    // Runs every job inline, so each read has finished before its result is awaited.
    atOnce.runner = BackgroundRunner([](BackgroundRunner::Job job, BackgroundRunner::Priority) { job(); });
    LiveTVScreenController screen(atOnce,
        LiveTVScreenController::Services { store.get(), &prefs, &notifications, guide.source(), [this] { return now; } });
    screen.appear();
    // Events, not jobs.drain, finish the work here because the runner bypasses the job queue.
    pumpEvents(5);
    ASSERT_EQ(listed(screen).size(), 240);
    int inserts = 0;
    QObject::connect(screen.channelRows(), &QAbstractItemModel::rowsInserted, [&] { ++inserts; });

    // Rows far from the end: no page.
    for (const char *id : { "c1", "c2", "c3" })
        screen.rowShown(QString::fromLatin1(id));
    pumpEvents(5);
    EXPECT_EQ(inserts, 0);

    // A screenful reaching the end of the list: one page, after the report.
    for (int number = 226; number <= 240; ++number)
        screen.rowShown(QStringLiteral("c%1").arg(number));
    EXPECT_EQ(inserts, 0) << "no page appended while the rows are reported";
    pumpEvents(5);
    EXPECT_EQ(inserts, 1);
    EXPECT_EQ(listed(screen).size(), 300);
}

TEST_F(LiveTVScreenTest, OnlyTheNewestSelectionsProgrammesAreShown)
{
    index(channels(3, QStringLiteral("1")));
    auto screen = openScreen();
    // Each selection starts its own request, so three are open at once.
    screen->selectChannel(QStringLiteral("c2"));
    screen->selectChannel(QStringLiteral("c3"));
    ASSERT_EQ(guide.requests, (QStringList { "c1", "c2", "c3" }));

    // The newest answers first; the older answers arrive later and are dropped.
    ASSERT_TRUE(guide.answer(QStringLiteral("c3"), { programme("three", now - 10, now + 10) }));
    ASSERT_TRUE(guide.answer(QStringLiteral("c2"), { programme("two", now - 10, now + 10) }));
    ASSERT_TRUE(guide.answer(QStringLiteral("c1"), { programme("one", now - 10, now + 10) }));
    ASSERT_EQ(screen->epgItems().size(), 1);
    EXPECT_EQ(screen->epgItems().first().id, QStringLiteral("three"));

    // An older answer before the newest one does not show either.
    screen->selectChannel(QStringLiteral("c1"));
    screen->selectChannel(QStringLiteral("c2"));
    // An older answer arriving while the newest is still open is dropped, and the screen keeps
    // showing loading.
    ASSERT_TRUE(guide.answer(QStringLiteral("c1"), { programme("one", now - 10, now + 10) }));
    EXPECT_TRUE(screen->epgItems().isEmpty());
    EXPECT_TRUE(screen->isLoadingEPG());
    ASSERT_TRUE(guide.answer(QStringLiteral("c2"), { programme("two", now - 10, now + 10) }));
    EXPECT_EQ(screen->epgItems().first().id, QStringLiteral("two"));
}

TEST_F(LiveTVScreenTest, AnAnswerAfterTheScreenWentWritesNothing)
{
    index(channels(2, QStringLiteral("1")));
    auto screen = openScreen();
    // After disappear the answer changes neither the programmes nor the refresh timestamp.
    screen->disappear();
    ASSERT_TRUE(guide.answer(QStringLiteral("c1"), { programme("p", now - 10, now + 10) }));
    EXPECT_TRUE(screen->epgItems().isEmpty());
    EXPECT_FALSE(prefs.contains(QStringLiteral("epg_last_refresh_timestamp")));

    // Nor after the screen is destroyed.
    screen->appear();
    jobs.drain();
    screen->selectChannel(QStringLiteral("c2"));
    screen.reset();
    // The request outlives the destroyed screen and can still be answered; the test checks that
    // this is harmless.
    EXPECT_TRUE(guide.answer(QStringLiteral("c2"), { programme("p", now - 10, now + 10) }));
}

TEST_F(LiveTVScreenTest, AScreenShownAgainKeepsItsSelectionAndReadsItsProgrammesAgain)
{
    index(channels(3, QStringLiteral("1")) + channels(2, QStringLiteral("2"), 10));
    auto screen = openScreen();
    screen->selectCategory(QStringLiteral("2"));
    jobs.drain();
    // Requests so far: c1 on opening, c10 after the category change, c11 for this selection.
    screen->selectChannel(QStringLiteral("c11"));
    ASSERT_EQ(guide.requests, (QStringList { "c1", "c10", "c11" }));

    // Hidden while the programmes load: the answer is dropped.
    screen->disappear();
    // The answer arrives while hidden and is dropped, so nothing was kept for the next appearance.
    ASSERT_TRUE(guide.answer(QStringLiteral("c11"), { programme("old", now - 10, now + 10) }));
    EXPECT_TRUE(screen->epgItems().isEmpty());

    screen->appear();
    jobs.drain();
    EXPECT_EQ(screen->selectedCategory(), QStringLiteral("2"));
    EXPECT_EQ(screen->selectedChannelId(), QStringLiteral("c11")) << "not the first of the list";
    EXPECT_EQ(listed(*screen), (QStringList { "c10", "c11" }));
    // Reappearing keeps category and channel, and asks for c11's programmes again.
    EXPECT_EQ(guide.requests, (QStringList { "c1", "c10", "c11", "c11" }));
    EXPECT_EQ(screen->guideSection(), QStringLiteral("loading"));
    ASSERT_TRUE(guide.answer(QStringLiteral("c11"), { programme("onAir", now - 10, now + 10) }));
    EXPECT_EQ(screen->guideSection(), QStringLiteral("now"));
    EXPECT_EQ(screen->currentEPG()->id, QStringLiteral("onAir"));

    // Shown again once the programmes are in: read again, the list kept.
    screen->disappear();
    screen->appear();
    jobs.drain();
    // Even with programmes already loaded, a new appearance asks again: a fifth request.
    EXPECT_EQ(guide.requests.size(), 5);
    EXPECT_EQ(screen->selectedChannelId(), QStringLiteral("c11"));
}

TEST_F(LiveTVScreenTest, APlaylistRefreshDropsTheRunningLoadAndReturnsToAllChannels)
{
    index(channels(3, QStringLiteral("1")) + channels(2, QStringLiteral("2"), 10));
    auto screen = openScreen();
    screen->selectCategory(QStringLiteral("2"));
    jobs.drain();
    ASSERT_EQ(screen->selectedChannelId(), QStringLiteral("c10"));
    const qsizetype requestsBefore = provider.requests.size();

    // The refresh notification is handled synchronously: category, selection and the remembered
    // key are cleared at once.
    notifications.post(NotificationNames::refreshPlaylistData);
    EXPECT_FALSE(screen->selectedCategory());
    EXPECT_FALSE(screen->selectedChannelId());
    EXPECT_FALSE(prefs.contains(LiveTVScreenController::lastCategoryKey));
    EXPECT_TRUE(provider.requests.mid(requestsBefore).contains(QStringLiteral("live")))
        << "the catalogue is downloaded again";
    // The c10 request from before the refresh is still open; its answer must not show.
    ASSERT_TRUE(guide.answer(QStringLiteral("c10"), { programme("p", now - 10, now + 10) }));
    EXPECT_TRUE(screen->epgItems().isEmpty()) << "the cancelled load is never shown";
}

TEST_F(LiveTVScreenTest, WithGuideUpdatesOffNoProgrammesAreAskedFor)
{
    AppSettings settings = store->loadSettings();
    // With automatic guide updates off, a channel is still selected but no programmes are
    // requested and the section reads "none".
    settings.epgAutoUpdate = false;
    store->saveSettings(settings);
    index(channels(2, QStringLiteral("1")));
    auto screen = openScreen();
    EXPECT_EQ(screen->selectedChannelId(), QStringLiteral("c1"));
    EXPECT_TRUE(guide.requests.isEmpty());
    EXPECT_FALSE(screen->isLoadingEPG());
    EXPECT_EQ(screen->guideSection(), QStringLiteral("none"));
}

// With the account's short guide and the XMLTV guide both failing, the card
// says the guide could not be loaded, not that the channel has none.
TEST_F(LiveTVScreenTest, AGuideThatCouldNotBeLoadedIsToldApartFromNoGuide)
{
    index(channels(2, QStringLiteral("1")));
    auto screen = openScreen();
    // A failure ends loading with "failed", and no refresh time is written.
    ASSERT_TRUE(guide.fail(QStringLiteral("c1")));
    EXPECT_FALSE(screen->isLoadingEPG());
    EXPECT_TRUE(screen->epgItems().isEmpty());
    EXPECT_EQ(screen->guideSection(), QStringLiteral("failed"));
    EXPECT_FALSE(prefs.number(QStringLiteral("epg_last_refresh_timestamp")).has_value())
        << "a failed load is no refresh";

    screen->selectChannel(QStringLiteral("c2"));
    EXPECT_EQ(screen->guideSection(), QStringLiteral("loading"));
    // An empty answer is a loaded guide with no programmes, shown as "none", unlike the failure
    // above.
    ASSERT_TRUE(guide.answer(QStringLiteral("c2"), {}));
    EXPECT_EQ(screen->guideSection(), QStringLiteral("none"));
}

TEST_F(LiveTVScreenTest, TheGuideButtonsHandTheCategoryToTheGuide)
{
    index(channels(2, QStringLiteral("1")));
    auto screen = openScreen();
    screen->selectCategory(QStringLiteral("1"));
    // openGuide passes the selected category to the navigation and switches to the guide item;
    // with all channels it passes none.
    screen->openGuide();
    EXPECT_EQ(navigation.selectedEPGCategory(), QStringLiteral("1"));
    EXPECT_EQ(navigation.selectedItem(), NavigationItem::epg);
    screen->selectCategory(QString());
    screen->openGuide();
    EXPECT_FALSE(navigation.selectedEPGCategory());
}

TEST_F(LiveTVScreenTest, AFailedLoadShowsTheErrorCardAndRetryLoadsAgain)
{
    const Playlist playlist = xtream(QStringLiteral("http://a.example"));
    activate(playlist);
    // Both catalogue requests fail, so the load ends in the error overlay.
    provider.presetFailure(QStringLiteral("live"), std::make_exception_ptr(APIError::invalidResponse()));
    provider.presetFailure(
        QStringLiteral("live_categories"), std::make_exception_ptr(APIError::invalidResponse()));
    auto screen = makeScreen();
    screen->appear();
    // Before the jobs run, the overlay already shows loading.
    EXPECT_EQ(screen->overlay(), QStringLiteral("loading"));
    jobs.drain();
    ASSERT_EQ(screen->overlay(), QStringLiteral("error"));
    const qsizetype requestsBefore = provider.requests.size();
    // retry starts a new load, seen as more provider requests after the drain.
    screen->retry();
    jobs.drain();
    EXPECT_GT(provider.requests.size(), requestsBefore);
}

TEST_F(LiveTVScreenTest, TheListSheetOpensForTheSelectedChannelAndClears)
{
    index(channels(2, QStringLiteral("1")));
    auto screen = openScreen();
    // addToList opens the sheet for the selected channel; closeListSheet clears it, and the next
    // open follows the new selection.
    screen->addToList();
    EXPECT_EQ(screen->listSheetChannelId(), QStringLiteral("c1"));
    screen->closeListSheet();
    EXPECT_FALSE(screen->channelForListSheet());
    screen->selectChannel(QStringLiteral("c2"));
    screen->addToList();
    EXPECT_EQ(screen->listSheetChannelName(), QStringLiteral("Kanal 2"));
}

TEST_F(LiveTVScreenTest, TheRailCountsEveryCategoryAndMarksTheSelectedOne)
{
    index(channels(3, QStringLiteral("1")) + channels(2, QStringLiteral("2"), 10));
    auto screen = openScreen();
    LiveTVCategoryRows &rows = *screen->categoryRows();
    // Three rail rows: all channels first with the total of 5, then category 1 with 3 and category
    // 2 with 2. All channels is marked while no category is chosen.
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.data(rows.index(0), LiveTVCategoryRows::CountRole).toLongLong(), 5);
    EXPECT_TRUE(rows.data(rows.index(0), LiveTVCategoryRows::SelectedRole).toBool());
    EXPECT_EQ(rows.data(rows.index(1), LiveTVCategoryRows::CountRole).toLongLong(), 3);
    EXPECT_EQ(rows.data(rows.index(2), LiveTVCategoryRows::CountRole).toLongLong(), 2);
    screen->selectCategory(QStringLiteral("2"));
    jobs.drain();
    EXPECT_FALSE(rows.data(rows.index(0), LiveTVCategoryRows::SelectedRole).toBool());
    EXPECT_TRUE(rows.data(rows.index(2), LiveTVCategoryRows::SelectedRole).toBool());
}
