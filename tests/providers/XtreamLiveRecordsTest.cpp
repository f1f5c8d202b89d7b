/*
 * Exercises the Xtream field-reading rules and the live-side records built on them, mostly as
 * table-driven GoogleTest cases that feed JSON snippets through the helpers. JsonHolder and
 * JsonDoc wrap a byte snippet and hand out a value or root. The rule functions, and the
 * CategoryResponse, ChannelResponse and EPGResponse decoders, read those values;
 * XtreamDecoding::shortEPG reads whole short-guide answers. The last group turns decoded records
 * into Channel and EPGItem values and checks defaults, generated ids, guide-text decoding and
 * timestamp parsing. One test changes the process-wide default locale, and it has to put the saved
 * locale back before it ends so later tests run under the usual one.
 */
#include "tests/providers/XtreamTestSupport.h"

#include "shared/providers/XtreamFieldRules.h"
#include "shared/providers/XtreamLiveResponses.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace xtreamtest;
using namespace XtreamFieldRules;

namespace {

template<typename T> std::string show(const std::optional<T> &v)
{
    if (!v)
        return "absent";
    if constexpr (std::is_same_v<T, QString>)
        return v->toStdString();
    else
        return std::to_string(*v);
}

} // namespace

// ---------------------------------------------------------------------------
// The five field rules

TEST(XtreamFieldRulesTest, StrictAndForgivingFields)
{
    // Each row is one JSON input. It gives what strictText and strictInteger should return, and
    // the value each should leave in its out-parameter when it succeeds.
    struct Case
    {
        const char *json; // nullptr: key absent
        bool textOk;
        std::optional<QString> text;
        bool intOk;
        std::optional<std::int64_t> integer;
    };
    // Each JSON kind appears at least once. Null and an absent key are the only inputs both strict
    // readers accept, and both give an empty value, which is how "accepted as nothing" differs
    // from failure. Quoted numbers stay texts, and a fraction is no integer.
    const Case cases[] = {
        { nullptr, true, {}, true, {} },
        { "null", true, {}, true, {} },
        { R"("abc")", true, QStringLiteral("abc"), false, {} },
        { R"("")", true, QString(""), false, {} },
        { R"(" 7 ")", true, QStringLiteral(" 7 "), false, {} }, // texts are kept as received
        { "7", false, {}, true, 7 },
        { "-7", false, {}, true, -7 },
        { "7.5", false, {}, false, {} },
        { "true", false, {}, false, {} },
        { "[]", false, {}, false, {} },
        { "{}", false, {}, false, {} },
    };
    for (const auto &c : cases) {
        // JsonHolder needs some text to parse, so the absent row parses a dummy "0". The next line
        // then ignores that value and uses a default XtreamJsonValue, which stands for a missing
        // key.
        const JsonHolder h(c.json ? QByteArray(c.json) : QByteArray("0"));
        const XtreamJsonValue v = c.json ? h.value() : XtreamJsonValue();
        // Both out-parameters start with stale values. For the null and absent rows the expected
        // result is an empty optional, so a passing test shows a successful read clears what was
        // there instead of leaving it.
        std::optional<QString> text = QStringLiteral("stale");
        std::optional<std::int64_t> integer = 99;
        EXPECT_EQ(strictText(v, text), c.textOk) << (c.json ? c.json : "absent");
        EXPECT_EQ(strictInteger(v, integer), c.intOk) << (c.json ? c.json : "absent");
        // The out-parameter is checked only when the read succeeds, so a failing strict reader may
        // leave it untouched.
        if (c.textOk) {
            EXPECT_EQ(text, c.text) << (c.json ? c.json : "absent");
        }
        if (c.intOk) {
            EXPECT_EQ(integer, c.integer) << (c.json ? c.json : "absent");
        }
        // forgiving: the same values, and absent where strict fails
        EXPECT_EQ(forgivingText(v), c.textOk ? c.text : std::nullopt);
        // Together with the line above this ties each forgiving reader to its strict twin. For
        // example, "7.5" fails both strict readers, so both forgiving readers must give nullopt.
        EXPECT_EQ(forgivingInteger(v), c.intOk ? c.integer : std::nullopt);
    }

    // strictBool accepts only JSON booleans: the number 1 and the text "true" both fail.
    std::optional<bool> flag;
    EXPECT_TRUE(strictBool(JsonHolder("false").value(), flag));
    EXPECT_EQ(flag, false);
    EXPECT_FALSE(strictBool(JsonHolder("1").value(), flag));
    EXPECT_FALSE(strictBool(JsonHolder(R"("true")").value(), flag));
    // strictNumber reads an integer literal as a double, so 8 gives 8.0, but it refuses a quoted
    // number. lenientNumber, tested further down, accepts quoted numbers.
    std::optional<double> number;
    EXPECT_TRUE(strictNumber(JsonHolder("8").value(), number));
    EXPECT_EQ(number, 8.0);
    EXPECT_FALSE(strictNumber(JsonHolder(R"("8")").value(), number));

    // Lists: strict fails on one wrong element; forgiving drops the field.
    std::optional<QStringList> list;
    // A list is read only when the value is an array and every element is a text.
    EXPECT_TRUE(strictTextList(JsonHolder(R"(["a","b"])").value(), list));
    EXPECT_EQ(list, (QStringList { "a", "b" }));
    EXPECT_FALSE(strictTextList(JsonHolder(R"(["a",1])").value(), list));
    EXPECT_FALSE(strictTextList(JsonHolder(R"("a")").value(), list));
    EXPECT_EQ(forgivingTextList(JsonHolder(R"(["a",1])").value()), std::nullopt);
    EXPECT_EQ(forgivingIntegerList(JsonHolder("[1,2,3]").value()), (QList<qint64> { 1, 2, 3 }));
    EXPECT_EQ(forgivingIntegerList(JsonHolder(R"([1,"2"])").value()), std::nullopt);
    EXPECT_EQ(forgivingIntegerList(JsonHolder("5").value()), std::nullopt);
    // An empty array is a valid list and gives an empty QList, not nullopt. The scalar 5 just
    // above gives nullopt.
    EXPECT_EQ(forgivingIntegerList(JsonHolder("[]").value()), QList<qint64> {});
}

