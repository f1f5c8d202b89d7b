// An episode's details held apart: read, copied and replaced as an
// optional value is.

#include "shared/model/Episode.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(HeapOptionalTest, EpisodeDetailsCopyAndReplaceAsOptionalValues)
{
    Episode original;
    EXPECT_FALSE(original.info);
    EXPECT_THROW(original.info.value(), std::bad_optional_access);

    EpisodeInfo details;
    details.plot = u"Plot"_s;
    details.rating5based = 4.5;
    original.info = details;
    ASSERT_TRUE(original.info.has_value());

    // A copy holds its own details: changing one leaves the other.
    Episode copy = original;
    copy.info->plot = u"Changed"_s;
    EXPECT_EQ(original.info->plot, u"Plot"_s);
    EXPECT_EQ(copy.info->plot, u"Changed"_s);
    copy = original;
    EXPECT_EQ(copy.info->plot, u"Plot"_s);
    copy.info = original.info; // (copied, not shared)
    copy.info->rating5based = 1.0;
    EXPECT_EQ(original.info->rating5based, 4.5);

    // Assigned as optional values: present, absent, moved.
    copy.info = std::optional<EpisodeInfo>();
    EXPECT_FALSE(copy.info.has_value());
    copy.info = std::optional<EpisodeInfo>(details);
    EXPECT_EQ(copy.info.value().plot, u"Plot"_s);
    copy.info = std::nullopt;
    EXPECT_FALSE(copy.info);
    copy.info.emplace().duration = u"45:00"_s;
    EXPECT_EQ(copy.info->duration, u"45:00"_s);
    Episode moved = std::move(copy);
    EXPECT_EQ(moved.info->duration, u"45:00"_s);
    EXPECT_EQ(moved.info.toOptional()->duration, u"45:00"_s);
    moved.info.reset();
    EXPECT_FALSE(moved.info.toOptional().has_value());

    // The record's text form keeps the details.
    const Episode decoded = Episode::fromJson(original.toJson());
    ASSERT_TRUE(decoded.info);
    EXPECT_EQ(decoded.info->plot, u"Plot"_s);
    EXPECT_EQ(decoded.info->rating5based, 4.5);
}
