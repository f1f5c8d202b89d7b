/*
 * Drives SeriesLibraryViewModel in list and paged mode over the fake provider and the manual job
 * queue of ViewModelTest. Each test activates a playlist, then either fills the store or answers
 * provider requests by name. It drains the queue so loads and their results finish, then checks
 * series, counts, previews and the ordered loading statuses. The cases cover the category fill
 * after a download with no category data, M3U grouping, deduplication by stream id, paged counts,
 * index recovery, playlist switches and a missing M3U link.
 */
#include "shared/viewmodels/SeriesLibraryViewModel.h"
#include "shared/metadata/TMDBPersonDetail.h"
#include "shared/persistence/SeriesIndexStore.h"
#include "tests/viewmodels/ViewModelTestSupport.h"

namespace {

QStringList ids(const QList<Series> &series)
{
    QStringList list;
    for (const Series &entry : series)
        list.append(entry.id);
    return list;
}

class SeriesLibraryTest : public ViewModelTest
{
protected:
    std::unique_ptr<SeriesLibraryViewModel> makeModel(bool paged = true)
    {
        auto model = std::make_unique<SeriesLibraryViewModel>(context(), paged, std::nullopt);
        // Collects each non-empty loading status in order, so a test can compare the whole
        // sequence of a load; a cleared status is not recorded.
        QObject::connect(
            model.get(), &LibraryViewModelBase::loadingStatusChanged, model.get(), [this, raw = model.get()] {
                if (!raw->loadingStatus().isEmpty())
                    statuses.append(raw->loadingStatus());
            });
        return model;
    }

    static Series show(int n, std::optional<QString> category,
        std::optional<QList<qint64>> categoryIds = std::nullopt, const QString &name = {})
    {
        // categoryIds stays empty (nullopt) unless given; tests use it to mark a series as having
        // category information or not.
        Series entry = vod<Series>(n, std::move(category), name);
        entry.categoryIds = std::move(categoryIds);
        return entry;
    }

