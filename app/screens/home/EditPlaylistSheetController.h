#pragma once

#include "shared/model/Playlist.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The edit-playlist sheet: the fields of one saved playlist, prefilled as
// stored, and the changed record built from them. The type never changes;
// nothing is checked with the provider and nothing is stored here: the
// record leaves through `saved` and the presenter writes it. Main thread.
class EditPlaylistSheetController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The record being edited (a Playlist in the variant); setting it
    // prefills the fields.
    Q_PROPERTY(QVariant playlist READ playlistValue WRITE setPlaylistValue NOTIFY playlistChanged)
    // The name the record had when the sheet opened.
    Q_PROPERTY(QString originalName READ originalName NOTIFY playlistChanged)
    Q_PROPERTY(bool isM3U READ isM3U NOTIFY playlistChanged)
    // The header's small caps line: the record's type and the word for a
    // playlist in the interface's language ("XTREAM PLAYLIST").
    Q_PROPERTY(QString eyebrow READ eyebrow NOTIFY eyebrowChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY formChanged)
    Q_PROPERTY(QString serverURL READ serverURL WRITE setServerURL NOTIFY formChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY formChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY formChanged)
    Q_PROPERTY(QString m3uURL READ m3uURL WRITE setM3uURL NOTIFY formChanged)
    Q_PROPERTY(bool isFormValid READ isFormValid NOTIFY formChanged)

public:
    explicit EditPlaylistSheetController(QObject *parent = nullptr);

    const std::optional<Playlist> &playlist() const { return m_playlist; }
    void setPlaylist(const Playlist &playlist);
    QVariant playlistValue() const;
    void setPlaylistValue(const QVariant &value);
    QString originalName() const { return m_playlist ? m_playlist->name : QString(); }
    bool isM3U() const { return m_playlist && m_playlist->playlistType == PlaylistType::m3u; }
    QString eyebrow() const;

    QString name() const { return m_name; }
    QString serverURL() const { return m_serverURL; }
    QString username() const { return m_username; }
    QString password() const { return m_password; }
    QString m3uURL() const { return m_m3uURL; }
    void setName(const QString &value);
    void setServerURL(const QString &value);
    void setUsername(const QString &value);
    void setPassword(const QString &value);
    void setM3uURL(const QString &value);

    bool isFormValid() const;
    // The record the fields describe now; none without a record.
    std::optional<Playlist> updatedPlaylist() const;

    // Update: hands the changed record over and asks the view to close.
    // Nothing while the form is incomplete.
    Q_INVOKABLE void save();

signals:
    void playlistChanged();
    void eyebrowChanged();
    void formChanged();
    void saved(const QVariant &playlist);
    void dismissRequested();

private:
    void setField(QString &field, const QString &value);

    std::optional<Playlist> m_playlist;
    QString m_name;
    QString m_serverURL;
    QString m_username;
    QString m_password;
    QString m_m3uURL;
};
