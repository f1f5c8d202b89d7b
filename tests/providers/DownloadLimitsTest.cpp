// The size bound and the two time limits of the playlist, Xtream Codes and
// guide downloads: an endless answer stops at the bound with a typed error,
// a body sent slowly lives as long as data keeps flowing, and the idle and
// whole-transfer limits end a stalled or endless trickle.
#include "shared/platform/DownloadTooLargeError.h"
#include "shared/providers/APIError.h"
#include "shared/providers/M3UParserService.h"
#include "shared/providers/M3UTransferError.h"
#include "shared/providers/XMLTVService.h"
#include "shared/providers/XtreamAPIService.h"
#include "shared/services/URLError.h"
#include "tests/providers/XtreamTestSupport.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/TestDirectories.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

enum class Failure { none, tooLarge, timedOut, other };

std::string name(Failure failure)
{
    switch (failure) {
    case Failure::none:
        return "none";
    case Failure::tooLarge:
        return "tooLarge";
    case Failure::timedOut:
        return "timedOut";
    case Failure::other:
        break;
    }
    return "other";
}

// How a download ended.
struct Outcome
{
    Failure failure = Failure::none;
    QString message; // of the error
    qsizetype records = 0; // entries, channels or programmes read
};

struct Limits
{
    std::chrono::milliseconds idle = 10s;
    std::chrono::milliseconds whole = 20s;
    qint64 maxBytes = 1 << 20;
};

const QString timeoutText = u"The request timed out."_s;

// The outcome of a call that throws the clients' errors.
template<typename T> Outcome outcomeOf(QCoro::Task<T> task, const std::function<qsizetype(const T &)> &count)
{
    auto result = QCoro::waitFor(xtreamtest::captured(std::move(task)));
    Outcome outcome;
    if (const T *value = std::get_if<T>(&result)) {
        outcome.records = count(*value);
        return outcome;
    }
    try {
        std::rethrow_exception(std::get<std::exception_ptr>(result));
    } catch (const DownloadTooLargeError &e) {
        outcome = { Failure::tooLarge, e.message() };
    } catch (const M3UTransferError &e) {
        outcome = { e.isTimeout() ? Failure::timedOut : Failure::other, e.message() };
    } catch (const URLError &e) {
        outcome = { e.code() == URLError::Code::timedOut ? Failure::timedOut : Failure::other, e.message() };
    } catch (const APIError &e) {
        // The client's own error carries the transfer's text.
        Failure failure = Failure::other;
        if (e.kind() == APIError::Kind::networkError && e.detail().startsWith(u"The download is larger"_s))
            failure = Failure::tooLarge;
        else if (e.kind() == APIError::Kind::networkError && e.detail() == timeoutText)
            failure = Failure::timedOut;
        outcome = { failure, e.message() };
    } catch (const std::exception &e) {
        outcome = { Failure::other, QString::fromUtf8(e.what()) };
    }
    return outcome;
}

QByteArray programme(const QByteArray &title)
{
    return "<programme channel=\"c\" start=\"20250106120000 +0000\" stop=\"20250106130000 +0000\"><title>"
        + title + "</title></programme>\n";
}

// A token that differs from record to record, so that an endless answer
// made of records compresses at an ordinary ratio (Qt stops far higher
// ratios on its own).
QByteArray token(quint64 n)
{
    return QByteArray::number(n * 0x9E3779B97F4A7C15ULL, 16)
        + QByteArray::number(~n * 0xC2B2AE3D27D4EB4FULL, 36);
}

// `prefix`, then records without end.
FakeResponse endlessRecords(
    const QByteArray &prefix, const std::function<QByteArray(const QByteArray &)> &record)
{
    FakeResponse response;
    auto next = std::make_shared<quint64>(0);
    response.stream = [prefix, record, next](qint64 offset) {
        if (offset == 0)
            return prefix;
        QByteArray block;
        while (block.size() < 64 * 1024)
            block += record(token((*next)++));
        return block;
    };
    return response;
}

// One of the three downloads: where its answer is served, a small answer it
// reads (with the number of records in it), an endless one, and the call.
struct Download
{
    const char *name;
    QString path;
    QByteArray body;
    qsizetype bodyRecords;
    QByteArray endlessPrefix;
    std::function<QByteArray(const QByteArray &)> record; // one record of an endless answer
    std::function<Outcome(const FakeHttpServer &, const Limits &)> run;
};

class DownloadLimitsTest : public ::testing::Test
{
protected:
    TestDirectories dirs;
    FakeHttpServer server;

    static Outcome playlist(const FakeHttpServer &server, const Limits &limits)
    {
        M3UParserService::Options options;
        options.requestTimeout = limits.idle;
        options.resourceTimeout = limits.whole;
        options.maxBytes = limits.maxBytes;
        M3UParserService service(options);
        return outcomeOf<M3UPlaylistData>(service.parsePlaylist(QUrl(server.url(u"/list.m3u"_s))),
            [](const M3UPlaylistData &data) { return data.channels.size(); });
    }

    static Outcome xtream(const FakeHttpServer &server, const Limits &limits)
    {
        auto waits = std::make_shared<xtreamtest::WaitLog>();
        XtreamAPIService::Options options = xtreamtest::virtualClockOptions(waits, limits.idle, limits.whole);
        options.maxBytes = limits.maxBytes;
        XtreamAPIService api(options);
        api.configure(server.baseUrl(), u"u"_s, u"p"_s);
        return outcomeOf<QList<Channel>>(
            api.fetchLiveStreams(), [](const QList<Channel> &channels) { return channels.size(); });
    }

