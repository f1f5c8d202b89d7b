#include "GuideTestSupport.h"

#include "app/screens/guide/EPGProgrammeLoader.h"
#include "tests/viewmodels/ViewModelTestSupport.h"

#include <QSignalSpy>

namespace {

class EPGProgrammeLoaderTest : public ViewModelTest
{
protected:
    EPGProgrammeLoader loader { *store, resolver.resolve() };
    FakeResolver resolver;

    QStringList idsOf(const QString &channelId) const
    {
        QStringList ids;
        for (const EPGItem &item : loader.state(channelId).items)
            ids.append(item.id);
        return ids;
    }
    bool refreshRecorded() const { return prefs.contains(QStringLiteral("epg_last_refresh_timestamp")); }
};

TEST_F(EPGProgrammeLoaderTest, ARowOnScreenLoadsKeepsTheRetainedProgrammesAndRecordsTheRefresh)
{
    loader.rowShown(channel(1));
    EXPECT_TRUE(loader.state(QStringLiteral("c1")).isLoading);
    EXPECT_EQ(resolver.requests, QStringList { QStringLiteral("c1") });

    // Retention of 3 days: a programme that ended four days ago is dropped.
    ASSERT_TRUE(resolver.answer(QStringLiteral("c1"),
        { programmeFromNow(QStringLiteral("old"), -96), programmeFromNow(QStringLiteral("now"), 0) }));
    ASSERT_TRUE(waitUntil([&] { return !loader.state(QStringLiteral("c1")).isLoading; }));
    EXPECT_EQ(idsOf(QStringLiteral("c1")), QStringList { QStringLiteral("now") });
    EXPECT_TRUE(waitUntil([&] { return refreshRecorded(); }));
}

// A guide that could not be loaded from any source marks the row as failed
// (it warns instead of showing an empty day); the next load clears the mark.
TEST_F(EPGProgrammeLoaderTest, ARowWhoseGuideCouldNotBeLoadedIsMarkedFailed)
{
    loader.rowShown(channel(1));
    ASSERT_TRUE(resolver.fail(QStringLiteral("c1")));
    ASSERT_TRUE(waitUntil([&] { return !loader.state(QStringLiteral("c1")).isLoading; }));
    EXPECT_TRUE(loader.state(QStringLiteral("c1")).hasError);
    EXPECT_TRUE(idsOf(QStringLiteral("c1")).isEmpty());

    loader.reloadShownRows();
    EXPECT_FALSE(loader.state(QStringLiteral("c1")).hasError);
    ASSERT_TRUE(resolver.answer(QStringLiteral("c1"), { programmeFromNow(QStringLiteral("back"), 0) }));
    ASSERT_TRUE(waitUntil([&] { return !loader.state(QStringLiteral("c1")).isLoading; }));
    EXPECT_FALSE(loader.state(QStringLiteral("c1")).hasError);
    EXPECT_EQ(idsOf(QStringLiteral("c1")), QStringList { QStringLiteral("back") });
}

// A row scrolled away (its delegate reused for another channel) drops its
// running load; it keeps what it had and loads again when it comes back.
TEST_F(EPGProgrammeLoaderTest, ALoadOfARowScrolledAwayIsDropped)
{
    QSignalSpy changed(&loader, &EPGProgrammeLoader::rowChanged);
    loader.rowShown(channel(1));
    loader.rowHidden(QStringLiteral("c1"));
    EXPECT_FALSE(loader.state(QStringLiteral("c1")).isLoading);
    loader.rowShown(channel(2));

    ASSERT_TRUE(resolver.answer(QStringLiteral("c1"), { programmeFromNow(QStringLiteral("one"), 0) }));
    ASSERT_TRUE(resolver.answer(QStringLiteral("c2"), { programmeFromNow(QStringLiteral("two"), 0) }));
    ASSERT_TRUE(waitUntil([&] { return !loader.state(QStringLiteral("c2")).isLoading; }));
    pumpEvents(10);
    EXPECT_TRUE(idsOf(QStringLiteral("c1")).isEmpty());
    EXPECT_EQ(idsOf(QStringLiteral("c2")), QStringList { QStringLiteral("two") });
    // Nothing was announced for the row that went away.
    for (const QList<QVariant> &signal : std::as_const(changed))
        EXPECT_NE(signal.at(0).toString(), QStringLiteral("c1"));
    EXPECT_GE(changed.size(), 1);

    loader.rowShown(channel(1));
    ASSERT_TRUE(resolver.answer(QStringLiteral("c1"), { programmeFromNow(QStringLiteral("again"), 1) }));
    ASSERT_TRUE(waitUntil([&] { return !loader.state(QStringLiteral("c1")).isLoading; }));
    EXPECT_EQ(idsOf(QStringLiteral("c1")), QStringList { QStringLiteral("again") });
}

// A day change while a load runs: the newest load lands, the older answer
// arriving after it is dropped; the list shown meanwhile stays.
TEST_F(EPGProgrammeLoaderTest, OnlyTheNewestLoadOfARowLands)
{
    loader.rowShown(channel(1));
    ASSERT_TRUE(resolver.answer(QStringLiteral("c1"), { programmeFromNow(QStringLiteral("first"), 0) }));
    ASSERT_TRUE(waitUntil([&] { return !loader.state(QStringLiteral("c1")).isLoading; }));

    loader.reloadShownRows();
    loader.reloadShownRows();
    EXPECT_EQ(resolver.waiting(), 2);
    EXPECT_EQ(idsOf(QStringLiteral("c1")), QStringList { QStringLiteral("first") });
    EXPECT_TRUE(loader.state(QStringLiteral("c1")).isLoading);

    // Answers go to the oldest waiting request first: that one is stale.
    ASSERT_TRUE(resolver.answer(QStringLiteral("c1"), { programmeFromNow(QStringLiteral("stale"), 0) }));
    pumpEvents(10);
    EXPECT_EQ(idsOf(QStringLiteral("c1")), QStringList { QStringLiteral("first") });
    ASSERT_TRUE(resolver.answer(QStringLiteral("c1"), { programmeFromNow(QStringLiteral("newest"), 0) }));
    ASSERT_TRUE(waitUntil([&] { return !loader.state(QStringLiteral("c1")).isLoading; }));
    EXPECT_EQ(idsOf(QStringLiteral("c1")), QStringList { QStringLiteral("newest") });
}

TEST_F(EPGProgrammeLoaderTest, WithAutomaticUpdatesOffNothingIsAskedAndTheListEmpties)
{
    loader.rowShown(channel(1));
    ASSERT_TRUE(resolver.answer(QStringLiteral("c1"), { programmeFromNow(QStringLiteral("a"), 0) }));
    ASSERT_TRUE(waitUntil([&] { return !loader.state(QStringLiteral("c1")).isLoading; }));

    AppSettings settings = store->loadSettings();
    settings.epgAutoUpdate = false;
    store->saveSettings(settings);
    loader.reloadShownRows();
    EXPECT_EQ(resolver.requests.size(), 1);
    EXPECT_TRUE(idsOf(QStringLiteral("c1")).isEmpty());
    EXPECT_FALSE(loader.state(QStringLiteral("c1")).isLoading);
}

TEST_F(EPGProgrammeLoaderTest, RowsNoLongerListedAreForgotten)
{
    loader.rowShown(channel(1));
    loader.rowShown(channel(2));
    loader.retainOnly({ channel(2) });
    EXPECT_FALSE(loader.isShown(QStringLiteral("c1")));
    EXPECT_TRUE(loader.isShown(QStringLiteral("c2")));
    ASSERT_TRUE(resolver.answer(QStringLiteral("c1"), { programmeFromNow(QStringLiteral("a"), 0) }));
    pumpEvents(10);
    EXPECT_TRUE(idsOf(QStringLiteral("c1")).isEmpty());
    EXPECT_FALSE(refreshRecorded());
}

// Scrolling through a long guide keeps the programmes of the rows on screen
// and of the most recently hidden ones only; a forgotten row loads again
// when it comes back.
TEST_F(EPGProgrammeLoaderTest, OnlyTheMostRecentlyHiddenRowsKeepTheirProgrammes)
{
    const int count = EPGProgrammeLoader::keptHiddenRows + 3;
    const auto id = [](int n) { return QStringLiteral("c%1").arg(n); };
    for (int n = 1; n <= count; ++n) {
        loader.rowShown(channel(n));
        ASSERT_TRUE(resolver.answer(id(n), { programmeFromNow(QStringLiteral("p%1").arg(n), 0) }));
    }
    ASSERT_TRUE(waitUntil([&] {
        for (int n = 1; n <= count; ++n) {
            if (loader.state(id(n)).isLoading)
                return false;
        }
        return true;
    }));

    // Row 1 stays on screen. Rows 2 to keptHiddenRows + 1 go (all kept),
    // row 2 comes back and goes again (now the newest hidden; the load it
    // started is dropped), then the last two rows go: the two oldest hidden,
    // rows 3 and 4, are forgotten.
    const int bound = EPGProgrammeLoader::keptHiddenRows;
    for (int n = 2; n <= bound + 1; ++n)
        loader.rowHidden(id(n));
    EXPECT_EQ(idsOf(id(2)), QStringList { QStringLiteral("p2") });
    loader.rowShown(channel(2));
    loader.rowHidden(id(2));
    ASSERT_TRUE(resolver.answer(id(2), {}));
    loader.rowHidden(id(bound + 2));
    loader.rowHidden(id(bound + 3));
    pumpEvents(10);

    EXPECT_EQ(idsOf(id(1)), QStringList { QStringLiteral("p1") });
    EXPECT_EQ(idsOf(id(2)), QStringList { QStringLiteral("p2") });
    EXPECT_TRUE(idsOf(id(3)).isEmpty());
    EXPECT_TRUE(idsOf(id(4)).isEmpty());
    EXPECT_EQ(idsOf(id(5)), QStringList { QStringLiteral("p5") });
    EXPECT_EQ(idsOf(id(count)), QStringList { QStringLiteral("p%1").arg(count) });

    // A forgotten row shows its first-load state again and loads afresh.
    loader.rowShown(channel(3));
    EXPECT_TRUE(loader.state(id(3)).isLoading);
    ASSERT_TRUE(resolver.answer(id(3), { programmeFromNow(QStringLiteral("back"), 0) }));
    ASSERT_TRUE(waitUntil([&] { return !loader.state(id(3)).isLoading; }));
    EXPECT_EQ(idsOf(id(3)), QStringList { QStringLiteral("back") });
}

} // namespace
