// The guide service's cache files: their name, their JSON shape, and the
// reader's strictness (any layout of the same JSON reads; anything else
// makes the file unreadable as a whole).

#include "shared/providers/XMLTVDiskCache.h"
#include "tests/support/TestDirectories.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds an entry whose id is the channel and the start text joined by a hyphen, passing the start
// text twice and the channel twice; only the description and the now-playing flag vary, so callers
// can cover both present and absent optionals.
EPGItem entry(const QString &channel, const QString &title, const QString &start,
    std::optional<QString> description, std::optional<bool> nowPlaying)
{
    return EPGItem(channel + u"-"_s + start, title, start, start, std::move(description), channel, channel,
        std::nullopt, nowPlaying);
}

// Builds a guide that strains the encoder: a title with quotes, a newline, a backslash and a
// character beyond the basic plane; a description with a tab; a start text that is no time; absent
// optionals; an empty description; and a channel whose list is empty.
XMLTVEPGData sample()
{
    XMLTVEPGData::Programmes programmes;
    programmes.insert(u"trt1.tr"_s,
        { entry(u"trt1.tr"_s, u"Akşam \"Haberleri\"\n\\ 🎬"_s, u"2025-01-06 18:00:00"_s, u"Günün\theberleri"_s,
              true),
            entry(u"trt1.tr"_s, u"Film"_s, u"not a time"_s, std::nullopt, std::nullopt) });
    // A channel key made of control characters, holding an empty list: the key must come back
    // escaped and unchanged, and the empty array must survive.
    programmes.insert(u"ch\u0001\u001f"_s, {});
    EPGItem archived = entry(u"x"_s, u"Arşiv"_s, u"2025-01-06 10:00:00"_s, u""_s, false);
    archived.hasArchive = true;
    // A fractional and a negative timestamp check that doubles are written and read back without
    // rounding or clamping.
    archived.startTimestamp = 1736150400.5;
    archived.endTimestamp = -12.25;
    programmes.insert(u"x"_s, { archived });
    // The 123 milliseconds check that the update time keeps its fraction of a second through the
    // file.
    return XMLTVEPGData(programmes, QDateTime::fromMSecsSinceEpoch(1736164800123, Qt::UTC));
}

// Compares two guides channel by channel and entry by entry in order; the ASSERTs stop at the
// first count or key mismatch, so the index loop below never reads past a shorter list.
void expectSame(const XMLTVEPGData &a, const XMLTVEPGData &b)
{
    EXPECT_EQ(a.updatedAt(), b.updatedAt());
    const XMLTVEPGData::Programmes left = a.programsByChannelId();
    const XMLTVEPGData::Programmes right = b.programsByChannelId();
    ASSERT_EQ(left.size(), right.size());
    for (auto it = left.constBegin(); it != left.constEnd(); ++it) {
        ASSERT_TRUE(right.contains(it.key()));
        // `contains` was asserted just above, so `value` returns the real list rather than an
        // empty default.
        const QList<EPGItem> other = right.value(it.key());
        ASSERT_EQ(it.value().size(), other.size());
        for (qsizetype i = 0; i < other.size(); ++i) {
            // The JSON written by the model's own encoder carries the same
            // values: compare through it.
            EXPECT_EQ(it.value()[i].toJson(), other[i].toJson());
        }
    }
}

} // namespace

TEST(XMLTVDiskCacheTest, FileNameIsTheSha256OfTheAddress)
{
    const QString key = u"http://panel.example.com/xmltv.php?username=ü&password=p"_s;
    // The expected name is computed here independently: the address's UTF-8 bytes are hashed and
    // hex-encoded, so the non-ASCII letter is hashed as its UTF-8 bytes.
    const QString expected
        = QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(XMLTVDiskCache::fileName(key), expected + u".json"_s);
    // A fixed digest pins the name to lowercase hex plus ".json", without relying on Qt's hash as
    // the only witness.
    EXPECT_EQ(XMLTVDiskCache::fileName(u"a"_s),
        u"ca978112ca1bbdcafac231b39a23dc4da786eff8147c4e72b9807785afee48bb.json"_s);
}

TEST(XMLTVDiskCacheTest, RecordRoundTripsAndIsPlainJsonOfTheStatedShape)
{
    const XMLTVEPGData data = sample();
    const QByteArray bytes = XMLTVDiskCache::encode(data);

    // Any JSON reader reads it: seconds since 2001 and the model's entries.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonObject root = document.object();
    // The stored update time is Unix seconds minus 978307200: 1736164800.123 becomes about
    // 757857600.123, and EXPECT_DOUBLE_EQ tolerates the last-bit rounding from the subtraction.
    EXPECT_DOUBLE_EQ(root.value(u"updatedAt"_s).toDouble(), 1736164800.123 - 978307200.0);
    const QJsonArray trt = root.value(u"programsByChannelId"_s).toObject().value(u"trt1.tr"_s).toArray();
    ASSERT_EQ(trt.size(), 2);
    // Each stored entry is exactly the model's own toJson object, with no wrapper or extra keys
    // around it.
    EXPECT_EQ(trt[0].toObject(), sample().programsByChannelId().value(u"trt1.tr"_s)[0].toJson());

    const auto decoded = XMLTVDiskCache::decode(bytes);
    ASSERT_TRUE(decoded.has_value());
    expectSame(data, *decoded);
    // The case-blind channel map is rebuilt on decode rather than stored in the file.
    EXPECT_EQ(decoded->lowercasedChannelIdMap().value(u"trt1.tr"_s), u"trt1.tr"_s);

    TestDirectories dirs;
    const QString path = dirs.root() + u"/guide.json"_s;
    ASSERT_TRUE(XMLTVDiskCache::write(path, data));
    const auto read = XMLTVDiskCache::read(path);
    ASSERT_TRUE(read.has_value());
    expectSame(data, *read);
    // A missing file reads as no guide rather than an error, and a write into a folder that does
    // not exist reports false.
    EXPECT_FALSE(XMLTVDiskCache::read(dirs.root() + u"/missing.json"_s).has_value());
    EXPECT_FALSE(XMLTVDiskCache::write(dirs.root() + u"/no/such/folder/guide.json"_s, data));
}

