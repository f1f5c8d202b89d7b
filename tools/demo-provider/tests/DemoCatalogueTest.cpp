/*
 * Checks that a demo catalogue is loaded from a folder holding provider dumps, a playlist and an
 * XMLTV guide, and is then queried by list, category and id. Each test writes files into a
 * temporary directory and loads them with DemoCatalogue::load. It then reads them back through
 * list, count, film, series, guide, gzipGuide and playlist. Load errors come out as
 * std::runtime_error. The last test drives generatedFolder, which builds a day's catalogue in a
 * cache folder once and deletes the previous day's folder when the date moves on.
 */
#include "tools/demo-provider/DemoCatalogue.h"

#include "bench/generator/BenchGenerator.h"
#include "shared/providers/XMLTVGzipInflater.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using List = DemoCatalogue::List;

namespace {

// ASSERT_TRUE here returns only from this helper, not from the calling test, so a failed open
// leaves the file missing and a later load or check reports it.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QJsonArray array(const QByteArray &json)
{
    // A parse error or a document that is not an array gives an empty array, so a size check then
    // fails rather than the test crashing.
    return QJsonDocument::fromJson(json).array();
}

QByteArray inflate(const QByteArray &gzip)
{
    QByteArray out;
    XMLTVGzipInflater inflater;
    // Inflated pieces are appended in the order they arrive, and finish is called after the single
    // feed, before the bytes are returned.
    inflater.feed(gzip, [&out](QByteArrayView piece) { out.append(piece); });
    inflater.finish();
    return out;
}

} // namespace

TEST(DemoCatalogue, AFolderOfDumpsIsServedAsItIs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A dump keeps its own formatting; an element that is not an object stays
    // in the whole list but no id or category picks it out.
    const QByteArray films
        = R"([{"stream_id":"7","name":"A","category_id":"3"},17,)"
          R"({"stream_id":8,"name":"B","category_id":3},{"stream_id":9,"name":"C","category_id":"4"}])";
    write(dir.filePath(QStringLiteral("vod_streams.json")), films);
    write(dir.filePath(QStringLiteral("playlist.m3u")),
        "#EXTM3U\n#EXTINF:-1,X\nhttp://elsewhere.example/x.ts\n");
    write(dir.filePath(QStringLiteral("xmltv.xml")), "<tv></tv>\n");

    DemoCatalogue catalogue = DemoCatalogue::load(dir.path());
    EXPECT_EQ(catalogue.list(List::VodStreams), films);
    // The array has four elements, but the count is 3: the bare 17 stays in the whole list and is
    // not counted.
    EXPECT_EQ(catalogue.count(List::VodStreams), 3);
    // Category 3 matches both the text "3" of A and the number 3 of B, while C, in category 4, and
    // the bare 17 are left out.
    const QJsonArray inThree = array(catalogue.list(List::VodStreams, QStringLiteral("3")));
    ASSERT_EQ(inThree.size(), 2); // ids as texts and as numbers alike
    EXPECT_EQ(inThree[0].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("A"));
    EXPECT_EQ(inThree[1].toObject().value(QStringLiteral("name")).toString(), QStringLiteral("B"));
    // An unknown category gives an empty JSON array, not an error.
    EXPECT_EQ(catalogue.list(List::VodStreams, QStringLiteral("99")), "[]");
    ASSERT_TRUE(catalogue.film(8));
    EXPECT_EQ(catalogue.film(8)->value(QStringLiteral("name")).toString(), QStringLiteral("B"));
    // 17 appears only as a bare number, never as an object with that stream_id, so no film is
    // found.
    EXPECT_FALSE(catalogue.film(17));
    // Missing lists answer as empty ones.
    EXPECT_EQ(catalogue.list(List::LiveStreams), "[]");
    // No series.json was written, so the count is 0 and no series is found by id.
    EXPECT_EQ(catalogue.count(List::Series), 0);
    EXPECT_FALSE(catalogue.series(1));
    // The gzip guide is made from the plain one.
    EXPECT_EQ(inflate(catalogue.gzipGuide()), "<tv></tv>\n");
    // Addresses of another provider stay as they are.
    catalogue.rewritePanelAddress(
        QStringLiteral("http://127.0.0.1:1234"), QStringLiteral("u"), QStringLiteral("p"));
    // Rewriting leaves this entry untouched because it points at another host.
    EXPECT_TRUE(catalogue.playlist().contains("http://elsewhere.example/x.ts"));
}

