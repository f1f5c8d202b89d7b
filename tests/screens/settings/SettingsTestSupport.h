/*
 * Builds settings screen controllers for tests over in-memory preferences and keychain, working
 * storage, localization, theme, analytics and subtitle services, and three fakes. The engine fake
 * records each call as a tag string, the refresher holds every playlist refresh open until the
 * test finishes it, and the scheduler runs delayed actions only when the test advances its clock.
 * makeController wires the controller's posted notifications and shown toasts into the posted and
 * toasts lists, which the tests then compare. Members are built in declaration order, so storage
 * comes after the preferences, keychain, directories and clock it uses.
 */
#pragma once

#include "app/screens/settings/PlaylistRefresher.h"
#include "app/screens/settings/SettingsController.h"
#include "app/screens/settings/SettingsEngines.h"
#include "app/services/ThemeManager.h"
#include "shared/metadata/OpenSubtitlesService.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/MemoryKeychain.h"
#include "shared/platform/MemoryPreferences.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/services/Analytics.h"
#include "shared/services/LocalizationManager.h"
#include "tests/support/TestDirectories.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// Engines that record what the screen asks of them. `hasStream` says
// whether libvlc holds a stream.
class FakeSettingsEngines : public SettingsEngines
{
public:
    void reloadSettings() override { calls.append(QStringLiteral("reload")); }
    bool vlcHasStream() const override { return hasStream; }
    void restartVlc() override { calls.append(QStringLiteral("restart")); }
    void applyBufferLevel(AppSettings::BufferLevel level, const AppSettings &stored) override
    {
        // Records "buffer:" followed by the raw requested level, a slash and the raw stored level,
        // so tests can check both values at once.
        calls.append(QStringLiteral("buffer:") + toRaw(level) + u'/' + toRaw(stored.bufferLevel));
    }

    // Defaults to false: libvlc holds no stream unless a test sets this.
    bool hasStream = false;
    QStringList calls;
};

// A download whose end the test decides.
class FakeRefresher : public PlaylistRefresher
{
public:
    // Only records the name and keeps the callback; no refresh completes until the test calls
    // finish.
    void refresh(const Playlist &playlist, std::function<void(bool)> done) override
    {
        started.append(playlist.name);
        pending.push_back(std::move(done));
    }
    void finish(bool stored)
    {
        // Refreshes are completed in the order they started; with none pending, the ASSERT fails
        // and returns from finish.
        ASSERT_FALSE(pending.empty());
        auto done = std::move(pending.front());
        // The callback is taken out before it runs, so a callback that starts another refresh only
        // appends to pending.
        pending.erase(pending.begin());
        done(stored);
    }

    QStringList started;
    std::vector<std::function<void(bool)>> pending;
};

// Delayed actions run when the test moves the clock.
class ManualScheduler
{
public:
    SettingsToast::Scheduler scheduler()
    {
        // The returned scheduler captures this, so the ManualScheduler has to outlive whatever
        // keeps the scheduler.
        return [this](int delayMs, std::function<void()> action) {
            // Each action is stored with its due time on the manual clock.
            m_actions.push_back({ m_now + delayMs, std::move(action) });
        };
    }
    // Runs, in stored order, every action whose due time has been reached; with actions due at 300
    // and 2000, advance(500) runs the first and leaves the second for a later advance(1500).
    void advance(int ms)
    {
        m_now += ms;
        for (auto it = m_actions.begin(); it != m_actions.end();) {
            if (it->first <= m_now) {
                auto action = std::move(it->second);
                // The action is erased from the list before it is called.
                it = m_actions.erase(it);
                action();
            } else {
                ++it;
            }
        }
    }

private:
    qint64 m_now = 0;
    std::vector<std::pair<qint64, std::function<void()>>> m_actions;
};

// A settings screen over its own store, managers and fakes.
class SettingsScreenTest : public ::testing::Test
{
protected:
    // English is set so that toasts and messages can be compared with English strings.
    SettingsScreenTest() { localization.setCurrentLanguage(AppLanguage::english); }

    // Over the recording engines, or the given ones.
    std::unique_ptr<SettingsController> makeController(SettingsEngines *withEngines = nullptr)
    {
        // With no engines given, the controller uses the recording fake engines.
        auto controller = std::make_unique<SettingsController>(SettingsController::Services {
            .storage = storage,
            .localization = localization,
            .theme = theme,
            .analytics = analytics,
            .notifications = notifications,
            .openSubtitles = openSubtitles,
            .engines = withEngines ? *withEngines : engines,
            .refresher = refresher,
            .configureClient =
                [this](const Playlist &p) {
                    // Each configured client is recorded as "server|user|password".
                    clientCredentials.append(p.serverURL + u'|' + p.username + u'|' + p.password);
                },
            .clearMetadataCaches = [this] { ++metadataClears; },
            .scheduler = scheduler.scheduler(),
            .clock = [this] { return now; },
        });
        // The controller is the connection context, so these connections end when the controller
        // is destroyed.
        QObject::connect(&notifications, &NotificationCenter::posted, controller.get(),
            [this](const QString &name, const QVariant &) { posted.append(name); });
        QObject::connect(controller->toast(), &SettingsToast::shown, controller.get(),
            [this](const QString &message) { toasts.append(message); });
        return controller;
    }

    static OpenSubtitlesService::Configuration subtitleConfig()
    {
        OpenSubtitlesService::Configuration config;
        config.baseURL = QUrl(QStringLiteral("http://127.0.0.1:9/api/v1"));
        config.apiKey = QStringLiteral("key");
        return config;
    }

    static Playlist xtream(
        const QString &name, const QString &server, const QString &user = QStringLiteral("u"))
    {
        // The playlist is active, has a fresh UUID and the current UTC time, uses password "p",
        // and has no M3U URL.
        return Playlist { .id = QUuid::createUuid(),
            .name = name,
            .serverURL = server,
            .username = user,
            .password = QStringLiteral("p"),
            .isActive = true,
            .createdAt = QDateTime::currentDateTimeUtc(),
            .playlistType = PlaylistType::xtreamCodes,
            .m3uURL = std::nullopt };
    }

    TestDirectories dirs;
    MemoryPreferences preferences;
    MemoryKeychain keychain;
    // A fixed clock value; storage and the controller read it through lambdas, so a test that
    // changes now moves both.
    QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    StorageService storage { preferences, keychain, dirs.data(), [this] { return now; } };
    NotificationCenter notifications;
    LocalizationManager localization { preferences, notifications,
        [] { return QStringList { QStringLiteral("tr") }; } };
    ThemeManager theme { preferences, [] { return true; } };
    Analytics analytics { QStringLiteral("test") };
    OpenSubtitlesService openSubtitles { subtitleConfig(), keychain, preferences };
    FakeSettingsEngines engines;
    FakeRefresher refresher;
    ManualScheduler scheduler;
    QStringList clientCredentials;
    int metadataClears = 0;
    QStringList posted;
    QStringList toasts;
};