    QStringList statuses;
};

TEST_F(SeriesLibraryTest, DownloadWithoutCategoriesFillsTheCategoryCacheOneRequestAtATime)
{
    const Playlist playlist = xtream(QStringLiteral("http://a.example"));
    activate(playlist);
    auto model = makeModel(false);
    // The first drain lets the cache check run and the download requests go out, so the answers
    // that follow have requests waiting for them.
    model->loadSeries();
    jobs.drain();
    const QList<Category> categories { category("1", Category::CategoryType::series),
        category("2", Category::CategoryType::series), category("3", Category::CategoryType::series) };
    // Neither series carries a category, which is what makes the model fetch each category's list
    // on its own.
    provider.answer("series", QList<Series> { show(1, std::nullopt), show(2, std::nullopt) });
    provider.answer("series_categories", categories);
    jobs.drain();

    // The last status counts the two downloaded series.
    EXPECT_EQ(statuses,
        (QStringList { "Cache kontrol ediliyor...",
            "Diziler indiriliyor (provider'a göre 30sn-2dk sürebilir)...", "İşleniyor (2 dizi)..." }));
    EXPECT_EQ(model->series().size(), 2);
    // Only category 1 is asked for at first; the next request goes out only after this one
    // settles.
    ASSERT_EQ(provider.waiting("series_in:1"), 1);
    EXPECT_EQ(provider.waiting("series_in:2"), 0) << "one request at a time";
    provider.answer("series_in:1", QList<Series> { show(10, std::nullopt) });
    jobs.drain();
    // A failing category leaves no cache entry and does not stop the fill, which still moves on to
    // category 3.
    provider.fail("series_in:2", std::make_exception_ptr(APIError::noData()));
    jobs.drain();
    provider.answer("series_in:3", QList<Series> { show(11, std::nullopt), show(12, std::nullopt) });
    jobs.drain();

    // Two keys: categories 1 and 3, since category 2 failed.
    EXPECT_EQ(model->categorySeriesCache().keys().size(), 2);
    EXPECT_EQ(model->seriesCount(QStringLiteral("1")), 1);
    EXPECT_EQ(model->seriesCount(QStringLiteral("2")), 0);
    EXPECT_EQ(ids(model->previewSeries(QStringLiteral("3"))), (QStringList { "11", "12" }));
}

// An M3U download lists the series under the playlist's series groups, in
// list mode and in the index of paged mode, not under its film groups.
TEST_F(SeriesLibraryTest, M3UDownloadListsTheSeriesUnderTheSeriesGroups)
{
    // Each pass activates a new playlist with a fresh UUID and builds a new model, so list mode
    // and paged mode both start without a cache.
    for (const bool paged : { false, true }) {
        SCOPED_TRACE(paged ? "paged" : "list");
        activate(m3u(QStringLiteral("http://lists.example/a.m3u"))); // (a playlist without a cache)
        auto model = makeModel(paged);
        model->loadSeries();
        jobs.drain();
        M3UPlaylistData data;
        data.series
            = QList<Series> { show(1, QStringLiteral("Diziler")), show(2, QStringLiteral("Diziler")) };
        data.seriesCategories = { category(QStringLiteral("Diziler"), Category::CategoryType::series) };
        // The film groups are given on purpose; only the series group may come out as a category.
        data.movieCategories = { category(QStringLiteral("Filmler"), Category::CategoryType::movie),
            category(QStringLiteral("Belgesel"), Category::CategoryType::movie) };
        ASSERT_TRUE(provider.answer("m3u", data));
        jobs.drain();
        // Waits up to 10 s for the store's index rebuilds before reading the categories.
        ASSERT_TRUE(store->waitForIndexRebuilds(10000));

        ASSERT_EQ(model->categories().size(), 1);
        EXPECT_EQ(model->categories().first().categoryId, QStringLiteral("Diziler"));
        EXPECT_EQ(model->categories().first().categoryType, Category::CategoryType::series);
    }
}

TEST_F(SeriesLibraryTest, DownloadWithAnyCategoryInformationStartsNoFill)
{
    const Playlist playlist = xtream(QStringLiteral("http://a.example"));
    activate(playlist);
    auto model = makeModel(false);
    model->loadSeries();
    jobs.drain();
    // One series with a category list is enough to skip the per-category fill, even though the
    // other has none.
    provider.answer(
        "series", QList<Series> { show(1, std::nullopt), show(2, std::nullopt, QList<qint64> { 4 }) });
    provider.answer("series_categories", QList<Category> { category("4", Category::CategoryType::series) });
    jobs.drain();
    EXPECT_EQ(provider.waiting("series_in:4"), 0);
    // Checks that the request was never made, not just that none is waiting now.
    EXPECT_FALSE(provider.requests.contains(QStringLiteral("series_in:4")));
}

TEST_F(SeriesLibraryTest, ListModeDedupesByStreamIdAndCountsEveryCategoryOnce)
{
    const Playlist playlist = xtream(QStringLiteral("http://a.example"));
    activate(playlist);
    // "both" has stream id 1, category "12" and category list { 12, 40 }; "duplicate" reuses
    // stream id 1 under category "99" with id "1b".
    Series both = show(1, QStringLiteral("12"), QList<qint64> { 12, 40 }, QStringLiteral("Dizi (2020)"));
    Series duplicate = show(1, QStringLiteral("99"), std::nullopt, QStringLiteral("Dizi Kopya"));
    duplicate.id = QStringLiteral("1b");
    Series other = show(2, QStringLiteral("7"), std::nullopt, QStringLiteral("Dizi"));
    other.releaseDate = QStringLiteral("2021-01-01");
    store->saveSeriesData({ both, duplicate, other }, {}, playlist, false);
    auto model = makeModel(false);
    model->loadSeries();
    jobs.drain();

    // "duplicate" comes after "both" with the same stream id, so it is dropped, and its category
    // 99 is never counted.
    EXPECT_EQ(ids(model->series()), (QStringList { "1", "2" }));
    // "12" appears both as the category and in the list of "both", yet it counts once.
    EXPECT_EQ(model->countByCategory().value(QStringLiteral("12")), 1);
    EXPECT_EQ(model->countByCategory().value(QStringLiteral("40")), 1);
    EXPECT_FALSE(model->countByCategory().contains(QStringLiteral("99")));
    // "Dizi (2020)" and "Dizi" share the normalized title "dizi", with case and the bracketed year
    // dropped.
    EXPECT_EQ(
        ids(model->seriesByNormalizedTitle().value(QStringLiteral("dizi"))), (QStringList { "1", "2" }));

    struct Case
    {
        const char *categoryId;
        qint64 count;
    };
    // Per the expectations, "+40" counts like "40", while "x", a lone "+" and a 20-digit id that
    // overflows a qint64 all give 0.
    for (const Case &c : { Case { "12", 1 }, Case { "+40", 1 }, Case { "40", 1 }, Case { "7", 1 },
             Case { "x", 0 }, Case { "+", 0 }, Case { "99999999999999999999", 0 } }) {
        SCOPED_TRACE(c.categoryId);
        EXPECT_EQ(model->seriesCount(QString::fromUtf8(c.categoryId)), c.count);
    }
    // No category means every kept series: 2.
    EXPECT_EQ(model->seriesCount(std::nullopt), 2);

    // Year 2021 matches the release date of "other" (id 2); 1999 matches no year, yet the title
    // alone still finds id 1.
    EXPECT_EQ(
        model->findSeries(QStringLiteral("Dizi"), QStringLiteral("2021")).value().id, QStringLiteral("2"));
    EXPECT_EQ(
        model->findSeries(QStringLiteral("Dizi"), QStringLiteral("1999")).value().id, QStringLiteral("1"));
    // A title that is only the "[HD]" tag finds nothing.
    EXPECT_FALSE(model->findSeries(QStringLiteral("[HD]"), std::nullopt).has_value());
    TMDBPersonCredit credit;
    credit.name = QStringLiteral("Dizi");
    // A credit of media type movie never maps to a series, even with a matching name; "tv" does.
    credit.mediaType = QStringLiteral("movie");
    EXPECT_FALSE(model->librarySeries(credit).has_value());
    credit.mediaType = QStringLiteral("tv");
    EXPECT_EQ(model->librarySeries(credit).value().id, QStringLiteral("1"));
}

TEST_F(SeriesLibraryTest, PagedCountsFollowTheQueryAndPreviewsAreTheVisibleList)
{
    const Playlist playlist = xtream(QStringLiteral("http://a.example"));
    activate(playlist);
    QList<Series> list;
    // Category 1 gets 150 series and category 2 gets 50.
    for (int i = 1; i <= 200; ++i)
        list.append(show(i, i <= 150 ? QStringLiteral("1") : QStringLiteral("2")));
    store->saveSeriesData(list, {}, playlist, false);
    auto model = makeModel();
    model->loadSeries();
    jobs.drain();
    // The stored files, not a download, feed this load, so the status goes from preparing the 200
    // series to building the index.
    EXPECT_EQ(statuses,
        (QStringList { "Cache kontrol ediliyor...", "Diziler hazırlanıyor (200)...",
            "Dizi index'i oluşturuluyor (200)..." }));
    EXPECT_EQ(model->seriesCount(std::nullopt), 200);

    model->applyQuery(QStringLiteral("2"), QString(), SeriesQuerySort::recommended);
    jobs.drain();
    // In paged mode, no category means the total of the query's selected category, not all 200.
    EXPECT_EQ(model->seriesCount(std::nullopt), 50) << "the selected category's total";
    // Other categories keep their own totals.
    EXPECT_EQ(model->seriesCount(QStringLiteral("1")), 150);
    EXPECT_EQ(model->seriesCount(QStringLiteral("none")), 0);
    // In paged mode a preview is the query's visible list, so its size is 50, the size of category
    // 2, not category 1's 150.
    EXPECT_EQ(model->previewSeries(QStringLiteral("1")).size(), 50);
    // Paged mode keeps no full list and no title map.
    EXPECT_TRUE(model->series().isEmpty());
    EXPECT_TRUE(model->seriesByNormalizedTitle().isEmpty());
}

TEST_F(SeriesLibraryTest, FailingIndexReadRebuildsFromTheFiles)
{
    const Playlist playlist = xtream(QStringLiteral("http://a.example"));
    activate(playlist);
    store->saveSeriesData(
        { show(1, QStringLiteral("1")), show(2, QStringLiteral("1")) }, {}, playlist, false);
    const QString file = indexFile(QStringLiteral("series_index.sqlite"));
    // Writes a single row, so there is a stored payload for the next statement to spoil.
    SeriesIndexStore(file).replaceAll({ show(1, QStringLiteral("1")) });
    // A stored payload that no longer decodes: the page read fails.
    SeriesIndexStore(file).database().withConnection([](sqlite3 *connection) {
        SQLiteIndexDatabase::execute("UPDATE series_index SET payload = x'7b226e'", connection);
    });
    auto model = makeModel();
    model->loadSeries();
    jobs.drain();

    // The statuses show the failed read, the rebuild and then a fresh index built from the two
    // stored series.
    EXPECT_EQ(statuses,
        (QStringList { "Cache kontrol ediliyor...", "Dizi index'i okunuyor...", "Dizi index'i yenileniyor...",
            "Diziler hazırlanıyor (2)...", "Dizi index'i oluşturuluyor (2)..." }));
    EXPECT_EQ(model->visibleItems().size(), 2);
    // The rebuild recovers, so no error is shown.
    EXPECT_FALSE(model->errorMessage().has_value());
}

TEST_F(SeriesLibraryTest, PlaylistChangeEmptiesTheCacheAndDropsTheOldFill)
{
    const Playlist first = xtream(QStringLiteral("http://a.example"));
    activate(first);
    auto model = makeModel(false);
    model->loadSeries();
    jobs.drain();
    provider.answer("series", QList<Series> { show(1, std::nullopt) });
    provider.answer("series_categories", QList<Category> { category("1", Category::CategoryType::series) });
    jobs.drain();
    ASSERT_EQ(provider.waiting("series_in:1"), 1);

    // Switching the playlist through the store while the category 1 request is still waiting; the
    // drain lets the model react.
    store->setCurrentPlaylist(xtream(QStringLiteral("http://b.example")));
    jobs.drain();
    EXPECT_TRUE(model->series().isEmpty());
    // This late answer belongs to the old playlist's fill and must not reach the emptied cache.
    provider.answer("series_in:1", QList<Series> { show(5, std::nullopt) });
    jobs.drain();
    EXPECT_TRUE(model->categorySeriesCache().isEmpty())
        << "the previous playlist's category lists are dropped";
}

TEST_F(SeriesLibraryTest, M3UPlaylistWithoutLinkEndsWithTheError)
{
    activate(m3u(std::nullopt));
    auto model = makeModel();
    model->loadSeries();
    jobs.drain();
    // After the error, loading must have stopped and the status must be cleared.
    EXPECT_EQ(model->errorMessage(), QStringLiteral("Invalid M3U URL"));
    EXPECT_FALSE(model->isLoading());
    EXPECT_EQ(model->loadingStatus(), QString());
}

} // namespace
