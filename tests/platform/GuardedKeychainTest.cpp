#include "shared/platform/GuardedKeychain.h"
#include "shared/platform/FileKeychain.h"
#include "shared/platform/MemoryKeychain.h"
#include "tests/support/MessageCapture.h"
#include "tests/support/TestDirectories.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace {

const QString kService = QStringLiteral("dur.azuvadu.redazodi");
const QString kAccount = QStringLiteral("playlist_6F9619FF-8B86-D011-B42D-00C04FC964FF");

// A primary store in the test's hands: each call can be held (a Secret
// Service that never answers) or made to fail (a locked collection); the
// items land in a memory keychain.
class ControlledKeychain : public Keychain
{
public:
    bool save(const QString &service, const QString &account, const QString &secret) override
    {
        enter();
        return !m_refuse && m_items.save(service, account, secret);
    }
    std::optional<QString> load(const QString &service, const QString &account) override
    {
        enter();
        return m_items.load(service, account);
    }
    bool remove(const QString &service, const QString &account) override
    {
        enter();
        return m_items.remove(service, account);
    }

    void hold()
    {
        std::lock_guard lock(m_mutex);
        m_held = true;
    }
    // Lets every held call go on (the test's end, so no thread stays behind).
    void release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_held = false;
        }
        m_changed.notify_all();
    }
    void refuseSaves() { m_refuse = true; }
    void slowDown(std::chrono::milliseconds each) { m_delay = each; }
    int calls() const { return m_calls; }
    MemoryKeychain &items() { return m_items; }

private:
    void enter()
    {
        ++m_calls;
        std::this_thread::sleep_for(m_delay.load());
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_held; });
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    std::atomic_bool m_refuse { false };
    std::atomic<std::chrono::milliseconds> m_delay { 0ms };
    std::atomic_int m_calls { 0 };
    MemoryKeychain m_items;
};

class GuardedKeychainTest : public ::testing::Test
{
protected:
    static constexpr auto kLimit = 300ms;

    ~GuardedKeychainTest() override { primary->release(); }

    QString filePath() const { return dirs.config() + QStringLiteral("/zumlitv/keychain.json"); }

    std::unique_ptr<GuardedKeychain> make(std::shared_ptr<Keychain> primaryStore)
    {
        return std::make_unique<GuardedKeychain>([primaryStore](QString &) { return primaryStore; },
            std::make_shared<FileKeychain>(filePath()), filePath(), kLimit);
    }

    static qint64 msSince(const QElapsedTimer &timer) { return timer.elapsed(); }

    TestDirectories dirs;
    std::shared_ptr<ControlledKeychain> primary = std::make_shared<ControlledKeychain>();
};

} // namespace

