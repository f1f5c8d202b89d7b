/*
 * Tests how HomeViewModel loads the home screen, using the fake provider, storage and manual job
 * runner from ViewModelTestSupport. Each test activates a playlist and may seed its cache. It then
 * calls loadData or refresh, answers or fails the provider's requests kind by kind, and drains
 * jobs in between. The fixture records every loading-stage and progress change, so tests can check
 * their exact order alongside counts, account info, error text and what was saved.
 * answerWholeCatalogue replays a successful Xtream download in the order the model asks for it.
 */
#include "shared/viewmodels/HomeViewModel.h"
#include "shared/model/M3UError.h"
#include "shared/persistence/ChannelIndexStore.h"
#include "shared/persistence/MovieIndexStore.h"
#include "tests/viewmodels/ViewModelTestSupport.h"

namespace {

// Given to the model as its pause function; it finishes at once whatever the duration, so no wait
// in the load holds up a test.
QCoro::Task<> noPause(std::chrono::milliseconds)
{
    co_return;
}

class HomeTest : public ViewModelTest
{
protected:
    // The language getter reads the fixture's language field at each call, not once. Both
    // connections use the model itself as context, so they end with it. Stages are recorded
    // through toRaw, whose values are the Turkish texts whatever the language is, while progress
    // is recorded as reported.
    std::unique_ptr<HomeViewModel> makeModel()
    {
        auto model = std::make_unique<HomeViewModel>(context(), noPause, [this] { return language; });
        HomeViewModel *raw = model.get();
        QObject::connect(raw, &HomeViewModel::loadingStageChanged, raw,
            [this, raw] { stages.append(toRaw(raw->loadingStage())); });
        QObject::connect(raw, &HomeViewModel::loadingProgressChanged, raw,
            [this, raw] { progress.append(raw->loadingProgress()); });
        return model;
    }

    // The smallest account answer that counts as a success: only a username and an active status.
    AccountInfo account()
    {
        AccountInfo info;
        info.username = QStringLiteral("user");
        info.status = QStringLiteral("Active");
        return info;
    }

    // Answers the staged requests of an Xtream Codes download, kind by kind.
    void answerWholeCatalogue(int live, int movies, int series)
    {
        // The first drain runs the jobs the load has started, so the live and live-category
        // requests are waiting before they are answered.
        jobs.drain();
        provider.answer("live", channels(live));
        // Only live gets a category here; the movie and series category answers are empty lists.
        provider.answer("live_categories", QList<Category> { category("1") });
        jobs.drain();
        provider.answer("movies", vods<Movie>(movies));
        provider.answer("movie_categories", QList<Category> {});
        jobs.drain();
        provider.answer("series", vods<Series>(series));
        provider.answer("series_categories", QList<Category> {});
        jobs.drain();
        // The account is asked for only after the series stage. The last drain runs the model's
        // completion, so the stage reaches complete and then idle.
        provider.answer("account", account());
        jobs.drain();
    }

