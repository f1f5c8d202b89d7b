/*
 * Checks the strict JSON decoding of subtitle records through decodeBody. A full search entry must
 * decode every field and read back the same after toJson and fromJson. A table of malformed bodies
 * must each fail the whole record with a decode-kind OpenSubtitlesError that carries a
 * description, and a nested failure must name its path. Download and login answers must decode
 * their required and optional fields. Optional keys that are absent or null read as empty
 * optionals, while a key of the wrong JSON type fails.
 */
#include "shared/metadata/OpenSubtitlesRecords.h"
#include "shared/metadata/OpenSubtitlesError.h"

#include <gtest/gtest.h>

namespace {

using namespace OpenSubtitles;

// Sets every attribute the test reads, plus an unlisted "extra" key and a second file without
// file_name, so decoding has to skip unknown keys and leave a missing optional field empty.
const QByteArray kFullEntry = R"({
  "id": "8811",
  "type": "subtitle",
  "attributes": {
    "language": "tr", "download_count": 5210, "release": "Film.2019.1080p", "url": "https://x/8811",
    "files": [{"file_id": 99, "file_name": "film.srt"}, {"file_id": 100}],
    "feature_details": {"title": "Film", "year": 2019, "imdb_id": 133093, "season_number": null},
    "ratings": 7.5, "fps": 23.976, "hd": true, "hearing_impaired": false, "extra": [1, 2]
  }
})";

TEST(OpenSubtitlesRecordsTest, EntryDecodesEveryField)
{
    const SubtitleEntry entry = decodeBody<SubtitleEntry>(kFullEntry);
    EXPECT_EQ(entry.id, QStringLiteral("8811"));
    const auto &a = entry.attributes;
    EXPECT_EQ(a.language, QStringLiteral("tr"));
    EXPECT_EQ(a.downloadCount, 5210);
    EXPECT_EQ(a.release, QStringLiteral("Film.2019.1080p"));
    EXPECT_EQ(a.url, QStringLiteral("https://x/8811"));
    ASSERT_TRUE(a.files);
    ASSERT_EQ(a.files->size(), 2);
    EXPECT_EQ(a.files->at(0).fileName, QStringLiteral("film.srt"));
    // The second file has no file_name, so its optional stays empty rather than becoming an empty
    // string.
    EXPECT_FALSE(a.files->at(1).fileName);
    // firstFileId takes the first element of files, here 99, not the 100 of the second file.
    EXPECT_EQ(entry.firstFileId(), 99);
    ASSERT_TRUE(a.featureDetails);
    EXPECT_EQ(a.featureDetails->title, QStringLiteral("Film"));
    EXPECT_EQ(a.featureDetails->year, 2019);
    EXPECT_EQ(a.featureDetails->imdbId, 133093);
    EXPECT_FALSE(a.featureDetails->seasonNumber) << "null reads as absent";
    // value() throws std::bad_optional_access on an empty optional, so a field left undecoded
    // shows up as a test error instead of passing unnoticed.
    EXPECT_DOUBLE_EQ(a.ratings.value(), 7.5);
    EXPECT_DOUBLE_EQ(a.fps.value(), 23.976);
    EXPECT_EQ(a.hd, true);
    EXPECT_EQ(a.hearingImpaired, false);

    // Written back with the same keys, it reads as the same record.
    EXPECT_EQ(SubtitleEntry::fromJson(entry.toJson()), entry);
}

TEST(OpenSubtitlesRecordsTest, StrictDecodingFailsTheWholeRecord)
{
    struct Case
    {
        const char *name;
        QByteArray json;
        bool decodes;
    };
    // Each case names what it probes, and decodes says whether decodeBody must succeed. An empty
    // attributes object passes but a missing or null one fails. A whole number written as 4.0 is
    // accepted for the integer count, while 4.5 is not.
    const QList<Case> cases {
        { "minimal entry", R"({"id":"1","attributes":{}})", true },
        { "whole number written with a fraction", R"({"id":"1","attributes":{"download_count":4.0}})", true },
        { "attributes missing", R"({"id":"1"})", false },
        { "attributes null", R"({"id":"1","attributes":null})", false },
        { "id as number", R"({"id":1,"attributes":{}})", false },
        { "fractional count", R"({"id":"1","attributes":{"download_count":4.5}})", false },
        { "Boolean as number", R"({"id":"1","attributes":{"hd":1}})", false },
        { "ratings as text", R"({"id":"1","attributes":{"ratings":"7"}})", false },
        { "files not a list", R"({"id":"1","attributes":{"files":{}}})", false },
        { "file without id", R"({"id":"1","attributes":{"files":[{"file_name":"a"}]}})", false },
        { "file id as text", R"({"id":"1","attributes":{"files":[{"file_id":"5"}]}})", false },
        { "year as text", R"({"id":"1","attributes":{"feature_details":{"year":"2019"}}})", false },
        { "a list, not an object", R"([])", false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.decodes) {
            EXPECT_NO_THROW(decodeBody<SubtitleEntry>(c.json));
            continue;
        }
        // ADD_FAILURE records the failure without returning, so the remaining cases in the loop
        // still run.
        try {
            decodeBody<SubtitleEntry>(c.json);
            ADD_FAILURE() << "decoded";
        } catch (const OpenSubtitlesError &error) {
            EXPECT_EQ(error.kind(), OpenSubtitlesError::Kind::decode);
            // The description must not be empty, so the caller learns which field or type was
            // wrong.
            EXPECT_FALSE(error.underlyingDescription().isEmpty());
        }
    }
}

TEST(OpenSubtitlesRecordsTest, FailureNamesTheLocation)
{
    try {
        // The first element decodes fine and the second fails at its first file's id. The path
        // must therefore carry both list indexes, data[1] and files[0].
        decodeBody<SearchPage>(
            R"({"data":[{"id":"1","attributes":{}},{"id":"2","attributes":{"files":[{"file_id":"x"}]}}]})");
        FAIL() << "decoded";
    } catch (const OpenSubtitlesError &error) {
        EXPECT_TRUE(
            error.underlyingDescription().contains(QStringLiteral("data[1].attributes.files[0].file_id")))
            << error.message().toStdString();
    }
}

TEST(OpenSubtitlesRecordsTest, DownloadAndLoginAnswers)
{
    const auto download = decodeBody<DownloadResponse>(
        R"({"link":"https://dl/x.vtt","file_name":"x.vtt","requests":3,"remaining":97,"reset_time":"23 hours"})");
    EXPECT_EQ(download.link, QStringLiteral("https://dl/x.vtt"));
    EXPECT_EQ(download.remaining, 97);
    // link is required in a download answer, so a body with only file_name throws.
    EXPECT_THROW(decodeBody<DownloadResponse>(R"({"file_name":"x"})"), OpenSubtitlesError);

    const auto login = decodeBody<LoginResponse>(
        R"({"token":"abc","user":{"allowed_downloads":100,"level":"VIP","user_id":12,"vip":true}})");
    EXPECT_EQ(login.token, QStringLiteral("abc"));
    ASSERT_TRUE(login.user);
    EXPECT_EQ(login.user->allowedDownloads, 100);
    EXPECT_EQ(login.user->vip, true);
    // user is optional and may be absent, but token is required and must be a string, so the
    // number 5 fails.
    EXPECT_FALSE(decodeBody<LoginResponse>(R"({"token":"abc"})").user);
    EXPECT_THROW(decodeBody<LoginResponse>(R"({"token":5})"), OpenSubtitlesError);
}

} // namespace
