/*
 * Tests the updater view model over a real RemoteConfig fetched from a loopback HTTP server and a
 * RemoteForceUpdateService that reads the same configuration. The fixture builds the configuration
 * first, then the version service on it, then the view model on both, with a running version and a
 * download-page opener that records URLs instead of launching a browser. check starts a check and
 * waits until isChecking turns false, so assertions see the settled outcome.
 */
#include "app/shell/startup/UpdaterViewModel.h"
#include "app/services/RemoteConfig.h"
#include "app/services/RemoteForceUpdateService.h"
#include "shared/platform/MemoryPreferences.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/services/LocalizationManager.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/FakeHttpServer.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QUrl kDownloadPage(QStringLiteral("https://downloads.example/zumlitv"));

// An updater over a real remote configuration read from a loopback server.
struct Updater
{
    FakeHttpServer server;
    MemoryPreferences preferences;
    NotificationCenter notifications;
    LocalizationManager localization { preferences, notifications, [] { return QStringList { "en" }; } };
    std::unique_ptr<RemoteConfig> config;
    std::unique_ptr<RemoteForceUpdateService> versions;
    QList<QUrl> opened;
    std::unique_ptr<UpdaterViewModel> updater;

    // Without an address RemoteConfig gets an empty URL, which the view model reports as
    // unavailable without a request; the 2000 ms transfer timeout bounds each fetch from the
    // loopback server.
    explicit Updater(bool withConfigAddress = true, const QString &running = QStringLiteral("1.4.0"))
    {
        config = std::make_unique<RemoteConfig>(withConfigAddress ? server.url("/config.json") : QString());
        config->setTransferTimeout(2000);
        versions = std::make_unique<RemoteForceUpdateService>(*config, [running] { return running; });
        updater = std::make_unique<UpdaterViewModel>(
            *config, *versions, localization, running, kDownloadPage, [this](const QUrl &url) {
                opened.append(url);
                return true;
            });
    }

    void serve(const QByteArray &json, int status = 200)
    {
        // Sets the configuration route's response; status lets a case return a server error.
        server.onGet("/config.json", FakeResponse::json(json, status));
    }

    void check()
    {
        updater->checkForUpdates();
        ASSERT_TRUE(waitUntil([&] { return !updater->isChecking(); }));
    }
};

using State = UpdaterViewModel::State;

