/*
 * Tests two things. VLCLibraryPreparation takes a maker function, runs it on its own thread after
 * start(), and hands the result over once, through take(), only when take() is given the same
 * options. VLCNativeLibrary can make one media player ahead and hands that player out first. Maker
 * records the call count, the thread the instance was made on and a weak reference to the
 * instance. From these the tests can tell whether making happened off the asking thread and
 * whether an instance was freed. The last test runs the program's shared preparation through the
 * engine's native backend.
 */
#include "app/playback/vlc/VLCLibraryPreparation.h"
#include "app/playback/vlc/VLCMediaPlayer.h"
#include "app/playback/vlc/VLCNativeLibrary.h"
#include "VLCTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

// Every start() below uses this list. Order counts: the case with the same entries swapped gets
// nothing from take().
const QStringList kOptions { "--freetype-rel-fontsize=16", "--aout=dummy" };

// Makes fake libraries and remembers the last one and where it was made.
struct Maker
{
    // This is atomic because the maker runs on the preparation's thread while the test reads the
    // count on its own thread.
    std::atomic<int> calls = 0;
    std::thread::id madeOn;
    // The reference is weak so that Maker never keeps the instance alive. expired() then shows
    // whether the preparation let it go.
    std::weak_ptr<VLCLibrary> made;

    VLCLibraryPreparation::Make make()
    {
        // The lambda captures this, so each Maker must outlive the preparation that holds the
        // returned function.
        return [this](const QStringList &options) -> std::shared_ptr<VLCLibrary> {
            ++calls;
            madeOn = std::this_thread::get_id();
            auto library = std::make_shared<FakeVLCLibrary>(options);
            made = library;
            return library;
        };
    }
};

TEST(VLCLibraryPreparation, HandsTheInstanceOverOnceAndOnlyForTheOptionsItWasMadeFor)
{
    const struct
    {
        const char *scenario;
        bool started;
        QStringList asked;
        bool handedOver;
    } cases[] = {
        { "the same options", true, kOptions, true },
        { "other options (the subtitle settings changed)", true, { "--freetype-rel-fontsize=20", "--aout=dummy" },
            false },
        { "the same options in another order", true, { "--aout=dummy", "--freetype-rel-fontsize=16" }, false },
        { "never started", false, kOptions, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scenario);
        Maker maker;
        VLCLibraryPreparation preparation(maker.make());
        if (c.started) {
            EXPECT_TRUE(preparation.start(kOptions));
        }
        // The asked options are compared with the started ones, entry for entry and in order.
        const std::shared_ptr<VLCLibrary> taken = preparation.take(c.asked);
        EXPECT_EQ(taken != nullptr, c.handedOver);
        if (taken) {
            EXPECT_EQ(static_cast<FakeVLCLibrary &>(*taken).options, kOptions);
            EXPECT_NE(maker.madeOn, std::this_thread::get_id()) << "made on the asking thread";
        } else if (c.started) {
            // When the options do not match, the preparation drops its instance instead of holding
            // it for a later take().
            EXPECT_TRUE(maker.made.expired()) << "an instance made for other options is kept";
        }
        // After any take(), whether or not it handed something over, a later take() with the
        // original options yields nothing.
        EXPECT_EQ(preparation.take(kOptions), nullptr) << "handed over a second time";
    }
}

TEST(VLCLibraryPreparation, StartsOnceAndTakeWaitsForTheThread)
{
    Maker maker;
    // entered tells the test that the maker has begun. gate holds the maker back until take() is
    // already running, so take() has to wait for the thread.
    std::promise<void> entered, gate;
    std::shared_future<void> opened = gate.get_future().share();
    auto makeFake = maker.make();
    VLCLibraryPreparation preparation([&](const QStringList &options) {
        entered.set_value();
        opened.wait();
        return makeFake(options);
    });
    EXPECT_TRUE(preparation.start(kOptions));
    // The second start() returns false and runs no maker, which is why calls is still 1 at the
    // end.
    EXPECT_FALSE(preparation.start(kOptions)) << "a second start made a second instance";
    entered.get_future().wait();
    // Asked while the thread is still making it.
    std::future<std::shared_ptr<VLCLibrary>> taking
        = std::async(std::launch::async, [&] { return preparation.take(kOptions); });
    gate.set_value();
    EXPECT_NE(taking.get(), nullptr);
    EXPECT_EQ(maker.calls.load(), 1);
}

