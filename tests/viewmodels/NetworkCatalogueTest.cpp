/*
 * Runs the film and series libraries end to end against a fake Xtream panel over loopback.
 * Requests go through the real Xtream client and M3U parser, wrapped in a
 * NetworkCatalogueProvider, and background work runs on the real thread pool. Each test sets the
 * panel's answers and activates a playlist pointing at the panel. It then starts the loads and
 * polls until no model is loading before checking counts and errors.
 */
#include "shared/providers/M3UParserService.h"
#include "shared/providers/XtreamAPIService.h"
#include "shared/viewmodels/MovieLibraryViewModel.h"
#include "shared/viewmodels/NetworkCatalogueProvider.h"
#include "shared/viewmodels/SeriesLibraryViewModel.h"
#include "tests/support/FakeXtreamPanel.h"
#include "tests/viewmodels/ViewModelTestSupport.h"

#include <QThreadPool>

namespace {

// The film and series libraries over the real Xtream Codes client and a
// loopback panel, with work on the real thread pool.
class NetworkCatalogueTest : public ViewModelTest
{
protected:
    // The libraries save what they downloaded on the shared pool; those saves
    // must end before the storage they write through goes.
    ~NetworkCatalogueTest() override { QThreadPool::globalInstance()->waitForDone(); }

    LibraryContext networkContext()
    {
        // Unlike context(), this passes the network provider and a default-constructed
        // BackgroundRunner instead of the manual job queue, so nothing waits for drain, and it
        // passes no language getter.
        return LibraryContext { store.get(), &network, BackgroundRunner(), &analytics };
    }

    void activatePanel()
    {
        // xtream() always sets the password to "pass", so the panel's own password is put in its
        // place before the playlist is activated.
        Playlist playlist = xtream(panel.baseUrl(), panel.username());
        playlist.password = panel.password();
        activate(playlist);
    }

    FakeXtreamPanel panel;
    XtreamAPIService client;
    M3UParserService parser;
    // Declared after client and parser, which it takes as arguments, so both are already
    // constructed when it is built.
    NetworkCatalogueProvider network { client, parser };
};

TEST_F(NetworkCatalogueTest, EntriesThatAreNoRecordsAreSkippedAndTheRestIsShown)
{
    // Two of the four entries are not objects (a number and a string), and the two records give
    // stream_id once as a number and once as a string; only the two records should count.
    panel.setAnswer(QStringLiteral("get_vod_streams"),
        R"([{"num":1,"name":"Bir","stream_id":11,"category_id":"1"},42,"bozuk",)"
        R"({"num":2,"name":"Iki","stream_id":"12","category_id":"1"}])");
    // The series list mixes records with an array and a null in the same way, with the two records
    // in different categories.
    panel.setAnswer(QStringLiteral("get_series"),
        R"([{"num":1,"name":"Dizi","series_id":21,"category_id":"1"},[1,2],null,)"
        R"({"num":2,"name":"Baska","series_id":22,"category_id":"2"}])");
    activatePanel();
    MovieLibraryViewModel films(networkContext(), true, std::nullopt);
    SeriesLibraryViewModel series(networkContext(), true, std::nullopt);

    films.loadMovies();
    series.loadSeries();
    // Both loads run on the pool at once, so the test polls for up to 20 s until neither model is
    // loading.
    ASSERT_TRUE(waitUntil([&] { return !films.isLoading() && !series.isLoading(); }, 20000));

    EXPECT_FALSE(films.errorMessage().has_value()) << films.errorText().toStdString();
    EXPECT_EQ(films.totalCount(), 2);
    EXPECT_EQ(films.visibleItems().size(), 2);
    EXPECT_FALSE(series.errorMessage().has_value()) << series.errorText().toStdString();
    EXPECT_EQ(series.totalCount(), 2);
    // The skipped entries must not make the library download the film list a second time.
    EXPECT_EQ(panel.requestCount(QStringLiteral("get_vod_streams")), 1);
}

TEST_F(NetworkCatalogueTest, SearchTextIsMatchedLiterally)
{
    // Each name carries a character that can be special in text matching (percent, underscore,
    // backslash), beside a near miss such as "AXB" next to "A_B". A search that read them as
    // wildcards or escapes would count a different number of films.
    panel.setAnswer(QStringLiteral("get_vod_streams"),
        R"([{"num":1,"name":"%100 Yerli","stream_id":1,"category_id":"1"},)"
        R"({"num":2,"name":"1000 Gece","stream_id":2,"category_id":"1"},)"
        R"({"num":3,"name":"A_B Dosyasi","stream_id":3,"category_id":"1"},)"
        R"({"num":4,"name":"AXB Dosyasi","stream_id":4,"category_id":"1"},)"
        R"({"num":5,"name":"Yol\\Ayrimi","stream_id":5,"category_id":"1"}])");
    activatePanel();
    MovieLibraryViewModel films(networkContext(), true, std::nullopt);
    films.loadMovies();
    ASSERT_TRUE(waitUntil([&] { return !films.isLoading(); }, 20000));
    ASSERT_EQ(films.totalCount(), 5);

    struct Case
    {
        const char *text;
        qint64 matches;
    };
    // Matching ignores case, as "a_b" matching "A_B Dosyasi" shows. "%" finds only "%100 Yerli",
    // not "1000 Gece"; "dosyasi" finds both Dosyasi names, giving 2. The C string "l\\a" is l\a,
    // found only in the name Yol\Ayrimi.
    for (const Case &c : { Case { "%100", 1 }, Case { "%", 1 }, Case { "a_b", 1 }, Case { "_", 1 },
             Case { "l\\a", 1 }, Case { "dosyasi", 2 } }) {
        SCOPED_TRACE(c.text);
        // No category is chosen, so every query runs over all five films.
        films.applyQuery(std::nullopt, QString::fromUtf8(c.text), MovieQuerySort::recommended);
        ASSERT_TRUE(waitUntil([&] { return !films.isLoading(); }, 10000));
        EXPECT_EQ(films.totalCount(), c.matches);
        EXPECT_EQ(films.visibleItems().size(), c.matches);
    }
}

} // namespace
