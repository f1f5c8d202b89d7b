#pragma once

#include "app/playback/PlaybackClock.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The next-episode countdown: shown from 10, one down every second, and
// after the tenth second it asks for the next episode (`elapsed`). Starting
// again while it runs starts over at 10; cancelling or stopping ends it
// without asking.
//
// Main thread only; the seconds run on the injected clock.
class EpisodeAutoPlay : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the episode player")
    Q_PROPERTY(bool isShown READ isShown NOTIFY changed)
    Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY changed)
    // secondsLeft / 10, the share of the ring that is drawn.
    Q_PROPERTY(double fraction READ fraction NOTIFY changed)

public:
    static constexpr int countdownSeconds = 10;

    explicit EpisodeAutoPlay(PlaybackClock &clock, QObject *parent = nullptr);
    ~EpisodeAutoPlay() override;

    bool isShown() const { return m_shown; }
    int secondsLeft() const { return m_secondsLeft; }
    double fraction() const { return double(m_secondsLeft) / countdownSeconds; }
    bool isRunning() const { return m_tick.isPending(); }

    void start();
    // Ends the countdown and hides it; nothing is asked for.
    void stop();

signals:
    void changed();
    // The countdown ran out.
    void elapsed();

private:
    void scheduleTick();
    void tick();

    PlaybackClock &m_clock;
    bool m_shown = false;
    int m_secondsLeft = countdownSeconds;
    ScheduledCall m_tick;
};