TEST(XtreamFieldRulesTest, LenientIntegers)
{
    // Each input has two expected results. With Trim::Trimmed, blanks around the digits (tab,
    // no-break space, em space) are removed before parsing. With Trim::Untrimmed, any blank makes
    // the text fail. Both modes read a bare JSON integer and a numeric text with a leading plus or
    // minus.
    struct Case
    {
        const char *json;
        std::optional<std::int64_t> trimmed;
        std::optional<std::int64_t> untrimmed;
    };
    // The edge rows set the parse rules. A line break is not trimmed, decimals and exponents fail,
    // and a lone sign fails. The int64 limits parse exactly, and a value beyond them fails instead
    // of wrapping. Digits outside ASCII are refused, and only integers and texts are considered at
    // all.
    const Case cases[] = {
        { "1", 1, 1 }, { R"("1")", 1, 1 }, { R"(" 7 ")", 7, {} }, { "\"\t7\"", 7, {} },
        { "\"\xC2\xA0"
          "7\"",
            7, {} }, // no-break space
        { "\"\xE2\x80\x83"
          "7\"",
            7, {} }, // em space
        { R"("\n7")", {}, {} }, // a line break is not trimmed
        { R"("+3")", 3, 3 }, { R"("-2")", -2, -2 }, { R"("")", {}, {} }, { R"("yes")", {}, {} },
        { R"("3.5")", {}, {} }, { R"("E3")", {}, {} }, { R"("+")", {}, {} },
        { R"("9223372036854775807")", INT64_MAX, INT64_MAX },
        { R"("-9223372036854775808")", INT64_MIN, INT64_MIN },
        { R"("12345678901234567890")", {}, {} }, // overflow
        { "3.5", {}, {} }, { "true", {}, {} }, { "null", {}, {} }, { "[1]", {}, {} },
        { R"("٣")", {}, {} }, // not an ASCII digit
    };
    for (const auto &c : cases) {
        const JsonHolder h(c.json);
        EXPECT_EQ(lenientInteger(h.value(), Trim::Trimmed), c.trimmed) << c.json;
        EXPECT_EQ(lenientInteger(h.value(), Trim::Untrimmed), c.untrimmed) << c.json;
    }
    // A default XtreamJsonValue, the absent key, gives nothing.
    EXPECT_EQ(lenientInteger(XtreamJsonValue(), Trim::Trimmed), std::nullopt);
}

