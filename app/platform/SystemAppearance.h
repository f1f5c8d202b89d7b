#pragma once

#include "SessionBus.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>

#include <optional>

// Whether the desktop asks for a dark or a light appearance, with a change
// signal. The desktop portal's "org.freedesktop.appearance" "color-scheme"
// setting decides where a portal answers (1 dark, 2 light, 0 no
// preference); otherwise, and when the portal has no preference, the
// application palette decides (a dark window colour means dark). Lives on
// the main thread.
class SystemAppearance : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isDark READ isDark NOTIFY isDarkChanged)
public:
    static SystemAppearance &shared();

    // The portal is asked on `connection` at `service`/`path`; tests give a
    // fake one. The answer arrives asynchronously: construction never blocks.
    // Without a running session bus the palette alone decides.
    explicit SystemAppearance(const QDBusConnection &connection = SessionBus::connectionIfRunning(),
        const QString &service = QStringLiteral("org.freedesktop.portal.Desktop"),
        const QString &path = QStringLiteral("/org/freedesktop/portal/desktop"), QObject *parent = nullptr);

    bool isDark() const { return m_isDark; }
    // The portal's colour scheme once it has answered (0, 1 or 2).
    std::optional<uint> portalColorScheme() const { return m_portalScheme; }

signals:
    void isDarkChanged(bool isDark);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void onSettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);

private:
    void update();
    static bool paletteIsDark();

    QDBusConnection m_connection;
    std::optional<uint> m_portalScheme;
    bool m_isDark = false;
};