// Traced against running 1.4.0: "1.5.0" is newer and gives updateAvailable; "1.4" equals 1.4.0 and
// gives upToDate; the platform key takes precedence over latest_version; a minimum above the
// running version still reports the latest as available; a 500 or a non-object body fails with no
// version.
TEST(Updater, ReportsTheNewestVersionTheRemoteConfigurationNames)
{
    const struct
    {
        const char *scenario;
        QByteArray config;
        int status;
        State expected;
        QString latest;
    } cases[] = {
        { "newer version", R"({"latest_version":"1.5.0"})", 200, State::updateAvailable, "1.5.0" },
        { "the platform key wins", R"({"mac_latest_version":"2.0","latest_version":"1.5.0"})", 200,
            State::updateAvailable, "2.0" },
        { "below the forced minimum", R"({"minimum_version":"1.9.0","latest_version":"2.1.0"})", 200,
            State::updateAvailable, "2.1.0" },
        { "same version", R"({"latest_version":"1.4"})", 200, State::upToDate, "" },
        { "older version named", R"({"latest_version":"1.3.9"})", 200, State::upToDate, "" },
        { "server error", R"({"latest_version":"9.0.0"})", 500, State::failed, "" },
        { "not a JSON object", R"(["latest_version"])", 200, State::failed, "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scenario);
        Updater updater;
        updater.serve(c.config, c.status);
        updater.check();
        EXPECT_EQ(updater.updater->state(), c.expected);
        EXPECT_EQ(updater.updater->latestVersion(), c.latest);
        // In these cases the download page is offered only when an update is available.
        EXPECT_EQ(updater.updater->offersDownloadPage(), c.expected == State::updateAvailable);
        EXPECT_TRUE(updater.updater->showResult());
        EXPECT_TRUE(updater.opened.isEmpty()) << "nothing opens without the user";
    }
}

TEST(Updater, WithoutAConfigurationAddressItSaysItCannotCheck)
{
    // Nothing names a newer version, so nothing was checked: never "up to
    // date"; the download page is offered instead.
    Updater updater(false);
    updater.check();
    EXPECT_EQ(updater.updater->state(), State::unavailable);
    EXPECT_EQ(updater.updater->stateName(), "unavailable");
    EXPECT_EQ(updater.updater->resultTitle(), "Updates cannot be checked");
    EXPECT_EQ(updater.updater->resultMessage(),
        "This build names no update source; you are running v1.4.0. New versions are on the download page.");
    EXPECT_TRUE(updater.updater->showResult());
    EXPECT_TRUE(updater.updater->offersDownloadPage());
    // No request was made because there was no address to fetch.
    EXPECT_EQ(updater.server.requestCount("/config.json"), 0);
}

TEST(Updater, OffersTheDownloadPageAndFetchesTheConfigurationOnce)
{
    Updater updater;
    updater.serve(R"({"latest_version":"1.6.2"})");
    updater.check();
    ASSERT_EQ(updater.updater->state(), State::updateAvailable);
    EXPECT_TRUE(updater.updater->resultMessage().contains("v1.6.2"));
    EXPECT_TRUE(updater.updater->resultMessage().contains("v1.4.0"));
    // One request serves both the view model and the version service.
    EXPECT_EQ(updater.server.requestCount("/config.json"), 1) << "the version check reuses the fetch";

    EXPECT_TRUE(updater.updater->openDownloadPage());
    EXPECT_EQ(updater.opened, QList<QUrl>({ kDownloadPage }));

    updater.updater->dismissResult();
    EXPECT_FALSE(updater.updater->showResult());
    // A second check within the fetch interval reuses the held values, so the request count stays
    // at 1.
    updater.check(); // within the fetch interval: answered from the values held
    EXPECT_EQ(updater.server.requestCount("/config.json"), 1);
    EXPECT_EQ(updater.updater->state(), State::updateAvailable);
}

TEST(Updater, ACheckAskedForWhileOneRunsIsTheSameCheck)
{
    Updater updater;
    updater.server.onGet("/config.json", [](const FakeRequest &) {
        FakeResponse response = FakeResponse::json(R"({"latest_version":"1.5.0"})");
        // A 150 ms delay keeps the first check running when the second one is asked for.
        response.delayMs = 150;
        return response;
    });
    QSignalSpy stateChanged(updater.updater.get(), &UpdaterViewModel::stateChanged);
    updater.updater->checkForUpdates();
    EXPECT_TRUE(updater.updater->isChecking());
    updater.updater->checkForUpdates();
    ASSERT_TRUE(waitUntil([&] { return !updater.updater->isChecking(); }));
    EXPECT_EQ(updater.server.requestCount("/config.json"), 1);
    // Only two state changes occur, into checking and then to the outcome, so the second call
    // added neither.
    EXPECT_EQ(stateChanged.count(), 2); // checking, then the outcome
}

TEST(Updater, TextsFollowTheInterfaceLanguage)
{
    Updater updater;
    updater.serve(R"({"latest_version":"1.5.0"})");
    updater.check();
    QSignalSpy textsChanged(updater.updater.get(), &UpdaterViewModel::textsChanged);
    EXPECT_EQ(updater.updater->resultTitle(), "New Update Available");
    EXPECT_EQ(updater.updater->downloadButtonTitle(), "Open Download Page");
    EXPECT_EQ(updater.updater->menuTitleText(), "Check for Updates...");
    // Switching to Turkish emits textsChanged once, and the title, button and menu texts all
    // change language.
    updater.localization.setCurrentLanguage(AppLanguage::turkish);
    EXPECT_EQ(textsChanged.count(), 1);
    EXPECT_EQ(updater.updater->resultTitle(), "Yeni Güncelleme");
    EXPECT_EQ(updater.updater->downloadButtonTitle(), "İndirme Sayfasını Aç");
    EXPECT_EQ(updater.updater->menuTitleText(), "Güncellemeleri Kontrol Et...");
}

TEST(Updater, AnUnusableDownloadPageIsNotHandedToTheBrowser)
{
    Updater updater;
    // A second view model over the same services with an empty download URL; openDownloadPage
    // returns false and the opener is not called.
    UpdaterViewModel blank(
        *updater.config, *updater.versions, updater.localization, "1.0.0", QUrl(), [&](const QUrl &url) {
            updater.opened.append(url);
            return true;
        });
    EXPECT_FALSE(blank.openDownloadPage());
    EXPECT_TRUE(updater.opened.isEmpty());
}

} // namespace
