/*
 * Checks the Analytics facade that sends each event to its registered back ends. A recording back
 * end appends each call, tagged with its label, to one shared log, so tests can see both the
 * contents and the order across back ends. The tests cover the enable switch, which still lets the
 * user ID through, the platform and app_version parameters added to every event, how the version
 * string is built, the console back end's line format, and the screen-tracking modifier that sends
 * a screen view each time it appears.
 */
#include "shared/services/Analytics.h"
#include "QtPrinting.h"
#include "shared/platform/ApplicationInfo.h"
#include "shared/services/ConsoleAnalyticsBackend.h"
#include "shared/services/ScreenTrackingModifier.h"

#include <gtest/gtest.h>

namespace {

// Records every call it receives, tagged with its own label so that the
// order across back ends can be checked.
struct Call
{
    // The label of the back end that received the call.
    QString backend;
    QString what; // "track", "property", "userID"
    QString name;
    AnalyticsParameters parameters;
    // Set only for property and userID calls; track calls leave it empty.
    std::optional<QString> value;
};

class RecordingBackend : public AnalyticsTracking
{
public:
    // The log is held by reference, so it has to outlive the back end.
    RecordingBackend(QString label, QList<Call> &log)
        : m_label(std::move(label))
        , m_log(log)
    { }

    void track(const QString &name, const AnalyticsParameters &parameters) override
    {
        m_log.append({ m_label, QStringLiteral("track"), name, parameters, std::nullopt });
    }
    void setUserProperty(const std::optional<QString> &value, const QString &name) override
    {
        m_log.append({ m_label, QStringLiteral("property"), name, {}, value });
    }
    void setUserID(const std::optional<QString> &userID) override
    {
        m_log.append({ m_label, QStringLiteral("userID"), QString(), {}, userID });
    }

private:
    QString m_label;
    QList<Call> &m_log;
};

// Every console line begins with this prefix.
const QString kPrefix = QStringLiteral("📊 [analytics] ");

} // namespace

TEST(Analytics, DisabledFacadeDropsEverythingButTheUserID)
{
    QList<Call> log;
    Analytics analytics(QStringLiteral("2.4 (118)"));
    analytics.addBackend(std::make_shared<RecordingBackend>(QStringLiteral("a"), log));
    // While disabled, track, trackScreen and setUserProperty are dropped, but setUserID still
    // reaches the back ends.
    analytics.setEnabled(false);

    analytics.track(AnalyticsEvent::appOpen());
    analytics.trackScreen(QStringLiteral("Home"));
    analytics.setUserProperty(QStringLiteral("x"), QStringLiteral("plan"));
    EXPECT_TRUE(log.isEmpty());

    analytics.setUserID(QStringLiteral("u1"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].what, QStringLiteral("userID"));
    EXPECT_EQ(log[0].value, QStringLiteral("u1"));

    analytics.setEnabled(true);
    analytics.track(AnalyticsEvent::appOpen());
    // Once re-enabled, tracking works again and the log grows from 1 to 2 entries.
    EXPECT_EQ(log.size(), 2);
}

TEST(Analytics, BackEndsReceiveTheSameEventInRegistrationOrder)
{
    QList<Call> log;
    Analytics analytics(QStringLiteral("2.4 (118)"));
    analytics.addBackend(std::make_shared<RecordingBackend>(QStringLiteral("first"), log));
    analytics.addBackend(std::make_shared<RecordingBackend>(QStringLiteral("second"), log));

    analytics.track(AnalyticsEvent::favoriteAdded(AnalyticsContentType::movie));
    analytics.setUserProperty(std::nullopt, QStringLiteral("plan"));

    // Four entries arrive because each call reaches both back ends, in the order they were added,
    // before the next call starts: track to first and second, then property to first and second.
    ASSERT_EQ(log.size(), 4);
    EXPECT_EQ(log[0].backend, QStringLiteral("first"));
    EXPECT_EQ(log[1].backend, QStringLiteral("second"));
    EXPECT_EQ(log[0].name, QStringLiteral("favorite_added"));
    EXPECT_EQ(log[1].name, log[0].name);
    EXPECT_EQ(log[1].parameters, log[0].parameters);
    // The facade adds platform and app_version to the event's own content_type; on this platform
    // the test expects "linux".
    const AnalyticsParameters expected {
        { QStringLiteral("content_type"), QStringLiteral("movie") },
        { QStringLiteral("platform"), QStringLiteral("linux") },
        { QStringLiteral("app_version"), QStringLiteral("2.4 (118)") },
    };
    EXPECT_EQ(log[0].parameters, expected);
    EXPECT_EQ(log[2].backend, QStringLiteral("first"));
    EXPECT_EQ(log[2].what, QStringLiteral("property"));
    EXPECT_FALSE(log[2].value.has_value());
    EXPECT_EQ(log[3].backend, QStringLiteral("second"));
}

TEST(Analytics, EventWithoutParametersCarriesOnlyPlatformAndVersion)
{
    QList<Call> log;
    Analytics analytics(QStringLiteral("1.0.0 (7)"));
    analytics.addBackend(std::make_shared<RecordingBackend>(QStringLiteral("a"), log));
    analytics.track(AnalyticsEvent::appOpen());
    analytics.trackScreen(QStringLiteral("LiveTV"));
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].name, QStringLiteral("app_open"));
    EXPECT_EQ(log[0].parameters,
        (AnalyticsParameters { { QStringLiteral("platform"), QStringLiteral("linux") },
            { QStringLiteral("app_version"), QStringLiteral("1.0.0 (7)") } }));
    EXPECT_EQ(log[1].name, QStringLiteral("screen_view"));
    EXPECT_EQ(
        log[1].parameters.value(QStringLiteral("firebase_screen")), AnalyticsValue(QStringLiteral("LiveTV")));
    EXPECT_EQ(
        log[1].parameters.value(QStringLiteral("screen_name")), AnalyticsValue(QStringLiteral("LiveTV")));
    // Four parameters: the two screen keys plus platform and app_version.
    EXPECT_EQ(log[1].parameters.size(), 4);
}

