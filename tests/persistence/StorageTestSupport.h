/*
 * Gives the storage tests a fixture and small record builders. RecordingKeychain keeps items in a
 * MemoryKeychain and logs every save, load, prefetch and remove under one mutex, so a test can
 * check afterwards what the store asked of it. StoreTest builds a StorageService over in-memory
 * preferences, that keychain, the test data folder, a clock that reads the fixture's now, a sink
 * that appends to events, and a language source that reads the fixture's language. A test can
 * therefore change now or language at any point, and the store sees the new value on its next
 * call. The free builders and ids turn records into short, comparable lists.
 */
#pragma once

#include "shared/persistence/StorageService.h"
#include "shared/platform/MemoryKeychain.h"
#include "shared/platform/MemoryPreferences.h"
#include "tests/support/TestDirectories.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <memory>

// A keychain in memory that also counts the items it was asked to write.
class RecordingKeychain : public Keychain
{
public:
    bool save(const QString &service, const QString &account, const QString &secret) override
    {
        QMutexLocker lock(&m_mutex);
        // The logged text includes the secret, as "service|account=secret", so a test can match
        // the exact value that was written.
        m_saves.append(service + u'|' + account + u'=' + secret);
        return m_items.save(service, account, secret);
    }
    std::optional<QString> load(const QString &service, const QString &account) override
    {
        QMutexLocker lock(&m_mutex);
        // Loads are logged without a secret, as "service|account".
        m_loads.append(service + u'|' + account);
        return m_items.load(service, account);
    }
    void prefetch(const QString &service, const QString &account) override
    {
        QMutexLocker lock(&m_mutex);
        // A prefetch is only recorded and never touches the items, so it cannot change what a
        // later load returns.
        m_prefetches.append(service + u'|' + account);
    }
    bool remove(const QString &service, const QString &account) override
    {
        QMutexLocker lock(&m_mutex);
        m_removes.append(service + u'|' + account);
        return m_items.remove(service, account);
    }

    QStringList saves() const
    {
        QMutexLocker lock(&m_mutex);
        // Returns a copy taken under the lock, so the caller can read it while other calls keep
        // appending.
        return m_saves;
    }
    QStringList removes() const
    {
        QMutexLocker lock(&m_mutex);
        return m_removes;
    }
    QStringList loads() const
    {
        QMutexLocker lock(&m_mutex);
        return m_loads;
    }
    QStringList prefetches() const
    {
        QMutexLocker lock(&m_mutex);
        return m_prefetches;
    }
    // The item of the playlist service, or none.
    std::optional<QString> item(const QString &account)
    {
        // Reads the items directly, not through load(), so checking an item adds nothing to
        // loads().
        return m_items.load(KeychainService::serviceName, account);
    }

private:
    // This is mutable so that the const getters can lock it.
    mutable QMutex m_mutex;
    MemoryKeychain m_items;
    QStringList m_saves;
    QStringList m_removes;
    QStringList m_loads;
    QStringList m_prefetches;
};

// A store over its own preferences, keychain, folders, clock, usage-event
// sink and language.
class StoreTest : public ::testing::Test
{
protected:
    // A test can call makeStore() again to get a second store over the same preferences, keychain
    // and folders, as after a restart.
    void SetUp() override { store = makeStore(); }

    std::unique_ptr<StorageService> makeStore()
    {
        // The lambdas capture this and read now, events and language on every call. The fixture
        // must therefore outlive the store; store is declared last, so it is destroyed first.
        return std::make_unique<StorageService>(
            prefs, keychain, dirs.data(), [this] { return now; },
            [this](const AnalyticsEvent &event) { events.append(event); }, [this] { return language; });
    }

