// Recognising get.php links and trying them as Xtream Codes accounts.

#include "shared/providers/M3UAutoUpgrade.h"
#include "shared/providers/XtreamAPIService.h"
#include "tests/support/FakeXtreamPanel.h"

#include <QTimer>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Detection = M3UAutoUpgrade::Detection;
using Mode = FakeXtreamPanel::Mode;

namespace {

std::unique_ptr<XtreamAPIService> isolatedClient()
{
    XtreamAPIService::Options options;
    options.requestTimeout = 5s;
    options.resourceTimeout = 5s;
    options.sleeper = [](std::chrono::milliseconds) -> QCoro::Task<> { co_return; };
    return std::make_unique<XtreamAPIService>(options);
}

bool attempt(const Detection &detection, XtreamAPIService &client)
{
    return QCoro::waitFor(M3UAutoUpgrade::attemptUpgrade(detection, client));
}

struct Held
{
    std::optional<QString> baseURL, username, password;
    friend bool operator==(const Held &, const Held &) = default;
};

Held held(const XtreamAPIService &client)
{
    const auto c = client.credentials();
    return Held { c.baseURL, c.username, c.password };
}

std::ostream &operator<<(std::ostream &out, const Held &h)
{
    const auto text
        = [](const std::optional<QString> &v) { return v ? v->toStdString() : std::string("<none>"); };
    return out << text(h.baseURL) << " " << text(h.username) << " " << text(h.password);
}

} // namespace

TEST(M3UAutoUpgradeTest, DetectionTakesGetPhpLinksApart)
{
    struct Case
    {
        QString link;
        std::optional<Detection> expected;
    };
    const Case cases[] = {
        { u"http://panel.example.com:8080/get.php?username=ali&password=s3cret&type=m3u_plus&output=ts"_s,
            Detection { u"http://panel.example.com:8080"_s, u"ali"_s, u"s3cret"_s } },
        { u"http://panel.example.com/get.php?type=m3u&password=p&username=u"_s,
            Detection { u"http://panel.example.com"_s, u"u"_s, u"p"_s } },
        { u"https://panel.example.com/GET.PHP?username=u&password=p"_s,
            Detection { u"https://panel.example.com"_s, u"u"_s, u"p"_s } },
        { u"http://panel.example.com/a/b/c/get.php?username=u&password=p#frag"_s,
            Detection { u"http://panel.example.com"_s, u"u"_s, u"p"_s } },
        { u" \t http://panel.example.com/get.php?username=u&password=p \u00A0"_s,
            Detection { u"http://panel.example.com"_s, u"u"_s, u"p"_s } },
        { u"http://panel.example.com/get.php?username=u&password=p%40ss+word"_s,
            Detection { u"http://panel.example.com"_s, u"u"_s, u"p@ss+word"_s } },
        { u"//panel.example.com:25461/get.php?username=u&password=p"_s,
            Detection { u"http://panel.example.com:25461"_s, u"u"_s, u"p"_s } },
        { u"http://me:secret@panel.example.com/get.php?username=u&password=p"_s,
            Detection { u"http://panel.example.com"_s, u"u"_s, u"p"_s } },
        { u"http://[::1]:8080/get.php?username=u&password=p"_s,
            Detection { u"http://::1:8080"_s, u"u"_s, u"p"_s } },
        // later items replace earlier ones
        { u"http://h/get.php?username=a&username=b&password=p"_s,
            Detection { u"http://h"_s, u"b"_s, u"p"_s } },
        // not detected
        { u"http://panel.example.com/playlist.m3u?username=u&password=p"_s, std::nullopt },
        { u"http://panel.example.com/get.php/extra?username=u&password=p"_s, std::nullopt },
        { u"http://panel.example.com/get.php"_s, std::nullopt },
        { u"http://panel.example.com/get.php?"_s, std::nullopt },
        { u"http://panel.example.com/get.php?Username=u&password=p"_s, std::nullopt },
        { u"http://panel.example.com/get.php?username=&password=p"_s, std::nullopt },
        { u"http://panel.example.com/get.php?username=u&password=p&password"_s, std::nullopt },
        { u"http://panel.example.com/get.php?username=u&password=p\n"_s, std::nullopt },
        { u"get.php?username=u&password=p"_s, std::nullopt },
        { u"not a link"_s, std::nullopt },
        { u""_s, std::nullopt },
    };
    for (const Case &c : cases) {
        const auto detection = M3UAutoUpgrade::detect(c.link);
        EXPECT_EQ(detection.has_value(), c.expected.has_value()) << c.link.toStdString();
        if (detection && c.expected) {
            EXPECT_EQ(detection->baseURL, c.expected->baseURL) << c.link.toStdString();
            EXPECT_EQ(detection->username, c.expected->username) << c.link.toStdString();
            EXPECT_EQ(detection->password, c.expected->password) << c.link.toStdString();
        }
    }
}

