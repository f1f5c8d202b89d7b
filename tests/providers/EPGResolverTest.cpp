// The programme resolver: its sources in order (short guide, custom guide,
// provider guide), the retention window, ordering and merging, and the
// short guide asked only for channels of an Xtream Codes playlist.

#include "shared/providers/EPGResolver.h"
#include "XtreamTestSupport.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/MemoryKeychain.h"
#include "shared/platform/MemoryPreferences.h"
#include "shared/providers/EPGUnavailableError.h"
#include "shared/providers/XMLTVService.h"
#include "shared/providers/XtreamAPIService.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/FakeXtreamPanel.h"
#include "tests/support/TestDirectories.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <ctime>

using namespace Qt::StringLiterals;

namespace {

class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char *zone)
        : m_had(qEnvironmentVariableIsSet("TZ"))
        , m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    QByteArray m_old;
};

QCoro::Task<> noWait(std::chrono::milliseconds)
{
    co_return;
}

// A short-guide answer with entries (title, start, end, description).
struct Listing
{
    QByteArray title, start, end, description;
};
QByteArray shortGuide(std::initializer_list<Listing> listings)
{
    QByteArray json = R"({"epg_listings":[)";
    bool first = true;
    for (const Listing &l : listings) {
        if (!first)
            json += ',';
        first = false;
        json += R"({"id":"1","epg_id":"e","title":")" + l.title + R"(","start":")" + l.start + R"(","end":")"
            + l.end + R"(","description":")" + l.description + R"(","channel_id":"trt1.tr"})";
    }
    return json + "]}";
}

QByteArray guide(const QByteArray &channel, const QByteArray &title)
{
    return "<tv><programme channel=\"" + channel
        + "\" start=\"20250106100000 +0000\" stop=\"20250106110000 +0000\"><title>" + title
        + "</title></programme></tv>";
}

QStringList titles(const QList<EPGItem> &items)
{
    QStringList list;
    for (const EPGItem &item : items)
        list.append(item.title);
    return list;
}

class EPGResolverTest : public ::testing::Test
{
protected:
    ScopedTimeZone zone { "UTC" };
    TestDirectories dirs;
    MemoryPreferences prefs;
    MemoryKeychain keychain;
    QDateTime now = QDateTime(QDate(2025, 1, 6), QTime(12, 0), Qt::UTC);
    StorageService store { prefs, keychain, dirs.data(), [this] { return now; } };
    FakeXtreamPanel panel;
    FakeHttpServer custom;
    std::unique_ptr<XtreamAPIService> api;
    std::unique_ptr<XMLTVService> xmltv;
    std::unique_ptr<EPGResolver> resolver;

    void SetUp() override
    {
        XtreamAPIService::Options options;
        options.sleeper = noWait;
        api = std::make_unique<XtreamAPIService>(options);
        api->configure(panel.baseUrl(), panel.username(), panel.password());
        XMLTVService::Options guideOptions;
        guideOptions.clock = [] { return QDateTime(QDate(2025, 1, 6), QTime(12, 0), Qt::UTC); };
        guideOptions.cacheDirectory = dirs.cache() + u"/XMLTVCache"_s;
        guideOptions.parseThreads = 2;
        xmltv = std::make_unique<XMLTVService>(guideOptions);
        resolver = std::make_unique<EPGResolver>(store, *api, *xmltv);
        activate(PlaylistType::xtreamCodes);

        // By default: a fresh short guide, a custom guide and a provider
        // guide that each know "trt1.tr" under their own title.
        panel.setAnswer(u"get_short_epg"_s,
            shortGuide({ { "Short guide", "2025-01-06 11:00:00", "2025-01-06 12:30:00", "" } }));
        panel.setAnswer(u"xmltv"_s, guide("trt1.tr", "Provider guide"));
        custom.onGet(
            u"/custom.xml"_s, FakeResponse::text(guide("trt1.tr", "Custom guide"), "application/xml"));
    }

