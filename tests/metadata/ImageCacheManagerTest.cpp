/*
 * Tests ImageCacheManager, which maps an image address to a local file. It looks first in an LRU
 * memory cache (ImageCacheMemory), then in a disk folder whose files expire by modification time
 * on an injected clock. Failing both, it downloads through a queue with a start delay, a
 * concurrency limit, and size and time bounds, and keeps only bodies that ImageCacheFormat judges
 * complete. The fixture builds each manager over a fresh folder and a clock that returns the
 * fixture's `now`, so a test ages files by moving `now`. pngImage builds valid PNG bytes with zlib
 * and is shared with the loader tests, while writeFile and sparseFile plant files of chosen sizes
 * and dates. FakeHttpServer's request counts show whether the network was asked.
 */
#include "shared/metadata/ImageCacheManager.h"
#include "shared/metadata/ImageCacheFormat.h"
#include "shared/metadata/ImageCacheMemory.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/MessageCapture.h"
#include "tests/support/TestDirectories.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimeZone>
#include <QtEndian>
#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/stat.h>

#include <future>
#include <memory>

namespace imagecachetest {

// A complete PNG of one colour, `width` x `height` pixels.
QByteArray pngImage(int width, int height)
{
    // Each chunk is the data's length as big-endian 32 bits, then the type and the data, then a
    // CRC-32 over type and data computed with zlib's crc32.
    auto chunk = [](const QByteArray &type, const QByteArray &data) {
        QByteArray out(4, '\0');
        qToBigEndian<quint32>(quint32(data.size()), out.data());
        const QByteArray body = type + data;
        out += body;
        QByteArray crc(4, '\0');
        qToBigEndian<quint32>(
            quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))),
            crc.data());
        return out + crc;
    };
    // The 13-byte IHDR body holds width and height as big-endian 32-bit values, then bit depth and
    // colour type. The last three bytes stay zero.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(width), header.data());
    qToBigEndian<quint32>(quint32(height), header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 6; // RGBA
    QByteArray raw;
    // Each scanline is a filter byte followed by 4 bytes per pixel, so a 6 x 4 image gives 4 x (1
    // + 24) = 100 raw bytes.
    for (int y = 0; y < height; ++y) {
        raw += '\0'; // no filter
        for (int x = 0; x < width; ++x)
            raw += QByteArray::fromHex("2080c0ff");
    }
    // compressBound gives the largest size compress may need. compress then sets `size` to the
    // bytes it actually wrote, and the buffer is cut to that.
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray compressed(int(size), '\0');
    compress(reinterpret_cast<Bytef *>(compressed.data()), &size,
        reinterpret_cast<const Bytef *>(raw.constData()), uLong(raw.size()));
    compressed.resize(int(size));
    // Signature, IHDR, one IDAT and an empty IEND. The IEND chunk is 12 bytes (length, type and
    // CRC with no data), exactly what the "cut short" case below removes.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", compressed)
        + chunk("IEND", {});
}

} // namespace imagecachetest

