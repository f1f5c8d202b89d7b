/*
 * Checks TextBounds, which keeps text within a UTF-16 length. cut and bound shorten a string
 * without leaving half of a surrogate pair. Each catalogue record read back through fromJson has
 * its titles, names and descriptions held to nameLength or descriptionLength. bounded copies a
 * list of channels only when one of them needs cutting. The overlong fixtures in the anonymous
 * namespace are shared by these tests.
 */
#include "shared/model/TextBounds.h"
#include "shared/model/Category.h"
#include "shared/model/Channel.h"
#include "shared/model/Episode.h"
#include "shared/model/Movie.h"
#include "shared/model/Series.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Five million units, far above any name bound, so every name field given this value must come
// back cut.
const QString overlongName(5'000'000, u'n');
// Five times the description bound, so each description field must come back at exactly
// descriptionLength.
const QString overlongText(TextBounds::descriptionLength * 5, u'd');

} // namespace

TEST(TextBounds, CutsAtTheBoundAndNeverInsideASurrogatePair)
{
    // One code point stored as a high and a low surrogate. In "a pair across the bound", "abcd"
    // plus this face is 6 units and the bound of 5 falls between the halves, so the whole pair is
    // dropped and the result is 4 units long.
    const QString face = u"\U0001F600"_s; // two UTF-16 units
    struct Case
    {
        const char *what;
        QString text;
        qsizetype length;
        QString expected;
    };
    const Case cases[] {
        { "shorter", u"Kanal D"_s, 10, u"Kanal D"_s },
        { "exactly the bound", u"abcde"_s, 5, u"abcde"_s },
        { "longer", u"abcdef"_s, 5, u"abcde"_s },
        { "a pair across the bound", u"abcd"_s + face, 5, u"abcd"_s },
        { "a pair within the bound", u"abc"_s + face + u"z"_s, 5, u"abc"_s + face },
        { "empty", QString(), 5, QString() },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // cut returns a shortened copy; bound shortens in place and returns true only when it
        // changed the text, which here is every case whose expected text differs from the input.
        EXPECT_EQ(TextBounds::cut(c.text, c.length), c.expected);
        QString inPlace = c.text;
        EXPECT_EQ(TextBounds::bound(inPlace, c.length), c.text != c.expected);
        EXPECT_EQ(inPlace, c.expected);
    }
}

// Each record read back from its stored form: every title, name and
// description within its bound, the other fields as they were.
TEST(TextBounds, StoredRecordsReadBackWithinTheirBounds)
{
    Movie movie;
    movie.id = u"m1"_s;
    movie.name = overlongName;
    movie.streamType = u"movie"_s;
    movie.streamId = 1;
    movie.genre = overlongName;
    movie.director = overlongName;
    movie.cast = overlongText;
    movie.plot = overlongText;
    // 5000 units, still well over the name bound, yet the URL must come back unchanged.
    movie.streamURL = QString(5000, u'u'); // an address is no title: left whole
    // The bounds are checked on the record as it comes back from fromJson(toJson()), the path a
    // stored record takes.
    const Movie movieBack = Movie::fromJson(movie.toJson());
    EXPECT_EQ(movieBack.name.size(), TextBounds::nameLength);
    EXPECT_EQ(movieBack.genre->size(), TextBounds::nameLength);
    EXPECT_EQ(movieBack.director->size(), TextBounds::nameLength);
    EXPECT_EQ(movieBack.cast->size(), TextBounds::descriptionLength);
    EXPECT_EQ(movieBack.plot->size(), TextBounds::descriptionLength);
    EXPECT_EQ(movieBack.streamURL, movie.streamURL);

    Series series;
    series.id = u"s1"_s;
    series.name = overlongName;
    series.streamType = u"series"_s;
    series.plot = overlongText;
    series.cast = overlongText;
    const Series seriesBack = Series::fromJson(series.toJson());
    EXPECT_EQ(seriesBack.name.size(), TextBounds::nameLength);
    EXPECT_EQ(seriesBack.plot->size(), TextBounds::descriptionLength);
    EXPECT_EQ(seriesBack.cast->size(), TextBounds::descriptionLength);

    Channel channel;
    channel.id = u"c1"_s;
    channel.name = overlongName;
    channel.streamType = u"live"_s;
    channel.categoryName = overlongName;
    const Channel channelBack = Channel::fromJson(channel.toJson());
    EXPECT_EQ(channelBack.name.size(), TextBounds::nameLength);
    EXPECT_EQ(channelBack.categoryName->size(), TextBounds::nameLength);

    Episode episode;
    episode.id = u"e1"_s;
    episode.title = overlongName;
    episode.containerExtension = u"mkv"_s;
    // emplace creates the optional info before its plot is set, so the nested description is
    // bounded too.
    episode.info.emplace().plot = overlongText;
    const Episode episodeBack = Episode::fromJson(episode.toJson());
    EXPECT_EQ(episodeBack.title.size(), TextBounds::nameLength);
    ASSERT_TRUE(episodeBack.info);
    EXPECT_EQ(episodeBack.info->plot->size(), TextBounds::descriptionLength);

    Category category;
    category.id = u"k1"_s;
    category.categoryId = u"1"_s;
    category.categoryName = overlongName;
    EXPECT_EQ(Category::fromJson(category.toJson()).categoryName.size(), TextBounds::nameLength);
}

TEST(TextBounds, AListIsCopiedOnlyWhenARecordNeedsCutting)
{
    QList<Channel> channels(3);
    for (qsizetype i = 0; i < channels.size(); ++i) {
        channels[i].id = QString::number(i);
        channels[i].name = u"Kanal %1"_s.arg(i);
    }
    // Nothing exceeds a bound here, so bounded must hand back the same implicitly shared data
    // without copying.
    const QList<Channel> sound = TextBounds::bounded(channels);
    EXPECT_TRUE(sound.isSharedWith(channels));

    // The non-const operator[] detaches channels from sound before writing, so the overlong name
    // goes only into channels.
    channels[1].name = overlongName;
    const QList<Channel> cut = TextBounds::bounded(channels);
    EXPECT_EQ(cut.at(1).name.size(), TextBounds::nameLength);
    EXPECT_EQ(cut.at(0).name, u"Kanal 0"_s);
    EXPECT_EQ(cut.at(2).name, u"Kanal 2"_s);
    EXPECT_EQ(channels.at(1).name.size(), overlongName.size()) << "the caller's list is left as it was";
}
