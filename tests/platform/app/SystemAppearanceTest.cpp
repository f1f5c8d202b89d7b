/*
 * Tests how SystemAppearance decides between light and dark. Without a reachable portal, the
 * window colour of the application palette decides; a portal's colour scheme overrides the palette
 * until the portal reports no preference. FakePortal serves the Settings interface from its own
 * bus connection under a service name that carries the process id. It answers Read with a doubly
 * wrapped variant and sends SettingChanged. The fixture installs a light palette before each test
 * and resets the palette afterwards. A QSignalSpy on isDarkChanged checks that the signal fires
 * only when the result actually flips.
 */
#include "app/platform/SystemAppearance.h"
#include "tests/support/AsyncTest.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");

// A desktop portal on its own bus connection that answers Read for the
// colour scheme (wrapped twice, as the portal does) and sends SettingChanged.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // The portal gets a bus connection of its own, separate from the sessionBus() connection
    // SystemAppearance uses, so calls between the two really travel over the bus. m_ok is true
    // only if connecting, taking the service name and exporting the object all succeeded.
    explicit FakePortal(uint scheme)
        : m_scheme(scheme)
        , m_connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName()))
    {
        // The process id keeps test runs that happen at the same time from fighting over one
        // service name.
        m_service = QStringLiteral("tv.zumli.test.Portal%1").arg(QCoreApplication::applicationPid());
        m_ok = m_connection.isConnected() && m_connection.registerService(m_service)
            && m_connection.registerObject(kPath, this, QDBusConnection::ExportAllSlots);
    }
    // The object and the name are released before the connection closes.
    ~FakePortal() override
    {
        m_connection.unregisterObject(kPath);
        m_connection.unregisterService(m_service);
        QDBusConnection::disconnectFromBus(connectionName());
    }

    bool ok() const { return m_ok; }
    QString service() const { return m_service; }
    int reads() const { return m_reads; }

    // m_scheme is updated before the signal goes out, so a Read that follows the signal returns
    // the new value. The signal carries the scheme wrapped once, not twice as in Read.
    void change(const QString &nameSpace, const QString &key, uint scheme)
    {
        m_scheme = scheme;
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("SettingChanged"));
        signal << nameSpace << key << QVariant::fromValue(QDBusVariant(scheme));
        m_connection.send(signal);
    }

public slots:
    // Every call is counted, including calls for other settings. Those get a variant holding an
    // empty string.
    QDBusVariant Read(const QString &nameSpace, const QString &key)
    {
        ++m_reads;
        if (nameSpace != QLatin1String("org.freedesktop.appearance") || key != QLatin1String("color-scheme"))
            return QDBusVariant(QString());
        return QDBusVariant(QVariant::fromValue(QDBusVariant(m_scheme)));
    }

private:
    // The name is fixed, so only one FakePortal can exist at a time.
    static QString connectionName() { return QStringLiteral("fake-portal"); }

    uint m_scheme;
    int m_reads = 0;
    bool m_ok = false;
    QString m_service;
    QDBusConnection m_connection;
};

// Starts from the current application palette and replaces only the Window role.
QPalette paletteWithWindow(const QColor &window)
{
    QPalette p = QGuiApplication::palette();
    p.setColor(QPalette::Window, window);
    return p;
}

class SystemAppearanceTest : public ::testing::Test
{
protected:
    void SetUp() override { QGuiApplication::setPalette(paletteWithWindow(QColor(0xEF, 0xEF, 0xEF))); }
    void TearDown() override { QGuiApplication::setPalette(QPalette()); }
};

} // namespace

// Both objects share the global palette, so the second pass of the loop starts from the white
// palette the first pass left behind.
TEST_F(SystemAppearanceTest, WithoutAPortalThePaletteDecides)
{
    // A bus connection that is not connected, and a portal name nobody owns.
    SystemAppearance disconnected(QDBusConnection(QStringLiteral("none")));
    SystemAppearance absent(QDBusConnection::sessionBus(), QStringLiteral("tv.zumli.test.NoSuchPortal"));
    for (SystemAppearance *appearance : { &disconnected, &absent }) {
        QSignalSpy spy(appearance, &SystemAppearance::isDarkChanged);
        EXPECT_FALSE(appearance->isDark());
        // Gives any asynchronous portal lookup time to fail before the check that no scheme is
        // known.
        pumpEvents(100);
        EXPECT_FALSE(appearance->portalColorScheme().has_value());

        // The spy is read straight after setPalette with no event pumping, so the palette change
        // must be seen synchronously.
        QGuiApplication::setPalette(paletteWithWindow(QColor(0x1B, 0x1D, 0x27)));
        EXPECT_TRUE(appearance->isDark());
        ASSERT_EQ(spy.size(), 1);
        EXPECT_EQ(spy[0][0].toBool(), true);

        // This grey still counts as dark, so isDark keeps its value and no signal is sent.
        QGuiApplication::setPalette(paletteWithWindow(QColor(0x30, 0x30, 0x30)));
        EXPECT_EQ(spy.size(), 1) << "no signal when the result stays the same";

        QGuiApplication::setPalette(paletteWithWindow(Qt::white));
        EXPECT_FALSE(appearance->isDark());
        EXPECT_EQ(spy.size(), 2);
    }
}

TEST_F(SystemAppearanceTest, ThePortalColourSchemeWinsAndItsChangesAreFollowed)
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "no D-Bus session (run the tests through scripts/run-tests.sh)";
    // Scheme 1 is the value the test expects to read as dark.
    FakePortal portal(1);
    ASSERT_TRUE(portal.ok());

    SystemAppearance appearance(QDBusConnection::sessionBus(), portal.service());
    QSignalSpy spy(&appearance, &SystemAppearance::isDarkChanged);
    // The Read answer arrives asynchronously, so the light palette from SetUp decides first.
    EXPECT_FALSE(appearance.isDark()) << "until the portal answers, the light palette decides";
    ASSERT_TRUE(waitUntil([&] { return appearance.portalColorScheme().has_value(); }));
    EXPECT_EQ(appearance.portalColorScheme(), 1u);
    EXPECT_TRUE(appearance.isDark());
    EXPECT_EQ(spy.size(), 1);
    // Exactly one Read: later values must come from SettingChanged, not from polling.
    EXPECT_EQ(portal.reads(), 1);

    // Other settings are ignored.
    portal.change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"), 2);
    // The key matches, but a different namespace must be ignored as well.
    portal.change(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"), 2);
    pumpEvents(100);
    EXPECT_TRUE(appearance.isDark());

    portal.change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 2);
    ASSERT_TRUE(waitUntil([&] { return !appearance.isDark(); }));
    EXPECT_EQ(spy.size(), 2);

    // A dark palette does not override the portal's explicit light.
    QGuiApplication::setPalette(paletteWithWindow(QColor(0x10, 0x10, 0x10)));
    // A portal value other than no preference keeps the palette out of the decision, even right
    // after the palette changes.
    EXPECT_FALSE(appearance.isDark());

    // "No preference" hands the decision back to the palette.
    portal.change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 0);
    ASSERT_TRUE(waitUntil([&] { return appearance.isDark(); }));
    EXPECT_EQ(appearance.portalColorScheme(), 0u);
    EXPECT_EQ(spy.size(), 3);
}

#include "SystemAppearanceTest.moc"
