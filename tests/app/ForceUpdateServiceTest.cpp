/*
 * Tests how the update check turns a fetched remote config and the running version into upToDate,
 * updateAvailable or forceUpdate. Each Fixture pairs a fake HTTP server answering /config with a
 * RemoteConfig that reads its time from a field the test moves, and a service that reads the
 * running version from another field. check() blocks on the service's coroutine, so every
 * expectation sees a finished result. The cases cover the decision table, failures that must not
 * block, the hourly fetch limit and how platform keys fall back to general keys and defaults.
 */
#include "app/services/RemoteConfig.h"
#include "app/services/RemoteForceUpdateService.h"
#include "tests/support/FakeHttpServer.h"

#include <QCoro/QCoroTask>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// The members are initialised in declaration order, which this order needs: config reads server
// and now, and service holds config.
struct Fixture
{
    FakeHttpServer server;
    QDateTime now = QDateTime::fromSecsSinceEpoch(1'750'000'000);
    QString running = QStringLiteral("1.0.0");
    RemoteConfig config;
    RemoteForceUpdateService service { config, [this] { return running; } };

    // An empty path gives RemoteConfig an empty URL, which FailuresNeverBlock uses to show that no
    // request is made.
    explicit Fixture(const QString &path = QStringLiteral("/config"))
        : config(path.isEmpty() ? QString() : server.url(path), nullptr, [this] { return now; })
    { }

    // Always answers /config, whatever path the constructor got; a later call replaces the earlier
    // answer, as FetchesAtMostOnceAnHour relies on.
    void answer(const QByteArray &json, int status = 200)
    {
        server.onGet(QStringLiteral("/config"), FakeResponse::json(json, status));
    }

    // waitFor runs the coroutine to its end, so a fetch and its parsing are done before the result
    // is compared.
    UpdateStatus check() { return QCoro::waitFor(service.checkForUpdate()); }
};

// Renders a status as the table's expected text: the kind, then the version for the two kinds that
// name one.
QString describe(const UpdateStatus &status)
{
    switch (status.kind()) {
    case UpdateStatus::Kind::updateAvailable:
        return QStringLiteral("updateAvailable ") + status.version();
    case UpdateStatus::Kind::forceUpdate:
        return QStringLiteral("forceUpdate ") + status.version();
    case UpdateStatus::Kind::upToDate:
        return QStringLiteral("upToDate");
    }
    return QString();
}

} // namespace

// In each case a version below the minimum forces an update that names the latest version, unless
// the force flag is off. For example, minimum 2.0, latest 2.3, running 1.5 gives forceUpdate 2.3,
// and updateAvailable 2.3 once mac_force_update_enabled is false. An empty mac_minimum_version
// falls back to minimum_version, so 1.1 is still below 1.2.
TEST(ForceUpdateService, DecisionTable)
{
    struct Case
    {
        const char *config;
        const char *running;
        const char *expected;
    };
    const Case cases[] = {
        { "{}", "1.0.0", "upToDate" },
        { "{}", "0.9", "forceUpdate 1.0.0" },
        { R"({"minimum_version":"2.0","latest_version":"2.3"})", "1.5", "forceUpdate 2.3" },
        { R"({"minimum_version":"2.0","latest_version":"2.3","mac_force_update_enabled":false})", "1.5",
            "updateAvailable 2.3" },
        { R"({"minimum_version":"2.0","latest_version":"2.3","force_update_enabled":false})", "1.5",
            "updateAvailable 2.3" },
        // A fetched true under the platform key wins over a general false.
        { R"({"minimum_version":"2.0","latest_version":"2.3","force_update_enabled":false,"mac_force_update_enabled":true})",
            "1.5", "forceUpdate 2.3" },
        { R"({"mac_minimum_version":"","minimum_version":"1.2","latest_version":"1.4"})", "1.1",
            "forceUpdate 1.4" },
        { R"({"mac_latest_version":"3.1","latest_version":"2.3"})", "3.0", "updateAvailable 3.1" },
        { R"({"mac_minimum_version":"2.5","minimum_version":"1.0","latest_version":"2.6"})", "2.4",
            "forceUpdate 2.6" },
        { R"({"latest_version":"2.3"})", "2.3", "upToDate" },
        { R"({"latest_version":"2.3"})", "2.3.1", "upToDate" },
        { R"({"latest_version":null,"minimum_version":["x"]})", "1.0.0",
            "upToDate" }, // unusable values: defaults
        { R"({"minimum_version":2,"latest_version":2.5})", "1.9",
            "forceUpdate 2.5" }, // numbers read as texts
        // A raised minimum without a newer latest version names the minimum,
        // not the default latest version below it.
        { R"({"minimum_version":"2.0"})", "1.5", "forceUpdate 2.0" },
        { R"({"minimum_version":"2.0","latest_version":"1.8"})", "1.5", "forceUpdate 2.0" },
    };
    // A fresh Fixture per case keeps one case's fetched values from answering the next within the
    // hour.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.config);
        Fixture f;
        f.answer(c.config);
        // Set before check because the service reads the running version through its lambda only
        // when it checks.
        f.running = QString::fromLatin1(c.running);
        EXPECT_EQ(describe(f.check()).toStdString(), c.expected) << "running " << c.running;
    }
}

