/*
 * Keeps secrets in the Secret Service through libsecret's blocking calls, keyed by the service and
 * account attributes of one schema. Each of save, load and remove first asks readiness().
 * readiness() checks the session bus for the service, then reads the default keyring's alias and
 * locked flag. The libsecret call runs only when readiness() reports ready, and report() prints
 * and frees any GError.
 */
#include "SecretServiceKeychain.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDebug>

// libsecret's headers use "signals" as an identifier.
#undef signals
#include <libsecret/secret.h>
// Restores Qt's macro for the code that follows the libsecret include.
#define signals Q_SIGNALS

namespace {

const SecretSchema *schema()
{
    // Built once and reused by every call; the entry with a null name ends the attribute list.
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
    // A null error means success, so there is nothing to print.
    if (!error)
        return;
    qWarning().noquote() << "keychain:" << operation << "failed:" << QString::fromUtf8(error->message);
    // The error is freed here, so callers must not touch it after report().
    g_error_free(error);
}

// False (said on the console) while using the keyring would ask the user
// for a password.
bool usableWithoutPrompt(const char *operation, const QString &account)
{
    // Readiness is asked afresh on every call, so a keyring unlocked in the meantime is used at
    // once.
    const SecretServiceKeychain::Readiness readiness = SecretServiceKeychain::readiness();
    if (readiness == SecretServiceKeychain::Readiness::ready)
        return true;
    qWarning().noquote() << "keychain:" << operation << "of the item of" << account << "not done:"
                         << SecretServiceKeychain::describe(readiness);
    return false;
}

} // namespace

bool SecretServiceKeychain::save(const QString &service, const QString &account, const QString &secret)
{
    const QByteArray s = service.toUtf8();
    const QByteArray a = account.toUtf8();
    const QByteArray v = secret.toUtf8();
    // The label is the item's readable name; service "mail" with account "bob" gives "mail (bob)".
    const QByteArray label = (service + QStringLiteral(" (") + account + QLatin1Char(')')).toUtf8();
    if (!usableWithoutPrompt("save", account))
        return false;
    GError *error = nullptr;
    // Storing with the same attributes replaces the existing item.
    const gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.constData(),
        v.constData(), nullptr, &error, "service", s.constData(), "account", a.constData(), nullptr);
    // A failure returns false after its error has been printed.
    report("save", error);
    return ok;
}

std::optional<QString> SecretServiceKeychain::load(const QString &service, const QString &account)
{
    const QByteArray s = service.toUtf8();
    const QByteArray a = account.toUtf8();
    // A lookup in a locked keyring unlocks it, with a password dialog.
    if (!usableWithoutPrompt("load", account))
        return std::nullopt;
    GError *error = nullptr;
    // Null both when no item matches and on error; both end as nullopt, an error having been
    // printed first.
    gchar *value = secret_password_lookup_sync(
        schema(), nullptr, &error, "service", s.constData(), "account", a.constData(), nullptr);
    report("load", error);
    if (!value)
        return std::nullopt;
    const QString result = QString::fromUtf8(value);
    // The libsecret buffer is freed with libsecret's own function once it has been copied into the
    // QString.
    secret_password_free(value);
    return result;
}

bool SecretServiceKeychain::remove(const QString &service, const QString &account)
{
    const QByteArray s = service.toUtf8();
    const QByteArray a = account.toUtf8();
    if (!usableWithoutPrompt("delete", account))
        return false;
    GError *error = nullptr;
    // False without an error means that there was no such item.
    secret_password_clear_sync(
        schema(), nullptr, &error, "service", s.constData(), "account", a.constData(), nullptr);
    // Only an error counts as failure, so removing an absent item returns true.
    if (error) {
        report("delete", error);
        return false;
    }
    return true;
}

SecretServiceKeychain::Readiness SecretServiceKeychain::readiness()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus there is nothing to ask.
    if (!bus.isConnected() || !bus.interface())
        return Readiness::noService;
    const QString name = QStringLiteral("org.freedesktop.secrets");
    const bool running = bus.interface()->isServiceRegistered(name).value();
    // A service that is not running but that D-Bus can start on demand still counts as present.
    const bool activatable = !running && bus.interface()->activatableServiceNames().value().contains(name);
    if (!running && !activatable)
        return Readiness::noService;
    // The default keyring, without opening a session, unlocking or making
    // anything: reading an alias and a property never prompts.
    GError *error = nullptr;
    // SECRET_SERVICE_NONE opens no session and loads no collections.
    SecretService *secrets = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (!secrets) {
        report("connecting to the Secret Service", error);
        return Readiness::failed;
    }
    SecretCollection *keyring = secret_collection_for_alias_sync(
        secrets, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
    // The service proxy is released before the error check, so both paths drop it.
    g_object_unref(secrets);
    if (error) {
        report("reading the default keyring", error);
        return Readiness::failed;
    }
    // No error and no collection means that nothing holds the default alias.
    if (!keyring)
        return Readiness::noDefaultKeyring;
    const bool locked = secret_collection_get_locked(keyring);
    g_object_unref(keyring);
    // Only an existing, unlocked default keyring counts as ready.
    return locked ? Readiness::locked : Readiness::ready;
}

QString SecretServiceKeychain::describe(Readiness readiness)
{
    switch (readiness) {
    case Readiness::ready:
        return QStringLiteral("the Secret Service's default keyring is open");
    case Readiness::noService:
        return QStringLiteral("no Secret Service answers");
    case Readiness::noDefaultKeyring:
        return QStringLiteral("the Secret Service has no default keyring (making one would ask for a password)");
    case Readiness::locked:
        return QStringLiteral("the Secret Service's default keyring is locked (opening it would ask for its password)");
    case Readiness::failed:
        return QStringLiteral("the Secret Service does not answer");
    }
    // Reached only for a value outside the enum.
    return {};
}