    // Sets the language of summaries, messages and error prefixes. The recorded stages stay raw
    // whatever it holds.
    AppLanguage language = AppLanguage::english;
    QStringList stages;
    QList<double> progress;
};

TEST_F(HomeTest, SummaryAndStageTexts)
{
    // Counts are grouped by the language's locale: 1250 gives "1,250" in English and "1.250" in
    // Turkish, 1000000 gets two separators, and numbers under 1000 such as 612 and 999 get none.
    EXPECT_EQ(HomeViewModel::summaryText(1250, 8431, 612, AppLanguage::english),
        QStringLiteral("1,250 channels, 8,431 movies, 612 series found"));
    EXPECT_EQ(HomeViewModel::summaryText(1250, 8431, 612, AppLanguage::turkish),
        QStringLiteral("1.250 kanal, 8.431 film, 612 dizi bulundu"));
    EXPECT_EQ(HomeViewModel::summaryText(0, 1000000, 999, AppLanguage::english),
        QStringLiteral("0 channels, 1,000,000 movies, 999 series found"));
    EXPECT_EQ(HomeViewModel::classifyingText(123, AppLanguage::turkish),
        QStringLiteral("Sınıflandırılıyor (123 öğe)..."));
    EXPECT_EQ(HomeViewModel::classifyingText(123, AppLanguage::english), QStringLiteral("Sorting (123 entries)..."));
    EXPECT_EQ(HomeViewModel::m3uDownloadText(AppLanguage::english), QStringLiteral("Downloading the M3U playlist..."));
    EXPECT_EQ(HomeViewModel::m3uDownloadText(AppLanguage::turkish), QStringLiteral("M3U çalma listesi indiriliyor..."));

    // These four stages survive the toRaw/fromRaw round trip. The English display text
    // "Completed!" is not a raw value, so fromRaw rejects it.
    for (HomeLoadingStage stage : { HomeLoadingStage::idle, HomeLoadingStage::connecting,
             HomeLoadingStage::finishing, HomeLoadingStage::complete }) {
        EXPECT_EQ(fromRaw<HomeLoadingStage>(toRaw(stage)), stage);
    }
    EXPECT_EQ(stageText(HomeLoadingStage::complete, AppLanguage::turkish), QStringLiteral("Tamamlandı!"));
    EXPECT_EQ(stageText(HomeLoadingStage::complete, AppLanguage::english), QStringLiteral("Completed!"));
    // Idle has no text, which is why every finished load records "" as its last stage.
    EXPECT_EQ(stageText(HomeLoadingStage::idle, AppLanguage::english), QString());
    EXPECT_FALSE(fromRaw<HomeLoadingStage>(u"Completed!").has_value());
}

TEST_F(HomeTest, NoActivePlaylistEndsAtOnce)
{
    // No playlist was activated, so loadData goes from connecting straight back to idle without
    // any job being drained.
    auto model = makeModel();
    model->loadData();
    EXPECT_FALSE(model->isLoading());
    EXPECT_EQ(model->loadingStage(), HomeLoadingStage::idle);
    EXPECT_FALSE(model->playlist().has_value());
    EXPECT_EQ(stages, (QStringList { "Sunucuya bağlanılıyor...", "" }));
}

TEST_F(HomeTest, ValidCacheTakesItsCountsAndOnlyAsksForTheAccount)
{
    const Playlist playlist = xtream(QStringLiteral("http://a.example"));
    activate(playlist);
    // Live and movie data are cached for this playlist, so loadData takes their counts (4 and 3)
    // and sends only the account request, with the credentials shown as "url|user".
    store->saveLiveData(channels(4), {}, playlist, false);
    store->saveMovieData(vods<Movie>(3), {}, playlist, false);
    auto model = makeModel();
    model->loadData();
    jobs.drain();
    EXPECT_EQ(model->channelCount(), 4);
    EXPECT_EQ(model->movieCount(), 3);
    EXPECT_EQ(provider.requests, QStringList { "account" });
    EXPECT_EQ(provider.credentials, QStringList { "http://a.example|user" });

    // A failed account request still ends the load: there is no account info, and the stages run
    // through account and complete to idle. Progress records only 0.8 and 1.0 because the download
    // stages are skipped.
    provider.fail("account", std::make_exception_ptr(APIError::authenticationFailed()));
    jobs.drain();
    EXPECT_FALSE(model->isLoading());
    EXPECT_FALSE(model->accountInfo().has_value());
    EXPECT_EQ(stages,
        (QStringList { "Sunucuya bağlanılıyor...", "Hesap bilgileri alınıyor...", "Tamamlandı!", "" }));
    EXPECT_EQ(progress, (QList<double> { 0.8, 1.0 }));
}

TEST_F(HomeTest, DownloadRunsItsStagesSavesAndSummarises)
{
    const Playlist playlist = xtream(QStringLiteral("http://a.example"));
    activate(playlist);
    auto model = makeModel();
    QStringList messages;
    // Captures every loading message, so the summary text can be found among them after the load.
    QObject::connect(model.get(), &HomeViewModel::loadingMessageChanged, model.get(),
        [&] { messages.append(model->loadingMessage()); });
    model->loadData();
    answerWholeCatalogue(1250, 30, 2);
    // The save starts index rebuilds that the drained jobs do not cover, so the test waits for
    // them before reading the index file below.
    ASSERT_TRUE(store->waitForIndexRebuilds(10000));

    EXPECT_EQ(stages,
        (QStringList { "Sunucuya bağlanılıyor...", "Kanallar yükleniyor...", "Filmler yükleniyor...",
            "Diziler yükleniyor...", "Hesap bilgileri alınıyor...", "Tamamlandı!", "" }));
    // Seven rising progress values go with the seven stages of a full download, ending at 1.0.
    EXPECT_EQ(progress, (QList<double> { 0.1, 0.2, 0.4, 0.6, 0.8, 0.9, 1.0 }));
    EXPECT_TRUE(messages.contains(QStringLiteral("1,250 channels, 30 movies, 2 series found")));
    EXPECT_FALSE(model->isLoading());
    // The message override is gone once the load ends, so the summary does not stick.
    EXPECT_FALSE(model->loadingMessageOverride().has_value());
    EXPECT_TRUE(model->accountInfo().has_value());
    EXPECT_FALSE(model->errorMessage().has_value());
    EXPECT_EQ(store->cacheSummary().value().channels, 1250);
    // A fresh MovieIndexStore on the file, with no category and empty text, counts every indexed
    // film.
    EXPECT_EQ(MovieIndexStore(indexFile(QStringLiteral("movie_index.sqlite"))).count(std::nullopt, {}), 30);
}

TEST_F(HomeTest, ALoadShowsFromItsStartWithAnEmptyBarAndItsFirstStage)
{
    // The loading view is made when the load starts: what it reads then is
    // its first frame, so the previous load's full bar and finished stage
    // must already be gone.
    const Playlist playlist = xtream(QStringLiteral("http://a.example"));
    activate(playlist);
    auto model = makeModel();
    model->loadData();
    answerWholeCatalogue(7, 5, 3);
    ASSERT_TRUE(store->waitForIndexRebuilds(10000));
    // The previous load left a full bar, which refresh must clear.
    ASSERT_EQ(model->loadingProgress(), 1.0);

    QList<std::pair<double, QString>> atStart;
    // Records progress and stage only on the change into loading, which is the first frame the
    // loading view reads.
    QObject::connect(model.get(), &HomeViewModel::isLoadingChanged, model.get(), [&] {
        if (model->isLoading())
            atStart.append({ model->loadingProgress(), toRaw(model->loadingStage()) });
    });
    model->refresh();
    // Exactly one capture: refresh turns loading on once, and by then progress is 0 and the stage
    // is connecting.
    ASSERT_EQ(atStart.size(), 1);
    EXPECT_EQ(atStart[0].first, 0.0);
    EXPECT_EQ(atStart[0].second, QStringLiteral("Sunucuya bağlanılıyor..."));
    answerWholeCatalogue(7, 5, 3);
    ASSERT_TRUE(store->waitForIndexRebuilds(10000));
    EXPECT_FALSE(model->isLoading());
}

TEST_F(HomeTest, RefreshThatFailsKeepsTheCatalogueAndReportsTheError)
{
    const Playlist playlist = xtream(QStringLiteral("http://a.example"));
    activate(playlist);
    auto model = makeModel();
    model->loadData();
    answerWholeCatalogue(7, 5, 3);
    ASSERT_TRUE(store->waitForIndexRebuilds(10000));
    ASSERT_EQ(model->channelCount(), 7);

    // Offline now: every request fails.
    const auto offline = std::make_exception_ptr(APIError::networkError(QStringLiteral("bağlantı yok")));
    // presetFailure is set before any request is made, so each of these kinds fails as soon as it
    // is asked for and one drain runs the whole refresh.
    for (const char *name :
        { "live", "live_categories", "movies", "movie_categories", "series", "series_categories", "account" })
        provider.presetFailure(QString::fromUtf8(name), offline);
    // Cleared so only the refresh's stages are checked.
    stages.clear();
    model->refresh();
    jobs.drain();
    ASSERT_TRUE(store->waitForIndexRebuilds(10000));

    // In the English interface: the English prefix, the detail as it came.
    EXPECT_EQ(model->errorMessage(), QStringLiteral("Network error: bağlantı yok"));
    // The earlier counts remain, and the cache and channel index still hold the first load's data:
    // a failed refresh overwrites nothing.
    EXPECT_EQ(model->channelCount(), 7);
    EXPECT_EQ(model->movieCount(), 5);
    EXPECT_EQ(model->seriesCount(), 3);
    EXPECT_FALSE(stages.contains(QStringLiteral("Tamamlandı!"))) << "a load that got nothing is not complete";
    EXPECT_FALSE(model->isLoading());
    EXPECT_EQ(store->loadCachedLiveData().value().channels.size(), 7);
    EXPECT_EQ(
        ChannelIndexStore(indexFile(QStringLiteral("channel_index.sqlite"))).count(std::nullopt, {}), 7);
    EXPECT_EQ(store->cacheSummary().value().movies, 5);
}

TEST_F(HomeTest, RefreshForAnotherPlaylistStartsFromNoCountsAndNoAccount)
{
    const Playlist first = xtream(QStringLiteral("http://a.example"));
    activate(first);
    auto model = makeModel();
    model->loadData();
    answerWholeCatalogue(7, 5, 3);
    ASSERT_TRUE(store->waitForIndexRebuilds(10000));
    ASSERT_EQ(model->channelCount(), 7);
    ASSERT_TRUE(model->accountInfo().has_value());

    // Another playlist is made active, as the settings and home screens do:
    // the old cache goes, the new playlist is stored, then the refresh.
    store->clearAllCaches();
    const Playlist second = xtream(QStringLiteral("http://b.example"));
    activate(second);
    model->refresh();
    jobs.drain();
    // Right after refresh for the new playlist, the load is still running with counts at zero and
    // no account, so nothing of the first playlist is shown.
    EXPECT_TRUE(model->isLoading());
    EXPECT_EQ(model->channelCount(), 0) << "the loading view shows no counts of the playlist left";
    EXPECT_EQ(model->movieCount(), 0);
    EXPECT_EQ(model->seriesCount(), 0);
    EXPECT_FALSE(model->accountInfo().has_value());

    // Nothing arrives for it: no counts, the error, no summary.
    const auto offline = std::make_exception_ptr(APIError::networkError(QStringLiteral("zaman aşımı")));
    // The account is asked for only after the download stages, so it is preset. The other kinds
    // are failed one at a time with a drain after each, because each kind's requests appear only
    // after the previous drain.
    provider.presetFailure(QStringLiteral("account"), offline);
    for (const char *name : { "live", "live_categories", "movies", "movie_categories", "series",
             "series_categories" }) {
        provider.fail(QString::fromUtf8(name), offline);
        jobs.drain();
    }
    ASSERT_FALSE(model->isLoading());
    EXPECT_EQ(model->channelCount(), 0);
    EXPECT_EQ(model->movieCount(), 0);
    EXPECT_EQ(model->seriesCount(), 0);
    ASSERT_TRUE(model->errorMessage().has_value());
    EXPECT_TRUE(model->errorMessage()->contains(QStringLiteral("zaman aşımı"))) << qPrintable(*model->errorMessage());
    // No cache summary is written for a playlist that got nothing.
    EXPECT_FALSE(store->cacheSummary().has_value());
}

TEST_F(HomeTest, MissingCategoriesCountTheStreamsButSaveNothingOfThatKind)
{
    const Playlist playlist = xtream(QStringLiteral("http://a.example"));
    activate(playlist);
    store->saveLiveData(channels(2), {}, playlist, false);
    // Seeds two cached channels with metadata counts of 2, 0 and 0. Refresh downloads anyway
    // instead of using the cache.
    store->updateCacheMetadata(StorageService::storageScopeKey(playlist), 2, 0, 0);
    auto model = makeModel();
    model->refresh();
    jobs.drain();
    provider.answer("live", channels(9));
    // The live categories fail to decode while the 9 streams arrive. The count follows the
    // streams, but no live data is saved, so the 2 old channels stay. The decoding error is shown,
    // yet the load still completes because the other kinds arrived.
    provider.fail("live_categories", std::make_exception_ptr(APIError::decodingError()));
    jobs.drain();
    provider.answer("movies", vods<Movie>(1));
    provider.answer("movie_categories", QList<Category> {});
    jobs.drain();
    provider.answer("series", vods<Series>(1));
    provider.answer("series_categories", QList<Category> {});
    jobs.drain();
    provider.answer("account", account());
    jobs.drain();

    EXPECT_EQ(model->channelCount(), 9);
    EXPECT_EQ(store->loadCachedLiveData().value().channels.size(), 2) << "the old channels stay";
    EXPECT_EQ(model->errorMessage(), QStringLiteral("The data could not be read"));
    EXPECT_TRUE(stages.contains(QStringLiteral("Tamamlandı!")));
}

TEST_F(HomeTest, M3UWithWholeCacheIsNotDownloaded)
{
    const Playlist playlist = m3u(QStringLiteral("http://lists.example/a.m3u"));
    activate(playlist);
    store->saveLiveData(channels(3), {}, playlist, false);
    store->saveMovieData(vods<Movie>(2), {}, playlist, false);
    // All three kinds are cached for this M3U playlist.
    store->saveSeriesData(vods<Series>(1), {}, playlist, false);
    auto model = makeModel();
    model->loadData();
    jobs.drain();
    // With every kind cached, loadData sends no request at all.
    EXPECT_TRUE(provider.requests.isEmpty());
    EXPECT_EQ(model->channelCount(), 3);
    EXPECT_EQ(model->movieCount(), 2);
    EXPECT_EQ(model->seriesCount(), 1);
    EXPECT_FALSE(model->isLoading());
}

TEST_F(HomeTest, M3UAddedWithItsChannelsOnlyIsCountedFromTheParse)
{
    const Playlist playlist = m3u(QStringLiteral("http://lists.example/a.m3u"));
    activate(playlist);
    store->saveLiveData(channels(100), {}, playlist, false); // what adding the link saved
    auto model = makeModel();
    QStringList messages;
    QObject::connect(model.get(), &HomeViewModel::loadingMessageChanged, model.get(),
        [&] { messages.append(model->loadingMessage()); });
    model->loadData();
    jobs.drain();
    // Only channels were cached, so the cache is not whole and loadData asks for the M3U playlist.
    ASSERT_EQ(provider.requests, QStringList { "m3u" });
    M3UPlaylistData data;
    data.channels = channels(100);
    data.movies = vods<Movie>(20);
    data.series = vods<Series>(3);
    // One M3U answer carries every kind: 100 + 20 + 3 = 123 entries, which gives the "Sorting (123
    // entries)..." message.
    provider.answer("m3u", data);
    jobs.drain();
    ASSERT_TRUE(store->waitForIndexRebuilds(10000));

    // The interface is in English: so is every stage of the M3U road.
    const std::string seen = messages.join(u" | ").toStdString();
    EXPECT_TRUE(messages.contains(QStringLiteral("Downloading the M3U playlist..."))) << seen;
    EXPECT_TRUE(messages.contains(QStringLiteral("Sorting (123 entries)..."))) << seen;
    EXPECT_FALSE(messages.contains(QStringLiteral("M3U çalma listesi indiriliyor...")));
    EXPECT_EQ(model->movieCount(), 20);
    EXPECT_EQ(model->seriesCount(), 3);
    EXPECT_EQ(store->cacheSummary().value().movies, 20);
    EXPECT_EQ(store->loadCachedSeriesData().value().series.size(), 3);

    // The next load finds the whole catalogue and reads its counts.
    provider.requests.clear();
    // A new model reads the cache that the parse completed, so it sends no request.
    auto again = makeModel();
    again->loadData();
    jobs.drain();
    EXPECT_TRUE(provider.requests.isEmpty());
    EXPECT_EQ(again->movieCount(), 20);
}

TEST_F(HomeTest, M3UParseFailureKeepsTheCountsAndShowsTheError)
{
    const Playlist playlist = m3u(QStringLiteral("http://lists.example/a.m3u"));
    activate(playlist);
    store->saveLiveData(channels(5), {}, playlist, false);
    store->saveMovieData(vods<Movie>(2), {}, playlist, false);
    store->saveSeriesData(vods<Series>(1), {}, playlist, false);
    auto model = makeModel();
    // Refresh asks for the M3U playlist even though its cache is whole.
    model->refresh();
    jobs.drain();
    // An HTTP 404 from the M3U download becomes the English message below. The cached counts and
    // channels stay.
    provider.fail("m3u", std::make_exception_ptr(M3UError::httpError(404)));
    jobs.drain();

    EXPECT_EQ(model->errorMessage(),
        QStringLiteral("Address not found (HTTP 404) — is the link right, and is the panel still active?"));
    EXPECT_EQ(model->channelCount(), 5);
    EXPECT_EQ(model->movieCount(), 2);
    EXPECT_FALSE(model->isLoading());
    EXPECT_EQ(store->loadCachedLiveData().value().channels.size(), 5);
}

TEST_F(HomeTest, DownloadForAPlaylistThatWasLeftSavesNothing)
{
    const Playlist first = xtream(QStringLiteral("http://a.example"));
    activate(first);
    auto model = makeModel();
    model->loadData();
    jobs.drain();
    provider.answer("live", channels(4));
    provider.answer("live_categories", QList<Category> {});
    jobs.drain();
    // The current playlist changes after the live stage has been answered and drained, so the
    // movie and series answers arrive for a playlist that is no longer current.
    store->setCurrentPlaylist(xtream(QStringLiteral("http://b.example")));
    provider.answer("movies", vods<Movie>(4));
    provider.answer("movie_categories", QList<Category> {});
    jobs.drain();
    provider.answer("series", vods<Series>(4));
    provider.answer("series_categories", QList<Category> {});
    jobs.drain();

    // No live data or cache summary is found for the now current playlist, and the old load still
    // ends.
    EXPECT_FALSE(store->loadCachedLiveData().has_value()) << "nothing lands in the new playlist's cache";
    EXPECT_FALSE(store->cacheSummary().has_value());
    EXPECT_FALSE(model->isLoading()) << "the load of the playlist left ends instead of loading for ever";
}

TEST_F(HomeTest, EmptyListsBesideAFailureEndWithTheErrorAndNoSummary)
{
    const Playlist playlist = xtream(QStringLiteral("http://a.example"));
    activate(playlist);
    auto model = makeModel();
    model->refresh();
    jobs.drain();
    // The channels time out; the films and series answer with empty lists.
    provider.fail("live", std::make_exception_ptr(APIError::networkError(QStringLiteral("timed out"))));
    provider.answer("live_categories", QList<Category> {});
    jobs.drain();
    provider.answer("movies", QList<Movie> {});
    provider.answer("movie_categories", QList<Category> {});
    jobs.drain();
    provider.answer("series", QList<Series> {});
    provider.answer("series_categories", QList<Category> {});
    jobs.drain();
    provider.answer("account", account());
    jobs.drain();

    // The total is zero, so the load ends with the channel error and without the completed stage
    // or a summary.
    EXPECT_FALSE(model->isLoading());
    ASSERT_TRUE(model->errorMessage().has_value());
    EXPECT_TRUE(model->errorMessage()->contains(QStringLiteral("timed out"))) << qPrintable(*model->errorMessage());
    EXPECT_FALSE(stages.contains(QStringLiteral("Tamamlandı!"))) << "no summary of nothing found";
    EXPECT_EQ(model->channelCount() + model->movieCount() + model->seriesCount(), 0);
}

TEST_F(HomeTest, ACacheHoldingNothingIsDownloadedAgain)
{
    const Playlist playlist = xtream(QStringLiteral("http://a.example"));
    activate(playlist);
    // A fresh cache of nothing, as a load that failed or was cut left it.
    store->saveLiveData({}, {}, playlist, false);
    // The cache counts as valid even though it is empty, so the empty-content check is what makes
    // loadData download again.
    ASSERT_TRUE(store->isCacheValid(playlist));
    auto model = makeModel();
    model->loadData();
    jobs.drain();
    EXPECT_TRUE(provider.requests.contains(QStringLiteral("live"))) << qPrintable(provider.requests.join(u','));
    answerWholeCatalogue(3, 2, 1);
    EXPECT_EQ(model->channelCount(), 3);
    EXPECT_FALSE(model->isLoading());
}

TEST_F(HomeTest, NewerLoadOvertakesAnOlderOne)
{
    const Playlist playlist = xtream(QStringLiteral("http://a.example"));
    activate(playlist);
    auto model = makeModel();
    model->loadData();
    jobs.drain();
    // Both loads wait on live, so two live requests are queued; answer serves the older first.
    model->loadData(); // a second load while the first waits
    jobs.drain();
    ASSERT_EQ(provider.waiting("live"), 2);
    provider.answer("live", channels(1)); // the older load's answer
    provider.answer("live_categories", QList<Category> {});
    jobs.drain();
    // The older load's answer is dropped and the count stays 0. Only the newer load's 6 channels
    // are taken.
    EXPECT_EQ(model->channelCount(), 0);
    provider.answer("live", channels(6));
    provider.answer("live_categories", QList<Category> {});
    jobs.drain();
    EXPECT_EQ(model->channelCount(), 6);
}

} // namespace
