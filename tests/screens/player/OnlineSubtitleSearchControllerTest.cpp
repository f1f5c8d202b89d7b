/*
 * Tests OnlineSubtitleSearchController: first its pure rules (years from release dates, labels,
 * result row texts), then its search and download flows. FakeServices records every search or
 * download as a Call holding a ReleaseGate, and the coroutine handed back to the controller waits
 * on that gate before returning one chosen field or throwing ZumliError. Each test opens the
 * sheet, checks which calls were recorded, releases answers in a chosen order and calls settle()
 * so waiting coroutines resume. The last test wires a real OpenSubtitlesService to a
 * FakeOpenSubtitles server for one search and one download.
 */
#include "app/screens/player/OnlineSubtitleSearchController.h"
#include "ReleaseGate.h"
#include "shared/metadata/OpenSubtitlesService.h"
#include "shared/model/ZumliError.h"
#include "shared/platform/MemoryKeychain.h"
#include "shared/platform/MemoryPreferences.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/FakeOpenSubtitles.h"

#include <QCoro/QCoroSignal>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Entry = OpenSubtitles::SubtitleEntry;
using Entries = QList<Entry>;

// Builds a result entry with one FileInfo per id, default one file with id 7. Passing {} leaves
// attributes.files unset rather than empty, which is how tests make an entry that has nothing to
// download.
Entry entry(const QString &id, std::optional<QString> language, QList<qint64> fileIds = { 7 })
{
    Entry made;
    made.id = id;
    made.attributes.language = std::move(language);
    if (!fileIds.isEmpty()) {
        QList<Entry::FileInfo> files;
        for (qint64 fileId : fileIds)
            files.append(Entry::FileInfo { fileId, std::nullopt });
        made.attributes.files = files;
    }
    return made;
}

// One call that reached a fake service, and its answer once released.
struct Call
{
    QString what; // "movies", "series", "tmdb", "query", "download"
    QString title;
    std::optional<QString> yearText;
    std::optional<int> year;
    qint64 id = 0;
    QStringList languages;
    std::optional<int> season;
    std::optional<int> episode;
    // The coroutine from answerOf stays suspended until this opens. Opening it without setting an
    // answer yields default values, such as an empty match list.
    ReleaseGate gate;
    // The answer: a failure text, else these values.
    std::optional<QString> failure;
    QList<TMDBSearchResult> matches;
    Entries entries;
    QUrl file;

    // The value is stored before the gate opens, so the resumed coroutine already sees it.
    void answer(Entries value)
    {
        entries = std::move(value);
        gate.open();
    }
    // Setting failure makes answerOf throw ZumliError with this text instead of returning a value.
    void fail(const QString &text)
    {
        failure = text;
        gate.open();
    }
};

// The configured and preferred fields are read each time the controller asks, so a test can change
// them between two open() calls. Calls are kept in creation order, and reports holds each bool
// passed to reportSearch.
struct FakeServices
{
    bool configured = true;
    std::optional<QString> preferred;
    QList<std::shared_ptr<Call>> calls;
    QList<bool> reports;

    // Shared ownership lets both the list and the coroutine frame in answerOf hold the call, so
    // calls.clear() does not end a pending answer.
    std::shared_ptr<Call> record(QString what)
    {
        auto call = std::make_shared<Call>();
        call->what = std::move(what);
        calls.append(call);
        return call;
    }
    // Keeps creation order, so indexes such as at(1) mean "the second call of this kind".
    QList<std::shared_ptr<Call>> callsOf(const QString &what) const
    {
        QList<std::shared_ptr<Call>> found;
        for (const auto &call : calls) {
            if (call->what == what)
                found.append(call);
        }
        return found;
    }
};

// Picks the returned field through a pointer to member. The field is read only after the gate
// opens, so a test may fill it in after the call was recorded.
template<typename T> QCoro::Task<T> answerOf(std::shared_ptr<Call> call, T Call::*field)
{
    co_await qCoro(&call->gate, &ReleaseGate::opened);
    if (call->failure)
        throw ZumliError(*call->failure);
    co_return (*call).*field;
}

