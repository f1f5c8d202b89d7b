/*
 * Holds one playlist per presentation of the delete sheet and turns a confirmation into a single
 * deleteConfirmed signal that carries the playlist as a variant, followed by a request to close.
 */
#include "PlaylistDeleteSheetController.h"

#include "PlaylistFormRules.h"

PlaylistDeleteSheetController::PlaylistDeleteSheetController(QObject *parent)
    : QObject(parent)
{ }

void PlaylistDeleteSheetController::setPlaylist(const Playlist &playlist)
{
    m_playlist = playlist;
    // Clearing the flag lets each new presentation confirm again, even for the same playlist.
    m_confirmed = false;
    emit playlistChanged();
}

QVariant PlaylistDeleteSheetController::playlistValue() const
{
    return m_playlist ? QVariant::fromValue(*m_playlist) : QVariant();
}

void PlaylistDeleteSheetController::setPlaylistValue(const QVariant &value)
{
    // A variant of any other type is ignored and leaves the sheet as it was.
    if (value.metaType() == QMetaType::fromType<Playlist>())
        setPlaylist(value.value<Playlist>());
}

QString PlaylistDeleteSheetController::sourceText() const
{
    return m_playlist ? PlaylistFormRules::sourceAddress(*m_playlist) : QString();
}

void PlaylistDeleteSheetController::confirm()
{
    if (m_playlist && !m_confirmed) {
        m_confirmed = true;
        emit deleteConfirmed(QVariant::fromValue(*m_playlist));
    }
    // Closing is asked for even without a playlist or after an earlier confirm.
    emit dismissRequested();
}