TEST(XtreamFieldRulesTest, LenientNumbersAndNumbersAsText)
{
    struct Number
    {
        const char *json;
        std::optional<double> value;
    };
    // lenientNumber reads JSON numbers and numeric texts, with blanks trimmed, a sign or an
    // exponent, so "1e1" gives 10.0. A decimal comma, a fraction such as "7.5/10", empty text,
    // placeholder words and other JSON kinds give nothing.
    const Number numbers[] = {
        { "7.5", 7.5 },
        { R"("7.5")", 7.5 },
        { R"(" 7.5 ")", 7.5 },
        { "8", 8.0 },
        { R"("-3")", -3.0 },
        { R"("1e1")", 10.0 },
        { R"("+2.5")", 2.5 },
        { R"("7,5")", {} },
        { R"("7.5/10")", {} },
        { R"("")", {} },
        { R"("N/A")", {} },
        { "true", {} },
        { "null", {} },
        { "{}", {} },
    };
    for (const auto &c : numbers)
        EXPECT_EQ(lenientNumber(JsonHolder(c.json).value()), c.value) << c.json;
    // The texts "inf" and "nan" are read as the special double values. They are checked with isinf
    // and isnan because a NaN never compares equal, not even to itself.
    EXPECT_TRUE(std::isinf(*lenientNumber(JsonHolder(R"("inf")").value())));
    EXPECT_TRUE(std::isnan(*lenientNumber(JsonHolder(R"("nan")").value())));

    struct Text
    {
        const char *json;
        std::optional<QString> doubleFirst;
        std::optional<QString> integerFirst;
    };
    // numberAsText writes a JSON number or passes a text through. With NumberOrder::DoubleFirst a
    // whole number gets a decimal point, so 8 becomes "8.0" and -1 becomes "-1.0". With
    // IntegerFirst the same numbers become "8" and "-1". Fractions and texts come out the same in
    // both orders. Booleans, null and arrays give nothing.
    const Text texts[] = {
        { "8", QStringLiteral("8.0"), QStringLiteral("8") },
        { "7.25", QStringLiteral("7.25"), QStringLiteral("7.25") },
        { "8.2", QStringLiteral("8.2"), QStringLiteral("8.2") },
        { "-1", QStringLiteral("-1.0"), QStringLiteral("-1") },
        { "0.1", QStringLiteral("0.1"), QStringLiteral("0.1") },
        { R"("8")", QStringLiteral("8"), QStringLiteral("8") },
        { R"("abc")", QStringLiteral("abc"), QStringLiteral("abc") },
        { "true", {}, {} },
        { "null", {}, {} },
        { "[8]", {}, {} },
    };
    for (const auto &c : texts) {
        EXPECT_EQ(numberAsText(JsonHolder(c.json).value(), NumberOrder::DoubleFirst), c.doubleFirst)
            << c.json;
        EXPECT_EQ(numberAsText(JsonHolder(c.json).value(), NumberOrder::IntegerFirst), c.integerFirst)
            << c.json;
    }
}

TEST(XtreamFieldRulesTest, NumbersAreReadTheSameUnderAnyLocale)
{
    // Captures the current default locale so it can be restored at the end. Only non-fatal EXPECTs
    // sit between the switch and the restore, so the restore runs even when one of them fails.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); // decimal comma
    // Under a locale whose decimal separator is a comma, the dot still parses and the comma still
    // fails. doubleToText writes 1234567.5 with a dot and no group separators.
    EXPECT_EQ(lenientNumber(JsonHolder(R"("7.5")").value()), 7.5);
    EXPECT_EQ(lenientNumber(JsonHolder(R"("7,5")").value()), std::nullopt);
    EXPECT_EQ(numberAsText(JsonHolder("7.5").value(), NumberOrder::DoubleFirst), QStringLiteral("7.5"));
    EXPECT_EQ(XtreamJsonText::doubleToText(1234567.5), QStringLiteral("1234567.5"));
    QLocale::setDefault(saved);
}

// ---------------------------------------------------------------------------
// Category, live-stream and short-guide records

