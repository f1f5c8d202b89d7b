// The whole program as a user meets it: the demo provider on 127.0.0.1 and
// the application on the virtual display with a fresh home, driven through
// its automation channel. Each step waits (bounded) for what the
// application shows and reads its state; pictures are checked by what they
// show, not pixel by pixel.
#include "AppUnderTest.h"
#include "DemoProviderProcess.h"
#include "ScreenPicture.h"
#include "VirtualDisplay.h"
#include "shared/providers/APIError.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

class EndToEnd : public ::testing::Test
{
protected:
    // One provider for the whole run: its first start makes the test media
    // and the catalogue, later ones read them from the build's cache.
    static void SetUpTestSuite()
    {
        s_provider = new DemoProviderProcess;
        if (!s_provider->start())
            s_providerError = s_provider->error().toStdString();
    }
    static void TearDownTestSuite()
    {
        delete s_provider;
        s_provider = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_providerError.empty()) << s_providerError;
        ASSERT_TRUE(display.isValid()) << display.error().toStdString();
        ASSERT_TRUE(s_provider->misbehave(QStringLiteral("off")));
        ASSERT_TRUE(app.start(display.name())) << app.error().toStdString() << "\n"
                                               << app.output().toStdString();
    }

    void TearDown() override
    {
        if (HasFailure())
            app.grab(QStringLiteral("failure-")
                + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }

    // From a fresh home to the login screen, as a new user: past the
    // welcome screen, Xtream Codes chosen, a playlist name and the account
    // typed, submitted.
    void logInWithXtream(const QString &password)
    {
        ASSERT_TRUE(app.click(QStringLiteral("onboardingContinueButton"), 30000)) << why();
        ASSERT_TRUE(app.click(QStringLiteral("loginMethodXtream"), 30000)) << why();
        ASSERT_TRUE(app.type(QStringLiteral("loginNameField"), QStringLiteral("Demo"))) << why();
        ASSERT_TRUE(app.type(QStringLiteral("loginServerField"), s_provider->baseUrl())) << why();
        ASSERT_TRUE(app.type(QStringLiteral("loginUsernameField"), s_provider->username())) << why();
        ASSERT_TRUE(app.type(QStringLiteral("loginPasswordField"), password)) << why();
        ASSERT_TRUE(app.click(QStringLiteral("loginSubmitButton"))) << why();
    }

    // Why a step failed: the reason and what the application printed.
    std::string why()
    {
        return app.error().toStdString() + "\n--- application output:\n" + app.output().toStdString();
    }

    static DemoProviderProcess *s_provider;
    static std::string s_providerError;
    VirtualDisplay display;
    AppUnderTest app;
};

DemoProviderProcess *EndToEnd::s_provider = nullptr;
std::string EndToEnd::s_providerError;

} // namespace

TEST_F(EndToEnd, TheProviderServesTheAccountItPrints)
{
    const QString account = QStringLiteral("/player_api.php?username=%1&password=%2")
                                .arg(s_provider->username(), s_provider->password());
    int status = 0;
    const QJsonObject answer = QJsonDocument::fromJson(s_provider->get(account, &status)).object();
    EXPECT_EQ(status, 200);
    EXPECT_EQ(answer.value(QStringLiteral("user_info")).toObject().value(QStringLiteral("auth")).toInt(), 1);
    EXPECT_TRUE(s_provider->output().contains(QStringLiteral("Username: demo")));
    EXPECT_TRUE(s_provider->output().contains(QStringLiteral("Server:   ") + s_provider->baseUrl()));
}

TEST_F(EndToEnd, TheApplicationStartsWithAFreshHomeAndShowsItsWindow)
{
    const QJsonObject state = app.command(QStringLiteral("state"));
    ASSERT_TRUE(state.value(QStringLiteral("ok")).toBool()) << why();
    const QJsonArray windows = state.value(QStringLiteral("windows")).toArray();
    ASSERT_GE(windows.size(), 1);
    EXPECT_TRUE(windows[0].toObject().value(QStringLiteral("visible")).toBool());

    const QImage first = app.grab(QStringLiteral("first-window"));
    ASSERT_FALSE(first.isNull()) << why();
    EXPECT_EQ(first.width(), windows[0].toObject().value(QStringLiteral("width")).toInt());
    // A drawn window, not a blank one.
    EXPECT_GE(ScreenPicture::distinctColours(first), 16);

    // SIGTERM ends it cleanly.
    EXPECT_TRUE(app.stop()) << why();
}

TEST_F(EndToEnd, LoggingInWithTheXtreamAccountReachesTheMainNavigation)
{
    logInWithXtream(s_provider->password());
    if (HasFatalFailure())
        return;
    const auto selected = [](const QJsonObject &item) {
        return item.value(QStringLiteral("visible")).toBool()
            && item.value(QStringLiteral("selected")).toBool();
    };
    // The catalogue loads and the main navigation opens on home.
    ASSERT_TRUE(app.waitForItem(QStringLiteral("bottomBarEntry_home"), 60000, selected)) << why();
    const auto login = app.item(QStringLiteral("loginSubmitButton"));
    EXPECT_FALSE(login && login->value(QStringLiteral("visible")).toBool())
        << "the login screen is still shown";
    EXPECT_GE(ScreenPicture::distinctColours(app.grab(QStringLiteral("main-navigation"))), 16);

    // The next steps join here as their screens land: open live TV and see
    // frames from the inline player (ScreenPicture::changedShare between two
    // grabs of the player), open a film and see frames, open a series
    // episode.
}

TEST_F(EndToEnd, AWrongPasswordIsRefusedOnTheLoginScreen)
{
    logInWithXtream(QStringLiteral("not-the-password"));
    if (HasFatalFailure())
        return;
    // The provider answers "auth" 0: the refusal is shown, the login stays.
    ASSERT_TRUE(app.waitForItem(QStringLiteral("loginErrorOkButton"), 30000)) << why();
    EXPECT_EQ(
        app.command(QStringLiteral("get loginErrorAlert message")).value(QStringLiteral("value")).toString(),
        APIError::authenticationFailed().errorDescription());
    const auto home = app.item(QStringLiteral("bottomBarEntry_home"));
    EXPECT_FALSE(home && home->value(QStringLiteral("visible")).toBool());
    ASSERT_TRUE(app.click(QStringLiteral("loginErrorOkButton"))) << why();
    EXPECT_TRUE(app.waitForItem(QStringLiteral("loginSubmitButton"), 10000)) << why();
}