TEST(ForceUpdateService, FailuresNeverBlock)
{
    struct Case
    {
        const char *label;
        QByteArray body;
        int status;
    };
    const Case cases[] = {
        { "server error", R"({"minimum_version":"9.0"})", 500 },
        { "not found", "", 404 },
        { "not JSON", "minimum_version=9.0", 200 },
        { "JSON array", "[1,2]", 200 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        Fixture f;
        f.answer(c.body, c.status);
        f.running = QStringLiteral("0.1");
        EXPECT_EQ(f.check(), UpdateStatus::upToDate());
    }

    // With no URL nothing is fetched: the server records zero requests.
    Fixture noUrl { QString() };
    noUrl.running = QStringLiteral("0.1");
    EXPECT_EQ(noUrl.check(), UpdateStatus::upToDate());
    EXPECT_EQ(noUrl.server.requests().size(), 0);

    // Nothing listens on the port of a server that has stopped.
    QString deadUrl;
    {
        // The server is destroyed at the end of this block, leaving deadUrl pointing at a port
        // with no listener.
        FakeHttpServer gone;
        deadUrl = gone.url(QStringLiteral("/config"));
    }
    RemoteConfig config(deadUrl);
    RemoteForceUpdateService service(config, [] { return QStringLiteral("0.1"); });
    EXPECT_EQ(QCoro::waitFor(service.checkForUpdate()), UpdateStatus::upToDate());
}

// The second check comes 3599 s after the first and is still served from the first fetch; one more
// second, 3600 s in all, makes the next check fetch again.
TEST(ForceUpdateService, FetchesAtMostOnceAnHour)
{
    Fixture f;
    f.answer(R"({"latest_version":"2.0"})");
    EXPECT_EQ(f.check(), UpdateStatus::updateAvailable(QStringLiteral("2.0")));
    EXPECT_EQ(f.server.requestCount(QStringLiteral("/config")), 1);

    // Within the hour the values fetched earlier answer.
    f.answer(R"({"latest_version":"3.0"})");
    f.now = f.now.addSecs(3599);
    EXPECT_EQ(f.check(), UpdateStatus::updateAvailable(QStringLiteral("2.0")));
    EXPECT_EQ(f.server.requestCount(QStringLiteral("/config")), 1);

    f.now = f.now.addSecs(1);
    EXPECT_EQ(f.check(), UpdateStatus::updateAvailable(QStringLiteral("3.0")));
    EXPECT_EQ(f.server.requestCount(QStringLiteral("/config")), 2);

    // A failed fetch keeps no state: the next check asks again.
    f.now = f.now.addSecs(3600);
    // The failed fetch is request 3; the check right after it, with no time passed, fetches again
    // as request 4.
    f.answer("oops", 503);
    EXPECT_EQ(f.check(), UpdateStatus::upToDate());
    f.answer(R"({"latest_version":"4.0"})");
    EXPECT_EQ(f.check(), UpdateStatus::updateAvailable(QStringLiteral("4.0")));
    EXPECT_EQ(f.server.requestCount(QStringLiteral("/config")), 4);
}

// configString and configBool take a platform key, then a general key; the string form also takes
// a fallback text.
TEST(ForceUpdateService, ConfigReadingRules)
{
    Fixture f;
    f.answer(R"({"mac_minimum_version":"  ","minimum_version":"1.5","mac_force_update_enabled":false})");
    f.check();
    // A text of blanks counts as a value.
    EXPECT_EQ(f.service.configString(QStringLiteral("mac_minimum_version"), QStringLiteral("minimum_version"),
                  QStringLiteral("d")),
        QStringLiteral("  "));
    // Neither key was fetched, yet the answer is 1.0.0 rather than "d": RemoteConfig holds its own
    // default for latest_version, which the source checks below confirm.
    EXPECT_EQ(f.service.configString(QStringLiteral("mac_latest_version"), QStringLiteral("latest_version"),
                  QStringLiteral("d")),
        QStringLiteral("1.0.0"));
    EXPECT_EQ(f.service.configString(QStringLiteral("nope"), QStringLiteral("none"), QStringLiteral("d")),
        QStringLiteral("d"));
    EXPECT_FALSE(f.service.configBool(
        QStringLiteral("mac_force_update_enabled"), QStringLiteral("force_update_enabled")));
    // The linux key and force_update_enabled are both absent from the fetch, yet the answer is
    // true.
    EXPECT_TRUE(f.service.configBool(
        QStringLiteral("linux_force_update_enabled"), QStringLiteral("force_update_enabled")));
    EXPECT_FALSE(f.service.configBool(QStringLiteral("x"), QStringLiteral("y")));
    EXPECT_EQ(f.config.value(QStringLiteral("minimum_version")).source, RemoteConfig::Source::remote);
    EXPECT_EQ(f.config.value(QStringLiteral("latest_version")).source, RemoteConfig::Source::defaultValue);
    // A key with neither a fetched nor a default value reports the static source.
    EXPECT_EQ(f.config.value(QStringLiteral("x")).source, RemoteConfig::Source::staticValue);
}
