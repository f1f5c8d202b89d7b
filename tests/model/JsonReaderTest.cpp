/*
 * Checks JsonReader's strict typed reads and JsonWriter's output rules. Reads never convert
 * between JSON types, tell a missing key apart from a null one, and report the path of a bad list
 * element. Each failure carries a JsonDecodeError kind: keyNotFound, valueNotFound, typeMismatch
 * for the wrong JSON type, and dataCorrupted for text of the right type whose content is invalid.
 * Uuids, dates and enums are read from exact text forms and written in one fixed form; the writer
 * leaves out absent optionals and refuses non-finite numbers.
 */
#include "shared/model/JsonReader.h"
#include "shared/model/ContentKind.h"
#include "shared/model/JsonWriter.h"
#include "tests/model/ModelTestSupport.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;
using Kind = JsonDecodeError::Kind;

namespace {

// Returns the error kind thrown by read, or none when read succeeds, so every case can be checked
// with a single EXPECT_EQ.
template<typename F> std::optional<Kind> failureKind(F &&read)
{
    try {
        read();
    } catch (const JsonDecodeError &error) {
        return error.kind();
    }
    return std::nullopt;
}

struct IntCase
{
    const char *json;
    std::optional<qint64> value; // none: the read must fail with typeMismatch
};

TEST(JsonReader, WholeNumbersReadOnlyFromWholeJsonNumbers)
{
    // 4.0 is accepted because its value is whole, while 4.5, 0.25 and 1e300 (far outside qint64)
    // are rejected; the qint64 limits must come back exact, not rounded through a double.
    const IntCase cases[] = {
        { R"({"n": 12})", 12 },
        { R"({"n": 0})", 0 },
        { R"({"n": -7})", -7 },
        { R"({"n": 4.0})", 4 },
        { R"({"n": 9223372036854775807})", std::numeric_limits<qint64>::max() },
        { R"({"n": -9223372036854775808})", std::numeric_limits<qint64>::min() },
        { R"({"n": 4.5})", std::nullopt },
        { R"({"n": 0.25})", std::nullopt },
        { R"({"n": 1e300})", std::nullopt },
        { R"({"n": "12"})", std::nullopt },
        { R"({"n": true})", std::nullopt },
        { R"({"n": [1]})", std::nullopt },
        { R"({"n": {"v": 1}})", std::nullopt },
    };
    for (const IntCase &c : cases) {
        SCOPED_TRACE(c.json);
        const JsonReader r(jsonObject(c.json));
        if (c.value) {
            EXPECT_EQ(r.requiredInt("n"_L1), *c.value);
            EXPECT_EQ(r.optionalInt("n"_L1), c.value);
        } else {
            // Optional reads fail the same way as required ones: only absence or null gives none,
            // never a value of the wrong type.
            EXPECT_EQ(failureKind([&] { r.requiredInt("n"_L1); }), Kind::typeMismatch);
            EXPECT_EQ(failureKind([&] { r.optionalInt("n"_L1); }), Kind::typeMismatch);
        }
    }
}

TEST(JsonReader, DoublesAcceptAnyJsonNumberButNoText)
{
    // The integer 4 is accepted as a double, but texts and booleans are not.
    EXPECT_EQ(JsonReader(jsonObject(R"({"d": 4})")).requiredDouble("d"_L1), 4.0);
    EXPECT_EQ(JsonReader(jsonObject(R"({"d": 4.0})")).requiredDouble("d"_L1), 4.0);
    EXPECT_EQ(JsonReader(jsonObject(R"({"d": -1.25})")).optionalDouble("d"_L1), -1.25);
    EXPECT_EQ(failureKind([] { JsonReader(jsonObject(R"({"d": "4.0"})")).requiredDouble("d"_L1); }),
        Kind::typeMismatch);
    EXPECT_EQ(failureKind([] { JsonReader(jsonObject(R"({"d": false})")).optionalDouble("d"_L1); }),
        Kind::typeMismatch);
}

TEST(JsonReader, MissingAndNullKeys)
{
    const JsonReader r(jsonObject(R"({"present": "x", "nothing": null})"));
    // Required: missing and null are told apart.
    EXPECT_EQ(failureKind([&] { r.requiredString("absent"_L1); }), Kind::keyNotFound);
    // A null value is a different failure from a missing key, for text and bool alike.
    EXPECT_EQ(failureKind([&] { r.requiredString("nothing"_L1); }), Kind::valueNotFound);
    EXPECT_EQ(failureKind([&] { r.requiredBool("nothing"_L1); }), Kind::valueNotFound);
    // Optional: both give none.
    EXPECT_EQ(r.optionalString("absent"_L1), std::nullopt);
    EXPECT_EQ(r.optionalString("nothing"_L1), std::nullopt);
    EXPECT_EQ(r.optionalInt("nothing"_L1), std::nullopt);
    EXPECT_EQ(r.optionalStringList("nothing"_L1), std::nullopt);
    EXPECT_EQ(r.optionalString("present"_L1), u"x"_s);
    EXPECT_TRUE(r.has("present"_L1));
    // has is false for null as well as for a missing key, so it means a usable value is present.
    EXPECT_FALSE(r.has("nothing"_L1));
    EXPECT_FALSE(r.has("absent"_L1));
}

TEST(JsonReader, NoConversionBetweenJsonTypes)
{
    const JsonReader r(jsonObject(R"({"num": 12, "text": "true", "flag": 1, "list": "a,b", "obj": []})"));
    EXPECT_EQ(failureKind([&] { r.requiredString("num"_L1); }), Kind::typeMismatch);
    EXPECT_EQ(failureKind([&] { r.requiredBool("text"_L1); }), Kind::typeMismatch);
    EXPECT_EQ(failureKind([&] { r.optionalBool("flag"_L1); }), Kind::typeMismatch);
    EXPECT_EQ(failureKind([&] { r.optionalStringList("list"_L1); }), Kind::typeMismatch);
    // An empty array is not an object.
    EXPECT_EQ(failureKind([&] { r.requiredObject("obj"_L1); }), Kind::typeMismatch);
}

TEST(JsonReader, ListElementsAreStrictAndNamedByIndex)
{
    const JsonReader r(
        jsonObject(R"({"ints": [1, 2.5], "texts": ["a", null], "good": [3, 4.0], "empty": []})"));
    EXPECT_EQ(r.requiredIntList("good"_L1), (QList<qint64> { 3, 4 }));
    // A present empty list gives an empty list, not none.
    EXPECT_EQ(r.optionalIntList("empty"_L1), QList<qint64>());
    try {
        r.optionalIntList("ints"_L1);
        ADD_FAILURE() << "a fraction in an integer list was accepted";
    } catch (const JsonDecodeError &error) {
        EXPECT_EQ(error.kind(), Kind::typeMismatch);
        // The path names the key and the bad index: element 1 is 2.5.
        EXPECT_EQ(error.path(), u"ints[1]"_s);
    }
    try {
        r.requiredStringList("texts"_L1);
        ADD_FAILURE() << "a null in a text list was accepted";
    } catch (const JsonDecodeError &error) {
        // A null inside a list fails the read rather than being dropped.
        EXPECT_EQ(error.kind(), Kind::valueNotFound);
        EXPECT_EQ(error.path(), u"texts[1]"_s);
    }
}

TEST(JsonReader, UuidsReadInEitherCaseAndWriteUpperCase)
{
    const QUuid expected = QUuid::fromString(u"0b5e3f4a-9c1d-4e2f-8a7b-6c5d4e3f2a1b"_s);
    EXPECT_EQ(JsonReader::uuidFromText(u"0b5e3f4a-9c1d-4e2f-8a7b-6c5d4e3f2a1b"), expected);
    EXPECT_EQ(JsonReader::uuidFromText(u"0B5E3F4A-9C1D-4E2F-8A7B-6C5D4E3F2A1B"), expected);
    EXPECT_EQ(JsonWriter::uuidText(expected), u"0B5E3F4A-9C1D-4E2F-8A7B-6C5D4E3F2A1B"_s);
    // Only the bare 36-character hyphenated form is accepted.
    const char16_t *invalid[] = {
        u"{0b5e3f4a-9c1d-4e2f-8a7b-6c5d4e3f2a1b}", // braces
        u"0b5e3f4a9c1d4e2f8a7b6c5d4e3f2a1b", // no hyphens
        u"0b5e3f4a-9c1d-4e2f-8a7b-6c5d4e3f2a1", // short
        u"0b5e3f4a-9c1d-4e2f-8a7b-6c5d4e3f2a1g", // not hex
        u"0b5e3f4a-9c1d-4e2f-8a7b_6c5d4e3f2a1b", // wrong separator
        u"",
    };
    for (const char16_t *text : invalid) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        EXPECT_EQ(JsonReader::uuidFromText(QStringView(text)), std::nullopt);
    }
    // The value is text, so the type fits; bad content is dataCorrupted rather than typeMismatch.
    EXPECT_EQ(failureKind([] { JsonReader(jsonObject(R"({"id": "not-a-uuid"})")).requiredUuid("id"_L1); }),
        Kind::dataCorrupted);
}

