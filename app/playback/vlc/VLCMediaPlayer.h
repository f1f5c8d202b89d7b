#pragma once

#include "app/playback/vlc/VLCPlayerState.h"

#include <QList>
#include <QObject>
#include <QSizeF>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

class VLCActualDrawableView;
class VLCMedia;

// The media player object of the libvlc object wrapper. Times are whole
// milliseconds in a signed 32-bit integer; a position is a fraction from 0
// to 1. Its drawable is the view its pictures go to (none: nowhere, and the
// engine waits for one before it starts a stream).
//
// Main thread only. The player screens set the current audio and subtitle
// track directly on it.
class VLCMediaPlayer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int currentAudioTrackIndex READ currentAudioTrackIndex WRITE setCurrentAudioTrackIndex)
    Q_PROPERTY(
        int currentVideoSubTitleIndex READ currentVideoSubTitleIndex WRITE setCurrentVideoSubTitleIndex)

public:
    enum class SlaveType { subtitle, audio };

    using QObject::QObject;

    virtual VLCActualDrawableView *drawable() const = 0;
    virtual void setDrawable(VLCActualDrawableView *view) = 0;

    virtual std::shared_ptr<VLCMedia> media() const = 0;
    virtual void setMedia(std::shared_ptr<VLCMedia> media) = 0;

    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setRate(float rate) = 0;
    // 100 is the full volume.
    virtual void setAudioVolume(int volume) = 0;

    virtual qint32 time() const = 0;
    virtual void setTime(qint32 milliseconds) = 0;
    virtual float position() const = 0;
    virtual void setPosition(float position) = 0;
    virtual VLCPlayerState state() const = 0;
    // The stream can be moved to another time now (false while it is still
    // opening, and for a stream that cannot be moved at all).
    virtual bool isSeekable() const = 0;
    // Width and height of the picture; 0 x 0 while there is none.
    virtual QSizeF videoSize() const = 0;

    // Names and libvlc indexes of the tracks, in the player's order (the
    // audio list begins with libvlc's disabling entry -1 once a stream has
    // audio); none when they cannot be read.
    virtual std::optional<QStringList> audioTrackNames() const = 0;
    virtual std::optional<QList<int>> audioTrackIndexes() const = 0;
    virtual int currentAudioTrackIndex() const = 0;
    virtual void setCurrentAudioTrackIndex(int index) = 0;
    virtual std::optional<QStringList> videoSubTitlesNames() const = 0;
    virtual std::optional<QList<int>> videoSubTitlesIndexes() const = 0;
    virtual int currentVideoSubTitleIndex() const = 0;
    virtual void setCurrentVideoSubTitleIndex(int index) = 0;

    // Adds a file to the playing media (a subtitle or audio file); false when
    // the player refused it.
    virtual bool addPlaybackSlave(const QUrl &url, SlaveType type, bool enforce) = 0;
};
