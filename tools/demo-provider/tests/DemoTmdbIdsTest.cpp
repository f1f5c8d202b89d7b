#include "tools/demo-provider/DemoTmdbIds.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

DemoCatalogue tmdbIdsCatalogue(const QByteArray &films, const QByteArray &series)
{
    QTemporaryDir dir;
    for (const auto &[name, bytes] : { std::pair { "vod_streams.json", films }, { "series.json", series } }) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    return DemoCatalogue::load(dir.path());
}

} // namespace

TEST(DemoTmdbIds, ATitleGoesByTheTmdbIdItsEntryNamesElseByItsCatalogueIdAndNoTwoShareOne)
{
    // Series 1 and 3 name ids of their own (a text, a number); series 2
    // names none, nor do the blank, zero, negative and wordy ones; series
    // 1500 names none, but 1500 is series 3's TMDB id.
    const DemoCatalogue catalogue = tmdbIdsCatalogue(
        R"([{"stream_id":100,"tmdb_id":"550"},{"stream_id":101,"tmdb":""},{"stream_id":550},)"
        R"({"stream_id":102,"tmdb":550}])",
        R"([{"series_id":1,"tmdb":" 1000 "},{"series_id":2,"tmdb":""},{"series_id":3,"tmdb":1500},)"
        R"({"series_id":4,"tmdb":"0"},{"series_id":5,"tmdb":"-7"},{"series_id":6,"tmdb":"soon"},)"
        R"({"series_id":1500,"tmdb":null}])");
    const DemoTmdbIds ids(catalogue);
    using Kind = DemoTmdbIds::Kind;

    const struct
    {
        Kind kind;
        qint64 catalogueId;
        qint64 tmdbId;
    } cases[] {
        { Kind::Series, 1, 1000 },
        { Kind::Series, 2, 2 },
        { Kind::Series, 3, 1500 },
        { Kind::Series, 4, 4 },
        { Kind::Series, 5, 5 },
        { Kind::Series, 6, 6 },
        // Above every series id and TMDB id the series name.
        { Kind::Series, 1500, 1500 + 1500 },
        { Kind::Film, 100, 550 },
        { Kind::Film, 101, 101 },
        { Kind::Film, 550, 550 + 550 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.catalogueId);
        EXPECT_EQ(ids.tmdbId(c.kind, c.catalogueId), c.tmdbId);
        EXPECT_EQ(ids.catalogueId(c.kind, c.tmdbId), c.catalogueId);
    }
    // Film 102 names 550 too: the same TMDB film, which leads back to the
    // first entry naming it.
    EXPECT_EQ(ids.tmdbId(Kind::Film, 102), 550);
    // A title that names an id is not found by its catalogue id.
    EXPECT_EQ(ids.catalogueId(Kind::Series, 1), std::nullopt) << "series 1 goes by 1000";
    EXPECT_EQ(ids.catalogueId(Kind::Film, 100), std::nullopt) << "film 100 goes by 550";
    // Films and series are apart; unknown ids are nobody's.
    EXPECT_EQ(ids.catalogueId(Kind::Film, 1000), std::nullopt);
    EXPECT_EQ(ids.catalogueId(Kind::Series, 550), std::nullopt);
    EXPECT_EQ(ids.tmdbId(Kind::Series, 99), 0);
}
