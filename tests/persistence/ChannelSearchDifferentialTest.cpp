// Channel searches in a file the store built (answered from the in-memory
// names) against the SQL reads of the same file without its build id: on
// random catalogues, every count, per-category count and page is the same.

#include "shared/persistence/ChannelIndexStore.h"
#include "shared/persistence/ChannelSearchSnapshot.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// The word pool mixes case variants, dotted and dotless Turkish i, ß, accents, the LIKE wildcards
// % and _, a backslash, a whitespace-only word, a digraph, Hangul and digits. Both search paths
// therefore have to agree on folding and escaping.
const QStringList &nameParts()
{
    static const QStringList parts { u"Kanal"_s, u"kanal"_s, u"TRT"_s, u"İzmir"_s, u"ızgara"_s, u"Şok"_s,
        u"çay"_s, u"Café"_s, u"CAFE"_s, u"straße"_s, u"100%"_s, u"a_b"_s, u"x\\y"_s, u"HD"_s, u"hd"_s,
        u"4K"_s, u"Spor"_s, u"  "_s, u"Ǆ"_s, u"한국"_s, u"TR:"_s, u"1"_s, u"12"_s };
    return parts;
}

// Ids are drawn from count * 9 / 10 values, so repeats are certain. For example, 50 channels draw
// from c0 to c44, which forces at least five duplicate ids.
QList<Channel> randomChannels(QRandomGenerator &random, int count)
{
    QList<Channel> channels;
    for (int i = 0; i < count; ++i) {
        Channel c;
        // Repeated ids: a later channel replaces the earlier one.
        c.id = u"c%1"_s.arg(random.bounded(count * 9 / 10));
        c.num = i;
        c.streamId = i;
        c.streamType = u"live"_s;
        QStringList words;
        // Each name has one to four words. One draw in five joins them with no space at all.
        for (int w = 1 + random.bounded(4); w > 0; --w)
            words.append(nameParts().at(random.bounded(int(nameParts().size()))));
        c.name = words.join(random.bounded(5) ? u" "_s : QString());
        // Out of 12 draws, 2 leave no category, 1 gives the empty string, 1 stores the
        // uncategorized id as a real category id, and 8 pick one of g0 to g5.
        switch (random.bounded(12)) {
        case 0:
        case 1:
            break; // none
        case 2:
            c.categoryId = QString();
            break;
        case 3:
            c.categoryId = ChannelIndexStore::uncategorizedCategoryId;
            break;
        default:
            c.categoryId = u"g%1"_s.arg(random.bounded(6));
        }
        channels.append(c);
    }
    return channels;
}

QStringList idsOf(const QList<Channel> &channels)
{
    QStringList ids;
    for (const Channel &c : channels)
        ids.append(c.id);
    return ids;
}

// Search texts: pieces of the stored names of every length up to five,
// texts the escaping must keep literal, and texts found nowhere.
QStringList searchTexts(QRandomGenerator &random, const QList<Channel> &channels)
{
    QStringList texts { u"%"_s, u"_"_s, u"\\"_s, u"0%"_s, u"a_"_s, u"İ"_s, u"ı"_s, u"I"_s, u"SS"_s, u"é"_s,
        u"e"_s, u"zzz"_s, u" kanal "_s, u"KANAL TRT"_s };
    // Sixteen attempts. A name shorter than the drawn length is skipped, so fewer pieces may be
    // added. For a name of size 10 and length 3, the start is drawn from 0 to 7.
    for (int i = 0; i < 16; ++i) {
        const QString name = channels.at(random.bounded(int(channels.size()))).name;
        const int length = 1 + random.bounded(5);
        if (name.size() >= length)
            texts.append(name.mid(random.bounded(int(name.size()) - length + 1), length));
    }
    return texts;
}

// True only when channel_search_build holds exactly one row. If the table is missing, prepare
// fails, statement stays null, and the result is false.
bool hasBuildId(const QString &path)
{
    sqlite3 *connection = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &connection);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(connection, "SELECT COUNT(*) FROM channel_search_build", -1, &statement, nullptr);
    const bool found
        = statement && sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) == 1;
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return found;
}

// The ASSERTs return from this helper on failure. The calling test goes on, but hasBuildId and the
// comparisons would then show the problem.
void dropBuildId(const QString &path)
{
    sqlite3 *connection = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &connection), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(connection, "DROP TABLE channel_search_build", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(connection);
}

} // namespace

TEST(ChannelSearchDifferentialTest, SearchesMatchTheSqlReadsOnRandomCatalogues)
{
    QTemporaryDir directory;
    // A fixed seed makes the catalogues and search texts the same on every run.
    QRandomGenerator random(4242);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const QString built = directory.filePath(u"built-%1/channel_index.sqlite"_s.arg(round));
        const QString plain = directory.filePath(u"plain-%1/channel_index.sqlite"_s.arg(round));
        const QList<Channel> channels = randomChannels(random, 50 + random.bounded(400));
        // The plain copy is written through a temporary store that is destroyed at the end of its
        // statement. Only after that is the table dropped and the file reopened as reference.
        const ChannelIndexStore store(built);
        store.replaceAll(channels);
        // The same rows, read with SQL.
        ChannelIndexStore(plain).replaceAll(channels);
        dropBuildId(plain);
        ASSERT_TRUE(hasBuildId(built));
        const ChannelIndexStore reference(plain);

        // "none" is a category that no channel has, so every search must return empty there on
        // both paths.
        const QList<std::optional<QString>> categories { std::nullopt, QString(),
            ChannelIndexStore::uncategorizedCategoryId, u"g0"_s, u"g3"_s, u"none"_s };
        for (const QString &text : searchTexts(random, channels)) {
            SCOPED_TRACE(text.toStdString());
            EXPECT_EQ(store.categoryCounts(text), reference.categoryCounts(text));
            for (const auto &category : categories) {
                SCOPED_TRACE(category.value_or(u"(none)"_s).toStdString());
                EXPECT_EQ(store.count(category, text), reference.count(category, text));
                for (const ChannelQuerySort sort : { ChannelQuerySort::position,
                         ChannelQuerySort::nameAscending, ChannelQuerySort::nameDescending }) {
                    // Three limit and offset pairs: a page in the middle, a limit of -1 from the
                    // start, and an offset far beyond the at most 449 rows.
                    for (const auto &[limit, offset] :
                        { std::pair<qint64, qint64> { 7, 5 }, { -1, 0 }, { 5, 100000 } }) {
                        // ASSERT stops at the first differing page. The streamed sort, limit and
                        // offset name that case.
                        ASSERT_EQ(idsOf(store.fetchPage(category, text, sort, limit, offset)),
                            idsOf(reference.fetchPage(category, text, sort, limit, offset)))
                            << int(sort) << " " << limit << " " << offset;
                    }
                }
            }
        }
    }
}