TEST(DemoCatalogue, AGzipGuideAloneIsInflatedAndABrokenOneIsAnError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString gz = dir.filePath(QStringLiteral("xmltv.xml.gz"));
    // Only a gzip guide is written, so the plain guide that the checks read can only come from
    // inflating it.
    BenchGenerator::writeXmltv(gz, 2, 1, true);
    const DemoCatalogue catalogue = DemoCatalogue::load(dir.path());
    EXPECT_TRUE(catalogue.guide().startsWith("<?xml"));
    EXPECT_TRUE(catalogue.guide().endsWith("</tv>\n"));
    // No playlist file was written, so hasPlaylist reports false and load still succeeds.
    EXPECT_FALSE(catalogue.hasPlaylist());

    QFile file(gz);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    // Cutting the gzip file in half leaves a stream that cannot be inflated to its end, and load
    // throws rather than serving part of a guide.
    write(gz, whole.left(whole.size() / 2));
    EXPECT_THROW(DemoCatalogue::load(dir.path()), std::runtime_error);
}

TEST(DemoCatalogue, FoldersWithoutACatalogueOrWithBrokenListsAreErrors)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_THROW(DemoCatalogue::load(dir.filePath(QStringLiteral("missing"))), std::runtime_error);
    // A folder that does not exist and a folder with no files both throw.
    EXPECT_THROW(DemoCatalogue::load(dir.path()), std::runtime_error); // empty
    // series.json holds an object, not an array, and the error message has to name the file so the
    // broken dump can be found.
    write(dir.filePath(QStringLiteral("series.json")), R"({"user_info":{"auth":0}})");
    try {
        DemoCatalogue::load(dir.path());
        FAIL() << "an object where a list belongs was accepted";
    } catch (const std::runtime_error &e) {
        EXPECT_NE(std::string(e.what()).find("series.json"), std::string::npos) << e.what();
    }
}

TEST(DemoCatalogue, AGeneratedCatalogueIsWrittenOnceADayAndPointsAtTheProvider)
{
    QTemporaryDir cache;
    ASSERT_TRUE(cache.isValid());
    int files = 0;
    const QDate today(2026, 3, 10);
    const QString folder
        = DemoCatalogue::generatedFolder(cache.path(), 0.001, today, [&files](const QString &) { ++files; });
    EXPECT_EQ(files, 9);
    // A second call on the same day returns the same folder.
    EXPECT_EQ(
        DemoCatalogue::generatedFolder(cache.path(), 0.001, today, [&files](const QString &) { ++files; }),
        folder);
    EXPECT_EQ(files, 9); // the second time reads what is there

    DemoCatalogue catalogue = DemoCatalogue::load(folder);
    const auto sizes = BenchGenerator::CatalogueSizes::atScale(0.001);
    EXPECT_EQ(catalogue.count(List::LiveStreams), sizes.liveStreams);
    EXPECT_EQ(catalogue.count(List::VodStreams), sizes.vodStreams);
    EXPECT_EQ(catalogue.count(List::Series), sizes.series);
    EXPECT_EQ(catalogue.count(List::LiveCategories), BenchGenerator::kDefaultLiveCategories);
    // The guide starts the day before, so it covers now.
    EXPECT_TRUE(catalogue.guide().contains("start=\"20260309"));

    catalogue.rewritePanelAddress(
        QStringLiteral("http://127.0.0.1:4321"), QStringLiteral("me"), QStringLiteral("p&w"));
    const QByteArray playlist = catalogue.playlist();
    // After rewriting, neither the generator's panel address nor its username is left anywhere in
    // the playlist.
    EXPECT_FALSE(playlist.contains(BenchGenerator::panelAddress().toUtf8()));
    EXPECT_FALSE(playlist.contains(BenchGenerator::panelUsername().toUtf8()));
    // The & of the password is percent-encoded as %26, both in the guide address of the header and
    // in every stream path.
    EXPECT_TRUE(
        playlist.contains("x-tvg-url=\"http://127.0.0.1:4321/xmltv.php?username=me&password=p%26w\""));
    EXPECT_TRUE(playlist.contains("\nhttp://127.0.0.1:4321/live/me/p%26w/"));
    EXPECT_TRUE(playlist.contains("\nhttp://127.0.0.1:4321/movie/me/p%26w/"));
    EXPECT_TRUE(playlist.contains("\nhttp://127.0.0.1:4321/series/me/p%26w/"));

    // The next day replaces the catalogue of the day before.
    const QString next = DemoCatalogue::generatedFolder(cache.path(), 0.001, today.addDays(1));
    EXPECT_NE(next, folder);
    // Moving on by one day gives a new folder and deletes the old one.
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo::exists(next));
}
