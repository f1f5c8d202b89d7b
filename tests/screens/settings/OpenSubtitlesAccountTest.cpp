/*
 * Drives OpenSubtitlesAccount, the settings form over OpenSubtitlesService, against an in-process
 * fake server whose base URL the fixture puts into the service configuration. Tokens go into a
 * memory keychain. Each test sets the username and password, calls login or logout, and waits for
 * the finished signal. It then checks the connection state, the request bodies the fake recorded
 * and the stored token. One test uses a service pointed at a closed local port to see how a
 * network failure is worded in each interface language.
 */
#include "app/screens/settings/OpenSubtitlesAccount.h"
#include "shared/metadata/OpenSubtitlesService.h"
#include "shared/platform/MemoryKeychain.h"
#include "shared/platform/MemoryPreferences.h"
#include "shared/services/LocalizationManager.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/FakeOpenSubtitles.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

class OpenSubtitlesAccountTest : public ::testing::Test
{
protected:
    // The account keeps a reference to the service, so the service is built first. Members are
    // destroyed in reverse order, so the account goes before the service and the service before
    // the fake.
    OpenSubtitlesAccountTest()
    {
        OpenSubtitlesService::Configuration config;
        config.baseURL = fake.baseURL();
        config.apiKey = u"key"_s;
        config.userAgent = u"ZumliTV v1"_s;
        service = std::make_unique<OpenSubtitlesService>(config, keychain, preferences);
        account = std::make_unique<OpenSubtitlesAccount>(*service);
    }

    // The spy is attached before login() so that an emission during the call is still counted, and
    // the wait requires exactly one emission. An ASSERT inside this helper returns only from the
    // helper, so the calling test carries on after a timeout.
    void login()
    {
        QSignalSpy finished(account.get(), &OpenSubtitlesAccount::loginFinished);
        account->login();
        ASSERT_TRUE(waitUntil([&] { return finished.size() == 1; }));
    }

    FakeOpenSubtitles fake;
    MemoryKeychain keychain;
    MemoryPreferences preferences;
    std::unique_ptr<OpenSubtitlesService> service;
    std::unique_ptr<OpenSubtitlesAccount> account;
};

TEST_F(OpenSubtitlesAccountTest, LoginIsAllowedForANameAndAnyPassword)
{
    struct Case
    {
        const char *username;
        const char *password;
        bool allowed;
    };
    // Taken together, the cases say a login is allowed when the username, trimmed of spaces and
    // tabs, is non-empty and the untrimmed password is non-empty.
    const Case cases[] = {
        { "", "p", false }, { " \t ", "p", false }, // blanks only
        { "\n", "p", true }, // line breaks are not trimmed
        { " ayse ", "p", true }, { "ayse", "", false },
        { "ayse", "   ", true }, // a password of blanks counts
    };
    for (const Case &test : cases) {
        // The username labels each failing case; the blank ones print as whitespace.
        SCOPED_TRACE(test.username);
        account->setUsername(QString::fromUtf8(test.username));
        account->setPassword(QString::fromUtf8(test.password));
        EXPECT_EQ(account->canLogin(), test.allowed);
    }
}

TEST_F(OpenSubtitlesAccountTest, SuccessfulLoginConnectsWithTheTrimmedName)
{
    account->setUsername(u"  ayse \t"_s);
    account->setPassword(u" p@ss "_s);
    login();

    // The fake records requests per path, and exactly one login call must have gone out.
    const auto requests = fake.requests(u"/api/v1/login"_s);
    ASSERT_EQ(requests.size(), 1);
    const QJsonObject body = QJsonDocument::fromJson(requests[0].body).object();
    EXPECT_EQ(body.value("username"_L1).toString(), u"ayse"_s);
    // The password is sent as typed, surrounding spaces included; only the username is trimmed.
    EXPECT_EQ(body.value("password"_L1).toString(), u" p@ss "_s);

    EXPECT_TRUE(account->isConnected());
    EXPECT_EQ(account->connectedUsername(), u"ayse"_s);
    // This is the string form of the fake's default quota. The 200 case below shows that the text
    // follows the reply's allowed_downloads.
    EXPECT_EQ(account->allowedDownloads(), u"20"_s);
    // A successful login empties the password field, while the username field keeps the untrimmed
    // text that was typed.
    EXPECT_EQ(account->password(), QString());
    EXPECT_EQ(account->username(), u"  ayse \t"_s);
    EXPECT_FALSE(account->hasLoginError());
    EXPECT_FALSE(account->loggingIn());
    // The token from the reply is stored in the keychain under the service's fixed service and
    // account names.
    EXPECT_EQ(keychain.load(OpenSubtitlesService::keychainService, OpenSubtitlesService::tokenAccount),
        u"token-1"_s);

    QSignalSpy finished(account.get(), &OpenSubtitlesAccount::logoutFinished);
    account->logout();
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 1; }));
    EXPECT_FALSE(account->isConnected());
    // Logout clears the quota text and removes the token, but leaves the typed username in place.
    EXPECT_EQ(account->allowedDownloads(), QString());
    EXPECT_EQ(account->username(), u"  ayse \t"_s);
    EXPECT_FALSE(keychain.load(OpenSubtitlesService::keychainService, OpenSubtitlesService::tokenAccount));
    EXPECT_EQ(fake.requests(u"/api/v1/logout"_s).size(), 1);
}

