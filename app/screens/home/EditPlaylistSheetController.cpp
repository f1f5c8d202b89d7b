/*
 * Holds a copy of an existing playlist and editable copies of its fields. setPlaylist must come
 * first, because without it the form is invalid and nothing is saved. Saving builds the updated
 * playlist from the stored one, so its other fields are carried over. It clears the fields that do
 * not belong to its type, and emits the result as a QVariant before asking the view to close.
 */
#include "EditPlaylistSheetController.h"

#include "PlaylistFormRules.h"

#include "shared/services/LocalizationManager.h"

EditPlaylistSheetController::EditPlaylistSheetController(QObject *parent)
    : QObject(parent)
{
    // The eyebrow contains localized text, so a language switch must refresh it.
    connect(&LocalizationManager::shared(), &LocalizationManager::currentLanguageChanged, this,
        &EditPlaylistSheetController::eyebrowChanged);
}

QString EditPlaylistSheetController::eyebrow() const
{
    const QString type = isM3U() ? QStringLiteral("M3U") : QStringLiteral("XTREAM");
    return type + u' ' + LocalizationManager::shared().string(LocalizedKey::playlistEyebrow);
}

void EditPlaylistSheetController::setPlaylist(const Playlist &playlist)
{
    m_playlist = playlist;
    m_name = playlist.name;
    m_serverURL = playlist.serverURL;
    m_username = playlist.username;
    m_password = playlist.password;
    m_m3uURL = playlist.m3uURL.value_or(QString());
    // All three signals fire, because a new playlist replaces the form, its type and the eyebrow
    // together.
    emit playlistChanged();
    emit eyebrowChanged();
    emit formChanged();
}

QVariant EditPlaylistSheetController::playlistValue() const
{
    return m_playlist ? QVariant::fromValue(*m_playlist) : QVariant();
}

void EditPlaylistSheetController::setPlaylistValue(const QVariant &value)
{
    // Only a QVariant holding exactly a Playlist is accepted; any other value leaves the form as
    // it was.
    if (value.metaType() == QMetaType::fromType<Playlist>())
        setPlaylist(value.value<Playlist>());
}

void EditPlaylistSheetController::setName(const QString &value)
{
    setField(m_name, value);
}

void EditPlaylistSheetController::setServerURL(const QString &value)
{
    setField(m_serverURL, value);
}

void EditPlaylistSheetController::setUsername(const QString &value)
{
    setField(m_username, value);
}

void EditPlaylistSheetController::setPassword(const QString &value)
{
    setField(m_password, value);
}

void EditPlaylistSheetController::setM3uURL(const QString &value)
{
    setField(m_m3uURL, value);
}

void EditPlaylistSheetController::setField(QString &field, const QString &value)
{
    if (field == value)
        return;
    field = value;
    emit formChanged();
}

bool EditPlaylistSheetController::isFormValid() const
{
    // With no playlist set, the form can never be saved.
    if (!m_playlist)
        return false;
    if (isM3U())
        return PlaylistFormRules::isM3UFormComplete(m_name, m_m3uURL);
    return PlaylistFormRules::isXtreamFormComplete(m_name, m_serverURL, m_username, m_password);
}

std::optional<Playlist> EditPlaylistSheetController::updatedPlaylist() const
{
    if (!m_playlist)
        return std::nullopt;
    // Starting from the stored playlist keeps its id, creation date and active flag.
    Playlist updated = *m_playlist;
    updated.name = PlaylistFormRules::trimmed(m_name);
    if (isM3U()) {
        // An M3U playlist keeps no account fields, and an Xtream one keeps no link, so a stale
        // value of the other type is never saved.
        updated.serverURL.clear();
        updated.username.clear();
        updated.password.clear();
        updated.m3uURL = PlaylistFormRules::trimmed(m_m3uURL);
    } else {
        updated.serverURL = PlaylistFormRules::trimmed(m_serverURL);
        updated.username = PlaylistFormRules::trimmed(m_username);
        // The password is stored untrimmed, while the other fields are trimmed.
        updated.password = m_password;
        updated.m3uURL.reset();
    }
    return updated;
}

void EditPlaylistSheetController::save()
{
    // An invalid form neither saves nor closes the sheet.
    if (!isFormValid())
        return;
    if (const std::optional<Playlist> updated = updatedPlaylist())
        emit saved(QVariant::fromValue(*updated));
    // The close request follows the saved signal, so the receiver has the updated playlist before
    // the sheet goes away.
    emit dismissRequested();
}