    Outcome guide(const FakeHttpServer &server, const Limits &limits) const
    {
        XMLTVService::Options options;
        options.clock = [] { return QDateTime(QDate(2025, 1, 6), QTime(12, 0), Qt::UTC); };
        options.cacheDirectory = dirs.cache() + u"/XMLTVCache"_s;
        options.requestTimeout = limits.idle;
        options.resourceTimeout = limits.whole;
        options.maxBytes = limits.maxBytes;
        options.parseThreads = 2;
        XMLTVService service(options);
        // Past the caches: every call downloads.
        const Outcome outcome
            = outcomeOf<XMLTVEPGData>(service.fetch(QUrl(server.url(u"/guide.xml"_s)), true),
                [](const XMLTVEPGData &data) { return data.programmeCount(); });
        service.waitForDiskWork();
        return outcome;
    }

    std::vector<Download> downloads()
    {
        return {
            { "playlist", u"/list.m3u"_s,
                "#EXTM3U\n#EXTINF:-1 group-title=\"G\",A\nhttp://h/1.ts\n#EXTINF:-1,B\nhttp://h/2.ts\n", 2,
                "#EXTM3U\n",
                [](const QByteArray &t) {
                    return "#EXTINF:-1 group-title=\"G\"," + t + "\nhttp://h/" + t + ".ts\n";
                },
                playlist },
            { "xtream", u"/player_api.php"_s,
                R"([{"num":1,"name":"A","stream_type":"live","stream_id":1},)"
                R"({"num":2,"name":"B","stream_type":"live","stream_id":2}])",
                2, "[",
                [](const QByteArray &t) {
                    return R"({"num":1,"name":")" + t + R"(","stream_type":"live","stream_id":1},)";
                },
                xtream },
            { "guide", u"/guide.xml"_s, "<tv>\n" + programme("A") + programme("B") + "</tv>\n", 2, "<tv>\n",
                programme, [this](const FakeHttpServer &s, const Limits &l) { return guide(s, l); } },
        };
    }

    QStringList guideCacheFiles() const
    {
        return QDir(dirs.cache() + u"/XMLTVCache"_s).entryList(QDir::Files);
    }
};

} // namespace

TEST_F(DownloadLimitsTest, EndlessAnswersStopAtTheSizeBoundWithATypedError)
{
    Limits limits;
    limits.maxBytes = 2 << 20;
    for (const Download &download : downloads()) {
        SCOPED_TRACE(download.name);
        for (const bool compressed : { false, true }) {
            SCOPED_TRACE(compressed ? "sent with Content-Encoding gzip" : "sent as it is");
            server.clearRequests();
            FakeResponse endless = endlessRecords(download.endlessPrefix, download.record);
            endless.gzip = compressed;
            server.onGet(download.path, endless);

            const Outcome outcome = download.run(server, limits);
            EXPECT_EQ(name(outcome.failure), name(Failure::tooLarge)) << outcome.message.toStdString();
            EXPECT_TRUE(outcome.message.contains(u"2 MiB"_s)) << outcome.message.toStdString();
            // Another attempt would only bring as much again.
            EXPECT_EQ(server.requestCount(download.path), 1);
        }
    }
    // Nothing of the guide was kept.
    EXPECT_TRUE(guideCacheFiles().isEmpty());
}

TEST_F(DownloadLimitsTest, AnswersUpToTheBoundAreRead)
{
    for (const Download &download : downloads()) {
        SCOPED_TRACE(download.name);
        server.onGet(download.path, FakeResponse::text(download.body));
        Limits limits;
        limits.maxBytes = download.body.size();
        const Outcome exact = download.run(server, limits);
        EXPECT_EQ(name(exact.failure), name(Failure::none)) << exact.message.toStdString();
        EXPECT_EQ(exact.records, download.bodyRecords);

        limits.maxBytes = download.body.size() - 1;
        const Outcome over = download.run(server, limits);
        EXPECT_EQ(name(over.failure), name(Failure::tooLarge)) << over.message.toStdString();
    }
}

TEST_F(DownloadLimitsTest, TimeLimitsLetFlowingDataLiveAndEndStalledOrEndlessTrickles)
{
    struct Case
    {
        const char *what;
        int intervalMs; // between two pieces
        bool endless;
        Limits limits;
        Failure expected;
    };
    const Case cases[] = {
        // About two seconds of pieces 100 ms apart, past the idle limit in
        // all: every piece restarts the idle timer.
        { "flowing", 100, false, { 1000ms, 20s }, Failure::none },
        { "stalled between pieces", 2500, false, { 1000ms, 20s }, Failure::timedOut },
        { "flowing without end", 100, true, { 1000ms, 1500ms }, Failure::timedOut },
    };
    for (const Download &download : downloads()) {
        SCOPED_TRACE(download.name);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            FakeResponse trickle = c.endless ? endlessRecords(download.endlessPrefix, download.record)
                                             : FakeResponse::text(download.body);
            trickle.trickleBytes = c.endless ? 16 : std::max<qsizetype>(1, download.body.size() / 20 + 1);
            trickle.trickleIntervalMs = c.intervalMs;
            server.onGet(download.path, trickle);

            const Outcome outcome = download.run(server, c.limits);
            EXPECT_EQ(name(outcome.failure), name(c.expected)) << outcome.message.toStdString();
            if (c.expected == Failure::none) {
                EXPECT_EQ(outcome.records, download.bodyRecords);
            }
            // A time limit reads as such, never as Qt's "Operation canceled".
            if (c.expected == Failure::timedOut) {
                EXPECT_FALSE(outcome.message.contains(u"cancel"_s, Qt::CaseInsensitive))
                    << outcome.message.toStdString();
            }
        }
    }
    EXPECT_EQ(guideCacheFiles().size(), 1); // the guide that arrived whole
}
