#pragma once

#include "app/playback/PlaybackClock.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Gathers arrow-key seeks: each press adds one step in its direction (a
// press the other way starts over with one step) and pushes the moment of
// application one gather delay further, so a held key makes one seek when
// it is let go, never one per key repeat. When the delay passes, `ready`
// carries the gathered seconds and the accumulator is idle again.
//
// Main thread only; the delay runs on the injected clock.
class SeekAccumulator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by a player controller")
    // Seconds waiting to be applied; 0 while idle.
    Q_PROPERTY(double accumulatedSeek READ accumulatedSeek NOTIFY accumulatedSeekChanged)
    // The overlay's text: "+30s", "-10s". It keeps the last amount once
    // the seek has been applied, while the overlay fades out.
    Q_PROPERTY(QString overlayText READ overlayText NOTIFY accumulatedSeekChanged)
    // The last amount gathered (its sign is the overlay's direction); kept
    // like the text.
    Q_PROPERTY(double shownSeek READ shownSeek NOTIFY accumulatedSeekChanged)

public:
    explicit SeekAccumulator(PlaybackClock &clock, QObject *parent = nullptr);
    ~SeekAccumulator() override;

    double accumulatedSeek() const { return m_accumulated; }
    int direction() const { return m_direction; }
    double shownSeek() const { return m_shown; }
    bool isPending() const { return m_call.isPending(); }
    QString overlayText() const;

    // direction −1 (back) or +1 (forward); other values are ignored.
    Q_INVOKABLE void accumulate(int direction);
    // Drops what was gathered without applying it.
    Q_INVOKABLE void cancel();

signals:
    void accumulatedSeekChanged();
    // The gathered seconds, once the delay after the last press has passed.
    void ready(double seconds);

private:
    void fire();
    void reset();

    PlaybackClock &m_clock;
    double m_accumulated = 0;
    double m_shown = 0;
    int m_direction = 0;
    ScheduledCall m_call;
};
