#include "shared/platform/Keychain.h"
#include "shared/platform/FileKeychain.h"
#include "shared/platform/GuardedKeychain.h"
#include "shared/platform/MemoryKeychain.h"
#include "shared/platform/SecretServiceKeychain.h"
#include "tests/support/MessageCapture.h"
#include "tests/support/TestDirectories.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <memory>

namespace {

int fileMode(const QString &path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

// The behaviour every back end shares: save replaces, load, delete, items
// told apart by service and by account.
void exerciseKeychain(Keychain &keychain, const QString &service)
{
    const QString other = service + QStringLiteral(".other");
    const QString account = QStringLiteral("playlist_6F9619FF-8B86-D011-B42D-00C04FC964FF");

    EXPECT_FALSE(keychain.load(service, account).has_value());
    EXPECT_TRUE(keychain.remove(service, account)) << "deleting a missing item is not a failure";

    ASSERT_TRUE(keychain.save(service, account, QStringLiteral("first")));
    EXPECT_EQ(keychain.load(service, account), QStringLiteral("first"));

    ASSERT_TRUE(keychain.save(service, account, QStringLiteral("şifre \"2\" ✓")));
    EXPECT_EQ(keychain.load(service, account), QStringLiteral("şifre \"2\" ✓"));

    ASSERT_TRUE(keychain.save(service, QStringLiteral("opensubtitles.token"), QStringLiteral("tok")));
    ASSERT_TRUE(keychain.save(other, account, QStringLiteral("elsewhere")));
    EXPECT_EQ(keychain.load(service, account), QStringLiteral("şifre \"2\" ✓"));
    EXPECT_EQ(keychain.load(other, account), QStringLiteral("elsewhere"));
    EXPECT_EQ(keychain.load(service, QStringLiteral("opensubtitles.token")), QStringLiteral("tok"));

    // An empty secret is a value, not an absence.
    ASSERT_TRUE(keychain.save(service, QStringLiteral("empty"), QString()));
    EXPECT_EQ(keychain.load(service, QStringLiteral("empty")), QString());

    EXPECT_TRUE(keychain.remove(service, account));
    EXPECT_FALSE(keychain.load(service, account).has_value());
    EXPECT_EQ(keychain.load(other, account), QStringLiteral("elsewhere"));
    EXPECT_EQ(keychain.load(service, QStringLiteral("opensubtitles.token")), QStringLiteral("tok"));

    for (const QString &a : { QStringLiteral("opensubtitles.token"), QStringLiteral("empty") })
        EXPECT_TRUE(keychain.remove(service, a));
    EXPECT_TRUE(keychain.remove(other, account));
    EXPECT_FALSE(keychain.load(other, account).has_value());
}

QString uniqueService()
{
    return QStringLiteral("tv.zumli.test.%1.%2")
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentMSecsSinceEpoch());
}

} // namespace

TEST(Keychain, MemoryKeychainBehavesLikeAKeychain)
{
    MemoryKeychain keychain;
    exerciseKeychain(keychain, QStringLiteral("dur.azuvadu.redazodi"));
}

TEST(Keychain, FileKeychainBehavesLikeAKeychainAndSurvivesARestart)
{
    TestDirectories dirs;
    const QString path = dirs.config() + QStringLiteral("/zumlitv/keychain.json");
    {
        FileKeychain keychain(path);
        exerciseKeychain(keychain, QStringLiteral("dur.azuvadu.redazodi"));
        ASSERT_TRUE(keychain.save(QStringLiteral("svc"), QStringLiteral("acc"), QStringLiteral("kept")));
    }
    FileKeychain again(path);
    EXPECT_EQ(again.load(QStringLiteral("svc"), QStringLiteral("acc")), QStringLiteral("kept"));
}

TEST(Keychain, FileKeychainIsReadableOnlyByTheUser)
{
    TestDirectories dirs;
    const QString path = dirs.config() + QStringLiteral("/zumlitv/keychain.json");
    const mode_t previous = ::umask(0); // the most permissive process setting
    {
        FileKeychain keychain(path);
        ASSERT_TRUE(keychain.save(QStringLiteral("svc"), QStringLiteral("acc"), QStringLiteral("secret")));
    }
    ::umask(previous);
    EXPECT_EQ(fileMode(path), 0600);

    // A file that someone widened is narrowed again by the next save.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    FileKeychain keychain(path);
    ASSERT_TRUE(keychain.save(QStringLiteral("svc"), QStringLiteral("acc2"), QStringLiteral("secret2")));
    EXPECT_EQ(fileMode(path), 0600);
    // No temporary file with the secret is left beside it.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files),
        QStringList { QStringLiteral("keychain.json") });
}