TEST(XMLTVDiskCacheTest, KeyOrderWhitespaceEscapesAndUnknownKeysAreFree)
{
    // Keys in another order, blanks everywhere, an escaped letter in a key (which reads as "ch"),
    // a surrogate pair, an escaped slash, negative zero, an exponent, and unknown keys at every
    // level, one of them nested.
    const QByteArray json = R"( {
        "programsByChannelId" : {
            "c\u0068" : [ {
                "nowPlaying" : null, "extra" : {"nested": [1, 2.5e3, "x", true, null, {}]},
                "endTimestamp" : 1.7e9, "startTimestamp" : -0,
                "channelId" : "ch", "epgId" : "ch", "description" : "caf\u00e9 \ud83c\udfac \/",
                "end" : "b", "start" : "a", "title" : "T\"", "id" : "i"
            } ],
            "empty" : []
        },
        "future" : "ignored",
        "updatedAt" : 100
    } )";
    const auto decoded = XMLTVDiskCache::decode(json);
    ASSERT_TRUE(decoded.has_value());
    // An updatedAt of 100 seconds after 2001 is 978307200 + 100 = 978307300 Unix seconds.
    EXPECT_EQ(decoded->updatedAt(), QDateTime::fromSecsSinceEpoch(978307300, Qt::UTC));
    const QList<EPGItem> items = decoded->programsByChannelId().value(u"ch"_s);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].title, u"T\""_s);
    EXPECT_EQ(items[0].description, u"café 🎬 /"_s);
    EXPECT_EQ(items[0].endTimestamp, 1.7e9);
    // A null where an optional is allowed reads as absent.
    EXPECT_FALSE(items[0].nowPlaying.has_value());
    // A channel with an empty list is kept as a key, not dropped.
    EXPECT_TRUE(decoded->programsByChannelId().contains(u"empty"_s));
}

TEST(XMLTVDiskCacheTest, AnythingElseMakesTheWholeFileUnreadable)
{
    // The smallest entry that decodes: all required keys, numeric timestamps; each broken case
    // below changes one thing in it or in the document around it.
    const QByteArray item
        = R"({"id":"i","title":"t","start":"s","end":"e","epgId":"c","channelId":"c","startTimestamp":1,"endTimestamp":2})";
    const auto withItem = [&](const QByteArray &replacement) {
        return R"({"updatedAt":1,"programsByChannelId":{"c":[)" + replacement + "]}}";
    };
    // The untouched entry must decode, or the failures below would prove nothing about the single
    // change each one makes.
    ASSERT_TRUE(XMLTVDiskCache::decode(withItem(item)).has_value());
    // Empty input, text that is not JSON, a missing top key, an update time as a string, a list
    // where an object belongs, a null list, trailing text, a trailing comma, a leading zero, and
    // an unclosed object.
    const QByteArray broken[] = {
        "", "not json", R"({"updatedAt":1})", R"({"programsByChannelId":{}})",
        R"({"updatedAt":"1","programsByChannelId":{}})", R"({"updatedAt":1,"programsByChannelId":[]})",
        R"({"updatedAt":1,"programsByChannelId":{"c":null}})",
        R"({"updatedAt":1,"programsByChannelId":{}} trailing)",
        R"({"updatedAt":1,"programsByChannelId":{},})", R"({"updatedAt":01,"programsByChannelId":{}})",
        R"({"updatedAt":1,"programsByChannelId":{"c":[]})",
        withItem(QByteArray(item).replace(R"("title":"t",)", "")), // a required key missing
        withItem(QByteArray(item).replace(R"("title":"t")", R"("title":null)")), // null where required
        withItem(QByteArray(item).replace(R"("startTimestamp":1)", R"("startTimestamp":"1")")), // wrong type
        withItem(
            QByteArray(item).replace(R"("id":"i")", R"("id":"i","hasArchive":1)")), // wrong optional type
        withItem(QByteArray(item).replace(R"("id":"i")", "\"id\":\"a\nb\"")), // raw control character
        withItem(QByteArray(item).replace(R"("id":"i")", R"("id":"\x")")), // unknown escape
        withItem(QByteArray(item).replace(R"("id":"i")",
            R"("id":"i","deep":)" + QByteArray(1000, '[')
                + QByteArray(1000, ']'))), // nesting beyond any sense
    };
    // Any one fault rejects the whole file: decode gives no value at all rather than a guide with
    // the bad part left out.
    for (const QByteArray &json : broken)
        EXPECT_FALSE(XMLTVDiskCache::decode(json).has_value()) << json.left(120).constData();
}