// Every lambda captures fake by reference, so fake must outlive the returned services and any
// controller built on them. Search and download lambdas only record their arguments and return
// answerOf; download keeps the file id in id and the format in title.
OnlineSubtitleServices servicesOver(FakeServices &fake)
{
    OnlineSubtitleServices services;
    services.isConfigured = [&fake] { return fake.configured; };
    services.preferredLanguage = [&fake] { return fake.preferred; };
    services.searchMovies = [&fake](QString title, std::optional<QString> year) {
        auto call = fake.record(QStringLiteral("movies"));
        call->title = title;
        call->yearText = year;
        return answerOf(call, &Call::matches);
    };
    services.searchSeries = [&fake](QString title) {
        auto call = fake.record(QStringLiteral("series"));
        call->title = title;
        return answerOf(call, &Call::matches);
    };
    services.searchByTMDBId
        = [&fake](qint64 id, QStringList languages, std::optional<int> season, std::optional<int> episode) {
              auto call = fake.record(QStringLiteral("tmdb"));
              call->id = id;
              call->languages = languages;
              call->season = season;
              call->episode = episode;
              return answerOf(call, &Call::entries);
          };
    services.searchByQuery = [&fake](QString query, QStringList languages, std::optional<int> year,
                                 std::optional<int> season, std::optional<int> episode) {
        auto call = fake.record(QStringLiteral("query"));
        call->title = query;
        call->languages = languages;
        call->year = year;
        call->season = season;
        call->episode = episode;
        return answerOf(call, &Call::entries);
    };
    services.download = [&fake](qint64 fileId, QString format) {
        auto call = fake.record(QStringLiteral("download"));
        call->id = fileId;
        call->title = format;
        return answerOf(call, &Call::file);
    };
    services.reportSearch = [&fake](bool found) { fake.reports.append(found); };
    // Prefixing the raw key lets tests check which localized key the controller showed, for
    // example "text:openSubtitlesNotConfigured".
    services.text = [](LocalizedKey key) { return QStringLiteral("text:") + toRaw(key); };
    return services;
}

// A movie query titled "Kara Film", with no season or episode.
OnlineSubtitleQuery film(
    std::optional<qint64> tmdbId = std::nullopt, std::optional<QString> date = std::nullopt)
{
    OnlineSubtitleQuery query;
    query.title = QStringLiteral("Kara Film");
    query.releaseDate = std::move(date);
    query.movieTmdbId = tmdbId;
    return query;
}

// Members initialise in declaration order, so fake exists before servicesOver captures it and is
// destroyed after the controller.
struct SubtitleSheetTest : ::testing::Test
{
    FakeServices fake;
    OnlineSubtitleSearchController sheet { servicesOver(fake) };
    // Each recorded emission holds the file URL at [0] and the label at [1].
    QSignalSpy downloaded { &sheet, &OnlineSubtitleSearchController::subtitleDownloaded };

    // Pumps the event loop so that released answers arrive.
    void settle() { pumpEvents(5); }
};

