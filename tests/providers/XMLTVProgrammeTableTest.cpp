// The packed programmes of a guide give back, field for field, the entries
// that were put in, whatever shape their texts and flags have.

#include "shared/providers/XMLTVEPGData.h"
#include "shared/providers/XMLTVProgrammeTable.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

EPGItem made(const QString &id, const QString &title, std::optional<QString> description, const QString &epgId,
    const QString &channelId, std::optional<bool> hasArchive, std::optional<bool> nowPlaying)
{
    EPGItem item;
    item.id = id;
    item.title = title;
    item.start = u"2025-01-06 12:00:00"_s;
    item.end = u"2025-01-06 13:30:00"_s;
    item.description = std::move(description);
    item.epgId = epgId;
    item.channelId = channelId;
    item.startTimestamp = 1736164800;
    item.endTimestamp = 1736170200.5;
    item.hasArchive = hasArchive;
    item.nowPlaying = nowPlaying;
    return item;
}

// Compares field by field rather than whole entries, so a failure names the field that came back
// wrong.
void expectSame(const EPGItem &actual, const EPGItem &expected)
{
    EXPECT_EQ(actual.id, expected.id);
    EXPECT_EQ(actual.title, expected.title);
    EXPECT_EQ(actual.start, expected.start);
    EXPECT_EQ(actual.end, expected.end);
    EXPECT_EQ(actual.description, expected.description);
    EXPECT_EQ(actual.epgId, expected.epgId);
    EXPECT_EQ(actual.channelId, expected.channelId);
    EXPECT_EQ(actual.startTimestamp, expected.startTimestamp);
    EXPECT_EQ(actual.endTimestamp, expected.endTimestamp);
    EXPECT_EQ(actual.hasArchive, expected.hasArchive);
    EXPECT_EQ(actual.nowPlaying, expected.nowPlaying);
}

} // namespace

TEST(XMLTVProgrammeTableTest, EntriesComeBackFieldForField)
{
    const QString ch = u"trt1.tr"_s;
    struct Case
    {
        const char *what;
        EPGItem item;
    };
    // The cases cover ids shaped in relation to the channel id: with a suffix, only a dash, only a
    // prefix match, or equal. They also cover an absent versus an empty description, and each
    // optional flag set true, false or absent.
    const Case cases[] = {
        { "as the parser makes it",
            made(ch + u"-20250106120000 +0300"_s, u"Haberler"_s, u"Gündem"_s, ch, ch, std::nullopt, true) },
        { "an id of its own, other guide and channel ids",
            made(u"other-1"_s, u"Film"_s, std::nullopt, u"EPG.ID"_s, u"42"_s, true, false) },
        { "an id that is the channel id and a dash",
            made(ch + u"-"_s, u"Dizi"_s, u""_s, ch, ch, false, std::nullopt) },
        { "an id that only starts like the channel id", made(ch + u"x-1"_s, u"Maç"_s, std::nullopt, ch, u""_s,
                                                            std::nullopt, std::nullopt) },
        { "an id that is the channel id", made(ch, u""_s, u"🎬 \"x\""_s, u""_s, ch, true, true) },
        { "blank texts", made(QString(), QString(), std::nullopt, QString(), QString(), false, false) },
    };
    // Kept in case order, so entry i of what comes back is checked against case i.
    QList<EPGItem> items;
    for (const Case &c : cases)
        items.append(c.item);

    // As filled, and with its texts moved into one buffer.
    XMLTVProgrammeTable table;
    table.insert(ch, items);
    // A second channel holds a copy of the first entry, whose own channelId is not "other".
    table.insert(u"other"_s, { items.first() });
    // The same checks run on the table as filled and again after squeeze. Because false comes
    // first, squeeze runs exactly once, before the second pass.
    for (const bool squeezed : { false, true }) {
        SCOPED_TRACE(squeezed ? "squeezed" : "as filled");
        if (squeezed)
            table.squeeze();
        // Entries must come back in the order they were inserted.
        const QList<EPGItem> back = table.programmes(ch);
        ASSERT_EQ(back.size(), items.size());
        for (qsizetype i = 0; i < back.size(); ++i) {
            SCOPED_TRACE(cases[i].what);
            expectSame(back[i], items[i]);
        }
        const QList<EPGItem> other = table.programmes(u"other"_s);
        ASSERT_EQ(other.size(), 1);
        expectSame(other[0], items.first());
    }
}

