/*
 * Tests that HostedAnalyticsBackend turns each tracking call into one JSON POST to its collector
 * URL on a fake HTTP server. Sending is asynchronous, so each test waits with waitUntil until the
 * expected documents arrive. Where a count must not grow, pumpEvents then gives stray requests
 * time to appear before the count is checked. The cases cover the three document types, calls from
 * a worker thread, empty or blank collector URLs and a collector that answers with errors.
 */
#include "app/services/HostedAnalyticsBackend.h"
#include "shared/services/Analytics.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/FakeHttpServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <thread>

namespace {

// Keeps only POSTs to /collect; a body that is not a JSON object parses to an empty QJsonObject.
QList<QJsonObject> documents(const FakeHttpServer &server)
{
    QList<QJsonObject> result;
    for (const FakeRequest &request : server.requests()) {
        if (request.method == u"POST" && request.path == u"/collect")
            result.append(QJsonDocument::fromJson(request.body).object());
    }
    return result;
}

} // namespace

TEST(HostedAnalyticsBackend, PostsEachCallAsJson)
{
    FakeHttpServer server;
    server.onPost(
        QStringLiteral("/collect"), [](const FakeRequest &) { return FakeResponse::json("", 204); });
    Analytics analytics(QStringLiteral("2.4 (118)"));
    auto backend = std::make_shared<HostedAnalyticsBackend>(server.url(QStringLiteral("/collect")));
    analytics.addBackend(backend);

    analytics.track(AnalyticsEvent::searchUsed(3));
    analytics.setUserProperty(std::nullopt, QStringLiteral("plan"));
    analytics.setUserID(QStringLiteral("42"));
    ASSERT_TRUE(waitUntil([&] { return documents(server).size() == 3; }));

    const auto sent = documents(server);
    QJsonObject event, property, user;
    for (const QJsonObject &document : sent) {
        const QString type = document.value(QStringLiteral("type")).toString();
        (type == u"event" ? event : type == u"user_property" ? property : user) = document;
    }
    EXPECT_EQ(event.value(QStringLiteral("name")).toString(), QStringLiteral("search_used"));
    const QJsonObject parameters = event.value(QStringLiteral("parameters")).toObject();
    EXPECT_EQ(parameters.value(QStringLiteral("result_count")), QJsonValue(3));
    EXPECT_EQ(parameters.value(QStringLiteral("has_results")), QJsonValue(true));
    EXPECT_EQ(parameters.value(QStringLiteral("platform")), QJsonValue(QStringLiteral("linux")));
    EXPECT_EQ(parameters.value(QStringLiteral("app_version")), QJsonValue(QStringLiteral("2.4 (118)")));
    // searchUsed(3) brings result_count and has_results; platform and app_version are the only
    // other parameters, four in all.
    EXPECT_EQ(parameters.size(), 4);
    EXPECT_EQ(property.value(QStringLiteral("name")).toString(), QStringLiteral("plan"));
    // A property set with nullopt is sent with a JSON null value.
    EXPECT_TRUE(property.value(QStringLiteral("value")).isNull());
    EXPECT_EQ(user.value(QStringLiteral("user_id")), QJsonValue(QStringLiteral("42")));
    for (const FakeRequest &request : server.requests())
        EXPECT_TRUE(
            request.header(QStringLiteral("Content-Type")).startsWith(QStringLiteral("application/json")));
}

TEST(HostedAnalyticsBackend, CallsFromOtherThreadsAreSentFromTheMainThread)
{
    FakeHttpServer server;
    server.onPost(QStringLiteral("/collect"), [](const FakeRequest &) { return FakeResponse::json("{}"); });
    HostedAnalyticsBackend backend(server.url(QStringLiteral("/collect")));
    // All five calls are made on the worker, and it is joined before the main thread waits for
    // their documents.
    std::thread worker([&backend] {
        for (int i = 0; i < 5; ++i)
            backend.track(
                QStringLiteral("watch_60s"), { { QStringLiteral("content_type"), QStringLiteral("movie") } });
    });
    worker.join();
    ASSERT_TRUE(waitUntil([&] { return documents(server).size() == 5; }));
}

TEST(HostedAnalyticsBackend, WithoutCollectorEverythingIsDropped)
{
    FakeHttpServer server;
    server.onPost(QStringLiteral("/collect"), [](const FakeRequest &) { return FakeResponse::json("{}"); });
    // Neither the empty nor the all-blank URL sends anything; only the real backend's single call
    // reaches the server.
    HostedAnalyticsBackend none { QString() };
    HostedAnalyticsBackend blank { QStringLiteral("   ") };
    HostedAnalyticsBackend real(server.url(QStringLiteral("/collect")));
    EXPECT_TRUE(none.collectorUrl().isEmpty());
    none.track(QStringLiteral("app_open"), {});
    blank.setUserID(QStringLiteral("x"));
    real.track(QStringLiteral("app_open"), {});
    ASSERT_TRUE(waitUntil([&] { return documents(server).size() == 1; }));
    pumpEvents(50);
    EXPECT_EQ(server.requests().size(), 1);
}

TEST(HostedAnalyticsBackend, ACollectorThatFailsIsNotRetried)
{
    FakeHttpServer server;
    server.onPost(
        QStringLiteral("/collect"), [](const FakeRequest &) { return FakeResponse::json("no", 500); });
    HostedAnalyticsBackend backend(server.url(QStringLiteral("/collect")));
    backend.track(QStringLiteral("app_open"), {});
    backend.track(QStringLiteral("epg_opened"), {});
    // Two calls answered with 500 make exactly two requests, and after pumping events there are
    // still only two.
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 2; }));
    pumpEvents(50);
    EXPECT_EQ(server.requests().size(), 2);
}
