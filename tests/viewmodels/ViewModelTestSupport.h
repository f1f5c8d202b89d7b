#pragma once

#include "shared/persistence/SQLiteIndexRebuilder.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/MemoryKeychain.h"
#include "shared/platform/MemoryPreferences.h"
#include "shared/providers/APIError.h"
#include "shared/services/Analytics.h"
#include "shared/viewmodels/CatalogueProvider.h"
#include "shared/viewmodels/LibraryContext.h"
#include "tests/support/AsyncTest.h"
#include "tests/support/TestDirectories.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFuture>
#include <QPromise>
#include <QTimeZone>
#include <QUuid>
#include <gtest/gtest.h>

#include <qcoro/qcorofuture.h>

#include <any>
#include <deque>
#include <memory>
#include <stop_token>

// Background work of the view models, held until the test runs it: all in
// order (`drain`), or one chosen job at a time, to decide which of two
// overlapping reads answers first.
class ManualRunner
{
public:
    // The jobs of one query's first-page read: the rows check, the page,
    // the total, the counts per category and the categories, side by side.
    static constexpr std::size_t firstPageJobs = 5;

    BackgroundRunner runner()
    {
        return BackgroundRunner([this](BackgroundRunner::Job job, BackgroundRunner::Priority) {
            m_jobs.push_back(std::move(job));
        });
    }

    std::size_t pending() const { return m_jobs.size(); }

    // Runs the job at `index` of the queue (0: the oldest) and lets its
    // result reach the main thread.
    void runAt(std::size_t index)
    {
        ASSERT_LT(index, m_jobs.size());
        BackgroundRunner::Job job = std::move(m_jobs.at(index));
        m_jobs.erase(m_jobs.begin() + std::ptrdiff_t(index));
        job();
        pumpEvents(2);
    }

    // Runs the `count` newest jobs, oldest of them first, and lets their
    // results reach the main thread: a later request answered first.
    void runNewest(std::size_t count)
    {
        ASSERT_LE(count, m_jobs.size());
        std::deque<BackgroundRunner::Job> newest(m_jobs.end() - std::ptrdiff_t(count), m_jobs.end());
        m_jobs.erase(m_jobs.end() - std::ptrdiff_t(count), m_jobs.end());
        for (BackgroundRunner::Job &job : newest)
            job();
        pumpEvents(2);
    }

    // Runs jobs and delivers their results until nothing is left to do.
    void drain(int rounds = 200)
    {
        for (int i = 0; i < rounds; ++i) {
            pumpEvents(1);
            if (m_jobs.empty()) {
                pumpEvents(1);
                if (m_jobs.empty())
                    return;
            }
            while (!m_jobs.empty()) {
                BackgroundRunner::Job job = std::move(m_jobs.front());
                m_jobs.pop_front();
                job();
            }
        }
    }

private:
    std::deque<BackgroundRunner::Job> m_jobs;
};

// A provider whose answers the test gives, when it decides: each request
// waits until `answer` or `fail` is called for its name, unless an answer
// was set beforehand with `preset`. A request whose stop token is triggered
// fails as cancelled.
class FakeProvider final : public CatalogueProvider
{
public:
    struct Outcome
    {
        std::any value;
        std::exception_ptr error;
    };

    void useCredentials(const Playlist &playlist) override
    {
        credentials.append(playlist.serverURL + u'|' + playlist.username);
    }

    QCoro::Task<AccountInfo> authenticate() override
    {
        return reply<AccountInfo>(QStringLiteral("account"), {});
    }
    QCoro::Task<QList<Channel>> fetchLiveStreams(std::stop_token stop) override
    {
        return reply<QList<Channel>>(QStringLiteral("live"), std::move(stop));
    }
    QCoro::Task<QList<Category>> fetchLiveCategories(std::stop_token stop) override
    {
        return reply<QList<Category>>(QStringLiteral("live_categories"), std::move(stop));
    }
    QCoro::Task<QList<Channel>> fetchLiveStreamsInCategory(QString categoryId) override
    {
        return reply<QList<Channel>>(QStringLiteral("live_in:") + categoryId, {});
    }
    QCoro::Task<QList<Movie>> fetchMovies(std::stop_token stop) override
    {
        return reply<QList<Movie>>(QStringLiteral("movies"), std::move(stop));
    }
    QCoro::Task<QList<Category>> fetchMovieCategories(std::stop_token stop) override
    {
        return reply<QList<Category>>(QStringLiteral("movie_categories"), std::move(stop));
    }
    QCoro::Task<QList<Series>> fetchSeries(std::stop_token stop) override
    {
        return reply<QList<Series>>(QStringLiteral("series"), std::move(stop));
    }
    QCoro::Task<QList<Category>> fetchSeriesCategories(std::stop_token stop) override
    {
        return reply<QList<Category>>(QStringLiteral("series_categories"), std::move(stop));
    }
    QCoro::Task<QList<Series>> fetchSeriesInCategory(QString categoryId) override
    {
        return reply<QList<Series>>(QStringLiteral("series_in:") + categoryId, {});
    }
    QCoro::Task<M3UPlaylistData> parsePlaylist(QUrl url) override
    {
        parsedUrls.append(url.toString());
        return reply<M3UPlaylistData>(QStringLiteral("m3u"), {});
    }

    // Every later request of `name` answers at once.
    template<typename T> void preset(const QString &name, T value)
    {
        m_presets.insert(name, Outcome { std::move(value), {} });
    }
    void presetFailure(const QString &name, std::exception_ptr error)
    {
        m_presets.insert(name, Outcome { {}, error });
    }