TEST(Keychain, AnUnreadableFileIsMovedAsideNotOverwritten)
{
    TestDirectories dirs;
    const QString dir = dirs.config() + QStringLiteral("/zumlitv");
    const QString path = dir + QStringLiteral("/keychain.json");
    QDir().mkpath(dir);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\"svc\": {\"acc\": \"sec");
    }
    MessageCapture messages;
    FileKeychain keychain(path);
    EXPECT_FALSE(keychain.load(QStringLiteral("svc"), QStringLiteral("acc")).has_value());
    ASSERT_TRUE(keychain.save(QStringLiteral("svc"), QStringLiteral("acc"), QStringLiteral("new")));
    EXPECT_EQ(keychain.load(QStringLiteral("svc"), QStringLiteral("acc")), QStringLiteral("new"));
    const QStringList aside = QDir(dir).entryList({ QStringLiteral("keychain.json.corrupt-*") }, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(dir + QLatin1Char('/') + aside[0]);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "{\"svc\": {\"acc\": \"sec");
    EXPECT_EQ(messages.count(QStringLiteral("cannot be read")), 1);
}

// Runs against the Secret Service of the test session (scripts/test-session.sh
// starts an unlocked gnome-keyring in a private D-Bus session).
TEST(Keychain, SecretServiceKeychainStoresInTheRealSecretService)
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "no D-Bus session (run the tests through scripts/run-tests.sh)";
    ASSERT_TRUE(SecretServiceKeychain::isAvailable())
        << "a D-Bus session is running but no unlocked Secret Service answers";
    SecretServiceKeychain keychain;
    exerciseKeychain(keychain, uniqueService());

    // Another instance (another process in real use) sees the same items.
    const QString service = uniqueService();
    ASSERT_TRUE(keychain.save(service, QStringLiteral("acc"), QStringLiteral("shared")));
    EXPECT_EQ(SecretServiceKeychain().load(service, QStringLiteral("acc")), QStringLiteral("shared"));
    EXPECT_TRUE(keychain.remove(service, QStringLiteral("acc")));

    // The shared keychain of a session with a Secret Service stores there.
    const QString sharedService = uniqueService();
    ASSERT_TRUE(Keychain::shared().save(sharedService, QStringLiteral("acc"), QStringLiteral("via shared")));
    ASSERT_TRUE(Keychain::flushShared(std::chrono::seconds(30)));
    auto *guarded = dynamic_cast<GuardedKeychain *>(&Keychain::shared());
    ASSERT_NE(guarded, nullptr);
    EXPECT_EQ(guarded->store(), GuardedKeychain::Store::primary);
    EXPECT_EQ(
        SecretServiceKeychain().load(sharedService, QStringLiteral("acc")), QStringLiteral("via shared"));
    EXPECT_FALSE(QFile::exists(Keychain::fallbackFilePath()));
    EXPECT_TRUE(keychain.remove(sharedService, QStringLiteral("acc")));
}

namespace {

struct ProbeResult
{
    int exitCode = -1;
    QString out;
    QString err;
    // "<name> <ms>" lines of the probe.
    qint64 ms(const QString &name) const
    {
        for (const QString &line : out.split(QLatin1Char('\n'))) {
            if (line.startsWith(name + QLatin1Char(' ')))
                return line.section(QLatin1Char(' '), 1).toLongLong();
        }
        return -1;
    }
};

ProbeResult runProbe(const QString &busAddress, const QString &config, const QStringList &arguments)
{
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(ZUMLI_KEYCHAIN_PROBE), arguments);
    ProbeResult result;
    if (!probe.waitForFinished(60000)) {
        probe.kill();
        probe.waitForFinished();
        result.err = QStringLiteral("the probe did not end");
        return result;
    }
    result.exitCode = probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
    result.out = QString::fromLocal8Bit(probe.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(probe.readAllStandardError());
    return result;
}

void expectItemsInFile(const QString &path)
{
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(fileMode(path), 0600);
    FileKeychain file(path);
    EXPECT_EQ(file.load(QStringLiteral("svc"), QStringLiteral("acc")), QStringLiteral("one"));
    EXPECT_EQ(file.load(QStringLiteral("svc"), QStringLiteral("acc2")), QStringLiteral("two"));
}

} // namespace

// Without a Secret Service the shared keychain is the 0600 file in the
// configuration directory, announced once on the console. Checked in a
// program whose session bus address leads nowhere.
TEST(Keychain, SharedKeychainFallsBackToAPrivateFile)
{
    TestDirectories dirs;
    const ProbeResult probe
        = runProbe(QStringLiteral("unix:path=") + dirs.root() + QStringLiteral("/no-bus"), dirs.config(), {});
    ASSERT_EQ(probe.exitCode, 0) << probe.out.toStdString() << probe.err.toStdString();
    EXPECT_TRUE(probe.out.endsWith(QStringLiteral("file\n"))) << probe.out.toStdString();

    EXPECT_EQ(
        Keychain::fallbackFilePath().section(QLatin1Char('/'), -2), QStringLiteral("zumlitv/keychain.json"));
    expectItemsInFile(dirs.config() + QStringLiteral("/zumlitv/keychain.json"));
    EXPECT_EQ(probe.err.count(QStringLiteral("no Secret Service answers")), 1) << probe.err.toStdString();
}

