#include "tests/providers/XtreamTestSupport.h"

#include "shared/providers/XtreamListDecoding.h"
#include "shared/providers/XtreamLiveResponses.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <type_traits>

using namespace xtreamtest;

// ---------------------------------------------------------------------------
// Reader

TEST(XtreamJsonTest, ReadsValuesOfEveryKind)
{
    const JsonDoc d(
        R"( {"s":"a\"b\\c\/d\n\u00e7\ud83d\ude00","i":-42,"big":12345678901234567890,"f":7.5,"e":1e2,)"
        R"("z":-0,"t":true,"n":null,"l":[1,"x",{"k":[]}],"o":{},"raw":"çağ"} )");
    const auto root = d.root();
    ASSERT_TRUE(root.isObject());
    EXPECT_EQ(root.size(), 11u);
    EXPECT_EQ(root.member("s").toString(), QStringLiteral("a\"b\\c/d\nç😀"));
    EXPECT_TRUE(root.member("i").isInteger());
    EXPECT_EQ(root.member("i").toInt64(), -42);
    // Beyond 64 bits, with a fraction or an exponent: a number, not an integer.
    EXPECT_FALSE(root.member("big").isInteger());
    EXPECT_DOUBLE_EQ(root.member("big").toDouble(), 12345678901234567890.0);
    EXPECT_FALSE(root.member("f").isInteger());
    EXPECT_DOUBLE_EQ(root.member("f").toDouble(), 7.5);
    EXPECT_FALSE(root.member("e").isInteger());
    EXPECT_TRUE(root.member("z").isInteger());
    EXPECT_TRUE(root.member("t").isBool());
    EXPECT_TRUE(root.member("t").toBool());
    EXPECT_TRUE(root.member("n").isNull());
    EXPECT_EQ(root.member("l").size(), 3u);
    EXPECT_TRUE(root.member("o").isObject());
    EXPECT_EQ(root.member("raw").toString(), QStringLiteral("çağ"));
    EXPECT_FALSE(root.member("missing").isPresent());
    EXPECT_TRUE(root.member("missing").isAbsentOrNull());

    QStringList order;
    for (const auto &[key, value] : root.members())
        order.append(QString::fromUtf8(key.data(), qsizetype(key.size())));
    EXPECT_EQ(order, (QStringList { "s", "i", "big", "f", "e", "z", "t", "n", "l", "o", "raw" }));
    EXPECT_EQ(root.member("l").toCompactJson(), std::optional<std::string>(R"([1,"x",{"k":[]}])"));
}

TEST(XtreamJsonTest, RejectsWhatIsNotOneJsonValue)
{
    const char *bad[] = {
        "",
        "   ",
        "{",
        "[1,]",
        "{\"a\":1,}",
        "{\"a\" 1}",
        "[1 2]",
        "01",
        "1.",
        ".5",
        "-",
        "1e",
        "tru",
        "nul",
        "\"abc",
        "\"\\x\"",
        "\"\\u12\"",
        "[1] [2]",
        "{} x",
        "{'a':1}",
        "NaN",
        "<html>",
    };
    for (const char *text : bad) {
        XtreamJsonDocument doc;
        const QByteArray bytes(text);
        EXPECT_FALSE(doc.parse(bytes)) << text;
        EXPECT_FALSE(doc.isValid()) << text;
    }
    // Deep nesting is refused, not a stack overflow.
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    XtreamJsonDocument doc;
    EXPECT_FALSE(doc.parse(deep));
    // A byte order mark and surrounding white space are fine; a lone
    // surrogate becomes the replacement character.
    const QByteArray marked("\xEF\xBB\xBF [\"\\ud800x\"] \n");
    EXPECT_TRUE(doc.parse(marked));
    EXPECT_EQ(doc.root().elements().begin().operator*().toString(), QStringLiteral("\uFFFDx"));
}