TEST(XtreamLiveRecordsTest, Categories)
{
    // parent_id follows the strict integer rule: a quoted "3" makes the whole category fail, while
    // null or a missing key leaves parentId empty.
    struct Case
    {
        const char *json;
        bool decodes;
        std::optional<std::int64_t> parent;
    };
    // category_id takes text or a bare integer, and both give the id "1", but a boolean fails.
    // category_name is required and must be text. Unknown keys are ignored, key matching is
    // case-sensitive, and anything but an object fails.
    const Case cases[] = {
        { R"({"category_id":"1","category_name":"A","parent_id":3})", true, 3 },
        { R"({"category_id":"1","category_name":"A","parent_id":null})", true, {} },
        { R"({"category_id":"1","category_name":"A"})", true, {} },
        { R"({"category_id":"1","category_name":"A","extra":[1]})", true, {} },
        { R"({"category_id":1,"category_name":"A"})", true, {} }, // the same id as "1"
        { R"({"category_id":true,"category_name":"A"})", false, {} },
        { R"({"category_id":"1","category_name":"A","parent_id":"3"})", false, {} },
        { R"({"category_id":"1"})", false, {} },
        { R"({"category_id":"1","category_name":null})", false, {} },
        { R"({"Category_id":"1","category_name":"A"})", false, {} }, // keys match exactly
        { R"([])", false, {} },
        { R"("x")", false, {} },
    };
    for (const auto &c : cases) {
        const JsonDoc d(c.json);
        const auto r = CategoryResponse::decode(d.root());
        EXPECT_EQ(r.has_value(), c.decodes) << c.json;
        // The fields are checked only for rows that were meant to decode and did. A row that
        // decoded against its expectation has already failed the check above.
        if (r && c.decodes) {
            EXPECT_EQ(r->categoryId, QStringLiteral("1"));
            EXPECT_EQ(r->categoryName, QStringLiteral("A"));
            EXPECT_EQ(r->parentId, c.parent) << c.json;
        }
    }
}