// A Secret Service that never answers (the probe itself hangs): no call
// waits much beyond the limit, the items go to the private file, it is said
// once, and later loads find them there.
TEST_F(GuardedKeychainTest, ASecretServiceThatNeverAnswersFallsBackToTheFileWithinTheLimit)
{
    primary->hold();
    MessageCapture messages;
    auto keychain = make(primary);

    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(keychain->save(kService, kAccount, QStringLiteral("şifre")));
    EXPECT_TRUE(keychain->save(kService, QStringLiteral("opensubtitles.token"), QStringLiteral("tok")));
    EXPECT_TRUE(keychain->remove(kService, QStringLiteral("gone")));
    EXPECT_LT(msSince(timer), 100) << "saves and deletes are queued, not waited for";
    // What this process saved is answered at once.
    EXPECT_EQ(keychain->load(kService, kAccount), QStringLiteral("şifre"));
    EXPECT_LT(msSince(timer), 100);

    // A load of an unknown item waits for the stuck call at most the limit.
    timer.restart();
    EXPECT_FALSE(keychain->load(kService, QStringLiteral("unknown")).has_value());
    EXPECT_LT(msSince(timer), 2 * kLimit.count() + 500);
    ASSERT_TRUE(keychain->flush(2 * kLimit + 1s));
    EXPECT_EQ(keychain->store(), GuardedKeychain::Store::fallback);

    FileKeychain file(filePath());
    EXPECT_EQ(file.load(kService, kAccount), QStringLiteral("şifre"));
    EXPECT_EQ(file.load(kService, QStringLiteral("opensubtitles.token")), QStringLiteral("tok"));
    EXPECT_EQ(messages.count(QStringLiteral("did not answer within")), 1)
        << messages.messages().join('\n').toStdString();
    EXPECT_EQ(primary->calls(), 1) << "a primary given up on is not called again";

    // Another run of the program finds the items, even with a Secret
    // Service that answers again (the file's copy is the newer one).
    primary->release();
    auto primaryStore = std::make_shared<ControlledKeychain>();
    primaryStore->items().save(kService, kAccount, QStringLiteral("older"));
    auto again = make(primaryStore);
    EXPECT_EQ(again->load(kService, kAccount), QStringLiteral("şifre"));
    // Saving to the answering service moves the item out of the file.
    again->save(kService, kAccount, QStringLiteral("newest"));
    ASSERT_TRUE(again->flush(2s));
    EXPECT_EQ(again->store(), GuardedKeychain::Store::primary);
    EXPECT_EQ(primaryStore->items().load(kService, kAccount), QStringLiteral("newest"));
    EXPECT_FALSE(file.load(kService, kAccount).has_value());
    EXPECT_EQ(make(primaryStore)->load(kService, kAccount), QStringLiteral("newest"));
}

// Each way the primary can fail, and where the item ends up.
TEST_F(GuardedKeychainTest, EachPrimaryFailureKeepsTheItemInTheFile)
{
    struct Case
    {
        const char *name;
        // Called on the keychain's worker thread. The store it returns must
        // share ownership: a call given up on finishes after the case ends.
        std::function<std::shared_ptr<Keychain>(const std::shared_ptr<ControlledKeychain> &, QString &whyNot)>
            primary;
        const char *message;
        GuardedKeychain::Store store;
    };
    const Case cases[] = {
        { "no Secret Service", [](const auto &, QString &) { return std::shared_ptr<Keychain>(); },
            "keychain: no Secret Service answers; secrets are kept in", GuardedKeychain::Store::fallback },
        // One that would ask the user for a password is not used at all.
        { "would prompt",
            [](const auto &, QString &whyNot) {
                whyNot = QStringLiteral("the default keyring is locked");
                return std::shared_ptr<Keychain>();
            },
            "keychain: the default keyring is locked; secrets are kept in", GuardedKeychain::Store::fallback },
        { "stuck",
            [](const auto &c, QString &) {
                c->hold();
                return std::shared_ptr<Keychain>(c);
            },
            "did not answer within", GuardedKeychain::Store::fallback },
        { "refuses the item",
            [](const auto &c, QString &) {
                c->refuseSaves();
                return std::shared_ptr<Keychain>(c);
            },
            "did not take the item", GuardedKeychain::Store::primary },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestDirectories caseDirs;
        const QString path = caseDirs.config() + QStringLiteral("/zumlitv/keychain.json");
        auto store = std::make_shared<ControlledKeychain>();
        MessageCapture messages;
        {
            GuardedKeychain keychain(
                [&c, store](QString &whyNot) { return c.primary(store, whyNot); },
                std::make_shared<FileKeychain>(path), path, kLimit);
            keychain.save(kService, kAccount, QStringLiteral("pw"));
            ASSERT_TRUE(keychain.flush(2 * kLimit + 1s));
            EXPECT_EQ(keychain.store(), c.store);
        }
        store->release();
        EXPECT_EQ(FileKeychain(path).load(kService, kAccount), QStringLiteral("pw"));
        EXPECT_EQ(messages.count(QString::fromLatin1(c.message)), 1)
            << messages.messages().join('\n').toStdString();
    }
}