TEST(XtreamJsonTest, ListReaderReadsOneElementAtATime)
{
    const QByteArray bytes = R"( [ {"a":1} , 2 ,"x", [3] ] )";
    XtreamJsonListReader reader(bytes);
    ASSERT_TRUE(reader.isList());
    XtreamJsonDocument element;
    QList<XtreamJsonType> types;
    while (reader.next(element))
        types.append(element.root().type());
    EXPECT_FALSE(reader.failed());
    EXPECT_EQ(types,
        (QList<XtreamJsonType> {
            XtreamJsonType::Object, XtreamJsonType::Number, XtreamJsonType::String, XtreamJsonType::Array }));

    for (const QByteArray &broken : { QByteArray("[{\"a\":1},"), QByteArray("[{\"a\":1} {\"b\":2}]"),
             QByteArray("[1,2] trailing"), QByteArray("[1,2") }) {
        XtreamJsonListReader r(broken);
        while (r.next(element)) { }
        EXPECT_TRUE(r.failed()) << broken.toStdString();
    }
    const QByteArray object = R"({"a":[]})";
    EXPECT_FALSE(XtreamJsonListReader(object).isList());
    // The reader keeps a view of its bytes: they are named here, since a
    // temporary would be gone before the first element is read (the reader
    // refuses one at compile time).
    static_assert(!std::is_constructible_v<XtreamJsonListReader, QByteArray>);
    static_assert(std::is_constructible_v<XtreamJsonListReader, const QByteArray &>);
    const QByteArray blank = " [ ] ";
    XtreamJsonListReader empty(blank);
    EXPECT_FALSE(empty.next(element));
    EXPECT_FALSE(empty.failed());
}

// ---------------------------------------------------------------------------
// Provider clean-up

TEST(XtreamJsonTest, CleanUpRules)
{
    struct Case
    {
        const char *in;
        const char *out;
    };
    const Case cases[] = {
        // numeric keys: texts become integers, numbers or null
        { R"({"num":" 12 "})", R"({"num":12})" },
        { R"({"num":"\t12"})", R"({"num":12})" },
        { "{\"num\":\"\xC2\xA0"
          "12\"}",
            R"({"num":12})" }, // no-break space
        { R"({"num":"\n12"})", R"({"num":null})" }, // line breaks are not trimmed
        { R"({"stream_id":"+7"})", R"({"stream_id":7})" },
        { R"({"stream_id":"-7"})", R"({"stream_id":-7})" },
        { R"({"rating":"7.5"})", R"({"rating":7.5})" },
        { R"({"rating":"-3"})", R"({"rating":-3})" },
        { R"({"rating":"1e1"})", R"({"rating":10})" },
        { R"({"rating":""})", R"({"rating":null})" },
        { R"({"rating":"   "})", R"({"rating":null})" },
        { R"({"rating":"N/A"})", R"({"rating":null})" },
        { R"({"rating":"12abc"})", R"({"rating":null})" },
        { R"({"rating":"7,5"})", R"({"rating":null})" },
        { R"({"series_id":"99999999999999999999"})", R"({"series_id":1e+20})" }, // too big for 64 bits
        { R"({"num":12})", R"({"num":12})" },
        { R"({"num":true,"auth":null})", R"({"num":true,"auth":null})" },
        { R"({"num":{"rating":"5"}})", R"({"num":{"rating":5}})" }, // not a text: cleaned up inside
        // every numeric key
        { R"({"rating":"1","rating_5based":"1","rating5based":"1","tmdb":"1","tmdb_id":"1","tv_archive":"1",)"
          R"("tv_archive_duration":"1","parent_id":"1","duration_secs":"1","bitrate":"1","episode_num":"1",)"
          R"("season":"1","num":"1","stream_id":"1","series_id":"1","category_id_int":"1","auth":"1",)"
          R"("active_cons":"1"})",
            R"({"rating":1,"rating_5based":1,"rating5based":1,"tmdb":1,"tmdb_id":1,"tv_archive":1,)"
            R"("tv_archive_duration":1,"parent_id":1,"duration_secs":1,"bitrate":1,"episode_num":1,"season":1,)"
            R"("num":1,"stream_id":1,"series_id":1,"category_id_int":1,"auth":1,"active_cons":1})" },
        // other keys keep their type; keys match case-sensitively
        { R"({"category_id":"5","added":"123","max_connections":"1","Num":"5","exp_date":"17"})",
            R"({"category_id":"5","added":"123","max_connections":"1","Num":"5","exp_date":"17"})" },
        // text keys: structures become compact JSON text, numbers and Booleans null
        { R"({"video":{"codec":"h264","w":1920}})", R"({"video":"{\"codec\":\"h264\",\"w\":1920}"})" },
        { R"({"audio":[1, 2]})", R"({"audio":"[1,2]"})" },
        { R"({"video":{"num":"5"}})", R"({"video":"{\"num\":\"5\"}"})" }, // written as received
        { R"({"audio":"aac","video":null})", R"({"audio":"aac","video":null})" },
        { R"({"audio":5,"video_quality":true,"audio_channels":1.5})",
            R"({"audio":null,"video_quality":null,"audio_channels":null})" },
        // at every depth
        { R"({"info":{"tmdb_id":"603","audio":{"c":2}}})",
            R"({"info":{"tmdb_id":603,"audio":"{\"c\":2}"}})" },
        { R"([{"season":"1"},{"season":"x"},{"season":2}])",
            R"([{"season":1},{"season":null},{"season":2}])" },
        { R"({"episodes":{"1":[{"episode_num":" 3 "}]}})", R"({"episodes":{"1":[{"episode_num":3}]}})" },
        { "[]", "[]" },
        { " { } ", "{}" },
    };
    for (const auto &c : cases) {
        const QByteArray out = sanitizeJSONData(QByteArray(c.in));
        // Compare as JSON so that member order and escaping do not matter.
        EXPECT_EQ(QJsonDocument::fromJson(out), QJsonDocument::fromJson(QByteArray(c.out)))
            << c.in << " -> " << out.toStdString();
        EXPECT_FALSE(QJsonDocument::fromJson(out).isNull()) << c.in;
    }
}