TEST(JsonReader, DatesUseIsoTextInWholeSeconds)
{
    const QDateTime reference(QDate(2026, 12, 12), QTime(3, 56, 39), Qt::UTC);
    EXPECT_EQ(JsonReader::dateFromText(u"2026-12-12T03:56:39Z"), reference);
    // Offsets are applied when reading: 06:56:39 at +03:00 and 22:26:39 on the previous day at
    // -05:30 are the same instant as 03:56:39Z.
    EXPECT_EQ(JsonReader::dateFromText(u"2026-12-12T06:56:39+03:00"), reference);
    EXPECT_EQ(JsonReader::dateFromText(u"2026-12-11T22:26:39-05:30"), reference);
    EXPECT_EQ(JsonWriter::dateText(reference), u"2026-12-12T03:56:39Z"_s);
    // Written in UTC whatever the date's own zone; fractions dropped, also
    // before 1970.
    EXPECT_EQ(JsonWriter::dateText(reference.toOffsetFromUtc(3 * 3600)), u"2026-12-12T03:56:39Z"_s);
    EXPECT_EQ(JsonWriter::dateText(reference.addMSecs(900)), u"2026-12-12T03:56:39Z"_s);
    // -500 ms is written as 23:59:59 on the previous day, so fractions are dropped toward the
    // earlier second, not toward zero.
    EXPECT_EQ(JsonWriter::dateText(QDateTime::fromMSecsSinceEpoch(-500, Qt::UTC)), u"1969-12-31T23:59:59Z"_s);

    const char16_t *invalid[] = {
        u"2026-12-12T03:56:39", // no zone
        u"2026-12-12T03:56:39.5Z", // fraction
        u"2026-12-12 03:56:39Z", // blank instead of T
        u"2026-02-30T03:56:39Z", // no such day
        u"2026-12-12T24:00:00Z", // no such hour
        u"2026-12-12T03:56:39+0300", // offset without colon
        u"",
    };
    for (const char16_t *text : invalid) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        EXPECT_EQ(JsonReader::dateFromText(QStringView(text)), std::nullopt);
    }
    EXPECT_EQ(failureKind([] { JsonReader(jsonObject(R"({"d": "yesterday"})")).requiredDate("d"_L1); }),
        Kind::dataCorrupted);
    // A number is not a date text, so this is a type failure, not corrupted data.
    EXPECT_EQ(failureKind([] { JsonReader(jsonObject(R"({"d": 1700000000})")).optionalDate("d"_L1); }),
        Kind::typeMismatch);
}