namespace {

using imagecachetest::pngImage;

// Bytes in one mebibyte; the sizes below are given in it.
constexpr qint64 MiB = 1048576;

// How long a test waits for something that must happen (a download, a disk
// write): long enough for a machine busy with other work, as each wait ends
// once its condition holds. Waits that show that something does NOT happen
// are short pumps of their own.
constexpr int kEventually = 60000;

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // Returns empty bytes when the file cannot be opened, so a comparison with expected content
    // fails instead of crashing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes, const QDateTime &modified)
{
    QFile file(path);
    // An ASSERT in a void helper returns only from the helper; the calling test goes on with the
    // failure recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.flush(); // else the close would write and move the date
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

// A file of `size` bytes that takes no room on disk.
void sparseFile(const QString &path, qint64 size, const QDateTime &modified)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // resize lengthens the empty file to `size` without writing any data, so planting hundreds of
    // MiB costs no time.
    ASSERT_TRUE(file.resize(size));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

quint64 inodeOf(const QString &path)
{
    struct stat st
    {
    };
    // Returns 0 when stat fails, which the caller rules out before comparing inodes.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

class ImageCacheManagerTest : public ::testing::Test
{
protected:
    std::unique_ptr<ImageCacheManager> make(
        const std::function<void(ImageCacheManager::Options &)> &tweak = {})
    {
        ImageCacheManager::Options options;
        options.diskFolder = folder;
        // The clock reads `now` on each call instead of copying it once, so later assignments to
        // `now` move the cache's time.
        options.clock = [this] { return now; };
        if (tweak)
            tweak(options);
        auto manager = std::make_unique<ImageCacheManager>(options);
        manager->waitForDiskWork(); // the trim at start
        return manager;
    }
    QUrl image(const QString &path) const { return QUrl(server.url(path)); }
    // Where the manager is expected to keep the copy of an address.
    QString fileOf(const QUrl &url) const
    {
        return folder + QLatin1Char('/') + ImageCacheManager::cacheFileName(url);
    }

    // Runs one request to its end.
    QUrl fetch(ImageCacheManager &manager, const QUrl &url,
        ImageCacheManager::Lookup lookup = ImageCacheManager::Lookup::diskThenNetwork)
    {
        // The unique_ptr owns the request and destroys it on return, after its result has been
        // read.
        std::unique_ptr<ImageCacheRequest> request(manager.request(url, lookup));
        // On a time-out the expectation fails, but the possibly empty result is still returned.
        EXPECT_TRUE(waitUntil([&] { return request->isFinished(); }, kEventually));
        return request->result();
    }

    TestDirectories dirs;
    FakeHttpServer server;
    QString folder = dirs.cache() + QStringLiteral("/ZumliImageCache");
    // A fixed UTC instant, so file dates written at the cache's clock compare exactly with it.
    QDateTime now = QDateTime(QDate(2025, 3, 1), QTime(12, 0), QTimeZone::utc());
};

// ---- key

TEST(ImageCacheKeyTest, FileNameFromTheAddressAlone)
{
    struct Case
    {
        QString address;
        QString expected; // exact, or only the extension after the hash when it starts with "."
    };
    // "abc" has no path extension and yields an exact name. The other cases check only that the
    // name ends with the extension from the last path segment, case kept, ignoring query, fragment
    // and dots in directory names, or ".img" when that segment has none.
    const QList<Case> cases {
        { QStringLiteral("abc"), QStringLiteral("193485963.img") },
        { QStringLiteral("https://image.tmdb.org/t/p/w500/abc.jpg"), QStringLiteral(".jpg") },
        { QStringLiteral("http://logos.example/ch/TRT1.PNG?size=big#top"), QStringLiteral(".PNG") },
        { QStringLiteral("http://logos.example/ch/logo"), QStringLiteral(".img") },
        { QStringLiteral("http://logos.example/dir.d/logo"), QStringLiteral(".img") },
        { QStringLiteral("http://logos.example/logo.php?id=5.png"), QStringLiteral(".php") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        const QString name = ImageCacheManager::cacheFileName(QUrl(c.address));
        if (c.expected.startsWith(QLatin1Char('.'))) {
            EXPECT_TRUE(name.endsWith(c.expected)) << name.toStdString();
            bool digits = false;
            // The hash part has no dot, so everything before the first dot must parse as an
            // unsigned number.
            name.left(name.indexOf(QLatin1Char('.'))).toULongLong(&digits);
            EXPECT_TRUE(digits) << name.toStdString();
        } else {
            EXPECT_EQ(name, c.expected);
        }
    }
    // Addresses that differ only in the query get different names.
    EXPECT_NE(ImageCacheManager::cacheFileName(QUrl(QStringLiteral("http://x/a.png?v=1"))),
        ImageCacheManager::cacheFileName(QUrl(QStringLiteral("http://x/a.png?v=2"))));
}

// ---- memory

TEST(ImageCacheMemoryTest, BoundedByCountAndCostLeastRecentFirst)
{
    // Bounded to 3 entries and a total cost of 100.
    ImageCacheMemory memory(3, 100);
    memory.insert(QStringLiteral("a"), QStringLiteral("/a"), 10);
    memory.insert(QStringLiteral("b"), QStringLiteral("/b"), 10);
    memory.insert(QStringLiteral("c"), QStringLiteral("/c"), 10);
    EXPECT_EQ(memory.value(QStringLiteral("a")), QStringLiteral("/a")); // a is now the most recent
    // Before this insert the order from least to most recent is b, c, a. Adding d makes 4 entries,
    // so b is evicted, leaving c, a, d at a cost of 30.
    memory.insert(QStringLiteral("d"), QStringLiteral("/d"), 10);
    EXPECT_EQ(memory.count(), 3);
    EXPECT_FALSE(memory.contains(QStringLiteral("b"))) << "the least recently used goes first";
    EXPECT_TRUE(memory.contains(QStringLiteral("a")));

    // c goes first as the least recent, but a, d and e still cost 105, so a goes too, leaving d
    // and e at 95.
    memory.insert(QStringLiteral("e"), QStringLiteral("/e"), 85); // 10 + 10 + 85 > 100
    EXPECT_LE(memory.totalCost(), 100);
    EXPECT_TRUE(memory.contains(QStringLiteral("e")));
    EXPECT_FALSE(memory.contains(QStringLiteral("c")));

    // Refused outright, and nothing already held is evicted to make room for it.
    memory.insert(QStringLiteral("huge"), QStringLiteral("/h"), 101);
    EXPECT_FALSE(memory.contains(QStringLiteral("huge"))) << "costlier than the whole bound";
    EXPECT_TRUE(memory.contains(QStringLiteral("e")));

    memory.insert(QStringLiteral("e"), QStringLiteral("/e2"), 5); // replacing updates the cost
    EXPECT_EQ(memory.value(QStringLiteral("e")), QStringLiteral("/e2"));
    // 15 is d's 10 plus e's new 5, which confirms that a was evicted along with c.
    EXPECT_EQ(memory.totalCost(), 5 + 10);
    memory.clear();
    EXPECT_EQ(memory.count(), 0);
    EXPECT_EQ(memory.totalCost(), 0);
}

TEST_F(ImageCacheManagerTest, DefaultBoundsAndMemoryHitAfterDownload)
{
    auto manager = make();
    // The default limits are 300 entries and 104857600 bytes, which is 100 MiB.
    EXPECT_EQ(manager->memoryCache().countLimit(), 300);
    EXPECT_EQ(manager->memoryCache().costLimit(), 104857600);
    // 310 inserts of cost 1 stay far below the cost limit, so only the count limit trims them to
    // 300.
    for (int i = 0; i < 310; ++i)
        manager->memoryCache().insert(QString::number(i), QStringLiteral("/x"), 1);
    EXPECT_EQ(manager->memoryCache().count(), 300);
    manager->memoryCache().clear();

    const QByteArray bytes = pngImage(4, 3);
    server.onGet(QStringLiteral("/a.png"), FakeResponse::text(bytes, "image/png"));
    const QUrl url = image(QStringLiteral("/a.png"));
    EXPECT_TRUE(manager->cachedUrl(url).isEmpty());
    const QUrl local = fetch(*manager, url);
    EXPECT_EQ(local, QUrl::fromLocalFile(fileOf(url)));
    EXPECT_EQ(readFile(fileOf(url)), bytes);
    EXPECT_EQ(manager->cachedUrl(url), local) << "served from memory, no disk access";
    // An entry's cost is the byte size of its file.
    EXPECT_EQ(manager->memoryCache().totalCost(), bytes.size());
}

// ---- disk expiry and trim

TEST_F(ImageCacheManagerTest, ExpiryOnTheInjectedClock)
{
    auto manager = make();
    const QUrl url(QStringLiteral("http://x/poster.jpg"));
    const QByteArray bytes = pngImage(1, 1);
    manager->saveToDisk(bytes, url);
    manager->waitForDiskWork();
    EXPECT_EQ(QFileInfo(fileOf(url)).lastModified(), now) << "written at the cache's clock";

    // 604800 s is seven days, so the age limit is inclusive.
    now = now.addSecs(604800);
    EXPECT_EQ(manager->loadFromDisk(url), bytes) << "exactly seven days old is still served";

    // Saving again restarts the age.
    manager->saveToDisk(pngImage(2, 2), url);
    manager->waitForDiskWork();
    // Seven days after the second save, which reset the file's date to the clock's time.
    now = now.addSecs(604800);
    EXPECT_EQ(manager->loadFromDisk(url), pngImage(2, 2));

    now = now.addSecs(1);
    EXPECT_FALSE(manager->loadFromDisk(url)) << "one second older is not";
    EXPECT_FALSE(QFile::exists(fileOf(url))) << "and the file is removed";

    // An expired copy is not served by a request either: it is downloaded again.
    server.onGet(QStringLiteral("/b.png"), FakeResponse::text(pngImage(3, 3), "image/png"));
    const QUrl b = image(QStringLiteral("/b.png"));
    // Dated one second past seven days, so the request skips this copy, downloads, and overwrites
    // it.
    writeFile(fileOf(b), pngImage(1, 1), now.addSecs(-604801));
    EXPECT_EQ(fetch(*manager, b), QUrl::fromLocalFile(fileOf(b)));
    EXPECT_EQ(server.requestCount(QStringLiteral("/b.png")), 1);
    EXPECT_EQ(readFile(fileOf(b)), pngImage(3, 3));
}

TEST_F(ImageCacheManagerTest, TrimAtStartKeepsExactlyTheLimit)
{
    QDir().mkpath(folder);
    // Four files of 50 MiB, dated one to four days back, total 200 MiB.
    for (int i = 0; i < 4; ++i)
        sparseFile(folder + QStringLiteral("/f%1.jpg").arg(i), 50 * MiB, now.addDays(-1 - i));
    auto manager = make();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 4) << "209715200 bytes is not over the limit";
    EXPECT_EQ(manager->diskCacheSize(), 200 * MiB);
}

TEST_F(ImageCacheManagerTest, TrimAtStartRemovesExpiredThenOldestDownToHalf)
{
    QDir().mkpath(folder);
    sparseFile(folder + QStringLiteral("/expired.jpg"), 10, now.addDays(-8));
    sparseFile(folder + QStringLiteral("/.hidden"), 150 * MiB, now.addDays(-30));
    sparseFile(folder + QStringLiteral("/x-oldest.jpg"), 60 * MiB, now.addDays(-3));
    // Equal dates: removed in listing order (by name), k before m.
    sparseFile(folder + QStringLiteral("/m-same.jpg"), 50 * MiB, now.addDays(-2));
    sparseFile(folder + QStringLiteral("/k-same.jpg"), 50 * MiB, now.addDays(-2));
    sparseFile(folder + QStringLiteral("/n-newest.jpg"), 40 * MiB + 1, now.addDays(-1)); // total 200 MiB + 1

    // The 8-day file is expired and goes first. The visible rest is 60 + 50 + 50 + 40 MiB + 1 =
    // 200 MiB + 1, over the limit. The oldest then go: x, leaving 140 MiB + 1, then k, leaving 90
    // MiB + 1, which is at most half of 200 MiB and stops the trim. The hidden file is neither
    // counted nor removed.
    auto manager = make();
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left,
        (QStringList {
            QStringLiteral(".hidden"), QStringLiteral("m-same.jpg"), QStringLiteral("n-newest.jpg") }));
    EXPECT_EQ(manager->diskCacheSize(), 90 * MiB + 1) << "hidden files are not counted";
}

// ---- downloads

TEST_F(ImageCacheManagerTest, ConcurrentRequestsShareOneDownload)
{
    const QByteArray bytes = pngImage(8, 8);
    FakeResponse slow = FakeResponse::text(bytes, "image/png");
    // 300 ms keeps the first download open while the other four requests for the same address join
    // it.
    slow.delayMs = 300;
    server.onGet(QStringLiteral("/slow.png"), slow);
    server.onGet(QStringLiteral("/other.png"), FakeResponse::text(pngImage(2, 2), "image/png"));
    auto manager = make();

    std::vector<std::unique_ptr<ImageCacheRequest>> requests;
    for (int i = 0; i < 5; ++i)
        requests.emplace_back(manager->request(image(QStringLiteral("/slow.png"))));
    requests.emplace_back(manager->request(image(QStringLiteral("/other.png"))));
    ASSERT_TRUE(waitUntil(
        [&] {
            return std::all_of(
                requests.begin(), requests.end(), [](const auto &r) { return r->isFinished(); });
        },
        kEventually));
    // Five requests for one address, and a single server hit.
    EXPECT_EQ(server.requestCount(QStringLiteral("/slow.png")), 1);
    EXPECT_EQ(server.requestCount(QStringLiteral("/other.png")), 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(requests[i]->result(), QUrl::fromLocalFile(fileOf(image(QStringLiteral("/slow.png")))));
    EXPECT_EQ(readFile(fileOf(image(QStringLiteral("/slow.png")))), bytes);
    EXPECT_EQ(manager->downloadsInFlight(), 0);

    // Later requests are answered from memory without the network.
    EXPECT_EQ(QCoro::waitFor(manager->localUrl(image(QStringLiteral("/slow.png")))),
        QUrl::fromLocalFile(fileOf(image(QStringLiteral("/slow.png")))));
    // The coroutine above was run to its end by QCoro::waitFor; the count still at 1 shows that it
    // answered from memory.
    EXPECT_EQ(server.requestCount(QStringLiteral("/slow.png")), 1);
}

TEST_F(ImageCacheManagerTest, BodiesThatAreNoCompleteImageAreRejected)
{
    const QByteArray png = pngImage(16, 16);
    struct Case
    {
        const char *name;
        FakeResponse response;
    };
    // The cases are: a PNG missing its 12-byte IEND chunk, an HTML body with status 200, an empty
    // body, a complete PNG sent with status 203 or 404 (so the status is judged apart from the
    // body), and a JPEG start followed only by filler.
    QList<Case> cases {
        { "cut short", FakeResponse::text(png.left(png.size() - 12), "image/png") },
        { "an error page with status 200",
            FakeResponse::text("<html><body>Not here</body></html>", "text/html") },
        { "empty", FakeResponse::text({}, "image/png") },
        { "status 203", FakeResponse::text(png, "image/png", 203) },
        { "status 404", FakeResponse::text(png, "image/png", 404) },
        { "JPEG without its end marker",
            FakeResponse::text(
                QByteArray::fromHex("ffd8ffe000104a464946") + QByteArray(100, 'x'), "image/jpeg") },
    };
    auto manager = make();
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own path, so no case can be answered from another case's cache entry.
        const QString path = QStringLiteral("/bad%1.png").arg(n++);
        server.onGet(path, c.response);
        const QUrl url = image(path);
        EXPECT_TRUE(fetch(*manager, url).isEmpty()) << "nothing to show";
        EXPECT_FALSE(QFile::exists(fileOf(url))) << "nothing cached on disk";
        EXPECT_TRUE(manager->cachedUrl(url).isEmpty()) << "nothing cached in memory";
    }
    manager->waitForDiskWork();
    // Hidden files are listed too, so no temporary file from a rejected download may remain.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(ImageCacheFormatTest, RecognisesCompleteImages)
{
    const QByteArray png = pngImage(3, 3);
    // A GIF header, filler, and a final ";" byte that the "cut short" case chops off.
    const QByteArray gif = QByteArray("GIF89a") + QByteArray(20, '\1') + ";";
    // Built with an explicit length because the size field starts as zero bytes. It is then set
    // little-endian to the total size minus 8, so chopping 3 bytes leaves the body shorter than it
    // declares.
    QByteArray webp("RIFF\0\0\0\0WEBPVP8 ", 16);
    webp += QByteArray(20, '\2');
    qToLittleEndian<quint32>(quint32(webp.size() - 8), webp.data() + 4);
    // Cut at 40 characters, this text loses its closing tag.
    const QByteArray svg = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>\n";
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool complete;
    };
    const QList<Case> cases {
        { "PNG", png, true },
        { "PNG cut short", png.left(png.size() - 1), false },
        { "JPEG", QByteArray::fromHex("ffd8ffe0") + QByteArray(40, '\1') + QByteArray::fromHex("ffd9"),
            true },
        { "GIF", gif, true },
        { "GIF cut short", gif.chopped(1), false },
        { "WebP", webp, true },
        { "WebP cut short", webp.chopped(3), false },
        { "SVG", svg, true },
        { "SVG cut short", svg.left(40), false },
        { "HTML", "<!DOCTYPE html><html></html>", false },
        { "JSON", R"({"status_code":34})", false },
        { "nothing", QByteArray(), false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ImageCacheFormat::isCompleteImage(c.bytes), c.complete) << c.name;
}

TEST_F(ImageCacheManagerTest, TruncatedDiskCopyIsNeverServed)
{
    const QByteArray full = pngImage(10, 10);
    server.onGet(QStringLiteral("/p.png"), FakeResponse::text(full, "image/png"));
    auto manager = make();
    const QUrl url = image(QStringLiteral("/p.png"));
    // A copy cut short (as a crash during a write in place would leave it), fresh by date.
    writeFile(fileOf(url), full.left(full.size() / 2), now);

    // The copy is fresh by date but incomplete, so the request treats it as missing and downloads.
    EXPECT_EQ(fetch(*manager, url), QUrl::fromLocalFile(fileOf(url)));
    EXPECT_EQ(server.requestCount(QStringLiteral("/p.png")), 1) << "downloaded again";
    EXPECT_EQ(readFile(fileOf(url)), full) << "and replaced";
}

TEST_F(ImageCacheManagerTest, WritesReplaceFilesAtomically)
{
    auto manager = make();
    const QUrl url(QStringLiteral("http://x/a.png"));
    manager->saveToDisk(pngImage(1, 1), url);
    manager->waitForDiskWork();
    const quint64 first = inodeOf(fileOf(url));
    ASSERT_NE(first, 0u);

    // A new file is written beside the old one and renamed over it: readers
    // see the old bytes or the new ones, never a part.
    manager->saveToDisk(pngImage(5, 5), url);
    manager->waitForDiskWork();
    // A different inode shows that a new file was renamed into place rather than the old one being
    // rewritten.
    EXPECT_NE(inodeOf(fileOf(url)), first);
    EXPECT_EQ(readFile(fileOf(url)), pngImage(5, 5));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file is left";
}

TEST_F(ImageCacheManagerTest, DiskCopyIsServedAndKeptInMemory)
{
    server.onGet(QStringLiteral("/d.png"), FakeResponse::text(pngImage(2, 2), "image/png"));
    auto manager = make();
    const QUrl url = image(QStringLiteral("/d.png"));
    // Six days old, within the seven-day limit, so it is served from disk without the network.
    writeFile(fileOf(url), pngImage(7, 7), now.addDays(-6));

    EXPECT_EQ(fetch(*manager, url), QUrl::fromLocalFile(fileOf(url)));
    EXPECT_EQ(server.requestCount(QStringLiteral("/d.png")), 0);
    EXPECT_EQ(manager->cachedUrl(url), QUrl::fromLocalFile(fileOf(url)));

    // A copy the view could not decode is skipped for the network.
    EXPECT_EQ(fetch(*manager, url, ImageCacheManager::Lookup::networkOnly), QUrl::fromLocalFile(fileOf(url)));
    // networkOnly downloads even though the disk copy is fresh, and the download replaces that
    // copy.
    EXPECT_EQ(server.requestCount(QStringLiteral("/d.png")), 1);
    EXPECT_EQ(readFile(fileOf(url)), pngImage(2, 2));
}

TEST_F(ImageCacheManagerTest, CancelledRequestStopsItsDownload)
{
    FakeResponse slow = FakeResponse::text(pngImage(4, 4), "image/png");
    slow.delayMs = 400;
    server.onGet(QStringLiteral("/c.png"), slow);
    auto manager = make();
    const QUrl url = image(QStringLiteral("/c.png"));

    std::unique_ptr<ImageCacheRequest> kept(manager->request(url));
    // Two requests for one address share one download.
    std::unique_ptr<ImageCacheRequest> dropped(manager->request(url));
    ASSERT_TRUE(waitUntil([&] { return server.requestCount(QStringLiteral("/c.png")) == 1; }, kEventually));
    // Destroying a request withdraws it; the download stays because `kept` still waits on it.
    dropped.reset();
    EXPECT_EQ(manager->downloadsInFlight(), 1) << "another request still waits";
    ASSERT_TRUE(waitUntil([&] { return kept->isFinished(); }, kEventually));
    EXPECT_EQ(kept->result(), QUrl::fromLocalFile(fileOf(url)));

    // The last interested request gone: the download stops, nothing is written.
    const QUrl other = image(QStringLiteral("/c.png?second"));
    server.onGet(QStringLiteral("/c.png"), slow);
    std::unique_ptr<ImageCacheRequest> alone(manager->request(other));
    bool finished = false;
    QObject::connect(alone.get(), &ImageCacheRequest::finished, [&] { finished = true; });
    ASSERT_TRUE(waitUntil([&] { return server.requestCount(QStringLiteral("/c.png")) == 2; }, kEventually));
    // cancel withdraws the request without destroying it, and the count of downloads in flight
    // drops to zero at once.
    alone->cancel();
    EXPECT_EQ(manager->downloadsInFlight(), 0);
    // 600 ms outlasts the 400 ms delay, so a download left running would have ended and written
    // its file by now.
    pumpEvents(600);
    manager->waitForDiskWork();
    EXPECT_FALSE(finished);
    EXPECT_FALSE(QFile::exists(fileOf(other)));
}

TEST_F(ImageCacheManagerTest, RequestsWithdrawnWithinTheDelayNeverReachTheNetwork)
{
    const QByteArray png = pngImage(3, 3);
    const auto row = [](int i) { return QStringLiteral("/row%1.png").arg(i); };
    for (int i = 0; i < 20; ++i)
        server.onGet(row(i), FakeResponse::text(png, "image/png"));
    // Each download waits 600 ms before starting, and a request withdrawn within that time never
    // starts one.
    auto manager = make([](ImageCacheManager::Options &o) { o.downloadDelayMs = 600; });

    // A list scrolled past: each row's logo is asked for, then replaced by
    // the next row's; the last row stays on screen.
    std::unique_ptr<ImageCacheRequest> shown;
    for (int i = 0; i < 20; ++i) {
        // reset destroys the previous row's request as the next one is made. The rows are pumped
        // roughly 2 ms each, well inside the delay, so only row 19's wait runs out.
        shown.reset(manager->request(image(row(i))));
        pumpEvents(2);
    }
    ASSERT_TRUE(waitUntil([&] { return shown->isFinished(); }, kEventually));
    EXPECT_EQ(shown->result(), QUrl::fromLocalFile(fileOf(image(row(19)))));
    EXPECT_EQ(server.requestCount(row(19)), 1);
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(server.requestCount(row(i)), 0) << "row " << i << " was scrolled past";
    // Neither the queue nor the network holds anything afterwards: the withdrawn rows left no
    // waiting entry behind.
    EXPECT_EQ(manager->downloadsWaiting(), 0);
    EXPECT_EQ(manager->downloadsInFlight(), 0);
}

TEST_F(ImageCacheManagerTest, AHostWhoseNameDoesNotResolveIsNotAskedAgainForAWhile)
{
    // ".invalid" never resolves. After the first failure the other logos of
    // the host fail without a download while the failure is remembered, and
    // are downloaded (and fail again) once it is not.
    const struct
    {
        int unresolvedHostMs;
        bool downloadsAgain;
    } cases[] = { { 60000, false }, { 0, true } };
    for (const auto &c : cases) {
        auto manager = make([&](ImageCacheManager::Options &o) {
            o.downloadDelayMs = 0;
            o.unresolvedHostMs = c.unresolvedHostMs;
        });
        // The first request fails with an empty URL and, in the first case, leaves the host
        // remembered.
        EXPECT_EQ(fetch(*manager, QUrl(QStringLiteral("http://zumli-logos.invalid/first.png"))), QUrl());

        std::unique_ptr<ImageCacheRequest> next(
            manager->request(QUrl(QStringLiteral("http://zumli-logos.invalid/next.png"))));
        // Counted, not watched: a failed lookup can start and end between two
        // looks at the downloads in flight.
        const int startedBefore = manager->downloadsStarted();
        ASSERT_TRUE(waitUntil([&] { return next->isFinished(); }, kEventually));
        EXPECT_EQ(next->result(), QUrl());
        EXPECT_EQ(manager->downloadsStarted() > startedBefore, c.downloadsAgain) << "remembered for " << c.unresolvedHostMs << " ms";
        // Another host is not held back.
        server.onGet(QStringLiteral("/logo.png"), FakeResponse::text(pngImage(2, 2), "image/png"));
        EXPECT_EQ(fetch(*manager, image(QStringLiteral("/logo.png"))),
            QUrl::fromLocalFile(fileOf(image(QStringLiteral("/logo.png")))));
    }
}

// At most the limit of downloads run at once, and each one that ends hands
// its place to the address asked for first among those waiting for one.
// Which addresses take the first places depends on which disk lookups end
// first (they run two at a time, on threads a loaded machine may hold
// back), so the test reads which did and decides from there. Every answer
// waits for its own gate: the test alone decides when a download ends.
TEST_F(ImageCacheManagerTest, AtMostTheLimitDownloadAtOnceInTheOrderAsked)
{
    constexpr int kAsked = 12;
    constexpr int kLimit = 2;
    const auto path = [](int i) { return QStringLiteral("/q%1.png").arg(i); };
    // "/q7.png" gives "7.png" after mid(2) and "7" after chopped(4), so 7; two-digit numbers work
    // the same way.
    const auto number = [](const QString &path) { return path.mid(2).chopped(4).toInt(); };
    // (Gates dropped unopened at the end let any answer still held go.)
    std::vector<std::promise<void>> gates(kAsked);
    for (int i = 0; i < kAsked; ++i) {
        // Each handler blocks on its gate's shared future until the test sets that promise, so no
        // download ends before the test lets it.
        server.onGet(path(i), [opened = gates[i].get_future().share()](const FakeRequest &) {
            opened.wait();
            return FakeResponse::text(pngImage(2, 2), "image/png");
        });
    }
    auto manager = make([](ImageCacheManager::Options &o) {
        o.downloadDelayMs = 0;
        o.maxDownloads = kLimit;
    });

    // Asked for in one go, as a page of tiles asks (within a millisecond or
    // two).
    std::vector<std::unique_ptr<ImageCacheRequest>> requests;
    for (int i = 0; i < kAsked; ++i)
        requests.emplace_back(manager->request(image(path(i))));
    const auto served = [&] {
        QStringList paths;
        for (const FakeRequest &request : server.requests())
            paths << request.path;
        return paths;
    };
    // Every disk lookup missed: the limit downloads, the others wait.
    ASSERT_TRUE(waitUntil(
        [&] { return manager->downloadsWaiting() == kAsked - kLimit && served().size() == kLimit; },
        kEventually))
        << manager->downloadsWaiting() << " waiting, served " << served().join(u' ').toStdString();
    QStringList inFlight = served();
    QStringList waiting;
    // The waiting list keeps the order in which the addresses were asked, which is the order in
    // which they must start.
    for (int i = 0; i < kAsked; ++i) {
        if (!inFlight.contains(path(i)))
            waiting << path(i);
    }

    // One download at a time ends (the older or the newer of the two in
    // turn): the first asked of those waiting, and only it, takes its place.
    for (int step = 0; !waiting.isEmpty(); ++step) {
        // step % 2 alternates between the older entry and the one that started last, since each
        // new start is appended at the end.
        const QString ending = inFlight.takeAt(step % kLimit);
        const int index = number(ending);
        // Opening this gate lets that download finish, which frees one place.
        gates[index].set_value();
        const qsizetype before = served().size();
        ASSERT_TRUE(waitUntil([&] { return requests[index]->isFinished() && served().size() > before; },
            kEventually))
            << ending.toStdString() << " did not end or no download took its place";
        // The new server requests must be exactly the first waiting path: a second start, or a
        // different path, fails here.
        ASSERT_EQ(served().mid(before).join(u' ').toStdString(), waiting.first().toStdString())
            << "took the place of " << ending.toStdString() << "; waiting were "
            << waiting.join(u' ').toStdString();
        EXPECT_EQ(manager->downloadsInFlight(), kLimit);
        inFlight << waiting.takeFirst();
    }

    // Releases the last two downloads so that every request ends.
    for (const QString &last : inFlight)
        gates[number(last)].set_value();
    ASSERT_TRUE(waitUntil(
        [&] {
            return std::all_of(
                requests.begin(), requests.end(), [](const auto &r) { return r->isFinished(); });
        },
        kEventually));
    for (int i = 0; i < kAsked; ++i)
        EXPECT_EQ(requests[i]->result(), QUrl::fromLocalFile(fileOf(image(path(i)))));
    // Twelve requests and twelve downloads, so none was repeated.
    EXPECT_EQ(served().size(), kAsked);
    EXPECT_EQ(manager->downloadsInFlight(), 0);
    EXPECT_EQ(manager->downloadsWaiting(), 0);
}

TEST_F(ImageCacheManagerTest, DownloadWithdrawnAsItFailsReportsNoSecondError)
{
    // A server that takes the connection and closes it without an answer:
    // the download fails on its own, without an HTTP status.
    QTcpServer closing;
    // Listens on a free local port but never answers; the wait below aborts each connection.
    ASSERT_TRUE(closing.listen(QHostAddress::LocalHost));
    auto manager = make([](ImageCacheManager::Options &o) { o.downloadDelayMs = 0; });
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/gone.png").arg(closing.serverPort()));
    MessageCapture messages;

    std::unique_ptr<ImageCacheRequest> request(manager->request(url));
    bool finished = false;
    QObject::connect(request.get(), &ImageCacheRequest::finished, [&] { finished = true; });
    // Found through the object tree: the manager's network access manager and its reply, once the
    // download has started.
    QNetworkReply *reply = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            if (auto *network = manager->findChild<QNetworkAccessManager *>())
                reply = network->findChild<QNetworkReply *>();
            return reply != nullptr;
        },
        kEventually));
    // The view goes away the moment its download fails.
    bool failed = false;
    // Destroying the request inside the error signal withdraws it at the very moment the download
    // fails.
    QObject::connect(reply, &QNetworkReply::errorOccurred, [&] {
        failed = true;
        request.reset();
    });
    ASSERT_TRUE(waitUntil(
        [&] {
            // Accepts each pending connection and aborts it, which makes the reply fail without an
            // HTTP status.
            while (QTcpSocket *socket = closing.nextPendingConnection()) {
                socket->abort();
                socket->deleteLater();
            }
            return failed;
        },
        kEventually));
    pumpEvents(100);
    // No message containing this text may be logged when the failure and the withdrawal coincide.
    EXPECT_EQ(messages.count(QStringLiteral("must only be called once")), 0)
        << messages.messages().join('\n').toStdString();
    // The withdrawn request never reports that it finished.
    EXPECT_FALSE(finished);
    EXPECT_EQ(manager->downloadsInFlight(), 0);
}