TEST(XtreamJsonTest, CleanUpKeySetsAreExact)
{
    EXPECT_EQ(std::size(numericFieldKeys), 18u);
    EXPECT_EQ(std::size(textFieldKeys), 4u);
    for (const auto key : numericFieldKeys) {
        const QByteArray k(key.data(), qsizetype(key.size()));
        EXPECT_EQ(sanitizeJSONData("{\"" + k + "\":\" 5 \"}"), "{\"" + k + "\":5}") << key;
        // near misses stay texts
        for (const QByteArray &miss : { k.toUpper(), k + "_", "x" + k, k.left(k.size() - 1) })
            EXPECT_EQ(sanitizeJSONData("{\"" + miss + "\":\"5\"}"), "{\"" + miss + "\":\"5\"}")
                << miss.toStdString();
    }
    for (const auto key : textFieldKeys) {
        const QByteArray k(key.data(), qsizetype(key.size()));
        EXPECT_EQ(sanitizeJSONData("{\"" + k + "\":[1]}"), "{\"" + k + "\":\"[1]\"}") << key;
        EXPECT_EQ(sanitizeJSONData("{\"" + k + "\":\"5\"}"), "{\"" + k + "\":\"5\"}") << key;
        EXPECT_EQ(sanitizeJSONData("{\"" + k.toUpper() + "\":[1]}"), "{\"" + k.toUpper() + "\":[1]}") << key;
    }
}

TEST(XtreamJsonTest, CleanUpKeepsTheInputWhenItCannotWriteTheResult)
{
    const char *unchanged[] = {
        "<html><body>Login</body></html>",
        "\"5\"", // top level must be an object or a list
        "42",
        R"({"rating":"inf"})", // a number the writer refuses
        R"({"a":{"rating":"nan"},"num":"5"})", R"([{"num":"1"},{"rating":"1e999"}])",
        R"({"num":"5")", // truncated
    };
    for (const char *text : unchanged)
        EXPECT_EQ(sanitizeJSONData(QByteArray(text)), QByteArray(text)) << text;
}

TEST(XtreamJsonTest, CleanedUpTextsKeepNonAsciiAndControlCharacters)
{
    const QByteArray out
        = sanitizeJSONData(QByteArray(R"({"name":"Çay \"ocağı\"\n\u0001","audio":{"l":"tür"}})"));
    const QJsonObject o = QJsonDocument::fromJson(out).object();
    EXPECT_EQ(o.value(QStringLiteral("name")).toString(), QStringLiteral("Çay \"ocağı\"\n\u0001"));
    EXPECT_EQ(
        QJsonDocument::fromJson(o.value(QStringLiteral("audio")).toString().toUtf8()).object().value("l"),
        QStringLiteral("tür"));
}

// ---------------------------------------------------------------------------
// Lenient list decoding

