#pragma once

#include "shared/model/Playlist.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The playlist delete sheet: shows which playlist goes and, on
// confirmation, tells the presenter once (`deleteConfirmed`); the presenter
// decides what is removed. Main thread.
class PlaylistDeleteSheetController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The playlist to delete (a Playlist in the variant); setting it starts
    // a new presentation.
    Q_PROPERTY(QVariant playlist READ playlistValue WRITE setPlaylistValue NOTIFY playlistChanged)
    Q_PROPERTY(QString name READ name NOTIFY playlistChanged)
    Q_PROPERTY(bool isM3U READ isM3U NOTIFY playlistChanged)
    // The link of an M3U playlist (its server address without one), the
    // server address of an account.
    Q_PROPERTY(QString sourceText READ sourceText NOTIFY playlistChanged)

public:
    explicit PlaylistDeleteSheetController(QObject *parent = nullptr);

    void setPlaylist(const Playlist &playlist);
    QVariant playlistValue() const;
    void setPlaylistValue(const QVariant &value);
    QString name() const { return m_playlist ? m_playlist->name : QString(); }
    bool isM3U() const { return m_playlist && m_playlist->playlistType == PlaylistType::m3u; }
    QString sourceText() const;

    // Delete: reports the confirmation (once per presentation) and asks the
    // view to close.
    Q_INVOKABLE void confirm();

signals:
    void playlistChanged();
    void deleteConfirmed(const QVariant &playlist);
    void dismissRequested();

private:
    std::optional<Playlist> m_playlist;
    bool m_confirmed = false;
};
