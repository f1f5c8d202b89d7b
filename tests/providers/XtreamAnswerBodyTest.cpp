/*
 * Checks that XtreamAnswerBody, read piece by piece from a growing buffer, keeps every byte in
 * order whatever announced length and bound are passed to expect, and that release hands over the
 * whole answer once and leaves the body empty.
 */
#include "shared/providers/XtreamAnswerBody.h"

#include <QBuffer>
#include <QList>

#include <gtest/gtest.h>

namespace {

// `size` bytes that differ from place to place, so a piece out of order or
// repeated shows.
QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char('a' + (i * 7 + i / 251) % 26);
    return bytes;
}

} // namespace

TEST(XtreamAnswerBodyTest, KeepsEveryByteInOrderWhateverTheAnnouncedLength)
{
    const QByteArray answer = pattern(300 * 1024 + 17);
    const QList<qsizetype> pieces { 1, 4096, 70000, 1, 150000, 999999 };
    struct Case
    {
        const char *name;
        qint64 announced;
        qint64 limit;
    };
    const Case cases[] = {
        { "the exact length", answer.size(), 1 << 30 },
        { "no length", 0, 1 << 30 },
        { "a shorter length (compressed on the way)", answer.size() / 3, 1 << 30 },
        { "a longer length (the answer ends early)", answer.size() * 2, 1 << 30 },
        { "a length past the bound", qint64(1) << 40, 1 << 30 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray wire;
        QBuffer source(&wire);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        XtreamAnswerBody body;
        body.expect(c.announced, c.limit);
        qsizetype sent = 0;
        for (const qsizetype piece : pieces) {
            const qsizetype n = std::min(piece, answer.size() - sent);
            wire.append(answer.mid(sent, n));
            sent += n;
            // take runs after each append, so size must match the running total.
            body.take(source);
            EXPECT_EQ(body.size(), sent);
        }
        ASSERT_EQ(sent, answer.size());
        EXPECT_EQ(body.release(), answer);
        EXPECT_EQ(body.size(), 0);
        EXPECT_TRUE(body.release().isEmpty());
    }
}