TEST(XtreamJsonTest, ListDecodingKeepsTheElementsThatDecode)
{
    // A category without "category_name" and one whose id is a Boolean fail;
    // the rest keep their order.
    const QByteArray bytes
        = R"([{"category_id":"1","category_name":"A"},{"category_id":"2"},)"
          R"({"category_id":false,"category_name":"C"},{"category_id":"4","category_name":"D"}])";
    const auto list = decodeListLeniently<CategoryResponse>(bytes);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2);
    EXPECT_EQ(list->at(0).categoryId, QStringLiteral("1"));
    EXPECT_EQ(list->at(1).categoryId, QStringLiteral("4"));

    // Elements that are not objects are skipped too, not the whole list; so
    // are objects that name no stream.
    const auto mixed = decodeListLeniently<ChannelResponse>(QByteArray(
        R"([1,{"stream_id":1,"name":"a"},"x",null,{},{"name":"no stream"},{"stream_id":2,"name":"b"}])"));
    ASSERT_TRUE(mixed);
    ASSERT_EQ(mixed->size(), 2);
    EXPECT_EQ(mixed->at(1).name, QStringLiteral("b"));

    // A list with elements of which none decodes is no catalogue: as a
    // broken answer, it is a decoding error, with or without the clean-up.
    auto failsToDecode = [](const std::function<void()> &decode) {
        try {
            decode();
        } catch (const APIError &error) {
            return error.kind() == APIError::Kind::decodingError;
        }
        return false;
    };
    for (const QByteArray &nothing :
        { QByteArray("[1,2]"), QByteArray(R"(["error"])"), QByteArray("[null]"), QByteArray("[[]]") }) {
        for (const bool sanitized : { false, true }) {
            EXPECT_FALSE(decodeListLeniently<ChannelResponse>(nothing, sanitized)) << nothing.toStdString();
            EXPECT_TRUE(failsToDecode([&] { XtreamDecoding::liveStreams(nothing, sanitized); }));
            EXPECT_TRUE(failsToDecode([&] { XtreamDecoding::movies(nothing, sanitized); }));
            EXPECT_TRUE(failsToDecode([&] { XtreamDecoding::series(nothing, sanitized); }));
            EXPECT_TRUE(failsToDecode(
                [&] { XtreamDecoding::categories(nothing, sanitized, Category::CategoryType::channel); }));
        }
    }
    // Objects that name no stream are no channels.
    for (const QByteArray &noStream :
        { QByteArray("[{},{}]"), QByteArray(R"([{"name":"x","stream_id":"abc"}])"),
            QByteArray(R"([{"name":"x","direct_source":"","custom_sid":""}])") }) {
        EXPECT_TRUE(failsToDecode([&] { XtreamDecoding::liveStreams(noStream, true); }))
            << noStream.toStdString();
    }
    const QList<Channel> playable = XtreamDecoding::liveStreams(
        R"([{"direct_source":"http://x/1.ts"},{"custom_sid":"s1"},{"stream_id":"3"},{}])", true);
    ASSERT_EQ(playable.size(), 3);
    EXPECT_EQ(playable[0].directSource, QStringLiteral("http://x/1.ts"));
    EXPECT_EQ(playable[1].customSid, QStringLiteral("s1"));
    EXPECT_EQ(playable[2].streamId, 3);

    // What is not a list at all gives nothing (the client's decoding error).
    for (const QByteArray &notAList : { QByteArray(R"({"error":"x"})"), QByteArray("{}"),
             QByteArray("<html>"), QByteArray(""), QByteArray("[{\"name\":\"a\"},"), QByteArray("\"[]\"") })
        EXPECT_FALSE(decodeListLeniently<ChannelResponse>(notAList)) << notAList.toStdString();
    const auto empty = decodeListLeniently<ChannelResponse>(QByteArray("[]"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
}

TEST(XtreamJsonTest, ListDecodingReadsCleanedUpValuesWhenTheListFailsAsReceived)
{
    // "parent_id" as a text fails the strict category as received; the
    // second reading sees the cleaned-up number.
    const QByteArray bytes = R"([{"category_id":"1","category_name":"A","parent_id":"7"}])";
    const auto list = decodeListLeniently<CategoryResponse>(bytes);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1);
    EXPECT_EQ(list->at(0).parentId, 7);

    // A list that decodes as received is taken as received.
    const auto channels = decodeListLeniently<ChannelResponse>(QByteArray(R"([{"num":"3","stream_id":1}])"));
    ASSERT_TRUE(channels);
    EXPECT_FALSE(channels->at(0).num);
    // With the clean-up asked for, the records see the numbers.
    const auto cleaned
        = decodeListLeniently<ChannelResponse>(QByteArray(R"([{"num":"3","stream_id":1}])"), true);
    ASSERT_TRUE(cleaned);
    EXPECT_EQ(cleaned->at(0).num, 3);
    // A number the clean-up cannot write drops the clean-up of the whole
    // answer, as the writer would.
    const auto unwritable = decodeListLeniently<ChannelResponse>(
        QByteArray(R"([{"num":"3","stream_id":1},{"stream_id":2,"tv_archive_duration":"1e999"}])"), true);
    ASSERT_TRUE(unwritable);
    ASSERT_EQ(unwritable->size(), 2);
    EXPECT_FALSE(unwritable->at(0).num);
}

// ---------------------------------------------------------------------------
// Large lists are read by several threads

namespace {

// A list of about 3.5 MB of live streams; `trap` puts into every element a
// nested list of objects that open like the elements themselves.
QByteArray largeLiveList(bool trap, const QByteArray &extra = {})
{
    QByteArray bytes = "[";
    for (int i = 0; i < 12000; ++i) {
        if (i > 0)
            bytes += ",\n";
        if (i % 97 == 5) {
            bytes += "17"; // not an object: skipped
            continue;
        }
        bytes += "{\"num\":" + QByteArray::number(i) + ",\"name\":\"Kanal " + QByteArray::number(i)
            + " },{\\\"num\\\": kaçak\",\"stream_type\":\"live\",\"stream_id\":\""
            + QByteArray::number(1000 + i) + "\",\"stream_icon\":\"http:\\/\\/logo.example\\/"
            + QByteArray::number(i) + ".png\",\"epg_channel_id\":\"ch" + QByteArray::number(i)
            + ".tr\",\"added\":\"1609459200\"," + "\"category_id\":\"" + QByteArray::number(i % 40)
            + "\",\"tv_archive\":\"" + QByteArray::number(i % 2)
            + "\",\"tv_archive_duration\":" + QByteArray::number(i % 8);
        if (i == 7777)
            bytes += extra;
        bytes += ",\"custom_sid\":\"\",\"direct_source\":\"\",\"padding\":\"" + QByteArray(150, 'x') + "\"";
        if (trap)
            bytes += ",\"sub\":[{\"num\":1},{\"num\":2}]";
        bytes += "}";
    }
    bytes += "]";
    return bytes;
}

// The reference reading: the whole answer as one tree, element by element.
QList<Channel> referenceChannels(const QByteArray &bytes, bool sanitize)
{
    XtreamJsonDocument doc;
    EXPECT_TRUE(doc.parse(bytes));
    if (sanitize && !doc.sanitize())
        doc.parse(bytes);
    QList<Channel> channels;
    for (const auto element : doc.root().elements()) {
        if (auto r = ChannelResponse::decode(element))
            channels.append(std::move(*r).toChannel());
    }
    return channels;
}

void expectSameChannels(const QList<Channel> &a, const QList<Channel> &b)
{
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].streamId) { // else both are fresh random ids
            EXPECT_EQ(a[i].id, b[i].id) << i;
        }
        EXPECT_EQ(a[i].num, b[i].num) << i;
        EXPECT_EQ(a[i].name, b[i].name) << i;
        EXPECT_EQ(a[i].streamId, b[i].streamId) << i;
        EXPECT_EQ(a[i].streamIcon, b[i].streamIcon) << i;
        EXPECT_EQ(a[i].categoryId, b[i].categoryId) << i;
        EXPECT_EQ(a[i].tvArchive, b[i].tvArchive) << i;
        EXPECT_EQ(a[i].tvArchiveDuration, b[i].tvArchiveDuration) << i;
        EXPECT_EQ(a[i].customSid, b[i].customSid) << i;
    }
}

