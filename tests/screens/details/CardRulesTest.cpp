/*
 * Checks the pure rules that turn a film or channel record into what a card shows: the poster
 * address, rating text, year, watch-progress fraction, channel initials, live marker and logo
 * address. Each test feeds a table of inputs, or a short run of field changes, straight to a
 * CardRules function and compares the result, with no model or store involved.
 */
#include "app/screens/details/CardRules.h"
#include "shared/model/Channel.h"
#include "shared/model/Movie.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Maps a null C string to an absent optional and anything else, "" included, to a present QString,
// so the tables can tell a missing field from an empty one.
std::optional<QString> text(const char *value)
{
    return value ? std::optional<QString>(QString::fromUtf8(value)) : std::nullopt;
}

// A present cover wins even when it is "" and hides the icon; the icon is used only when the cover
// is absent; a cover that is no address gives "".
TEST(CardRulesTest, PosterTakesAPresentCoverEvenWhenItIsEmpty)
{
    const struct
    {
        const char *cover;
        const char *icon;
        const char *poster;
    } cases[] = {
        { "http://img/c.jpg", "http://img/i.jpg", "http://img/c.jpg" },
        { nullptr, "http://img/i.jpg", "http://img/i.jpg" },
        { "", "http://img/i.jpg", "" },
        { nullptr, nullptr, "" },
        { "not an address", nullptr, "" },
    };
    for (const auto &c : cases) {
        Movie movie;
        movie.cover = text(c.cover);
        movie.streamIcon = text(c.icon);
        // The trace prints the cover, or "(none)" for the case where it is absent.
        EXPECT_EQ(CardRules::moviePosterAddress(movie), QString::fromUtf8(c.poster))
            << (c.cover ? c.cover : "(none)");
    }
}

// 4.26 rounds to "4.3" and whole numbers keep ".0"; zero, negatives, an absent value and NaN all
// give an empty string, so no rating shows.
TEST(CardRulesTest, RatingShowsOneDecimalOnlyWhenPositive)
{
    EXPECT_EQ(CardRules::ratingText(4.26), u"4.3"_s);
    EXPECT_EQ(CardRules::ratingText(3), u"3.0"_s);
    EXPECT_EQ(CardRules::ratingText(7.0), u"7.0"_s);
    EXPECT_EQ(CardRules::ratingText(0), QString());
    EXPECT_EQ(CardRules::ratingText(-1), QString());
    EXPECT_EQ(CardRules::ratingText(std::nullopt), QString());
    EXPECT_EQ(CardRules::ratingText(std::nan("")), QString());
}

// With no release date the year is empty; "2019-05-12" gives its first four characters and a date
// shorter than four, such as "19", passes whole.
TEST(CardRulesTest, YearIsTheFirstFourCharactersOrTheWholeShortDate)
{
    Movie movie;
    EXPECT_EQ(CardRules::yearText(movie), QString());
    movie.releaseDate = u"2019-05-12"_s;
    EXPECT_EQ(CardRules::yearText(movie), u"2019"_s);
    movie.releaseDate = u"19"_s;
    EXPECT_EQ(CardRules::yearText(movie), u"19"_s);
}

// Both bounds are exclusive: 72 of 7200 is exactly 1 % and 6840 of 7200 exactly 95 %, and neither
// gets a bar, while 3600 of 7200 gives 0.5. A missing side, a duration of zero or below, or a NaN
// position gives no fraction.
TEST(CardRulesTest, ProgressBarOnlyBetweenOneAndNinetyFivePercent)
{
    const struct
    {
        std::optional<double> position;
        std::optional<double> duration;
        std::optional<double> fraction;
    } cases[] = {
        { 30, 7200, std::nullopt },
        { 72, 7200, std::nullopt }, // exactly 1 %
        { 3600, 7200, 0.5 },
        { 6840, 7200, std::nullopt }, // exactly 95 %
        { 6900, 7200, std::nullopt },
        { 100, std::nullopt, std::nullopt },
        { std::nullopt, 7200, std::nullopt },
        { 100, 0, std::nullopt },
        { 100, -5, std::nullopt },
        { std::nan(""), 7200, std::nullopt },
    };
    for (const auto &c : cases) {
        const std::optional<double> got = CardRules::progressFraction(c.position, c.duration);
        // Presence is compared first so the value is read only when both sides hold one; -1 in the
        // message marks an absent side.
        ASSERT_EQ(got.has_value(), c.fraction.has_value())
            << c.position.value_or(-1) << " of " << c.duration.value_or(-1);
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.fraction);
        }
    }
}

// " Leading" gives "" because its first word, before the leading space, is empty; "Cinemaniacs" is
// cut to eight capitals, "CINEMANI".
TEST(CardRulesTest, ChannelInitialsAreTheFirstWordInCapitalsUpToEightCharacters)
{
    const struct
    {
        const char *name;
        const char *initials;
    } cases[] = {
        { "News 24 HD", "NEWS" },
        { "Cinemaniacs", "CINEMANI" },
        { " Leading", "" },
        { "tv  8", "TV" },
        { "", "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(CardRules::channelInitials(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials))
            << c.name;
}

// The match is exact and case-sensitive: "Live", " live", "radio" and "" are all not live.
TEST(CardRulesTest, LiveMarkerOnlyForExactlyLive)
{
    Channel channel;
    for (const char *type : { "Live", "radio", " live", "" }) {
        channel.streamType = QString::fromLatin1(type);
        EXPECT_FALSE(CardRules::isLive(channel)) << type;
    }
    channel.streamType = u"live"_s;
    EXPECT_TRUE(CardRules::isLive(channel));
}

// Neither an absent icon nor an empty one gives a logo; a real address comes back unchanged.
TEST(CardRulesTest, ChannelLogoNeedsAUsableAddress)
{
    Channel channel;
    EXPECT_EQ(CardRules::channelLogoAddress(channel), QString());
    channel.streamIcon = QString();
    EXPECT_EQ(CardRules::channelLogoAddress(channel), QString());
    channel.streamIcon = u"http://logo/a.png"_s;
    EXPECT_EQ(CardRules::channelLogoAddress(channel), u"http://logo/a.png"_s);
}

} // namespace