    // Answers the oldest waiting request of `name`; false when none waits.
    template<typename T> bool answer(const QString &name, T value)
    {
        return settle(name, Outcome { std::move(value), {} });
    }
    bool fail(const QString &name, std::exception_ptr error) { return settle(name, Outcome { {}, error }); }

    // Names of the requests made so far, in order.
    QStringList requests;
    QStringList credentials;
    QStringList parsedUrls;
    int waiting(const QString &name) const
    {
        int count = 0;
        for (const Call &call : m_calls)
            count += call.name == name && !call.done ? 1 : 0;
        return count;
    }

private:
    struct Call
    {
        QString name;
        std::shared_ptr<QPromise<Outcome>> promise;
        bool done = false;
    };

    bool settle(const QString &name, Outcome outcome)
    {
        for (Call &call : m_calls) {
            if (call.name == name && !call.done) {
                call.done = true;
                call.promise->addResult(std::move(outcome));
                call.promise->finish();
                return true;
            }
        }
        return false;
    }

    template<typename T> QCoro::Task<T> reply(QString name, std::stop_token stop)
    {
        requests.append(name);
        Outcome outcome;
        if (m_presets.contains(name)) {
            outcome = m_presets.value(name);
        } else {
            auto promise = std::make_shared<QPromise<Outcome>>();
            promise->start();
            QFuture<Outcome> future = promise->future();
            m_calls.push_back(Call { name, promise });
            std::stop_callback onStop(stop, [this, name] {
                settle(name,
                    Outcome { {},
                        std::make_exception_ptr(APIError::networkError(APIError::cancellationDetail())) });
            });
            outcome = co_await future;
        }
        if (outcome.error)
            std::rethrow_exception(outcome.error);
        co_return std::any_cast<T>(outcome.value);
    }

    std::deque<Call> m_calls;
    QHash<QString, Outcome> m_presets;
};

// Usage events as "name:result_count".
class RecordingAnalytics final : public AnalyticsTracking
{
public:
    void track(const QString &name, const AnalyticsParameters &parameters) override
    {
        QString text = name;
        if (const auto it = parameters.find(QStringLiteral("result_count")); it != parameters.end())
            text += u':' + analyticsValueText(it.value());
        events.append(text);
    }
    void setUserProperty(const std::optional<QString> &, const QString &) override { }
    void setUserID(const std::optional<QString> &) override { }

    QStringList events;
};

// A store in its own folders, a fake provider, background work the test
// runs, and an analytics facade that records its events.
class ViewModelTest : public ::testing::Test
{
protected:
    ViewModelTest()
        : store(std::make_unique<StorageService>(prefs, keychain, dirs.data()))
    {
        store->setIndexRebuilder(std::make_shared<SQLiteIndexRebuilder>());
        analytics.addBackend(tracked);
    }
    ~ViewModelTest() override { store->waitForIndexRebuilds(10000); }

    LibraryContext context()
    {
        return LibraryContext { store.get(), &provider, jobs.runner(), &analytics, [this] { return language; } };
    }

    static Playlist xtream(const QString &server, const QString &user = QStringLiteral("user"))
    {
        return Playlist { QUuid::createUuid(), server, server, user, QStringLiteral("pass"), true,
            QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc()), PlaylistType::xtreamCodes,
            std::nullopt };
    }
    static Playlist m3u(const std::optional<QString> &url)
    {
        return Playlist { QUuid::createUuid(), QStringLiteral("M3U"), QString(), QString(), QString(), true,
            QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc()), PlaylistType::m3u, url };
    }
    void activate(const Playlist &playlist)
    {
        store->savePlaylists({ playlist });
        store->setCurrentPlaylist(playlist);
    }
    QString indexFile(const QString &name) { return QDir(store->cacheDirectory().value()).filePath(name); }

    static Channel channel(int n, std::optional<QString> category = QStringLiteral("1"))
    {
        Channel c;
        c.id = QStringLiteral("c%1").arg(n);
        c.num = n;
        c.name = QStringLiteral("Kanal %1").arg(n);
        c.streamType = QStringLiteral("live");
        c.streamId = n;
        c.categoryId = std::move(category);
        return c;
    }
    static QList<Channel> channels(int count, const QString &category = QStringLiteral("1"), int from = 1)
    {
        QList<Channel> list;
        for (int i = from; i < from + count; ++i)
            list.append(channel(i, category));
        return list;
    }
    template<typename T>
    static T vod(int n, std::optional<QString> category = QStringLiteral("1"), const QString &name = {},
        const QString &added = {})
    {
        T item;
        item.id = QString::number(n);
        item.num = n;
        item.name = name.isEmpty() ? QStringLiteral("Title %1").arg(n) : name;
        item.streamType = QStringLiteral("movie");
        item.streamId = n;
        item.categoryId = std::move(category);
        if (!added.isEmpty())
            item.added = added;
        return item;
    }
    template<typename T>
    static QList<T> vods(int count, const QString &category = QStringLiteral("1"), int from = 1)
    {
        QList<T> list;
        for (int i = from; i < from + count; ++i)
            list.append(vod<T>(i, category));
        return list;
    }
    static Category category(const QString &id, Category::CategoryType type = Category::CategoryType::channel)
    {
        return Category { id, id, QStringLiteral("Kategori ") + id, std::nullopt, type };
    }

    TestDirectories dirs;
    MemoryPreferences prefs;
    MemoryKeychain keychain;
    std::unique_ptr<StorageService> store;
    ManualRunner jobs;
    FakeProvider provider;
    Analytics analytics { QStringLiteral("test") };
    // The language of the texts the view models make (the fixed texts the
    // tests compare are Turkish unless a test switches it).
    AppLanguage language = AppLanguage::turkish;
    std::shared_ptr<RecordingAnalytics> tracked = std::make_shared<RecordingAnalytics>();
};
