#include "shared/platform/NetworkWorkerThread.h"
#include "tests/support/AsyncTest.h"

#include <QNetworkReply>
#include <gtest/gtest.h>

namespace {

// A reply whose progress, buffered bytes and failure the test drives; it
// records aborts instead of finishing.
class DrivenReply : public QNetworkReply
{
public:
    DrivenReply() { open(QIODevice::ReadOnly); }

    void abort() override { ++aborts; }
    qint64 bytesAvailable() const override { return buffered + QNetworkReply::bytesAvailable(); }
    void failWithoutFinishing() { setError(QNetworkReply::UnknownContentError, QStringLiteral("too large")); }
    void progress() { emit downloadProgress(1, 10); }

    int aborts = 0;
    qint64 buffered = 0;

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

} // namespace

TEST(TransferTimeouts, AQuietOrLongTransferTimesOutButAFailedOneIsLeftToFinish)
{
    using namespace std::chrono_literals;
    struct Case
    {
        const char *name;
        std::chrono::milliseconds idle;
        std::chrono::milliseconds whole;
        bool fails;
        bool timesOut;
    };
    const Case cases[] = {
        { "quiet past the idle time", 30ms, 5000ms, false, true },
        { "busy past the whole time", 200ms, 60ms, false, true },
        { "failed before the idle time ran out", 30ms, 5000ms, true, false },
        { "failed before the whole time ran out", 5000ms, 30ms, true, false },
    };
    for (const Case &c : cases) {
        DrivenReply reply;
        int expired = 0;
        watchTransferTimeouts(&reply, c.idle, c.whole, [&expired] { ++expired; });
        if (c.fails)
            reply.failWithoutFinishing();
        // Progress keeps the idle timer from running out.
        QDeadlineTimer busy(500);
        while (!busy.hasExpired() && expired == 0) {
            if (c.idle > 100ms)
                reply.progress();
            pumpEvents(10);
        }
        EXPECT_EQ(expired, c.timesOut ? 1 : 0) << c.name;
        EXPECT_EQ(reply.aborts, c.timesOut ? 1 : 0) << c.name;
    }
}

// Qt holds a reply's readyRead and progress back while more of its pieces
// are queued for the reply's thread, so a sender that keeps that thread
// behind could fill the buffer past the bound without a signal. The bound
// is found from the buffer itself, signals or not.
TEST(TransferSize, ABufferPastTheBoundIsFoundWithoutTheRepliesSignals)
{
    struct Case
    {
        const char *name;
        qint64 buffered;
        bool exceeds;
    };
    const Case cases[] = {
        { "within the bound", 1000, false },
        { "past the bound", 1001, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DrivenReply reply;
        int exceeded = 0;
        watchTransferSize(&reply, 1000, [&exceeded] { ++exceeded; });
        reply.buffered = c.buffered;
        if (c.exceeds) {
            ASSERT_TRUE(waitUntil([&] { return reply.aborts > 0; }, 20000)) << "never looked at the buffer";
        } else {
            pumpEvents(1000);
            EXPECT_EQ(reply.aborts, 0);
        }
        EXPECT_EQ(exceeded, c.exceeds ? 1 : 0);
        pumpEvents(600);
        EXPECT_EQ(reply.aborts, c.exceeds ? 1 : 0) << "aborted once";
    }
}