TEST_F(OpenSubtitlesAccountTest, FailedLoginShowsTheServiceTextAndKeepsTheForm)
{
    // A 401 reply with a JSON message puts that message into loginError. The form keeps the
    // password, so canLogin stays true for a retry.
    fake.setLoginReply(FakeOpenSubtitles::Reply::json(R"({"message":"Invalid username/password"})", 401));
    account->setUsername(u"ali"_s);
    account->setPassword(u"wrong"_s);
    login();

    EXPECT_FALSE(account->isConnected());
    EXPECT_TRUE(account->hasLoginError());
    EXPECT_TRUE(account->loginError().contains(u"Invalid username/password"_s))
        << account->loginError().toStdString();
    EXPECT_EQ(account->password(), u"wrong"_s);
    EXPECT_TRUE(account->canLogin());

    // The next attempt clears the text before it tries.
    fake.setLoginReply(FakeOpenSubtitles::Reply {
        200, R"({"token":"t","user":{"allowed_downloads":200}})", "application/json", 300 });
    // These checks run right after login() returns, before the reply is handled. The account is
    // logging in, the previous error is already cleared, and canLogin is false while the request
    // is open.
    account->login();
    EXPECT_TRUE(account->loggingIn());
    EXPECT_FALSE(account->hasLoginError());
    EXPECT_FALSE(account->canLogin());
    // This waits for the connection itself, since no loginFinished spy is attached for this
    // attempt.
    ASSERT_TRUE(waitUntil([&] { return account->isConnected(); }));
    EXPECT_EQ(account->allowedDownloads(), u"200"_s);
}

// A login that never reaches the service says what went wrong in the
// interface language, not in the network layer's English.
TEST_F(OpenSubtitlesAccountTest, ALoginThatFindsNoServerSaysSoInTheInterfaceLanguage)
{
    // A port nothing listens on any more.
    QTcpServer closed;
    // Listening with the default port picks a free local port. Closing it at once leaves a port
    // that refuses connections, so the login fails with a refused connection.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    OpenSubtitlesService::Configuration config;
    config.baseURL = QUrl(u"http://127.0.0.1:%1/api/v1"_s.arg(port));
    config.apiKey = u"key"_s;
    config.userAgent = u"ZumliTV v1"_s;
    OpenSubtitlesService unreachable(config, keychain, preferences);
    // LocalizationManager::shared() is process-wide, so the language in force before the test is
    // saved here and restored at the end.
    const AppLanguage before = LocalizationManager::shared().currentLanguage();
    const struct
    {
        AppLanguage language;
        const char *shown;
    } cases[] = {
        { AppLanguage::turkish, "Ağ hatası: sunucu bağlantıyı reddetti" },
        { AppLanguage::english, "Network error: the server refused the connection" },
    };
    for (const auto &c : cases) {
        LocalizationManager::shared().setCurrentLanguage(c.language);
        // Each language gets a new account bound to the unreachable service, so every case starts
        // from a fresh form with no earlier error.
        account = std::make_unique<OpenSubtitlesAccount>(unreachable);
        account->setUsername(u"ali"_s);
        account->setPassword(u"p"_s);
        login();
        EXPECT_FALSE(account->isConnected());
        // The whole text must equal the localized string, so the network layer's own wording must
        // not leak through.
        EXPECT_EQ(account->loginError(), QString::fromUtf8(c.shown)) << account->loginError().toStdString();
        EXPECT_EQ(account->password(), u"p"_s);
    }
    LocalizationManager::shared().setCurrentLanguage(before);
}

TEST_F(OpenSubtitlesAccountTest, LogoutThatTheServerRefusesStillLogsOut)
{
    account->setUsername(u"ali"_s);
    account->setPassword(u"p"_s);
    login();
    ASSERT_TRUE(account->isConnected());
    // Even with a 503 on logout the account ends disconnected, so the local state does not depend
    // on the server's answer.
    fake.setLogoutReply(FakeOpenSubtitles::Reply::json("down", 503));
    QSignalSpy finished(account.get(), &OpenSubtitlesAccount::logoutFinished);
    account->logout();
    ASSERT_TRUE(waitUntil([&] { return finished.size() == 1; }));
    EXPECT_FALSE(account->isConnected());
}
