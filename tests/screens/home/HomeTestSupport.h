/*
 * Shared setup for the home-screen tests. EventLog turns each analytics event into one line of
 * text. HomeStoreFixture builds a storage service over in-memory preferences and keychain in the
 * test's own folders, and connects a logging analytics facade to that EventLog. Tests read
 * log->events to see which events fired and with which parameters. The static builders return
 * account or link playlists with fresh ids and a fixed creation time, so tests can compare records
 * field by field.
 */
#pragma once

#include "shared/persistence/StorageService.h"
#include "shared/platform/MemoryKeychain.h"
#include "shared/platform/MemoryPreferences.h"
#include "shared/services/Analytics.h"
#include "tests/support/TestDirectories.h"

#include <QDate>
#include <QStringList>
#include <QTimeZone>
#include <QUuid>

#include <memory>

// Usage events as "name key=value ..." (parameters in key order, without
// the ones the facade adds to every event).
class EventLog final : public AnalyticsTracking
{
public:
    void track(const QString &name, const AnalyticsParameters &parameters) override
    {
        QString text = name;
        // Parameters come out in the container's own iteration order, so an expected string lists
        // keys in that order.
        for (auto it = parameters.begin(); it != parameters.end(); ++it) {
            // These two keys are skipped, so expected event strings do not depend on the platform
            // or the build.
            if (it.key() == u"platform" || it.key() == u"app_version")
                continue;
            text += u' ' + it.key() + u'=' + analyticsValueText(it.value());
        }
        events.append(text);
    }
    // User properties and user ids are dropped; only events are recorded.
    void setUserProperty(const std::optional<QString> &, const QString &) override { }
    void setUserID(const std::optional<QString> &) override { }

    QStringList events;
};

// A store in the test's own folders and an analytics facade that logs.
class HomeStoreFixture
{
public:
    // store can be built in the initialiser list because dirs, prefs and keychain are declared
    // before it. The log is registered in the body, once analytics and log both exist.
    HomeStoreFixture()
        : store(std::make_unique<StorageService>(prefs, keychain, dirs.data()))
    {
        analytics.addBackend(log);
    }

    static Playlist account(
        const QString &name, const QString &server, const QString &user = QStringLiteral("user"))
    {
        // Each call draws a new random id, so two accounts built from the same arguments are still
        // different records.
        return Playlist { QUuid::createUuid(), name, server, user, QStringLiteral("pass"), true,
            QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc()), PlaylistType::xtreamCodes,
            std::nullopt };
    }
    static Playlist link(const QString &name, const std::optional<QString> &url)
    {
        return Playlist { QUuid::createUuid(), name, QString(), QString(), QString(), true,
            QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc()), PlaylistType::m3u, url };
    }

    TestDirectories dirs;
    MemoryPreferences prefs;
    MemoryKeychain keychain;
    std::unique_ptr<StorageService> store;
    Analytics analytics { QStringLiteral("test") };
    std::shared_ptr<EventLog> log = std::make_shared<EventLog>();
};
