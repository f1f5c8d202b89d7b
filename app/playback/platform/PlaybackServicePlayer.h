#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>

class QVideoSink;

// One media player for one item, as the platform-player engine sees it: an
// item status, a time-control status, a position, a duration, loaded time
// ranges and notifications for the end of the item and for stalls. Made by
// a PlaybackServicePlayerFactory for each item; it starts loading at once
// and shows the first frame when ready, but plays only when told to.
// Lives on the main thread; its signals arrive there.
class PlaybackServicePlayer : public QObject
{
    Q_OBJECT

public:
    enum class ItemStatus { unknown, readyToPlay, failed };
    enum class TimeControlStatus { paused, waitingToPlayAtSpecifiedRate, playing };
    struct TimeRange
    {
        double start = 0;    // seconds
        double duration = 0; // seconds
    };

    using QObject::QObject;

    virtual ItemStatus itemStatus() const = 0;
    virtual TimeControlStatus timeControlStatus() const = 0;
    // Seconds from the start of the item.
    virtual double currentTime() const = 0;
    // Seconds; +infinity while unknown or for a live stream.
    virtual double itemDuration() const = 0;
    // The ranges of the item already buffered (may stay empty on back ends
    // that do not report them).
    virtual QList<TimeRange> loadedTimeRanges() const = 0;
    // True once media data has arrived (a loaded range, buffered data or a
    // decoded frame).
    virtual bool hasLoadedData() const = 0;

    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void setRate(float rate) = 0;
    virtual float volume() const = 0;
    virtual void setVolume(float volume) = 0;
    // Seeks to `seconds`; `completion` runs on the main thread with whether
    // the seek finished (false when it was interrupted or failed).
    virtual void seek(double seconds, double toleranceBefore, double toleranceAfter,
                      std::function<void(bool finished)> completion = {}) = 0;
    // Where decoded frames go (none: nowhere).
    virtual void setVideoSink(QVideoSink *sink) = 0;

signals:
    void itemStatusChanged();
    void timeControlStatusChanged();
    void loadedTimeRangesChanged();
    // The item played to its end.
    void didPlayToEndTime();
    // Playback stopped for lack of data.
    void playbackStalled();
};

// Makes the player of each item.
class PlaybackServicePlayerFactory
{
public:
    enum class ItemKind { channel, movie, episode };

    virtual ~PlaybackServicePlayerFactory() = default;
    virtual std::unique_ptr<PlaybackServicePlayer> makePlayer(const QUrl &url, ItemKind kind) = 0;
};
