/*
 * Drives CachedImageLoader, the per-view front of ImageCacheManager, against a local
 * FakeHttpServer. A source starts with an empty localUrl, which means the placeholder shows. Once
 * loaded, localUrl becomes the file URL in the manager's disk folder. All loaders in a test share
 * the fixture's single manager, so a second loader of the same address finds it in memory during
 * setSource. The tests also cover replacing or clearing a source mid-load, an empty source, a
 * failed download, and a view reporting a copy it could not decode.
 */
#include "shared/metadata/CachedImageLoader.h"
#include "shared/metadata/ImageCacheManager.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/TestDirectories.h"

#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace imagecachetest {
// Defined under this namespace by the manager tests and shared with them, so both build the same
// PNG bytes.
QByteArray pngImage(int width, int height); // ImageCacheManagerTest.cpp
}

namespace {

using imagecachetest::pngImage;

// How long a test waits for a load that must end: long enough for a machine
// busy with other work, as each wait ends once the load did.
constexpr int kLoadEnds = 60000;

class ImageCacheLoaderTest : public ::testing::Test
{
protected:
    ImageCacheLoaderTest()
    {
        ImageCacheManager::Options options;
        options.diskFolder = dirs.cache() + QStringLiteral("/ZumliImageCache");
        manager = std::make_unique<ImageCacheManager>(options);
        // Waits out the disk work the manager starts on construction, so it cannot overlap a
        // test's own checks of the folder.
        manager->waitForDiskWork();
    }
    std::unique_ptr<CachedImageLoader> loader()
    {
        // Each call gives an independent loader wired to the shared manager, as separate views
        // would be.
        auto l = std::make_unique<CachedImageLoader>();
        l->setManager(manager.get());
        return l;
    }
    QUrl image(const QString &path) const { return QUrl(server.url(path)); }
    QUrl localFile(const QUrl &url) const
    {
        // The expected file URL for an address: the manager's folder plus the name that
        // cacheFileName derives from the address alone.
        return QUrl::fromLocalFile(
            manager->diskCacheFolder() + QLatin1Char('/') + ImageCacheManager::cacheFileName(url));
    }
    void serve(const QString &path, int delayMs = 0)
    {
        // A complete 6 x 4 PNG, so the body passes the manager's checks that a download is a whole
        // image.
        FakeResponse response = FakeResponse::text(pngImage(6, 4), "image/png");
        response.delayMs = delayMs;
        server.onGet(path, response);
    }

    TestDirectories dirs;
    FakeHttpServer server;
    std::unique_ptr<ImageCacheManager> manager;
};

TEST_F(ImageCacheLoaderTest, PlaceholderThenImageThenSynchronousMemoryHit)
{
    serve(QStringLiteral("/poster.png"));
    const QUrl url = image(QStringLiteral("/poster.png"));

    auto first = loader();
    first->setSource(url);
    EXPECT_TRUE(first->localUrl().isEmpty()) << "the placeholder shows while loading";
    EXPECT_TRUE(first->isLoading());
    // Loading ends asynchronously, after the download and the disk write.
    ASSERT_TRUE(waitUntil([&] { return !first->isLoading(); }, kLoadEnds));
    EXPECT_EQ(first->localUrl(), localFile(url));

    // A second view of the same address has its image during the call.
    auto second = loader();
    // Counts loadingChanged emissions, because a memory hit must not switch loading on and off.
    QSignalSpy loading(second.get(), &CachedImageLoader::loadingChanged);
    second->setSource(url);
    EXPECT_EQ(second->localUrl(), localFile(url));
    EXPECT_FALSE(second->isLoading());
    EXPECT_EQ(loading.size(), 0);
    // Only one server request across both loaders: the second never reached the network.
    EXPECT_EQ(server.requestCount(QStringLiteral("/poster.png")), 1);
}

TEST_F(ImageCacheLoaderTest, NewSourceCancelsTheOldLoad)
{
    // The 400 ms delay keeps the old download open long enough to be replaced mid-flight.
    serve(QStringLiteral("/old.png"), 400);
    serve(QStringLiteral("/new.png"));
    auto view = loader();
    view->setSource(image(QStringLiteral("/old.png")));
    // Waiting until the server has seen the request makes the switch happen during the download
    // itself, not while it is still queued.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount(QStringLiteral("/old.png")) == 1; }, kLoadEnds));

    view->setSource(image(QStringLiteral("/new.png")));
    // The old image is dropped at once, and the placeholder shows until the new one arrives.
    EXPECT_TRUE(view->localUrl().isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }, kLoadEnds));
    EXPECT_EQ(view->localUrl(), localFile(image(QStringLiteral("/new.png"))));

    // The old download was stopped: its late answer changes nothing.
    EXPECT_EQ(manager->downloadsInFlight(), 0);
    // 600 ms outlasts the old response's 400 ms delay, so any late answer would have arrived by
    // now.
    pumpEvents(600);
    EXPECT_EQ(view->localUrl(), localFile(image(QStringLiteral("/new.png"))));
    EXPECT_FALSE(QFile::exists(localFile(image(QStringLiteral("/old.png"))).toLocalFile()));

    // Clearing the source shows the placeholder again.
    view->setSource(QUrl());
    EXPECT_TRUE(view->localUrl().isEmpty());
    EXPECT_FALSE(view->isLoading());
}