TEST(XtreamLiveRecordsTest, LiveStreamFields)
{
    struct Case
    {
        const char *member;
        std::optional<std::int64_t> tvArchive;
    };
    // tv_archive follows the trimmed lenient integer rule, the same as the LenientIntegers rows. A
    // value that does not parse leaves tvArchive empty, but the channel still decodes, as the
    // ASSERT checks.
    const Case archive[] = {
        { R"("tv_archive":1)", 1 },
        { R"("tv_archive":"1")", 1 },
        { R"("tv_archive":" 7 ")", 7 },
        { R"("tv_archive":"+3")", 3 },
        { R"("tv_archive":"-2")", -2 },
        { R"("tv_archive":"")", {} },
        { R"("tv_archive":"yes")", {} },
        { R"("tv_archive":"3.5")", {} },
        { R"("tv_archive":"12345678901234567890")", {} },
        { R"("tv_archive":true)", {} },
    };
    for (const auto &c : archive) {
        // Each row gets "stream_id":1 so that the record names something to play. Without it the
        // decode would fail for reasons that have nothing to do with tv_archive.
        const JsonDoc d("{\"stream_id\":1," + QByteArray(c.member) + "}");
        const auto r = ChannelResponse::decode(d.root());
        ASSERT_TRUE(r) << c.member;
        EXPECT_EQ(r->tvArchive, c.tvArchive) << c.member;
    }

    // Wrong kinds cost only the field.
    const JsonDoc d(R"({"num":"4","name":5,"stream_type":"live","stream_id":"12","category_id":7,)"
                    R"("tv_archive_duration":" 5","custom_sid":null,"epg_channel_id":"x.tr",)"
                    R"("direct_source":"http://cdn.example/12.ts"})");
    // In this record, num as text, name as a number and stream_id as text each drop only their own
    // field. The record still decodes because direct_source names the channel. tv_archive_duration
    // " 5" is trimmed to 5, and a null custom_sid leaves customSid empty.
    const auto r = ChannelResponse::decode(d.root());
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->num);
    EXPECT_FALSE(r->name);
    EXPECT_FALSE(r->streamId);
    EXPECT_EQ(r->categoryId, QStringLiteral("7")); // a bare number is the same id as its text
    EXPECT_FALSE(r->customSid);
    EXPECT_EQ(r->streamType, QStringLiteral("live"));
    EXPECT_EQ(r->epgChannelId, QStringLiteral("x.tr"));
    EXPECT_EQ(r->tvArchiveDuration, 5);

    // Non-objects fail outright instead of giving an empty channel.
    for (const char *notAnObject : { "3", R"("x")", "null", "[]" })
        EXPECT_FALSE(ChannelResponse::decode(JsonDoc(notAnObject).root())) << notAnObject;

    // A channel is something to play: a stream id, a direct source or a
    // custom sid names it; without one, an object is no channel.
    struct Identity
    {
        const char *json;
        bool channel;
    };
    // A null stream id and empty direct source or custom sid texts count as missing. A stream id
    // of 0 counts, so what matters is that the field is there, not its value.
    const Identity identities[] = {
        { "{}", false },
        { R"({"name":"TRT 1","num":1,"stream_type":"live","epg_channel_id":"trt1.tr"})", false },
        { R"({"stream_id":null,"direct_source":"","custom_sid":""})", false },
        { R"({"stream_id":"12"})", false }, // as received; the clean-up makes it a number first
        { R"({"stream_id":12})", true },
        { R"({"stream_id":0})", true },
        { R"({"direct_source":"http://cdn.example/1.m3u8"})", true },
        { R"({"custom_sid":"trt1"})", true },
    };
    for (const auto &c : identities)
        EXPECT_EQ(ChannelResponse::decode(JsonDoc(c.json).root()).has_value(), c.channel) << c.json;
}

TEST(XtreamLiveRecordsTest, ShortGuideEntries)
{
    // The short-guide entry is read from camelCase keys, and hasArchive and nowPlaying are strict
    // booleans.
    const JsonDoc full(
        R"({"id":"1","epgId":"2","title":"T","lang":"tr","start":"s","end":"e","description":"d",)"
        R"("channelId":"c","hasArchive":true,"nowPlaying":false})");
    const auto r = EPGResponse::decode(full.root());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->epgId, QStringLiteral("2"));
    EXPECT_EQ(r->channelId, QStringLiteral("c"));
    EXPECT_EQ(r->hasArchive, true);
    EXPECT_EQ(r->nowPlaying, false);

    // The provider's snake_case keys are not read.
    const JsonDoc snake(R"({"id":"1","epg_id":"2","channel_id":"c","has_archive":1,"now_playing":0})");
    // snake_case keys are ignored, not rejected, so the entry still decodes with those fields
    // empty.
    const auto s = EPGResponse::decode(snake.root());
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->epgId);
    EXPECT_FALSE(s->channelId);
    EXPECT_FALSE(s->hasArchive);
    EXPECT_FALSE(s->nowPlaying);

    // A wrong kind in id (a number), hasArchive (the number 1) or title (an array) fails the whole
    // entry, and so does a non-object.
    for (const char *failing : { R"({"id":5})", R"({"hasArchive":1})", R"({"title":["x"]})", "[]" })
        EXPECT_FALSE(EPGResponse::decode(JsonDoc(failing).root())) << failing;
}

TEST(XtreamLiveRecordsTest, ShortGuideAnswers)
{
    struct Case
    {
        const char *json;
        int entries; // -1: the answer fails
    };
    // The top level must be an object. Entries from every array member are gathered whatever its
    // key, so "a" with one entry and "b" with two give three. An empty object gives zero. A
    // non-array member, one bad entry anywhere, a top-level array, or a body that is not JSON
    // fails the whole answer.
    const Case cases[] = {
        { R"({"epg_listings":[]})", 0 },
        { R"({"epg_listings":[{"id":"1"},{"id":"2"}]})", 2 },
        { R"({"a":[{"id":"1"}],"b":[{"id":"2"},{"id":"3"}]})", 3 },
        { R"({})", 0 },
        { R"({"epg_listings":false})", -1 },
        { R"({"epg_listings":[{"id":5}]})", -1 },
        { R"({"epg_listings":[{"hasArchive":1}]})", -1 },
        { R"({"epg_listings":[1]})", -1 },
        { "[]", -1 },
        { "<html>", -1 },
    };
    for (const auto &c : cases) {
        try {
            // The channel id passed in replaces each entry's own, as the loop below checks. Every
            // row passes true for the boolean argument.
            const auto items = XtreamDecoding::shortEPG(QByteArray(c.json), true, QStringLiteral("9"));
            EXPECT_EQ(items.size(), c.entries) << c.json;
            for (const auto &item : items)
                EXPECT_EQ(item.channelId, QStringLiteral("9"));
        } catch (const XtreamDecodeFailure &) {
            EXPECT_EQ(c.entries, -1) << c.json;
        }
    }
}

