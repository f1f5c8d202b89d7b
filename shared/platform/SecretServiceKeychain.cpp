#include "SecretServiceKeychain.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDebug>

// libsecret's headers use "signals" as an identifier.
#undef signals
#include <libsecret/secret.h>
#define signals Q_SIGNALS

namespace {

const SecretSchema *schema()
{
    static const SecretSchema value = {
        "tv.zumli.GenericPassword",
        SECRET_SCHEMA_NONE,
        {
            { "service", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { "account", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING },
        },
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return &value;
}

void report(const char *operation, GError *error)
{
    if (!error)
        return;
    qWarning().noquote() << "keychain:" << operation << "failed:" << QString::fromUtf8(error->message);
    g_error_free(error);
}

} // namespace

bool SecretServiceKeychain::save(const QString &service, const QString &account, const QString &secret)
{
    const QByteArray s = service.toUtf8();
    const QByteArray a = account.toUtf8();
    const QByteArray v = secret.toUtf8();
    const QByteArray label = (service + QStringLiteral(" (") + account + QLatin1Char(')')).toUtf8();
    GError *error = nullptr;
    // Storing with the same attributes replaces the existing item.
    const gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.constData(),
        v.constData(), nullptr, &error, "service", s.constData(), "account", a.constData(), nullptr);
    report("save", error);
    return ok;
}

std::optional<QString> SecretServiceKeychain::load(const QString &service, const QString &account)
{
    const QByteArray s = service.toUtf8();
    const QByteArray a = account.toUtf8();
    GError *error = nullptr;
    gchar *value = secret_password_lookup_sync(
        schema(), nullptr, &error, "service", s.constData(), "account", a.constData(), nullptr);
    report("load", error);
    if (!value)
        return std::nullopt;
    const QString result = QString::fromUtf8(value);
    secret_password_free(value);
    return result;
}

bool SecretServiceKeychain::remove(const QString &service, const QString &account)
{
    const QByteArray s = service.toUtf8();
    const QByteArray a = account.toUtf8();
    GError *error = nullptr;
    // False without an error means that there was no such item.
    secret_password_clear_sync(
        schema(), nullptr, &error, "service", s.constData(), "account", a.constData(), nullptr);
    if (error) {
        report("delete", error);
        return false;
    }
    return true;
}

bool SecretServiceKeychain::isAvailable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString name = QStringLiteral("org.freedesktop.secrets");
    const bool running = bus.interface()->isServiceRegistered(name).value();
    const bool activatable = !running && bus.interface()->activatableServiceNames().value().contains(name);
    if (!running && !activatable)
        return false;
    // The service is there; make sure that it answers (a lookup of an item
    // that does not exist returns nothing without an error).
    GError *error = nullptr;
    gchar *value = secret_password_lookup_sync(
        schema(), nullptr, &error, "service", "tv.zumli.probe", "account", "probe", nullptr);
    if (value)
        secret_password_free(value);
    if (error) {
        qWarning().noquote() << "keychain: the Secret Service does not answer:"
                             << QString::fromUtf8(error->message);
        g_error_free(error);
        return false;
    }
    return true;
}