TEST(VLCLibraryPreparation, AnInstanceNeverTakenIsReleasedOrKeptAtTheEnd)
{
    // The preparation's destructor waits for its thread, so calls is 1 afterwards. With release
    // the untaken instance is freed; with keep it outlives the preparation.
    for (const auto untaken : { VLCLibraryPreparation::Untaken::release, VLCLibraryPreparation::Untaken::keep }) {
        SCOPED_TRACE(untaken == VLCLibraryPreparation::Untaken::keep ? "kept" : "released");
        Maker maker;
        {
            VLCLibraryPreparation preparation(maker.make(), untaken);
            preparation.start(kOptions);
        }
        EXPECT_EQ(maker.calls.load(), 1) << "the thread was not waited for";
        EXPECT_EQ(maker.made.expired(), untaken == VLCLibraryPreparation::Untaken::release);
    }
}

// With libvlc itself: the player made ahead is the first one handed out,
// and one never handed out goes with its library.
TEST(VLCNativeLibrary, HandsOutThePlayerMadeAheadFirstThenMakesNewOnes)
{
    std::shared_ptr<VLCNativeLibrary> library;
    // Both the library and its player made ahead come from another thread, joined before the
    // checks. Players are then asked for on the test thread.
    std::thread([&] {
        library = VLCNativeLibrary::create({ "--aout=dummy", "--vout=dummy" });
        if (library)
            library->prepareMediaPlayer();
    }).join();
    ASSERT_NE(library, nullptr) << "libvlc did not start";
    EXPECT_TRUE(library->hasPreparedMediaPlayer());
    const std::unique_ptr<VLCMediaPlayer> first = library->makeMediaPlayer();
    EXPECT_NE(first, nullptr);
    EXPECT_FALSE(library->hasPreparedMediaPlayer()) << "the player made ahead was not handed out";
    const std::unique_ptr<VLCMediaPlayer> second = library->makeMediaPlayer();
    EXPECT_NE(second, nullptr);
    EXPECT_NE(first.get(), second.get());

    const std::shared_ptr<VLCNativeLibrary> unused = VLCNativeLibrary::create({ "--aout=dummy", "--vout=dummy" });
    ASSERT_NE(unused, nullptr);
    // This library is never asked for a player, so its prepared player goes when the library does.
    unused->prepareMediaPlayer();
    unused->prepareMediaPlayer(); // a second call makes none more
    EXPECT_TRUE(unused->hasPreparedMediaPlayer());
}

} // namespace

namespace {

// The engine's own way to libvlc takes the program's prepared instance when
// it asks with the options the instance was made for, and makes its own
// otherwise.
TEST(VLCLibraryPreparation, TheEnginesBackendTakesTheProgramsPreparedInstance)
{
    const QStringList engineOptions = VLCPlaybackService::libraryOptions(SubtitleSettings());
    const QStringList extra { "--aout=dummy", "--vout=dummy" };
    // start() succeeds here only if the shared preparation was not started before in this process.
    ASSERT_TRUE(VLCLibraryPreparation::shared().start(engineOptions + extra));
    const VLCPlaybackService::Backend backend = VLCPlaybackService::nativeBackend(extra);

    const auto first = std::dynamic_pointer_cast<VLCNativeLibrary>(backend.makeLibrary(engineOptions));
    ASSERT_NE(first, nullptr) << "libvlc did not start";
    // Only the prepared instance carries a player made ahead, so first is the instance the backend
    // took. Because the preparation hands over only once, second is one the backend made itself.
    EXPECT_TRUE(first->hasPreparedMediaPlayer()) << "the backend made its own instance beside the prepared one";

    const auto second = std::dynamic_pointer_cast<VLCNativeLibrary>(backend.makeLibrary(engineOptions));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(second->hasPreparedMediaPlayer());
}

} // namespace