// ---------------------------------------------------------------------------
// Conversions

TEST(XtreamLiveConversionTest, LiveStreamToChannel)
{
    // The record is fully filled in. The channel id is the stream id written as text, "42", and
    // the other fields carry across unchanged, including an empty direct_source. streamURL comes
    // out empty.
    const JsonDoc d(R"({"num":7,"name":"TRT 1","stream_type":"live","stream_id":42,"stream_icon":"i.png",)"
                    R"("epg_channel_id":"trt1","added":"1600","category_id":"3","category_name":"Ulusal",)"
                    R"("container_extension":"ts","custom_sid":"s","tv_archive":1,"direct_source":"",)"
                    R"("tv_archive_duration":5})");
    const Channel c = ChannelResponse::decode(d.root())->toChannel();
    EXPECT_EQ(c.id, QStringLiteral("42"));
    EXPECT_EQ(c.num, 7);
    EXPECT_EQ(c.name, QStringLiteral("TRT 1"));
    EXPECT_EQ(c.streamType, QStringLiteral("live"));
    EXPECT_EQ(c.streamId, 42);
    EXPECT_EQ(c.streamIcon, QStringLiteral("i.png"));
    EXPECT_EQ(c.epgChannelId, QStringLiteral("trt1"));
    EXPECT_EQ(c.added, QStringLiteral("1600"));
    EXPECT_EQ(c.categoryId, QStringLiteral("3"));
    EXPECT_EQ(c.categoryName, QStringLiteral("Ulusal"));
    EXPECT_EQ(c.containerExtension, QStringLiteral("ts"));
    EXPECT_EQ(c.customSid, QStringLiteral("s"));
    EXPECT_EQ(c.tvArchive, 1);
    EXPECT_EQ(c.directSource, QString(""));
    EXPECT_EQ(c.tvArchiveDuration, 5);
    EXPECT_FALSE(c.streamURL);

    // Defaults for what the provider left out; a fresh id each time.
    const ChannelResponse bare;
    const Channel a = bare.toChannel();
    const Channel b = bare.toChannel();
    EXPECT_EQ(a.num, 0);
    EXPECT_EQ(a.name, QString());
    EXPECT_EQ(a.streamType, QStringLiteral("live"));
    EXPECT_FALSE(a.streamId);
    // With no stream id the conversion makes an id of 36 upper-case characters, and a new one on
    // each call, so two conversions of the same record differ.
    EXPECT_EQ(a.id.size(), 36);
    EXPECT_EQ(a.id, a.id.toUpper());
    EXPECT_NE(a.id, b.id);

    // A negative stream id is still used as the id, sign and all.
    ChannelResponse negative;
    negative.streamId = -5;
    EXPECT_EQ(negative.toChannel().id, QStringLiteral("-5"));
}

TEST(XtreamLiveConversionTest, GuideTextDecoding)
{
    struct Case
    {
        QString in;
        QString out;
    };
    // The rows show the rules. Texts of a few characters are kept. A longer text made only of
    // base64 characters, with a length that is a multiple of four, is decoded when its bytes are
    // UTF-8 and not only control characters. Otherwise percent escapes are decoded when the result
    // is UTF-8, with plus signs left alone. Anything else comes back unchanged, and an empty text
    // stays empty.
    const Case cases[] = {
        { QStringLiteral("SGVsbG8="), QStringLiteral("SGVsbG8=") }, // 8 characters: kept
        { QStringLiteral("SGVsbG8gV29y"), QStringLiteral("Hello Wor") }, // 12 base64 characters
        { QStringLiteral("QWvFn2FtIEhhYmVybGVyaQ=="), QStringLiteral("Akşam Haberleri") },
        { QStringLiteral("//79/v39/v39"), QStringLiteral("//79/v39/v39") }, // not UTF-8
        { QStringLiteral("AAECAwQFBgcI"), QStringLiteral("AAECAwQFBgcI") }, // control characters only
        { QStringLiteral("SGVsbG8g\nV29y"), QStringLiteral("SGVsbG8g\nV29y") }, // broken over lines
        { QStringLiteral("SGVsbG8gV29"), QStringLiteral("SGVsbG8gV29") }, // length not a multiple of 4
        { QStringLiteral("Haberler Saati"), QStringLiteral("Haberler Saati") },
        { QStringLiteral("Bir%20yol%20hik%C3%A2yesi"), QStringLiteral("Bir yol hikâyesi") },
        { QStringLiteral("Yüzde 100% eğlence"), QStringLiteral("Yüzde 100% eğlence") },
        { QStringLiteral("a+b%20c+d%20e"), QStringLiteral("a+b c+d e") }, // no plus-to-blank
        { QStringLiteral("%FF%FE broken!"), QStringLiteral("%FF%FE broken!") }, // not UTF-8
        { QStringLiteral("Maç%20Özeti"), QStringLiteral("Maç Özeti") },
        { QStringLiteral("%20"), QStringLiteral("%20") }, // short texts are kept
        { QString(), QString() },
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeGuideText(c.in), c.out) << c.in.toStdString();
    // Only the characters are looked at: a word of letters and digits whose
    // length is a multiple of four is decoded when its bytes are UTF-8 text.
    EXPECT_EQ(decodeGuideText(QStringLiteral("TWFjIEdlY2Vz")), QStringLiteral("Mac Geces"));
    // This one also has twelve letters and digits, yet it comes back unchanged. The character
    // pattern alone does not trigger decoding; the decoded bytes must pass the text check as well.
    EXPECT_EQ(decodeGuideText(QStringLiteral("Haberler2024")), QStringLiteral("Haberler2024"));
}