TEST(XMLTVProgrammeTableTest, ChannelsAreListedCountedAndReplaced)
{
    const EPGItem one = made(u"a-1"_s, u"One"_s, std::nullopt, u"a"_s, u"a"_s, std::nullopt, std::nullopt);
    const EPGItem two = made(u"a-2"_s, u"Two"_s, std::nullopt, u"a"_s, u"a"_s, std::nullopt, std::nullopt);
    XMLTVProgrammeTable table;
    table.insert(u"a"_s, { one, two });
    table.insert(u"empty"_s, {});
    table.insert(u"b"_s, { one });
    // The channel with an empty list still counts: three channels, and 2 + 0 + 1 = 3 programmes.
    EXPECT_EQ(table.channelCount(), 3);
    EXPECT_EQ(table.programmeCount(), 3);
    EXPECT_TRUE(table.contains(u"empty"_s));
    EXPECT_EQ(table.programmeCount(u"empty"_s), 0);
    EXPECT_EQ(table.programmeCount(u"a"_s), 2);

    // A channel given again keeps only its new list.
    table.insert(u"a"_s, { two });
    // Replacing channel "a" drops its two entries and adds one: 1 + 1 = 2 in all.
    EXPECT_EQ(table.programmeCount(), 2);
    ASSERT_EQ(table.programmes(u"a"_s).size(), 1);
    EXPECT_EQ(table.programmes(u"a"_s)[0].title, u"Two"_s);
    // Another channel's entry keeps its own id, which does not follow the
    // channel it is listed under.
    ASSERT_EQ(table.programmes(u"b"_s).size(), 1);
    EXPECT_EQ(table.programmes(u"b"_s)[0].id, u"a-1"_s);
    EXPECT_EQ(table.programmes(u"b"_s)[0].channelId, u"a"_s);

    // The lookup is by exact id, so "A" is not channel "a".
    EXPECT_FALSE(table.contains(u"A"_s));
    EXPECT_TRUE(table.programmes(u"missing"_s).isEmpty());
    EXPECT_EQ(table.programmeCount(u"missing"_s), 0);
    // The list comes in no set order, so it is sorted before comparing.
    QStringList ids = table.channelIds();
    ids.sort();
    EXPECT_EQ(ids, (QStringList { u"a"_s, u"b"_s, u"empty"_s }));
}

// The guide's record over the packed form: the lists it was made from, per
// channel or all at once.
TEST(XMLTVProgrammeTableTest, AGuideRecordKeepsItsListsPacked)
{
    XMLTVEPGData::Programmes programmes;
    QList<EPGItem> list;
    // Titles repeat every 3 entries and descriptions every 7, so many texts are shared. nowPlaying
    // is true only for entry 10 and false, not absent, for the rest.
    for (int i = 0; i < 50; ++i) {
        list.append(made(u"c-%1"_s.arg(i), u"Show %1"_s.arg(i % 3), u"About %1"_s.arg(i % 7), u"c"_s, u"c"_s,
            std::nullopt, i == 10));
    }
    programmes.insert(u"c"_s, list);
    // An empty list still makes "d" a channel, so the record counts two channels.
    programmes.insert(u"d"_s, {});
    const XMLTVEPGData data(programmes, QDateTime::fromSecsSinceEpoch(1736164800, Qt::UTC));
    EXPECT_EQ(data.programmeCount(), 50);
    EXPECT_EQ(data.channelCount(), 2);
    const QList<EPGItem> back = data.programmes(u"c"_s);
    ASSERT_EQ(back.size(), list.size());
    for (qsizetype i = 0; i < back.size(); ++i)
        expectSame(back[i], list[i]);
    EXPECT_EQ(data.programsByChannelId().value(u"c"_s).size(), 50);
    // The map rebuilt from the packed form keeps the channel that has no programmes.
    EXPECT_TRUE(data.programsByChannelId().contains(u"d"_s));

    // Copies share the packed form; an empty record has none of anything.
    const XMLTVEPGData copy = data;
    EXPECT_EQ(copy.programmes(u"c"_s).size(), 50);
    // A default-constructed record answers every query with zero or empty.
    const XMLTVEPGData none;
    EXPECT_EQ(none.programmeCount(), 0);
    EXPECT_EQ(none.channelCount(), 0);
    EXPECT_TRUE(none.programmes(u"c"_s).isEmpty());
}