TEST_F(ImageCacheManagerTest, ManagerGoneWhileDownloading)
{
    FakeResponse slow = FakeResponse::text(pngImage(4, 4), "image/png");
    slow.delayMs = 300;
    server.onGet(QStringLiteral("/g.png"), slow);
    auto manager = make();
    std::unique_ptr<ImageCacheRequest> first(manager->request(image(QStringLiteral("/g.png"))));
    std::unique_ptr<ImageCacheRequest> second(manager->request(image(QStringLiteral("/g.png"))));
    ASSERT_TRUE(waitUntil([&] { return server.requestCount(QStringLiteral("/g.png")) == 1; }, kEventually));
    // Destroys the manager while its single download is still held back by the 300 ms delay.
    manager.reset();
    // 400 ms outlasts that delay, and the request must not finish once its manager is gone.
    pumpEvents(400);
    EXPECT_FALSE(first->isFinished());
    first.reset(); // outlives its manager without harm
    // The second request is cancelled rather than destroyed, covering the other way out after the
    // manager is gone.
    second->cancel();
}

TEST_F(ImageCacheManagerTest, WithoutDiskFolderTheAddressIsDrawnDirectly)
{
    server.onGet(QStringLiteral("/n.png"), FakeResponse::text(pngImage(2, 2), "image/png"));
    auto manager = make([](ImageCacheManager::Options &o) { o.diskFolder.clear(); });
    const QUrl url = image(QStringLiteral("/n.png"));
    // With no folder, the request answers with the original address itself and nothing is
    // downloaded.
    EXPECT_EQ(fetch(*manager, url), url);
    EXPECT_EQ(server.requestCount(QStringLiteral("/n.png")), 0);
    EXPECT_FALSE(manager->loadFromDisk(url));
    EXPECT_EQ(manager->diskCacheSize(), 0);
}