TEST(JsonReader, EnumsReadOnlyTheirExactRawValues)
{
    EXPECT_EQ(JsonReader(jsonObject(R"({"k": "liveChannel"})")).requiredEnum<ContentKind>("k"_L1),
        ContentKind::liveChannel);
    EXPECT_EQ(JsonReader(jsonObject(R"({"k": null})")).optionalEnum<ContentKind>("k"_L1), std::nullopt);
    // Matching is exact and case-sensitive, and an optional read still fails on a bad text; only
    // null gives none.
    for (const char *json : { R"({"k": "LiveChannel"})", R"({"k": "live"})", R"({"k": ""})" }) {
        SCOPED_TRACE(json);
        EXPECT_EQ(failureKind([&] { JsonReader(jsonObject(json)).requiredEnum<ContentKind>("k"_L1); }),
            Kind::dataCorrupted);
        EXPECT_EQ(failureKind([&] { JsonReader(jsonObject(json)).optionalEnum<ContentKind>("k"_L1); }),
            Kind::dataCorrupted);
    }
}

TEST(JsonReader, DocumentsThatDoNotParseAreCorruptedData)
{
    // Text that does not parse is dataCorrupted, while a parsed document with the wrong top-level
    // type is typeMismatch.
    EXPECT_EQ(failureKind([] { JsonReader::documentObject("{\"a\": "); }), Kind::dataCorrupted);
    EXPECT_EQ(failureKind([] { JsonReader::documentArray("{}"); }), Kind::typeMismatch);
    EXPECT_EQ(failureKind([] { JsonReader::documentObject("[]"); }), Kind::typeMismatch);
    EXPECT_EQ(JsonReader::documentObject("{\"a\": 1}").value("a"_L1).toInteger(), 1);
}

TEST(JsonWriter, AbsentOptionalsAreLeftOutAndNonFiniteNumbersRefused)
{
    JsonWriter w;
    // put returns the writer, so calls chain; the absent optional adds no key, while the empty
    // list, being present, is written.
    w.put("text"_L1, u"x"_s)
        .put("count"_L1, qint64(3))
        .put("flag"_L1, false)
        .put("kind"_L1, ContentKind::episode)
        .put("literal"_L1, "Akşam")
        .putOptional("none"_L1, std::optional<QString>())
        .putOptional("some"_L1, std::optional<double>(2.5))
        .putOptional("list"_L1, std::optional<QList<qint64>>(QList<qint64> {}));
    const QJsonObject object = w.take();
    EXPECT_EQ(sortedKeys(object),
        (QStringList { u"count"_s, u"flag"_s, u"kind"_s, u"list"_s, u"literal"_s, u"some"_s, u"text"_s }));
    EXPECT_EQ(object.value("literal"_L1), QJsonValue(u"Akşam"_s));
    // Enums are written as their raw text name.
    EXPECT_EQ(object.value("kind"_L1), QJsonValue(u"episode"_s));
    EXPECT_EQ(object.value("list"_L1), QJsonValue(QJsonArray()));

    for (double bad : { std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN() }) {
        try {
            // The refusal happens inside put and names the key, before any object is taken.
            JsonWriter().put("rating5based"_L1, bad);
            ADD_FAILURE() << "a non-finite number was written";
        } catch (const JsonEncodeError &error) {
            EXPECT_EQ(error.key(), u"rating5based"_s);
        }
    }
}

} // namespace