TEST(XtreamLiveConversionTest, ShortGuideEntryToProgramme)
{
    // In the conversion, the programme's epgId comes from the entry's id, not its epgId. channelId
    // comes from the argument, not the entry. The title goes through decodeGuideText. hasArchive
    // and nowPlaying are not carried over even when true.
    EPGResponse r;
    r.id = QStringLiteral("55");
    r.epgId = QStringLiteral("12");
    r.title = QStringLiteral("QWvFn2FtIEhhYmVybGVyaQ==");
    r.start = QStringLiteral("2024-05-01 20:00:00");
    r.end = QStringLiteral("2024-05-01 21:30:00");
    r.description = QStringLiteral("Kısa");
    r.channelId = QStringLiteral("ignored");
    r.hasArchive = true;
    r.nowPlaying = true;
    const EPGItem item = r.toEPGItem(QStringLiteral("1001"));
    EXPECT_EQ(item.id.size(), 36);
    EXPECT_NE(item.id, r.toEPGItem(QStringLiteral("1001")).id);
    EXPECT_EQ(item.title, QStringLiteral("Akşam Haberleri"));
    EXPECT_EQ(item.start, QStringLiteral("2024-05-01 20:00:00"));
    EXPECT_EQ(item.end, QStringLiteral("2024-05-01 21:30:00"));
    EXPECT_EQ(item.description, QStringLiteral("Kısa"));
    EXPECT_EQ(item.epgId, QStringLiteral("55"));
    EXPECT_EQ(item.channelId, QStringLiteral("1001"));
    // Start and end are read as year-month-day hours:minutes:seconds in local time. The expected
    // seconds are computed the same way here, so the test holds in any time zone.
    const auto local = [](int h, int m) {
        return double(QDateTime(QDate(2024, 5, 1), QTime(h, m), Qt::LocalTime).toSecsSinceEpoch());
    };
    EXPECT_EQ(item.startTimestamp, local(20, 0));
    EXPECT_EQ(item.endTimestamp, local(21, 30));
    EXPECT_FALSE(item.hasArchive);
    EXPECT_FALSE(item.nowPlaying);

    // Texts that are not the pattern give 0 and keep their text.
    for (const QString &start : { QString(), QStringLiteral("20240501200000"),
             QStringLiteral("2024-05-01T20:00:00"), QStringLiteral("2024-05-01 20:00") }) {
        EPGResponse odd;
        odd.start = start;
        const EPGItem e = odd.toEPGItem(QStringLiteral("1"));
        EXPECT_EQ(e.startTimestamp, 0.0) << start.toStdString();
        EXPECT_EQ(e.start, start);
    }
    // A default entry gives an empty title and epgId, no description, and zero timestamps.
    const EPGItem empty = EPGResponse {}.toEPGItem(QStringLiteral("1"));
    EXPECT_EQ(empty.title, QString());
    EXPECT_FALSE(empty.description);
    EXPECT_EQ(empty.epgId, QString());
    EXPECT_EQ(empty.endTimestamp, 0.0);
}