TEST(Analytics, AppVersionNamesMissingPartsWithAQuestionMark)
{
    // The version reads "version (build)", and each missing part becomes "?".
    EXPECT_EQ(
        Analytics::makeAppVersion(QStringLiteral("2.4"), QStringLiteral("118")), QStringLiteral("2.4 (118)"));
    EXPECT_EQ(Analytics::makeAppVersion(QStringLiteral("2.4"), QString()), QStringLiteral("2.4 (?)"));
    EXPECT_EQ(Analytics::makeAppVersion(QString(), QString()), QStringLiteral("? (?)"));
    // The default version is built from the application's own version and build number.
    EXPECT_EQ(Analytics::appVersion(),
        Analytics::makeAppVersion(ApplicationInfo::version(), ApplicationInfo::buildNumber()));
}

TEST(ConsoleAnalyticsBackend, PrintsSortedPairsAfterTheEventName)
{
    QStringList lines;
    Analytics analytics(QStringLiteral("2.4 (118)"));
    analytics.addBackend(
        std::make_shared<ConsoleAnalyticsBackend>([&lines](const QString &line) { lines.append(line); }));

    analytics.track(AnalyticsEvent::favoriteAdded(AnalyticsContentType::movie));
    analytics.track(AnalyticsEvent::appOpen());
    analytics.track(AnalyticsEvent::searchUsed(0));
    analytics.track(AnalyticsEvent::playlistAddSuccess(AnalyticsPlaylistType::xtreamAPI, 400, 500, 100));

    ASSERT_EQ(lines.size(), 4);
    // A line holds the prefix, the event name, two spaces, then key=value pairs sorted by key and
    // separated by single spaces; booleans print as true or false.
    EXPECT_EQ(lines[0],
        kPrefix + QStringLiteral("favorite_added  app_version=2.4 (118) content_type=movie platform=linux"));
    EXPECT_EQ(lines[1], kPrefix + QStringLiteral("app_open  app_version=2.4 (118) platform=linux"));
    EXPECT_EQ(lines[2],
        kPrefix
            + QStringLiteral("search_used  app_version=2.4 (118) has_results=false platform=linux "
                             "result_count=0"));
    EXPECT_EQ(lines[3],
        kPrefix
            + QStringLiteral("playlist_add_success  app_version=2.4 (118) channels=400 movies=500 "
                             "platform=linux series=100 size_bucket=1k-10k type=xtream_api"));
}

TEST(ConsoleAnalyticsBackend, DirectCallsAndAbsentValues)
{
    // With no parameters, the line still ends in the two spaces after the name.
    EXPECT_EQ(ConsoleAnalyticsBackend::trackLine(QStringLiteral("app_open"), {}),
        kPrefix + QStringLiteral("app_open  "));
    // A missing property value prints as "nil".
    EXPECT_EQ(ConsoleAnalyticsBackend::userPropertyLine(std::nullopt, QStringLiteral("plan")),
        kPrefix + QStringLiteral("userProperty plan=nil"));
    EXPECT_EQ(ConsoleAnalyticsBackend::userPropertyLine(QStringLiteral("gold"), QStringLiteral("plan")),
        kPrefix + QStringLiteral("userProperty plan=gold"));
    EXPECT_EQ(ConsoleAnalyticsBackend::userIDLine(std::nullopt), kPrefix + QStringLiteral("userID=nil"));
    EXPECT_EQ(
        ConsoleAnalyticsBackend::userIDLine(QStringLiteral("42")), kPrefix + QStringLiteral("userID=42"));

    QStringList lines;
    ConsoleAnalyticsBackend backend([&lines](const QString &line) { lines.append(line); });
    // Called directly, the back end adds no platform or version, and the keys print in sorted
    // order, a before b.
    backend.track(
        QStringLiteral("x"), { { QStringLiteral("b"), true }, { QStringLiteral("a"), qint64(-3) } });
    backend.setUserID(std::nullopt);
    EXPECT_EQ(lines,
        (QStringList { kPrefix + QStringLiteral("x  a=-3 b=true"), kPrefix + QStringLiteral("userID=nil") }));
}

TEST(ScreenTrackingModifier, EveryAppearanceSendsAScreenView)
{
    QList<Call> log;
    Analytics analytics(QStringLiteral("v"));
    analytics.addBackend(std::make_shared<RecordingBackend>(QStringLiteral("a"), log));
    ScreenTrackingModifier modifier(analytics);
    modifier.setName(QStringLiteral("Favorites"));
    // Each appearance sends its own screen_view, including a repeat of the same screen.
    modifier.appeared();
    modifier.appeared();
    ASSERT_EQ(log.size(), 2);
    for (const Call &call : log) {
        EXPECT_EQ(call.name, QStringLiteral("screen_view"));
        EXPECT_EQ(call.parameters.value(QStringLiteral("screen_name")),
            AnalyticsValue(QStringLiteral("Favorites")));
    }
    // With analytics disabled, the modifier's next appearance sends nothing.
    analytics.setEnabled(false);
    modifier.appeared();
    EXPECT_EQ(log.size(), 2);
}
