#include "shared/platform/NetworkWorkerThread.h"
#include "tests/support/AsyncTest.h"

#include <QNetworkReply>
#include <gtest/gtest.h>

namespace {

// A reply whose progress and failure the test drives; it records aborts
// instead of finishing.
class DrivenReply : public QNetworkReply
{
public:
    DrivenReply() { open(QIODevice::ReadOnly); }

    void abort() override { ++aborts; }
    void failWithoutFinishing() { setError(QNetworkReply::UnknownContentError, QStringLiteral("too large")); }
    void progress() { emit downloadProgress(1, 10); }

    int aborts = 0;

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