auto fillChannel = [](ChannelResponse &&r, Channel &target, XtreamTextPool &pool) {
    std::move(r).toChannel(target, &pool);
};

} // namespace

TEST(XtreamJsonTest, StretchesOfAListProveTheirCuts)
{
    const QByteArray bytes = R"([{"num":1,"s":[{"num":9},{"num":8}]}, {"num":2},{"num":3}])";
    const QByteArrayView head = XtreamJsonListReader::firstElementHead(bytes);
    EXPECT_EQ(head, QByteArrayView("{\"num\""));
    const qsizetype nested = XtreamJsonListReader::findElementStart(bytes, 1, head);
    ASSERT_EQ(nested, bytes.indexOf("{\"num\":8}"));
    const qsizetype real = XtreamJsonListReader::findElementStart(bytes, nested + 1, head);
    ASSERT_EQ(real, bytes.indexOf("{\"num\":2}"));

    auto stretch = [&](qsizetype start, qsizetype stop, int &count) {
        XtreamJsonListReader reader(bytes, start, stop);
        XtreamJsonDocument element;
        count = 0;
        while (reader.next(element))
            ++count;
        return reader.landed();
    };
    int count = 0;
    // The quick skim agrees with the reader.
    bool landed = false;
    EXPECT_EQ(XtreamJsonListReader::countElements(bytes, 0, real, landed), 1);
    EXPECT_TRUE(landed);
    EXPECT_EQ(XtreamJsonListReader::countElements(bytes, real, -1, landed), 2);
    EXPECT_TRUE(landed);
    XtreamJsonListReader::countElements(bytes, 0, nested, landed);
    EXPECT_FALSE(landed);
    XtreamJsonListReader::countElements(bytes, nested, -1, landed);
    EXPECT_FALSE(landed);
    const QByteArray escaped = R"([{"a":"x\"},{\"a\":[\\"}, {"a":"]"} ])";
    EXPECT_EQ(XtreamJsonListReader::countElements(escaped, 0, -1, landed), 2);
    EXPECT_TRUE(landed);
    for (const QByteArray &broken : { QByteArray(R"([{"a":1},{"a":2)"), QByteArray(R"([{"a":"1}])"),
             QByteArray(R"([{"a":1}] x)"), QByteArray(R"([{"a":1},])") }) {
        XtreamJsonListReader::countElements(broken, 0, -1, landed);
        EXPECT_FALSE(landed) << broken.toStdString();
    }

    EXPECT_FALSE(stretch(0, nested, count)); // a cut inside the first element is found out
    EXPECT_TRUE(stretch(0, real, count));
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(stretch(real, -1, count));
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(stretch(nested, -1, count)); // from inside an element the list does not end well
    EXPECT_EQ(XtreamJsonListReader::findElementStart(bytes, real + 1, QByteArrayView("{\"name\"")), -1);
    EXPECT_TRUE(XtreamJsonListReader::firstElementHead(QByteArray("[1,2]")).isEmpty());
}