    void activate(PlaylistType type)
    {
        Playlist playlist { QUuid::createUuid(), u"P"_s, panel.baseUrl(), panel.username(), panel.password(),
            true, now, type, std::nullopt };
        if (type == PlaylistType::m3u) {
            playlist.serverURL.clear();
            playlist.username.clear();
            playlist.password.clear();
            playlist.m3uURL = u"http://lists.example.com/get.php"_s;
        }
        store.setCurrentPlaylist(playlist);
    }

    void settings(
        bool autoUpdate, std::optional<QString> customURL, bool useProvider, qint64 retentionDays = 3)
    {
        AppSettings s = store.loadSettings();
        s.epgAutoUpdate = autoUpdate;
        s.customXMLTVURL = customURL;
        s.useProviderXMLTV = useProvider;
        s.epgRetentionDays = retentionDays;
        store.saveSettings(s);
    }

    static Channel channel(
        const QString &id, std::optional<qint64> streamId, std::optional<QString> epgChannelId)
    {
        Channel c;
        c.id = id;
        c.name = u"TRT 1"_s;
        c.streamType = u"live"_s;
        c.streamId = streamId;
        c.epgChannelId = epgChannelId;
        return c;
    }

    // The titles found, or "<unavailable>" when every source asked failed.
    QStringList resolve(const Channel &c)
    {
        auto outcome = QCoro::waitFor(xtreamtest::captured(resolver->resolvePrograms(c)));
        if (auto *error = std::get_if<std::exception_ptr>(&outcome)) {
            try {
                std::rethrow_exception(*error);
            } catch (const EPGUnavailableError &) {
                return { unavailable };
            }
        }
        return titles(std::get<QList<EPGItem>>(outcome));
    }
    static inline const QString unavailable = u"<unavailable>"_s;
    QString customURL() const { return custom.url(u"/custom.xml"_s); }
    QStringList shortGuideStreams() const
    {
        QStringList ids;
        for (const FakeRequest &r : panel.requests()) {
            if (r.query.queryItemValue(u"action"_s) == u"get_short_epg"_s)
                ids.append(r.query.queryItemValue(u"stream_id"_s));
        }
        return ids;
    }
};

} // namespace

TEST_F(EPGResolverTest, SourcesInOrder)
{
    settings(true, customURL(), true);
    const Channel trt = channel(u"55"_s, 55, u" trt1.tr \n"_s);
    // The short guide first.
    EXPECT_EQ(resolve(trt), QStringList { u"Short guide"_s });
    EXPECT_EQ(shortGuideStreams(), QStringList { u"55"_s });
    EXPECT_EQ(custom.requestCount(u"/custom.xml"_s), 0);

    // Entries of the short guide all outside the retention window: the
    // custom guide, the guide id trimmed.
    panel.setAnswer(
        u"get_short_epg"_s, shortGuide({ { "Old news", "2025-01-01 10:00:00", "2025-01-01 11:00:00", "" } }));
    EXPECT_EQ(resolve(trt), QStringList { u"Custom guide"_s });

    // The custom guide without the channel: the provider's guide.
    settings(true, customURL(), true);
    EXPECT_EQ(resolve(channel(u"55"_s, 55, u"TRT1.TR"_s)), QStringList { u"Custom guide"_s }); // any case
    custom.onGet(u"/other.xml"_s, FakeResponse::text(guide("other", "Elsewhere"), "application/xml"));
    settings(true, custom.url(u"/other.xml"_s), true);
    EXPECT_EQ(resolve(trt), QStringList { u"Provider guide"_s });
    // ... unless the provider's guide is off.
    settings(true, custom.url(u"/other.xml"_s), false);
    EXPECT_TRUE(resolve(trt).isEmpty());

    // A custom address that is not one, or a failing one: the provider's.
    for (const QString &address : { u"not a url"_s, u"   "_s, custom.url(u"/missing.xml"_s) }) {
        settings(true, address, true);
        EXPECT_EQ(resolve(trt), QStringList { u"Provider guide"_s }) << address.toStdString();
    }

    // The guide setting off: nothing is asked at all.
    const int before = panel.requests().size();
    const int customBefore = custom.requests().size();
    settings(false, customURL(), true);
    EXPECT_TRUE(resolve(trt).isEmpty());
    EXPECT_EQ(panel.requests().size(), before);
    EXPECT_EQ(custom.requests().size(), customBefore);
}