TEST(M3UAutoUpgradeTest, AcceptedAccountUpgradesAndTheClientGetsItsCredentialsBack)
{
    FakeXtreamPanel panel;
    auto client = isolatedClient();
    client->configure(u"http://active.example.com"_s, u"active"_s, u"activepass"_s);
    const Held before = held(*client);

    const auto detection
        = M3UAutoUpgrade::detect(panel.baseUrl() + u"/get.php?username=user&password=pass&type=m3u_plus"_s);
    ASSERT_TRUE(detection.has_value());
    EXPECT_TRUE(attempt(*detection, *client));

    // The login went to the panel with the link's credentials.
    ASSERT_EQ(panel.requestCount(QString()), 1);
    const FakeRequest login = panel.requests().first();
    EXPECT_EQ(login.path, u"/player_api.php"_s);
    EXPECT_EQ(login.query.queryItemValue(u"username"_s), u"user"_s);
    EXPECT_EQ(login.query.queryItemValue(u"password"_s), u"pass"_s);
    // The active playlist's credentials are back.
    EXPECT_EQ(held(*client), before);
}

TEST(M3UAutoUpgradeTest, RefusedOrUnreachableAccountsFailAndRestoreTheClient)
{
    FakeXtreamPanel panel;
    QString unreachable;
    {
        FakeXtreamPanel gone;
        unreachable = gone.baseUrl();
    }
    struct Case
    {
        const char *name;
        Detection detection;
        Mode mode;
    };
    const Case cases[] = {
        { "auth 0", Detection { panel.baseUrl(), u"user"_s, u"pass"_s }, Mode::AuthZero },
        { "wrong password", Detection { panel.baseUrl(), u"user"_s, u"wrong"_s }, Mode::Normal },
        { "server error", Detection { panel.baseUrl(), u"user"_s, u"pass"_s }, Mode::Status503 },
        { "login page", Detection { panel.baseUrl(), u"user"_s, u"pass"_s }, Mode::LoginPage },
        { "unreachable", Detection { unreachable, u"user"_s, u"pass"_s }, Mode::Normal },
    };
    for (const Case &c : cases) {
        panel.setMode(QString(), c.mode);
        auto client = isolatedClient();
        client->configure(u"http://active.example.com"_s, u"active"_s, u"activepass"_s);
        const Held before = held(*client);
        EXPECT_FALSE(attempt(c.detection, *client)) << c.name;
        EXPECT_EQ(held(*client), before) << c.name;
    }

    // A client that held nothing holds nothing again.
    panel.setMode(QString(), Mode::AuthZero);
    auto empty = isolatedClient();
    EXPECT_FALSE(attempt(Detection { panel.baseUrl(), u"user"_s, u"pass"_s }, *empty));
    EXPECT_EQ(held(*empty), Held {});
    panel.setMode(QString(), Mode::Normal);
    EXPECT_TRUE(attempt(Detection { panel.baseUrl(), u"user"_s, u"pass"_s }, *empty));
    EXPECT_EQ(held(*empty), Held {});
}

TEST(M3UAutoUpgradeTest, CredentialsWrittenDuringTheAttemptAreKept)
{
    FakeXtreamPanel panel;
    panel.setSlowDelayMs(400);
    panel.setMode(QString(), Mode::Slow);
    auto client = isolatedClient();
    client->configure(u"http://old.example.com"_s, u"old"_s, u"oldpass"_s);
    // Another part loads a playlist while the login is under way.
    QTimer::singleShot(
        100, [&client] { client->configure(u"http://new.example.com"_s, u"new"_s, u"newpass"_s); });
    EXPECT_TRUE(attempt(Detection { panel.baseUrl(), u"user"_s, u"pass"_s }, *client));
    EXPECT_EQ(held(*client), (Held { u"http://new.example.com"_s, u"new"_s, u"newpass"_s }));
}