// The expected values require a four-digit year within a range. 1899 and 2100 give nothing, and
// "12019" gives nothing because it has five digits. "2023-1999" yields the first year, and a year
// inside other words is still found.
TEST(SubtitleSheetRulesTest, YearsFromReleaseDates)
{
    const struct
    {
        const char *text;
        std::optional<int> year;
    } cases[] = {
        { "2019-05-10", 2019 },
        { "2023-1999", 2023 },
        { "1899-01-01", std::nullopt },
        { "2100", std::nullopt },
        { "12019", std::nullopt },
        { "released 1987 in cinemas", 1987 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(OnlineSubtitleSearchController::extractYear(QString::fromLatin1(c.text)), c.year) << c.text;
    EXPECT_EQ(OnlineSubtitleSearchController::extractYear(std::nullopt), std::nullopt);
}

// A known code gives its native name ("tr" gives Türkçe); otherwise the entry's language is
// upper-cased ("pt-br" gives PT-BR). With no entry language, the second argument is used instead,
// giving PT.
TEST(SubtitleSheetRulesTest, LabelsAndRowTexts)
{
    EXPECT_EQ(OnlineSubtitleSearchController::subtitleLabel(entry("1", "tr"), "tr"),
        QString::fromUtf8("Türkçe · OpenSubtitles"));
    EXPECT_EQ(OnlineSubtitleSearchController::subtitleLabel(entry("1", "pt-br"), "pt"),
        QString::fromUtf8("PT-BR · OpenSubtitles"));
    EXPECT_EQ(OnlineSubtitleSearchController::subtitleLabel(entry("1", std::nullopt), "pt"),
        QString::fromUtf8("PT · OpenSubtitles"));

    // With no release, no file name, no language and no count, the row falls back to "Subtitle",
    // with empty language and count texts.
    Entry bare = entry("9", std::nullopt, {});
    Entry full = entry("8", "en");
    full.attributes.release = QStringLiteral("Kara.Film.2019.1080p");
    full.attributes.hd = true;
    full.attributes.hearingImpaired = true;
    // A count of 0 still shows "0", unlike a missing count.
    full.attributes.downloadCount = 0;
    // With no release text, the title comes from the first file's name.
    Entry named = entry("7", "de");
    (*named.attributes.files)[0].fileName = QStringLiteral("kara.srt");
    named.attributes.downloadCount = 1234567;

    SubtitleResultsModel model;
    model.setEntries({ bare, full, named });
    const auto at = [&](int row, int role) { return model.data(model.index(row), role); };
    EXPECT_EQ(at(0, SubtitleResultsModel::TitleRole).toString(), QStringLiteral("Subtitle"));
    EXPECT_EQ(at(0, SubtitleResultsModel::LanguageRole).toString(), QString());
    EXPECT_FALSE(at(0, SubtitleResultsModel::HdRole).toBool());
    EXPECT_EQ(at(0, SubtitleResultsModel::DownloadCountRole).toString(), QString()) << "no count, no number";
    EXPECT_EQ(at(1, SubtitleResultsModel::TitleRole).toString(), QStringLiteral("Kara.Film.2019.1080p"));
    EXPECT_EQ(at(1, SubtitleResultsModel::LanguageRole).toString(), QStringLiteral("EN"));
    EXPECT_TRUE(at(1, SubtitleResultsModel::HdRole).toBool());
    EXPECT_TRUE(at(1, SubtitleResultsModel::HearingImpairedRole).toBool());
    EXPECT_EQ(at(1, SubtitleResultsModel::DownloadCountRole).toString(), QStringLiteral("0"));
    EXPECT_EQ(at(2, SubtitleResultsModel::TitleRole).toString(), QStringLiteral("kara.srt"));
    EXPECT_EQ(at(2, SubtitleResultsModel::DownloadCountRole).toString(), QStringLiteral("1234567"));
}

// Opening with date "2019-05-10" sends the movie lookup the year text "2019". When no match comes
// back, the title query gets the integer year 2019 and the preferred language "de". One answer
// with two rows then gives the list state and a single true report.
TEST_F(SubtitleSheetTest, StartUpResolvesTheFilmThenSearchesInThePreferredLanguage)
{
    fake.preferred = QStringLiteral("de");
    sheet.open(film(std::nullopt, QStringLiteral("2019-05-10")));
    EXPECT_EQ(sheet.selectedLanguageCode(), QStringLiteral("de"));
    EXPECT_EQ(sheet.state(), QStringLiteral("loading"));
    ASSERT_EQ(fake.calls.size(), 1);
    EXPECT_EQ(fake.calls[0]->what, QStringLiteral("movies"));
    EXPECT_EQ(fake.calls[0]->yearText, QStringLiteral("2019"));

    // An empty match list leaves no TMDB id, so the title search runs next.
    fake.calls[0]->gate.open(); // TMDB finds nothing
    settle();
    ASSERT_EQ(fake.callsOf("query").size(), 1) << "without an id the title is searched";
    const auto search = fake.callsOf("query").first();
    EXPECT_EQ(search->year, 2019);
    EXPECT_EQ(search->languages, QStringList { QStringLiteral("de") });
    EXPECT_EQ(sheet.state(), QStringLiteral("loading"));

    search->answer({ entry("a", "de"), entry("b", "de") });
    settle();
    EXPECT_EQ(sheet.state(), QStringLiteral("list"));
    EXPECT_EQ(sheet.results()->rowCount(), 2);
    EXPECT_EQ(fake.reports, QList<bool> { true });
}

// The first match's id, 603, is searched by id and kept as resolvedTmdbId. For an episode, a
// lookup failure shows no error, and the title query carries season 2, episode 5 and the year
// 2020.
TEST_F(SubtitleSheetTest, AFoundTmdbIdIsSearchedByIdAndAnEpisodeSendsSeasonAndEpisode)
{
    sheet.open(film());
    TMDBSearchResult match;
    match.id = 603;
    fake.calls[0]->matches = { match };
    fake.calls[0]->gate.open();
    settle();
    ASSERT_EQ(fake.callsOf("tmdb").size(), 1);
    EXPECT_EQ(fake.callsOf("tmdb")[0]->id, 603);
    EXPECT_EQ(sheet.resolvedTmdbId(), 603);

    OnlineSubtitleQuery episode;
    episode.title = QStringLiteral("Dizi");
    episode.releaseDate = QStringLiteral("2020");
    episode.seasonNumber = 2;
    episode.episodeNumber = 5;
    // Cleared so that index 0 is the first call made by the second open().
    fake.calls.clear();
    sheet.open(episode);
    ASSERT_EQ(fake.calls.size(), 1);
    EXPECT_EQ(fake.calls[0]->what, QStringLiteral("series"));
    EXPECT_EQ(fake.calls[0]->yearText, std::nullopt) << "series are looked up without a year";
    fake.calls[0]->fail(QStringLiteral("tmdb down")); // silent: falls back to the title
    settle();
    ASSERT_EQ(fake.callsOf("query").size(), 1);
    const auto search = fake.callsOf("query").first();
    EXPECT_EQ(search->season, 2);
    EXPECT_EQ(search->episode, 5);
    EXPECT_EQ(search->year, 2020);
    EXPECT_EQ(sheet.errorMessage(), QString());
}

// Unconfigured, the sheet makes no call and shows the localized not-configured text. With a stored
// language, a title query is sent even with id 42, and its failure text is shown verbatim and
// reported as false.
TEST_F(SubtitleSheetTest, NotConfiguredShowsItsTextAndAStoredLanguageLetsTheServiceAnswer)
{
    fake.configured = false;
    sheet.open(film(42));
    EXPECT_TRUE(fake.calls.isEmpty()) << "no request at start";
    EXPECT_EQ(sheet.state(), QStringLiteral("error"));
    EXPECT_EQ(sheet.errorMessage(), QStringLiteral("text:openSubtitlesNotConfigured"));

    fake.preferred = QStringLiteral("en");
    sheet.open(film(42));
    ASSERT_EQ(fake.calls.size(), 1) << "nothing is resolved: the title is searched";
    EXPECT_EQ(fake.calls[0]->what, QStringLiteral("query"));
    EXPECT_EQ(fake.calls[0]->languages, QStringList { QStringLiteral("en") });
    fake.calls[0]->fail(QStringLiteral("OpenSubtitles API key is missing"));
    settle();
    EXPECT_EQ(sheet.errorMessage(), QStringLiteral("OpenSubtitles API key is missing"));
    EXPECT_EQ(fake.reports, QList<bool> { false });
}

// Neither "pt" nor upper-case "DE" is taken as the selection; the sheet stays on "tr".
TEST_F(SubtitleSheetTest, StoredLanguagesOutsideTheChipsKeepTurkish)
{
    for (const char *stored : { "pt", "DE" }) {
        fake.preferred = QString::fromLatin1(stored);
        sheet.open(film(1));
        EXPECT_EQ(sheet.selectedLanguageCode(), QStringLiteral("tr")) << stored;
    }
}

// Re-selecting the current chip starts no search. The Turkish answer arrives after English was
// chosen, so it is ignored and not reported. Later, Spanish answers empty first and French answers
// afterwards, and the state stays empty. The reports are therefore only true for English and false
// for Spanish.
TEST_F(SubtitleSheetTest, OnlyTheNewestSearchShowsAndReports)
{
    sheet.open(film(42));
    const auto turkish = fake.callsOf("tmdb").at(0);
    sheet.selectLanguage(QStringLiteral("tr"));
    EXPECT_EQ(fake.callsOf("tmdb").size(), 1) << "the selected chip starts no search";
    sheet.selectLanguage(QStringLiteral("en"));
    ASSERT_EQ(fake.callsOf("tmdb").size(), 2);
    const auto english = fake.callsOf("tmdb").at(1);
    EXPECT_EQ(english->languages, QStringList { QStringLiteral("en") });

    // The older search answering first changes nothing: still loading.
    turkish->answer({ entry("tr1", "tr") });
    settle();
    EXPECT_EQ(sheet.state(), QStringLiteral("loading"));
    english->answer({ entry("en1", "en"), entry("en2", "en") });
    settle();
    EXPECT_EQ(sheet.results()->rowCount(), 2);

    // And answering last does not replace the newer rows either.
    sheet.selectLanguage(QStringLiteral("fr"));
    sheet.selectLanguage(QStringLiteral("es"));
    // Indexes 2 and 3 follow creation order: French was selected before Spanish.
    const auto french = fake.callsOf("tmdb").at(2);
    const auto spanish = fake.callsOf("tmdb").at(3);
    spanish->answer({});
    settle();
    EXPECT_EQ(sheet.state(), QStringLiteral("empty"));
    french->answer({ entry("fr1", "fr") });
    settle();
    EXPECT_EQ(sheet.state(), QStringLiteral("empty")) << "old-language rows never show";
    EXPECT_EQ(fake.reports, (QList<bool> { true, false })) << "abandoned searches are not reported";
}

// Downloading row 0 sends that entry's first file id, 555, with format "vtt", and marks the entry
// as downloading. When the answer arrives, the file URL and the English label are emitted and the
// sheet closes.
TEST_F(SubtitleSheetTest, DownloadHandsTheFileOverWithItsLabelAndCloses)
{
    sheet.open(film(42));
    sheet.selectLanguage(QStringLiteral("en"));
    fake.callsOf("tmdb").at(1)->answer({ entry("e1", "en", { 555 }) });
    settle();
    sheet.download(0);
    EXPECT_EQ(sheet.downloadingEntryId(), QStringLiteral("e1"));
    const auto download = fake.callsOf("download").at(0);
    EXPECT_EQ(download->id, 555);
    EXPECT_EQ(download->title, QStringLiteral("vtt"));
    // Set after the call was recorded; answerOf reads it only once the gate opens.
    download->file = QUrl::fromLocalFile(QStringLiteral("/tmp/zumli-subtitle-555.vtt"));
    download->gate.open();
    settle();
    ASSERT_EQ(downloaded.size(), 1);
    EXPECT_EQ(downloaded[0][0].toUrl(), QUrl::fromLocalFile(QStringLiteral("/tmp/zumli-subtitle-555.vtt")));
    EXPECT_EQ(downloaded[0][1].toString(), QStringLiteral("English · OpenSubtitles"));
    EXPECT_FALSE(sheet.isOpen());
}

// An entry with no files fails at once with the localized text, makes no download call and hides
// the list behind the error. A service failure shows its text verbatim, clears the downloading id
// and keeps the sheet open without emitting.
TEST_F(SubtitleSheetTest, DownloadFailuresStayInTheSheet)
{
    sheet.open(film(42));
    fake.callsOf("tmdb").at(0)->answer({ entry("nofile", "tr", {}), entry("ok", "tr") });
    settle();
    sheet.download(0);
    EXPECT_TRUE(fake.callsOf("download").isEmpty());
    EXPECT_EQ(sheet.errorMessage(), QStringLiteral("text:subtitleDownloadFailed"));
    EXPECT_EQ(sheet.state(), QStringLiteral("error")) << "the list hides behind the message";

    sheet.download(1);
    fake.callsOf("download").at(0)->fail(QStringLiteral("HTTP 406: quota"));
    settle();
    EXPECT_EQ(sheet.errorMessage(), QStringLiteral("HTTP 406: quota"));
    EXPECT_EQ(sheet.downloadingEntryId(), QString());
    EXPECT_TRUE(sheet.isOpen());
    EXPECT_EQ(downloaded.size(), 0);
}

// After close(), a pending download and search that finish later emit nothing and report nothing.
// Rows loaded before closing are still there. A movie lookup that ends after closing starts no
// title search.
TEST_F(SubtitleSheetTest, ClosingEndsEverythingStillRunning)
{
    sheet.open(film(42));
    fake.callsOf("tmdb").at(0)->answer({ entry("e1", "tr") });
    settle();
    sheet.download(0);
    sheet.selectLanguage(QStringLiteral("en"));
    const auto download = fake.callsOf("download").at(0);
    const auto search = fake.callsOf("tmdb").at(1);
    const QList<bool> reportsBefore = fake.reports;

    sheet.close();
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_FALSE(sheet.isLoading());
    download->file = QUrl::fromLocalFile(QStringLiteral("/tmp/x.vtt"));
    download->gate.open();
    search->answer({});
    settle();
    EXPECT_EQ(downloaded.size(), 0) << "no download lands after Cancel";
    EXPECT_EQ(fake.reports, reportsBefore) << "an abandoned search is not reported as not found";
    // The row from the first Turkish answer is kept after close.
    EXPECT_EQ(sheet.results()->rowCount(), 1);

    // A start-up lookup that ends after closing starts no search.
    sheet.open(film());
    const auto lookup = fake.callsOf("movies").at(0);
    sheet.close();
    lookup->gate.open();
    settle();
    EXPECT_EQ(fake.callsOf("query").size(), 0);
}

// Only search-by-id and download go to the real client; the other services still come from
// servicesOver. No preferred language is set, so the request is expected to carry languages=tr
// next to tmdb_id=603. waitUntil is used because the answers come from server replies, not from
// opened gates.
TEST(SubtitleSheetServerTest, SearchAndDownloadAgainstTheSubtitleService)
{
    FakeOpenSubtitles server;
    server.setSearchReply(FakeOpenSubtitles::Reply::json(
        FakeOpenSubtitles::searchPage({ { QStringLiteral("101"), QStringLiteral("en"), { 9001 } } })));
    MemoryKeychain keychain;
    MemoryPreferences preferences;
    OpenSubtitlesService::Configuration config;
    config.baseURL = server.baseURL();
    config.apiKey = QStringLiteral("k");
    config.userAgent = QStringLiteral("ZumliTV v1");
    OpenSubtitlesService client(config, keychain, preferences);

    FakeServices fake;
    OnlineSubtitleServices services = servicesOver(fake);
    services.searchByTMDBId
        = [&client](qint64 id, QStringList languages, std::optional<int> season, std::optional<int> episode) {
              return client.searchByTMDBId(id, std::move(languages), season, episode);
          };
    services.download = [&client](qint64 fileId, QString format) {
        return client.downloadSubtitle(fileId, std::move(format));
    };
    OnlineSubtitleSearchController sheet(services);
    QSignalSpy downloaded(&sheet, &OnlineSubtitleSearchController::subtitleDownloaded);

    sheet.open(film(603));
    ASSERT_TRUE(waitUntil([&] { return sheet.state() == QStringLiteral("list"); }));
    const auto searches = server.requests(QStringLiteral("/api/v1/subtitles"));
    ASSERT_EQ(searches.size(), 1);
    EXPECT_TRUE(searches[0].queryItems.contains({ QStringLiteral("tmdb_id"), QStringLiteral("603") }));
    EXPECT_TRUE(searches[0].queryItems.contains({ QStringLiteral("languages"), QStringLiteral("tr") }));

    sheet.download(0);
    ASSERT_TRUE(waitUntil([&] { return downloaded.size() == 1; }));
    QFile file(downloaded[0][0].toUrl().toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The downloaded file must hold the server's default subtitle bytes, and the expected label is
    // the Turkish one.
    EXPECT_EQ(file.readAll(), FakeOpenSubtitles::defaultSubtitle());
    EXPECT_EQ(downloaded[0][1].toString(), QString::fromUtf8("Türkçe · OpenSubtitles"));
}

} // namespace
