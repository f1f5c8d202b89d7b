// Two texts made in one block: each reads, ends and changes as a string of
// its own.

#include "shared/providers/M3UText.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

TEST(M3UTextPairTest, EachTextOfAPairIsAStringOfItsOwn)
{
    struct Case
    {
        QString first;
        QString second;
    };
    const Case cases[] = {
        { u"Deniz Feneri S01E02"_s, u"http://h/series/1.mp4"_s },
        { QString(), u"http://h/x"_s },
        { u"Ağır Çay \U0001F3AC"_s, QString() },
        { QString(), QString() },
        { QString(70000, u'L'), u"http://h/\u00FC/2.mkv"_s },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first.left(20).toStdString() + " | " + c.second.toStdString());
        auto [first, second] = M3UText::textPair(c.first, c.second);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        // Each ends with a NUL where its text ends (as C interfaces read it).
        EXPECT_EQ(first.utf16()[first.size()], 0);
        EXPECT_EQ(second.utf16()[second.size()], 0);

        // A change to one leaves the other.
        QString changed = first;
        changed.append(u"+tail"_s);
        first.append(u'!');
        EXPECT_EQ(first, c.first + u'!');
        EXPECT_EQ(second, c.second);
        second.prepend(u'>');
        EXPECT_EQ(second, u'>' + c.second);
        EXPECT_EQ(first, c.first + u'!');
        EXPECT_EQ(changed, c.first + u"+tail"_s);

        // Either outlives the other and stays changeable.
        std::optional<std::pair<QString, QString>> pair = M3UText::textPair(c.first, c.second);
        QString survivor = pair->second;
        pair.reset();
        survivor.append(u"-end"_s);
        EXPECT_EQ(survivor, c.second + u"-end"_s);
        pair = M3UText::textPair(c.first, c.second);
        survivor = pair->first;
        pair.reset();
        survivor.append(c.second); // may reuse the block's room in place
        EXPECT_EQ(survivor, c.first + c.second);
        EXPECT_EQ(survivor.utf16()[survivor.size()], 0);
    }
}

TEST(M3UTextPairTest, TextsOfOneBlockAreStringsOfTheirOwn)
{
    const QStringList texts { u"m3u_ep_12_1_1"_s, QString(), u"m3u_ep_12_1_-3"_s, u"Ağır \U0001F3AC"_s,
        QString(3000, u'x') };
    const QString joined = texts.join(QString());
    std::vector<qsizetype> sizes;
    for (const QString &text : texts)
        sizes.push_back(text.size());

    QList<QString> made = M3UText::textsInOneBlock(joined, sizes);
    ASSERT_EQ(made.size(), texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(made[i], texts[i]) << i;
        EXPECT_EQ(made[i].utf16()[made[i].size()], 0) << i;
    }
    // A change to one leaves the others; the others outlive the block's
    // first string.
    made[2].append(u"-changed"_s);
    made[0].clear();
    made.removeFirst();
    EXPECT_EQ(made[0], texts[1]);
    EXPECT_EQ(made[1], texts[2] + u"-changed"_s);
    EXPECT_EQ(made[2], texts[3]);
    EXPECT_EQ(made[3], texts[4]);
    QString last = made.takeLast();
    made.clear();
    last.append(u'!');
    EXPECT_EQ(last, texts[4] + u'!');

    EXPECT_TRUE(M3UText::textsInOneBlock(QString(), {}).isEmpty());
}