TEST_F(EPGResolverTest, StreamIdFromTheChannelIdOnlyWhenItIsAWholeNumber)
{
    struct Case
    {
        QString id;
        std::optional<qint64> expected;
    };
    const Case cases[] = {
        { u"1234"_s, 1234 }, { u"+12"_s, 12 }, { u"-7"_s, -7 },
        { u"9223372036854775807"_s, std::numeric_limits<qint64>::max() },
        { u"-9223372036854775808"_s, std::numeric_limits<qint64>::min() },
        { u"9223372036854775808"_s, std::nullopt }, { u"12a4"_s, std::nullopt }, { u" 1234"_s, std::nullopt },
        { u"1234 "_s, std::nullopt }, { u""_s, std::nullopt }, { u"+"_s, std::nullopt },
        { u"١٢"_s, std::nullopt }, // other digits are not decimal digits here
    };
    for (const Case &c : cases)
        EXPECT_EQ(EPGResolver::streamIdFor(channel(c.id, std::nullopt, std::nullopt)), c.expected)
            << c.id.toStdString();
    EXPECT_EQ(EPGResolver::streamIdFor(channel(u"abc"_s, 99, std::nullopt)), 99);

    settings(true, customURL(), true);
    EXPECT_EQ(resolve(channel(u"1234"_s, std::nullopt, u"trt1.tr"_s)), QStringList { u"Short guide"_s });
    EXPECT_EQ(resolve(channel(u"12a4"_s, std::nullopt, u"trt1.tr"_s)), QStringList { u"Custom guide"_s });
    EXPECT_EQ(shortGuideStreams(), QStringList { u"1234"_s });
}

TEST_F(EPGResolverTest, M3UChannelsNeverAskAnAccountsShortGuide)
{
    settings(true, customURL(), true);
    // The client still holds an Xtream Codes account (the last one that
    // wrote its credentials), but the active playlist is an M3U list: its
    // channels' stream ids are entry numbers, meaningless to that account.
    activate(PlaylistType::m3u);
    EXPECT_EQ(resolve(channel(u"m3u_5"_s, 5, u"trt1.tr"_s)), QStringList { u"Custom guide"_s });
    // An M3U channel id whose text is a number is no exception.
    EXPECT_EQ(resolve(channel(u"77"_s, std::nullopt, u"trt1.tr"_s)), QStringList { u"Custom guide"_s });
    EXPECT_TRUE(shortGuideStreams().isEmpty());

    // A channel made from an M3U entry under an Xtream Codes playlist.
    activate(PlaylistType::xtreamCodes);
    EXPECT_EQ(resolve(channel(u"m3u_7"_s, 7, u"trt1.tr"_s)), QStringList { u"Custom guide"_s });
    EXPECT_TRUE(shortGuideStreams().isEmpty());
    // An Xtream Codes channel does use it.
    EXPECT_EQ(resolve(channel(u"7"_s, 7, u"trt1.tr"_s)), QStringList { u"Short guide"_s });
    EXPECT_EQ(shortGuideStreams(), QStringList { u"7"_s });
}