TEST_F(ImageCacheManagerTest, ClearEmptiesMemoryAndFolder)
{
    server.onGet(QStringLiteral("/e.png"), FakeResponse::text(pngImage(2, 2), "image/png"));
    auto manager = make();
    const QUrl url = image(QStringLiteral("/e.png"));
    fetch(*manager, url);
    ASSERT_GT(manager->diskCacheSize(), 0);
    manager->clearCache();
    // Memory is already empty when clearCache returns; the disk part is awaited before the size is
    // checked.
    EXPECT_TRUE(manager->cachedUrl(url).isEmpty());
    manager->waitForDiskWork();
    EXPECT_EQ(manager->diskCacheSize(), 0);
    EXPECT_TRUE(QFileInfo(folder).isDir()) << "the folder is created again";
}

} // namespace

TEST_F(ImageCacheManagerTest, EndlessDownloadsStopAtTheSizeBoundOrTheWholeTimeLimit)
{
    const QByteArray png = pngImage(8, 8);
    // The first 33 bytes of the PNG are its 8-byte signature and its 25-byte IHDR chunk (4 + 4 +
    // 13 + 4), so the body starts like an image; the 4-byte pattern follows.
    FakeResponse endless = FakeResponse::endless(png.left(33), "\x01\x02\x03\x04");
    endless.contentType = "image/png";
    // Data keeps flowing (no idle time-out) but never ends.
    FakeResponse trickle = endless;
    trickle.trickleBytes = 64;
    // 64 bytes every 50 ms is 1280 bytes a second, so reaching 1 MiB would take about 819 s. Only
    // the 1000 ms limit on the whole download can stop it within the wait.
    trickle.trickleIntervalMs = 50;
    // Only the bound under test can stop a download within the wait: the
    // bounds not under test lie far beyond it.
    constexpr int kNever = 600000;
    struct Case
    {
        const char *name;
        FakeResponse response;
        int wholeTimeoutMs;
    };
    // Sent with "Content-Encoding: gzip": inflates far past Qt's safety
    // ratio, which fails the reply on its own.
    FakeResponse bomb = endless;
    bomb.gzip = true;
    const Case cases[] = {
        { "past the size bound", endless, kNever },
        { "past the whole time limit", trickle, 1000 },
        { "inflating without end", bomb, kNever },
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh manager for each case, with a 1 MiB size bound and an idle time-out that never
        // fires.
        auto manager = make([&c](ImageCacheManager::Options &o) {
            o.maxDownloadBytes = MiB;
            o.downloadTimeoutMs = kNever;
            o.downloadWholeTimeoutMs = c.wholeTimeoutMs;
        });
        const QString path = QStringLiteral("/endless%1.png").arg(n++);
        server.onGet(path, c.response);
        const QUrl url = image(path);
        std::unique_ptr<ImageCacheRequest> request(manager->request(url));
        QElapsedTimer waited;
        waited.start();
        ASSERT_TRUE(waitUntil([&] { return request->isFinished(); }, kEventually))
            << "still downloading after " << waited.elapsed() << " ms (" << server.requestCount(path)
            << " request(s) served, " << manager->downloadsInFlight() << " download(s) in flight)";
        EXPECT_TRUE(request->result().isEmpty()) << "nothing to show";
        // One server request: a stopped download is not retried.
        EXPECT_EQ(server.requestCount(path), 1);
        EXPECT_FALSE(QFile::exists(fileOf(url))) << "nothing cached on disk";
        EXPECT_TRUE(manager->cachedUrl(url).isEmpty()) << "nothing cached in memory";
    }
}
