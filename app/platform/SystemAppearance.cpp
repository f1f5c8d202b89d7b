/*
 * Tracks whether the desktop wants a dark appearance by combining two sources. The first is the
 * desktop portal's colour-scheme setting, read once asynchronously at construction and then
 * followed through its change signal. The second is the application palette, watched through an
 * application-wide event filter. Every path (the read reply, a change signal, a palette change)
 * ends in update(), which recomputes the answer and emits isDarkChanged only when it differs from
 * the stored one.
 */
#include "SystemAppearance.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace {
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kNamespace = QStringLiteral("org.freedesktop.appearance");
const QString kKey = QStringLiteral("color-scheme");
constexpr int kPortalTimeoutMs = 2000;

// The portal wraps the value once (ReadOne) or twice (Read) in a variant.
std::optional<uint> schemeFrom(QVariant value)
{
    // Unwraps nested D-Bus variants until a plain value remains: Read's variant(variant(1)) takes
    // two passes and yields 1.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    // A value that is not a number, such as a string, gives nullopt, which leaves the palette
    // deciding.
    const uint scheme = value.toUInt(&ok);
    if (!ok)
        return std::nullopt;
    return scheme;
}
} // namespace

SystemAppearance &SystemAppearance::shared()
{
    // Created on first use and never deleted, so the returned reference stays valid until the
    // program ends.
    static SystemAppearance *instance = new SystemAppearance;
    return *instance;
}

SystemAppearance::SystemAppearance(
    const QDBusConnection &connection, const QString &service, const QString &path, QObject *parent)
    : QObject(parent)
    , m_connection(connection)
{
    // The palette gives an answer at once, so isDark is usable before the portal replies; no
    // signal is emitted here.
    m_isDark = paletteIsDark();
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);

    if (!m_connection.isConnected())
        return;
    // QtDBus finds the slot's parameter types by name: make QDBusVariant known.
    qRegisterMetaType<QDBusVariant>();
    // Subscribing before the Read call means a change sent while the read is still pending is not
    // lost.
    if (!m_connection.connect(service, path, kInterface, QStringLiteral("SettingChanged"), this,
            SLOT(onSettingChanged(QString, QString, QDBusVariant))))
        qWarning().noquote() << "appearance: cannot follow the portal's setting changes";
    QDBusMessage read = QDBusMessage::createMethodCall(service, path, kInterface, QStringLiteral("Read"));
    read << kNamespace << kKey;
    auto *watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(read, kPortalTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        const QDBusMessage reply = call->reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return; // no portal, or one without this setting: the palette decides
        // A change signal that arrived first is newer than this answer.
        if (!m_portalScheme)
            m_portalScheme = schemeFrom(reply.arguments().constFirst());
        update();
    });
}

void SystemAppearance::onSettingChanged(
    const QString &nameSpace, const QString &key, const QDBusVariant &value)
{
    if (nameSpace != kNamespace || key != kKey)
        return;
    if (const auto scheme = schemeFrom(value.variant())) {
        m_portalScheme = scheme;
        update();
    }
}

bool SystemAppearance::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        update();
    return QObject::eventFilter(watched, event);
}

bool SystemAppearance::paletteIsDark()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

void SystemAppearance::update()
{
    bool dark = paletteIsDark();
    // A scheme of 0, any other number or no answer at all leaves the palette's result standing.
    if (m_portalScheme == 1u)
        dark = true;
    else if (m_portalScheme == 2u)
        dark = false;
    // Only a real change emits, so repeated updates from several sources cost listeners nothing.
    if (dark == m_isDark)
        return;
    m_isDark = dark;
    emit isDarkChanged(dark);
}