    static Playlist xtream(const QString &server, const QString &username, const QString &password = {})
    {
        // Each call gets a fresh id. Two playlists with the same server and user still have
        // different ids, and the same fixed creation time.
        return Playlist { QUuid::createUuid(), QStringLiteral("Xtream"), server, username, password, false,
            QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5), QTimeZone::utc()), PlaylistType::xtreamCodes,
            std::nullopt };
    }
    static Playlist m3u(const QString &url)
    {
        // An M3U playlist leaves server, username and password empty and carries only the URL.
        return Playlist { QUuid::createUuid(), QStringLiteral("M3U"), QString(), QString(), QString(), false,
            QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5), QTimeZone::utc()), PlaylistType::m3u, url };
    }

    QString cacheRoot() const { return dirs.data() + QStringLiteral("/zumlitv/Cache"); }

    QJsonDocument stored(const QString &key) const
    {
        // A missing key gives an empty byte array, so the result is a null document rather than a
        // failure.
        return QJsonDocument::fromJson(prefs.data(key).value_or(QByteArray()));
    }
    QString scoped(const QString &base, const Playlist &playlist) const
    {
        // For example, base "favorites" becomes "favorites_" followed by the playlist's storage
        // scope key.
        return base + u'_' + StorageService::storageScopeKey(playlist);
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // In this void helper a failing ASSERT only leaves writeFile; the calling test carries on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        // A missing or unreadable file reads as empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The event names sent so far, with their "content_type" where present.
    QStringList eventTexts() const
    {
        QStringList texts;
        for (const AnalyticsEvent &event : events) {
            const auto parameters = event.parameters();
            const auto it = parameters.find(QStringLiteral("content_type"));
            // An event "play" with content_type "movie" gives "play:movie"; one without that
            // parameter gives just "play".
            texts.append(event.name()
                + (it != parameters.end() ? QStringLiteral(":") + analyticsValueText(it.value())
                                          : QString()));
        }
        return texts;
    }

    TestDirectories dirs;
    MemoryPreferences prefs;
    RecordingKeychain keychain;
    // The clock is later than the 2025 creation time that xtream() and m3u() give playlists.
    QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(12, 0, 0), QTimeZone::utc());
    AppLanguage language = AppLanguage::turkish;
    QList<AnalyticsEvent> events;
    std::unique_ptr<StorageService> store;
};

inline Channel channel(const QString &id, std::optional<qint64> streamId = std::nullopt,
    const QString &name = QStringLiteral("Channel"))
{
    Channel c;
    c.id = id;
    c.num = 1;
    c.name = name;
    c.streamType = QStringLiteral("live");
    c.streamId = streamId;
    return c;
}

inline Movie movie(const QString &id, qint64 streamId, const QString &name = QStringLiteral("Film"))
{
    Movie m;
    m.id = id;
    m.num = 1;
    m.name = name;
    m.streamType = QStringLiteral("movie");
    m.streamId = streamId;
    return m;
}

inline Series series(const QString &id, qint64 streamId, const QString &name = QStringLiteral("Series"))
{
    Series s;
    s.id = id;
    s.num = 1;
    s.name = name;
    s.streamType = QStringLiteral("series");
    s.streamId = streamId;
    return s;
}

inline Category category(
    const QString &categoryId, Category::CategoryType type = Category::CategoryType::channel)
{
    // The category id is used for both of the first two fields, and the name becomes, for example,
    // "Category 7".
    return Category { categoryId, categoryId, QStringLiteral("Category ") + categoryId, std::nullopt, type };
}

inline WatchHistoryItem historyItem(const QString &id, const QDateTime &watchedAt,
    WatchHistoryItem::ItemType type = WatchHistoryItem::ItemType::movie)
{
    return WatchHistoryItem { id, type, QStringLiteral("Title ") + id, watchedAt, 120.0, std::nullopt,
        std::nullopt, std::nullopt };
}

// The ids of records, in order.
template<typename List> auto ids(const List &records)
{
    // The element type follows the record's id: a QStringList for channels, but QList<QUuid> for
    // playlists.
    QList<std::decay_t<decltype(records.front().id)>> result;
    for (const auto &record : records)
        result.append(record.id);
    return result;
}

inline QStringList sortedKeys(const QJsonObject &object)
{
    QStringList keys = object.keys();
    // Sorting the keys gives a fixed order to compare against.
    keys.sort();
    return keys;
}