// A Secret Service that owns its bus name but never answers (a locked
// keyring prompting where nobody sees it) holds no caller beyond the time
// limit; the items go to the private file, said once.
TEST(Keychain, ASecretServiceThatNeverAnswersHoldsNoCallerBeyondTheLimit)
{
    TestDirectories dirs;
    // A bus of its own with the silent service on it.
    QProcess bus;
    bus.start(QStringLiteral("dbus-daemon"),
        { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
            QStringLiteral("--address=unix:path=") + dirs.root() + QStringLiteral("/bus") });
    ASSERT_TRUE(bus.waitForReadyRead(20000)) << "dbus-daemon did not start";
    const QString address = QString::fromLocal8Bit(bus.readLine()).trimmed();
    QProcess silent;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    silent.setProcessEnvironment(env);
    silent.start(QStringLiteral(ZUMLI_SILENT_SECRET_SERVICE));
    ASSERT_TRUE(silent.waitForReadyRead(20000)) << silent.readAllStandardError().toStdString();
    ASSERT_EQ(silent.readLine().trimmed(), "ready");

    constexpr int kLimitMs = 500;
    const ProbeResult probe = runProbe(address, dirs.config(), { QString::number(kLimitMs) });
    silent.kill();
    bus.kill();
    silent.waitForFinished();
    bus.waitForFinished();

    ASSERT_EQ(probe.exitCode, 0) << probe.out.toStdString() << probe.err.toStdString();
    EXPECT_TRUE(probe.out.endsWith(QStringLiteral("file\n"))) << probe.out.toStdString();
    // Saves are queued; the load and the flush wait for the stuck call for
    // at most the limit (plus scheduling on a loaded machine).
    EXPECT_GE(probe.ms(QStringLiteral("save-ms")), 0);
    EXPECT_LT(probe.ms(QStringLiteral("save-ms")), 200);
    EXPECT_GE(probe.ms(QStringLiteral("load-ms")), 0);
    EXPECT_LT(probe.ms(QStringLiteral("load-ms")), kLimitMs * 2 + 1000);
    EXPECT_LT(probe.ms(QStringLiteral("flush-ms")), kLimitMs * 2 + 1000);
    expectItemsInFile(dirs.config() + QStringLiteral("/zumlitv/keychain.json"));
    EXPECT_EQ(probe.err.count(QStringLiteral("did not answer within")), 1) << probe.err.toStdString();
}

namespace {

// A session bus of its own with a gnome-keyring on it, whose keyrings live
// in `keyrings` (its XDG_DATA_HOME). Nothing on it can show a dialog: no
// display is given.
class PrivateKeyring
{
public:
    explicit PrivateKeyring(const QString &root)
        : m_root(root)
    {
        QDir().mkpath(keyrings());
        QDir().mkpath(runtime());
        QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_bus.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                QStringLiteral("--address=unix:path=") + root + QStringLiteral("/bus") });
        if (m_bus.waitForReadyRead(20000))
            m_address = QString::fromLocal8Bit(m_bus.readLine()).trimmed();
    }
    ~PrivateKeyring()
    {
        stopDaemon();
        m_bus.kill();
        m_bus.waitForFinished(10000);
    }

    QString address() const { return m_address; }
    QString keyrings() const { return m_root + QStringLiteral("/keyrings"); }
    QString runtime() const { return m_root + QStringLiteral("/runtime"); }

    // Starts the daemon; with a password it opens (and first makes) the
    // login keyring with it. True once the Secret Service is on the bus.
    bool startDaemon(const QByteArray &password = {})
    {
        QProcessEnvironment env = environment();
        m_daemon.setProcessEnvironment(env);
        QStringList arguments { QStringLiteral("--foreground"), QStringLiteral("--components=secrets") };
        if (!password.isNull())
            arguments << QStringLiteral("--unlock");
        m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_daemon.start(QStringLiteral("gnome-keyring-daemon"), arguments);
        if (!m_daemon.waitForStarted(20000))
            return false;
        if (!password.isNull()) {
            m_daemon.write(password);
            m_daemon.waitForBytesWritten(10000);
            m_daemon.closeWriteChannel();
        }
        QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("keyring-watch"));
        QDeadlineTimer deadline(30000);
        bool up = false;
        while (!(up = bus.interface() && bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")))
            && !deadline.hasExpired())
            QThread::msleep(50);
        QDBusConnection::disconnectFromBus(QStringLiteral("keyring-watch"));
        return up;
    }
    void stopDaemon()
    {
        if (m_daemon.state() == QProcess::NotRunning)
            return;
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(10000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(10000);
        }
    }
    QStringList keyringFiles() const
    {
        return QDir(keyrings() + QStringLiteral("/keyrings")).entryList({ QStringLiteral("*.keyring") }, QDir::Files);
    }