// The store is chosen once, when asked at start, and said on the console;
// what follows goes where the console said, and the choice is not made again.
TEST_F(GuardedKeychainTest, TheStoreIsChosenOnceAtStartAndSaid)
{
    struct Case
    {
        const char *name;
        bool usable;
        const char *message;
        GuardedKeychain::Store store;
    };
    const Case cases[] = {
        { "usable", true, "keychain: secrets are kept by the Secret Service", GuardedKeychain::Store::primary },
        { "would prompt", false, "keychain: the default keyring is locked; secrets are kept in",
            GuardedKeychain::Store::fallback },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestDirectories caseDirs;
        const QString path = caseDirs.config() + QStringLiteral("/zumlitv/keychain.json");
        auto store = std::make_shared<ControlledKeychain>();
        auto made = std::make_shared<std::atomic_int>(0);
        MessageCapture messages;
        GuardedKeychain keychain(
            [&c, store, made](QString &whyNot) -> std::shared_ptr<Keychain> {
                ++*made;
                if (c.usable)
                    return store;
                whyNot = QStringLiteral("the default keyring is locked");
                return nullptr;
            },
            std::make_shared<FileKeychain>(path), path, 10s);
        EXPECT_EQ(keychain.store(), GuardedKeychain::Store::undecided);
        keychain.decide();
        ASSERT_TRUE(keychain.flush(20s));
        EXPECT_EQ(keychain.store(), c.store);
        EXPECT_EQ(*made, 1);
        EXPECT_EQ(store->calls(), 0) << "choosing touches no item";
        EXPECT_EQ(messages.count(QString::fromLatin1(c.message)), 1)
            << messages.messages().join('\n').toStdString();

        keychain.save(kService, kAccount, QStringLiteral("pw"));
        EXPECT_FALSE(keychain.load(kService, QStringLiteral("other")).has_value());
        ASSERT_TRUE(keychain.flush(20s));
        EXPECT_EQ(*made, 1);
        EXPECT_EQ(store->items().load(kService, kAccount).has_value(), c.usable);
        EXPECT_EQ(FileKeychain(path).load(kService, kAccount).has_value(), !c.usable);
        EXPECT_EQ(messages.messages().size(), 1) << messages.messages().join('\n').toStdString();
    }
}

// Queued changes reach the store in the order they were made, loads see
// them at once, and the keychain behaves like any other.
TEST_F(GuardedKeychainTest, ChangesKeepTheirOrderAndLoadsSeeThemAtOnce)
{
    primary->slowDown(15ms);
    auto keychain = make(primary);
    const QString other = QStringLiteral("opensubtitles.token");
    keychain->save(kService, kAccount, QStringLiteral("1"));
    keychain->save(kService, other, QStringLiteral("a"));
    keychain->remove(kService, kAccount);
    EXPECT_FALSE(keychain->load(kService, kAccount).has_value());
    keychain->save(kService, kAccount, QStringLiteral("2"));
    keychain->remove(kService, other);
    keychain->save(kService, kAccount, QStringLiteral("3"));
    EXPECT_EQ(keychain->load(kService, kAccount), QStringLiteral("3"));
    EXPECT_FALSE(keychain->load(kService, other).has_value());
    ASSERT_TRUE(keychain->flush(5s));
    EXPECT_EQ(primary->items().load(kService, kAccount), QStringLiteral("3"));
    EXPECT_FALSE(primary->items().load(kService, other).has_value());
    EXPECT_FALSE(QFile::exists(filePath())) << "nothing went to the file";

    // Items stored before this process are read from the primary once, and
    // a load joins a prefetch that is under way.
    primary->items().save(kService, QStringLiteral("earlier"), QStringLiteral("e"));
    const int before = primary->calls();
    keychain->prefetch(kService, QStringLiteral("earlier"));
    EXPECT_EQ(keychain->load(kService, QStringLiteral("earlier")), QStringLiteral("e"));
    EXPECT_EQ(keychain->load(kService, QStringLiteral("earlier")), QStringLiteral("e"));
    EXPECT_EQ(primary->calls(), before + 1);

    // Destroying the keychain stores what is still queued.
    keychain->save(kService, QStringLiteral("last"), QStringLiteral("L"));
    keychain.reset();
    EXPECT_EQ(primary->items().load(kService, QStringLiteral("last")), QStringLiteral("L"));
}
