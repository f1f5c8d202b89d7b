// Real transfer failures on each download road (account client, playlist,
// guide), read as a screen shows them: in the interface language, detail
// included, and never an empty reason after a colon.
#include "shared/providers/M3UParserService.h"
#include "shared/providers/XMLTVService.h"
#include "shared/providers/XtreamAPIService.h"
#include "shared/viewmodels/ErrorText.h"
#include "tests/providers/XtreamTestSupport.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/InterfaceLanguageCheck.h"
#include "tests/support/TestDirectories.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// qint64(1) << 30 is 1,073,741,824 bytes, far above any answer here, so the size limit is never
// what ends a transfer.
constexpr qint64 kGenerousBound = qint64(1) << 30;

// Runs the task to its end and returns its exception, or null when it succeeded; expectShown then
// stops at its first assertion.
template<typename T> std::exception_ptr failureOf(QCoro::Task<T> task)
{
    auto result = QCoro::waitFor(xtreamtest::captured(std::move(task)));
    if (auto *error = std::get_if<std::exception_ptr>(&result))
        return *error;
    return nullptr;
}

// One road: the path its request asks for, and the call that fails.
struct Road
{
    const char *name;
    QString path;
    ErrorText::Context context;
    std::function<std::exception_ptr(const QString &baseUrl)> run;
};

} // namespace

class TransferFailureTextTest : public ::testing::Test
{
protected:
    TestDirectories dirs;

    std::vector<Road> roads() const
    {
        return {
            { "account", u"/player_api.php"_s, ErrorText::Context::provider,
                [](const QString &base) {
                    auto waits = std::make_shared<xtreamtest::WaitLog>();
                    XtreamAPIService::Options options = xtreamtest::virtualClockOptions(waits, 30s, 60s);
                    // Raised like the other roads, so only the transfer itself can fail.
                    options.maxBytes = kGenerousBound;
                    XtreamAPIService api(options);
                    api.configure(base, u"u"_s, u"p"_s);
                    return failureOf(api.authenticate());
                } },
            { "playlist", u"/list.m3u"_s, ErrorText::Context::provider,
                [](const QString &base) {
                    M3UParserService::Options options;
                    options.requestTimeout = 30s;
                    options.resourceTimeout = 60s;
                    options.maxBytes = kGenerousBound;
                    M3UParserService service(options);
                    return failureOf(service.parsePlaylist(QUrl(base + u"/list.m3u"_s)));
                } },
            { "guide", u"/guide.xml"_s, ErrorText::Context::guide,
                [this](const QString &base) {
                    XMLTVService::Options options;
                    // The guide service caches under the test's own folders, which is why this
                    // road captures this.
                    options.cacheDirectory = dirs.cache() + u"/XMLTVCache"_s;
                    options.requestTimeout = 30s;
                    options.resourceTimeout = 60s;
                    options.maxBytes = kGenerousBound;
                    options.parseThreads = 2;
                    XMLTVService service(options);
                    const std::exception_ptr failure = failureOf(service.fetch(QUrl(base + u"/guide.xml"_s), true));
                    // Lets the service's disk work finish before the service is destroyed at the
                    // end of the lambda.
                    service.waitForDiskWork();
                    return failure;
                } },
        };
    }

    static void expectShown(const std::exception_ptr &failure, ErrorText::Context context, const QString &turkish,
        const QString &english)
    {
        // An ASSERT here ends only this helper, so the caller's loop goes on to the next road.
        ASSERT_TRUE(failure) << "the transfer did not fail";
        const QString shownTurkish = ErrorText::describe(failure, AppLanguage::turkish, context);
        const QString shownEnglish = ErrorText::describe(failure, AppLanguage::english, context);
        EXPECT_EQ(shownTurkish, turkish);
        EXPECT_EQ(shownEnglish, english);
        // The Turkish text must hold no English words, and neither text may end in a colon left by
        // an empty reason.
        EXPECT_TRUE(InterfaceLanguageCheck::englishIn(shownTurkish).isEmpty()) << shownTurkish.toStdString();
        EXPECT_FALSE(shownTurkish.trimmed().endsWith(u':')) << shownTurkish.toStdString();
        EXPECT_FALSE(shownEnglish.trimmed().endsWith(u':')) << shownEnglish.toStdString();
    }
};

TEST_F(TransferFailureTextTest, ARefusedConnectionReadsInTheInterfaceLanguage)
{
    // The server is destroyed at the end of the inner block, so the saved address points where
    // nothing listens any more, and each road's connection is refused.
    QString closed;
    {
        FakeHttpServer gone;
        closed = gone.baseUrl();
    }
    for (const Road &road : roads()) {
        SCOPED_TRACE(road.name);
        expectShown(road.run(closed), road.context, u"Ağ hatası: sunucu bağlantıyı reddetti"_s,
            u"Network error: the server refused the connection"_s);
    }
}

TEST_F(TransferFailureTextTest, ACompressionBombSaysTheAnswerCouldNotBeUnpacked)
{
    // Sent with "Content-Encoding: gzip": blanks without end inflate far
    // past any sound ratio, and the network layer gives up on them long
    // before the download bound.
    FakeHttpServer server;
    for (const Road &road : roads()) {
        SCOPED_TRACE(road.name);
        // After "[" come endless 64 KiB blocks of blanks, sent compressed.
        FakeResponse bomb = FakeResponse::endless("[", QByteArray(64 * 1024, ' '));
        bomb.gzip = true;
        // Each road's path is registered on the same server in turn, and each road then requests
        // its own path.
        server.onGet(road.path, bomb);
        expectShown(road.run(server.baseUrl()), road.context, u"Ağ hatası: yanıtın sıkıştırması açılamadı"_s,
            u"Network error: the answer could not be unpacked"_s);
    }
}

TEST_F(TransferFailureTextTest, AnHttpStatusOfTheAccountClientReadsInTheInterfaceLanguage)
{
    FakeHttpServer server;
    server.onGet(u"/player_api.php"_s, FakeResponse::text("<html>Service Unavailable</html>", "text/html", 503));
    // Only the account client is checked for an HTTP status here; front() is the account road.
    const Road account = roads().front();
    expectShown(account.run(server.baseUrl()), account.context, u"Ağ hatası: sunucu hata ile yanıt verdi (HTTP 503)"_s,
        u"Network error: the server answered with an error (HTTP 503)"_s);
}