TEST(XtreamJsonTest, LargeListsReadInParallelGiveTheSameChannels)
{
    const QByteArray bytes = largeLiveList(false);
    ASSERT_GT(bytes.size(), XtreamListDetail::kParallelBytes);
    const QList<Channel> reference = referenceChannels(bytes, true);
    ASSERT_EQ(reference.size(), 12000 - 12000 / 97 - 1);
    EXPECT_EQ(reference[1].streamId, 1001); // cleaned up
    EXPECT_EQ(reference[1].name, QStringLiteral("Kanal 1 },{\"num\": kaçak"));

    if (XtreamListDetail::parallelStretches(bytes.size()) >= 2) {
        auto fill = fillChannel;
        const auto parallel = XtreamListDetail::decodeInParallel<ChannelResponse, Channel>(bytes, fill);
        ASSERT_TRUE(parallel) << "the cuts of a plain list are element boundaries";
        expectSameChannels(*parallel, reference);
    }
    const auto list = decodeListLeniently<ChannelResponse, Channel>(bytes, true, fillChannel);
    ASSERT_TRUE(list);
    expectSameChannels(*list, reference);
}

TEST(XtreamJsonTest, LargeListsWithMisleadingCutsStillDecodeCorrectly)
{
    // Nested objects that open like the elements: a cut inside one is found
    // out and the list is read in one pass instead.
    const QByteArray trapped = largeLiveList(true);
    const auto list = decodeListLeniently<ChannelResponse, Channel>(trapped, true, fillChannel);
    ASSERT_TRUE(list);
    expectSameChannels(*list, referenceChannels(trapped, true));

    // A number the clean-up cannot write, far into the list: the whole list
    // is read as received, where every stream id is still a text ("1001"),
    // so no element names a stream: a decoding error, not a catalogue of
    // channels nobody can play.
    const QByteArray unwritable = largeLiveList(false, ",\"tv_archive_duration\":\"1e999\"");
    auto fill = fillChannel;
    EXPECT_FALSE((XtreamListDetail::decodeInParallel<ChannelResponse, Channel>(unwritable, fill)));
    EXPECT_FALSE((decodeListLeniently<ChannelResponse, Channel>(unwritable, true, fillChannel)));
    EXPECT_TRUE(referenceChannels(unwritable, false).isEmpty());

    // A broken end is still a broken answer.
    QByteArray truncated = largeLiveList(false);
    truncated.chop(40);
    EXPECT_FALSE((decodeListLeniently<ChannelResponse, Channel>(truncated, true, fillChannel)));
}
