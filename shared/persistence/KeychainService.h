#pragma once

#include <QString>
#include <QUuid>

#include <optional>

class Keychain;

// Text values kept in the system keychain under the program's one service
// name, one item per account: "playlist_<UUID>" for playlist passwords and
// "opensubtitles.token" for the subtitle service's login token. Failures are
// logged on the console and never reported to the caller. The program's
// keychain stores in the background and never holds a caller long (see
// GuardedKeychain).
class KeychainService
{
public:
    static const QString serviceName; // "dur.azuvadu.redazodi"

    // Works on the given keychain (default: the program's keychain).
    explicit KeychainService(Keychain &keychain);
    KeychainService();

    // Stores `value` under `account`, replacing the item's text when one exists.
    void save(const QString &value, const QString &account) const;
    // The text stored under `account`, or none when there is no item.
    std::optional<QString> load(const QString &account) const;
    // Starts reading the item of `account` so that a later load answers sooner.
    void prefetch(const QString &account) const;
    // Deletes the item of `account` (nothing happens when there is none).
    void remove(const QString &account) const;

    // "playlist_" followed by the upper-case UUID text of `playlistId`.
    static QString playlistAccount(const QUuid &playlistId);

private:
    Keychain &m_keychain;
};