TEST_F(EPGResolverTest, M3UPlaylistsUseTheirHeaderGuideNeverTheClientsAccount)
{
    // The client holds an Xtream Codes account whose guide knows the
    // channel; the active playlist is an M3U list.
    settings(true, std::nullopt, true);
    activate(PlaylistType::m3u);
    custom.onGet(u"/header.xml"_s, FakeResponse::text(guide("trt1.tr", "Header guide"), "application/xml"));
    const QUrl header(custom.url(u"/header.xml"_s));
    struct Case
    {
        const char *what;
        std::optional<QUrl> headerGuide;
        QStringList expected;
    };
    const Case cases[] = {
        { "without a header guide: nothing", std::nullopt, {} },
        { "the header guide", header, { u"Header guide"_s } },
        { "a header guide that is no address", QUrl(u"not an address"_s), {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QList<EPGItem> found
            = QCoro::waitFor(resolver->resolvePrograms(channel(u"m3u_5"_s, 5, u"trt1.tr"_s), c.headerGuide));
        EXPECT_EQ(titles(found), c.expected);
    }
    EXPECT_EQ(panel.requestCount(u"xmltv"_s), 0);

    // With the provider guide off the header guide is not asked either.
    settings(true, std::nullopt, false);
    EXPECT_TRUE(
        QCoro::waitFor(resolver->resolvePrograms(channel(u"m3u_5"_s, 5, u"trt1.tr"_s), header)).isEmpty());

    // An Xtream Codes playlist uses the client's guide, whatever is passed.
    settings(true, std::nullopt, true);
    activate(PlaylistType::xtreamCodes);
    EXPECT_EQ(titles(QCoro::waitFor(resolver->resolvePrograms(channel(u"m3u_5"_s, 5, u"trt1.tr"_s), header))),
        QStringList { u"Provider guide"_s });
}

TEST_F(EPGResolverTest, FailuresLeadToTheNextSourceAndEndInAnEmptyListOrUnavailable)
{
    settings(true, customURL(), true);
    panel.setMode(u"get_short_epg"_s, FakeXtreamPanel::Mode::Status500);
    EXPECT_EQ(resolve(channel(u"55"_s, 55, u"trt1.tr"_s)), QStringList { u"Custom guide"_s });
    // No guide id after a failed short guide: nothing more to try, and the
    // one source asked failed.
    EXPECT_EQ(resolve(channel(u"55"_s, 55, u" \n "_s)), QStringList { unavailable });
    EXPECT_EQ(resolve(channel(u"55"_s, 55, std::nullopt)), QStringList { unavailable });
    // The provider's guide failing too: the API down and the guide broken
    // say so instead of an empty guide.
    panel.setMode(u"xmltv"_s, FakeXtreamPanel::Mode::Status503);
    settings(true, std::nullopt, true);
    EXPECT_EQ(resolve(channel(u"55"_s, 55, u"trt1.tr"_s)), QStringList { unavailable });
    custom.onGet(u"/broken.xml"_s, FakeResponse::text("<tv><programme", "application/xml"));
    settings(true, custom.url(u"/broken.xml"_s), true);
    EXPECT_EQ(resolve(channel(u"55"_s, 55, u"trt1.tr"_s)), QStringList { unavailable });
    // One source answering without the channel: an empty guide, no failure.
    settings(true, customURL(), true);
    EXPECT_TRUE(resolve(channel(u"55"_s, 55, u"elsewhere"_s)).isEmpty());
    // No provider address (the client lacks credentials): nothing was asked.
    api->configure(QString(), QString(), QString());
    api->setBaseURL(std::nullopt);
    settings(true, std::nullopt, true);
    EXPECT_TRUE(resolve(channel(u"x"_s, std::nullopt, u"trt1.tr"_s)).isEmpty());
}

TEST_F(EPGResolverTest, RetentionWindowKeepsEntriesEndingAfterTheCutOff)
{
    settings(true, std::nullopt, true, 1); // cut-off: 2025-01-05 12:00:00
    panel.setAnswer(u"get_short_epg"_s,
        shortGuide({ { "Ended at the cut-off", "2025-01-05 11:00:00", "2025-01-05 12:00:00", "" },
            { "Ended after it", "2025-01-05 11:00:00", "2025-01-05 12:00:01", "" },
            { "No end", "2025-01-06 11:00:00", "unknown", "" },
            { "Coming up", "2025-01-06 13:00:00", "2025-01-06 14:00:00", "" } }));
    EXPECT_EQ(
        resolve(channel(u"55"_s, 55, u"trt1.tr"_s)), (QStringList { u"Ended after it"_s, u"Coming up"_s }));

    // A longer window keeps the older one too.
    settings(true, std::nullopt, true, 3);
    EXPECT_EQ(resolve(channel(u"55"_s, 55, u"trt1.tr"_s)),
        (QStringList { u"Ended at the cut-off"_s, u"Ended after it"_s, u"Coming up"_s }));
}

TEST_F(EPGResolverTest, RefreshGuideDownloadsAgainAndCountsChannels)
{
    const QUrl address(customURL());
    EXPECT_EQ(QCoro::waitFor(resolver->refreshGuide(address)), 1);
    EXPECT_EQ(QCoro::waitFor(resolver->refreshGuide(address)), 1);
    EXPECT_EQ(custom.requestCount(u"/custom.xml"_s), 2);
}

namespace {

EPGItem item(const QString &title, double start, std::optional<QString> description = std::nullopt,
    const QString &startText = {}, const QString &epgId = {})
{
    EPGItem e;
    e.title = title;
    e.startTimestamp = start;
    e.endTimestamp = start + 1800;
    e.description = std::move(description);
    e.start = startText;
    e.epgId = epgId;
    return e;
}

QStringList described(const QList<EPGItem> &items)
{
    QStringList list;
    for (const EPGItem &e : items)
        list.append(e.title + u'|' + e.description.value_or(u"-"_s));
    return list;
}

} // namespace

TEST(EPGResolverMergeTest, OrderPutsEntriesWithoutAStartLastInTheirOrder)
{
    const QList<EPGItem> ordered = EPGResolver::orderedAndMerged(
        { item(u"none 1"_s, 0), item(u"late"_s, 3000), item(u"none 2"_s, 0), item(u"early"_s, 1000),
            item(u"negative"_s, -50), item(u"same start A"_s, 2000), item(u"same start B"_s, 2000) });
    EXPECT_EQ(titles(ordered),
        (QStringList { u"negative"_s, u"early"_s, u"same start A"_s, u"same start B"_s, u"late"_s,
            u"none 1"_s, u"none 2"_s }));
}

TEST(EPGResolverMergeTest, NearDuplicatesMergeIntoTheOneWithTheLongerDescription)
{
    const double t = 1736150400;
    struct Case
    {
        const char *what;
        QList<EPGItem> input;
        QStringList expected;
    };
    const Case cases[] = {
        { "same title in other case, 30 min apart: longer description wins",
            { item(u"News"_s, t, u"short"_s), item(u"news "_s, t + 1800, u"much longer"_s) },
            { u"news |much longer"_s } },
        { "exactly an hour apart merge", { item(u"News"_s, t, u"a"_s), item(u"News"_s, t + 3600, u"b"_s) },
            { u"News|a"_s } },
        { "61 minutes apart stay two", { item(u"News"_s, t), item(u"News"_s, t + 3660) },
            { u"News|-"_s, u"News|-"_s } },
        { "different titles stay", { item(u"A"_s, t), item(u"B"_s, t) }, { u"A|-"_s, u"B|-"_s } },
        { "letters either side of A-Z are not folded",
            { item(u"a@["_s, t), item(u"a`{"_s, t + 60), item(u"Zz"_s, t + 120), item(u"zZ "_s, t + 180) },
            { u"a@[|-"_s, u"a`{|-"_s, u"Zz|-"_s } },
        { "one title longer stays", { item(u"News"_s, t), item(u"News 2"_s, t + 60) },
            { u"News|-"_s, u"News 2|-"_s } },
        { "non-ASCII titles in other case merge",
            { item(u"\u00C7ocuk Saati"_s, t, u"a"_s), item(u" \u00E7OCUK SAATI"_s, t + 60, u"ab"_s) },
            { u" \u00E7OCUK SAATI|ab"_s } },
        { "a dotted capital I lowers to two characters",
            { item(u"SAAT\u0130"_s, t), item(u"saati\u0307"_s, t + 60, u"x"_s) }, { u"saati\u0307|x"_s } },
        { "Greek and Cyrillic in other case merge",
            { item(u"\u03A3\u039F\u03A6\u0399\u0391 \u041D\u041E\u0412\u041E\u0421\u0422\u0418"_s, t),
                item(u"\u03C3\u03BF\u03C6\u03B9\u03B1 \u043D\u043E\u0432\u043E\u0441\u0442\u0438"_s, t + 60,
                    u"x"_s) },
            { u"\u03C3\u03BF\u03C6\u03B9\u03B1 \u043D\u043E\u0432\u043E\u0441\u0442\u0438|x"_s } },
        { "letters beyond the basic plane in other case merge",
            { item(u"\U00010400x"_s, t), item(u"\U00010428X"_s, t + 60, u"x"_s) }, { u"\U00010428X|x"_s } },
        { "dotless and dotted i stay apart",
            { item(u"\u015Eark\u0131"_s, t), item(u"\u015EARKI"_s, t + 60) },
            { u"\u015Eark\u0131|-"_s, u"\u015EARKI|-"_s } },
        { "A B A within an hour: all kept", { item(u"A"_s, t), item(u"B"_s, t + 60), item(u"A"_s, t + 120) },
            { u"A|-"_s, u"B|-"_s, u"A|-"_s } },
        { "a duplicate after others keeps what came before and after it",
            { item(u"B"_s, t), item(u"A"_s, t + 60, u"x"_s), item(u"A"_s, t + 70, u"xyz"_s), item(u"C"_s, t + 80) },
            { u"B|-"_s, u"A|xyz"_s, u"C|-"_s } },
        { "a run collapses into one",
            { item(u"A"_s, t, u"1"_s), item(u"A"_s, t + 10, u"333"_s), item(u"A"_s, t + 20, u"22"_s) },
            { u"A|333"_s } },
        { "an absent description never wins", { item(u"A"_s, t, u""_s), item(u"A"_s, t + 10) }, { u"A|"_s } },
        { "a present one beats an absent one", { item(u"A"_s, t), item(u"A"_s, t + 10, u" x "_s) },
            { u"A| x "_s } },
        { "a blank one does not", { item(u"A"_s, t), item(u"A"_s, t + 10, u"   "_s) }, { u"A|-"_s } },
        { "equal lengths: the earlier stays", { item(u"A"_s, t, u"abc"_s), item(u"A"_s, t + 10, u" xyz "_s) },
            { u"A|abc"_s } },
        { "characters, not code units",
            { item(u"A"_s, t, u"e\u0301e\u0301"_s), item(u"A"_s, t + 10, u"abc"_s) }, { u"A|abc"_s } },
        { "no start: same epg id merges",
            { item(u"A"_s, 0, u"x"_s, {}, u"e1"_s), item(u"A"_s, 0, u"xy"_s, {}, u"e1"_s) }, { u"A|xy"_s } },
        { "no start: same start text merges",
            { item(u"A"_s, 0, {}, u"s"_s), item(u"A"_s, 0, u"x"_s, u"s"_s) }, { u"A|x"_s } },
        { "no start: empty texts do not", { item(u"A"_s, 0), item(u"A"_s, 0) }, { u"A|-"_s, u"A|-"_s } },
        { "one start missing: texts decide", { item(u"A"_s, t, {}, u"s"_s), item(u"A"_s, 0, {}, u"other"_s) },
            { u"A|-"_s, u"A|-"_s } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(described(EPGResolver::mergeDuplicates(c.input)), c.expected) << c.what;
    EXPECT_TRUE(EPGResolver::mergeDuplicates({}).isEmpty());
}