TEST_F(ImageCacheLoaderTest, NoSourceNeverAsksTheCache)
{
    auto view = loader();
    view->setSource(QUrl());
    // An empty string URL is treated like a default one: neither reaches the server or the
    // manager's downloads.
    view->setSource(QUrl(QStringLiteral("")));
    EXPECT_TRUE(view->localUrl().isEmpty());
    EXPECT_FALSE(view->isLoading());
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(manager->downloadsInFlight(), 0);
}

TEST_F(ImageCacheLoaderTest, FailedLoadKeepsThePlaceholder)
{
    server.onGet(QStringLiteral("/missing.png"), FakeResponse::text("nope", "text/plain", 404));
    auto view = loader();
    view->setSource(image(QStringLiteral("/missing.png")));
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }, kLoadEnds));
    // A 404 leaves localUrl empty after loading ends, so the view keeps its placeholder.
    EXPECT_TRUE(view->localUrl().isEmpty());
}

TEST_F(ImageCacheLoaderTest, UndecodableCopyIsDownloadedOnceMore)
{
    serve(QStringLiteral("/x.png"));
    const QUrl url = image(QStringLiteral("/x.png"));
    auto view = loader();
    view->setSource(url);
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }, kLoadEnds));
    ASSERT_EQ(server.requestCount(QStringLiteral("/x.png")), 1);

    view->reportUndecodable(); // the view could not decode the file
    // The first report drops the file URL at once and starts a fresh download, as the request
    // count of 2 below shows.
    EXPECT_TRUE(view->localUrl().isEmpty());
    EXPECT_TRUE(manager->cachedUrl(url).isEmpty()) << "forgotten in memory";
    ASSERT_TRUE(waitUntil([&] { return !view->isLoading(); }, kLoadEnds));
    EXPECT_EQ(server.requestCount(QStringLiteral("/x.png")), 2);
    EXPECT_EQ(view->localUrl(), localFile(url));

    // Once more: no further download, the placeholder stays, the copy is gone.
    view->reportUndecodable();
    // A second report for the same source gives up: there is no third download, and the disk copy
    // is deleted.
    pumpEvents(100);
    // The deletion is disk work, so it is awaited before the file's existence is checked.
    manager->waitForDiskWork();
    EXPECT_EQ(server.requestCount(QStringLiteral("/x.png")), 2);
    EXPECT_TRUE(view->localUrl().isEmpty());
    EXPECT_FALSE(QFile::exists(localFile(url).toLocalFile()));
}

} // namespace