private:
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        env.insert(QStringLiteral("XDG_DATA_HOME"), keyrings());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return env;
    }

    QString m_root;
    QProcess m_bus;
    QProcess m_daemon;
    QString m_address;
};

} // namespace

// A Secret Service whose default keyring is missing or locked would answer
// the first save with a password dialog. The program asks it nothing that
// prompts: the console says at once that the file is used, every item goes
// there, and a later run finds them.
TEST(Keychain, AKeyringThatWouldAskForAPasswordIsNotUsed)
{
    if (QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty())
        GTEST_SKIP() << "no gnome-keyring-daemon";
    struct Case
    {
        const char *name;
        bool locked; // else there is no keyring at all
        const char *message;
    };
    const Case cases[] = {
        { "no keyring yet", false,
            "the Secret Service has no default keyring (making one would ask for a password); "
            "secrets are kept in" },
        { "locked keyring", true,
            "the Secret Service's default keyring is locked (opening it would ask for its password); "
            "secrets are kept in" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestDirectories dirs;
        PrivateKeyring keyring(dirs.root() + QStringLiteral("/session"));
        ASSERT_FALSE(keyring.address().isEmpty()) << "dbus-daemon did not start";
        if (c.locked) {
            // A login keyring with a password, then a daemon that has not
            // been given it.
            ASSERT_TRUE(keyring.startDaemon("zumli-password"));
            keyring.stopDaemon();
            ASSERT_EQ(keyring.keyringFiles(), QStringList { QStringLiteral("login.keyring") });
        }
        ASSERT_TRUE(keyring.startDaemon());
        const QStringList keyringsBefore = keyring.keyringFiles();

        const ProbeResult probe = runProbe(keyring.address(), dirs.config(), {});
        ASSERT_EQ(probe.exitCode, 0) << probe.out.toStdString() << probe.err.toStdString();
        EXPECT_TRUE(probe.out.endsWith(QStringLiteral("\nfile\n"))) << probe.out.toStdString();
        EXPECT_EQ(probe.err.count(QString::fromLatin1(c.message)), 1) << probe.err.toStdString();
        // Nothing was tried on the keyring: no failed save, no wait for an
        // answer that a dialog holds up, no keyring made.
        for (const char *attempt : { "failed", "did not answer", "did not take", "not done" })
            EXPECT_FALSE(probe.err.contains(QLatin1String(attempt))) << attempt << ": " << probe.err.toStdString();
        EXPECT_EQ(keyring.keyringFiles(), keyringsBefore);
        expectItemsInFile(dirs.config() + QStringLiteral("/zumlitv/keychain.json"));

        // The next run, with the same keyring, finds the password.
        const ProbeResult again = runProbe(keyring.address(), dirs.config(), { QStringLiteral("load") });
        EXPECT_EQ(again.out, QStringLiteral("found one\nfile\n")) << again.out.toStdString() << again.err.toStdString();
    }
}

// With an open default keyring (the test session's), the items go there and
// a later run finds them there.
TEST(Keychain, AnOpenKeyringKeepsTheItemsForTheNextRun)
{
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty())
        GTEST_SKIP() << "no D-Bus session (run the tests through scripts/run-tests.sh)";
    TestDirectories dirs;
    const ProbeResult probe = runProbe(address, dirs.config(), {});
    ASSERT_EQ(probe.exitCode, 0) << probe.out.toStdString() << probe.err.toStdString();
    EXPECT_TRUE(probe.out.endsWith(QStringLiteral("\nsecret-service\n"))) << probe.out.toStdString();
    EXPECT_EQ(probe.err.count(QStringLiteral("keychain: secrets are kept by the Secret Service")), 1)
        << probe.err.toStdString();
    EXPECT_FALSE(QFile::exists(dirs.config() + QStringLiteral("/zumlitv/keychain.json")));

    const ProbeResult again = runProbe(address, dirs.config(), { QStringLiteral("load") });
    EXPECT_EQ(again.out, QStringLiteral("found one\nsecret-service\n")) << again.err.toStdString();
    SecretServiceKeychain keychain;
    EXPECT_TRUE(keychain.remove(QStringLiteral("svc"), QStringLiteral("acc")));
    EXPECT_TRUE(keychain.remove(QStringLiteral("svc"), QStringLiteral("acc2")));
}
