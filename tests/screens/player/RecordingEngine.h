#pragma once

#include "app/playback/PlaybackLoadFailureReporting.h"
#include "app/playback/PlaybackPauseReporting.h"
#include "shared/model/PlaybackEngine.h"

#include <QObject>
#include <QStringList>

// An engine that does what it is told at once and writes every command
// into `log` ("seek 130", "volume 0.4", "pause"). Its readings are plain
// fields the test sets; it announces them with the real engines' signals.
class RecordingEngine : public QObject, public PlaybackEngine
{
    Q_OBJECT

public:
    explicit RecordingEngine(PlayerKind kind)
        : m_kind(kind)
    { }

    PlayerKind kind() const override { return m_kind; }
    bool isPlaying() const override { return playing; }
    bool isBuffering() const override { return buffering; }
    double currentTime() const override { return position; }
    double duration() const override { return length; }
    float playbackRate() const override { return 1.0f; }
    float volume() const override { return heardVolume; }

    void load(const PlaybackRequest &request) override
    {
        loaded.append(request);
        log.append(QStringLiteral("load"));
    }
    void pause() override
    {
        playing = false;
        log.append(QStringLiteral("pause"));
    }
    void play() override
    {
        playing = true;
        log.append(QStringLiteral("play"));
    }
    void stop() override
    {
        playing = false;
        log.append(QStringLiteral("stop"));
    }
    void seek(double target) override
    {
        position = target;
        log.append(QStringLiteral("seek %1").arg(target));
    }
    void setVolume(float value) override
    {
        heardVolume = value;
        log.append(QStringLiteral("volume %1").arg(double(value)));
    }
    void setRate(float) override { }

    // Sets readings and announces them as the engines do.
    void report(double at, double of, bool isPlaying, bool isBuffering = false)
    {
        position = at;
        length = of;
        playing = isPlaying;
        buffering = isBuffering;
        emit currentTimeChanged();
        emit durationChanged();
        emit isPlayingChanged();
        emit isBufferingChanged();
    }

    QStringList log;
    QList<PlaybackRequest> loaded;
    bool playing = false;
    bool buffering = false;
    double position = 0;
    double length = 0;
    float heardVolume = 1.0f;

signals:
    void isPlayingChanged();
    void isBufferingChanged();
    void currentTimeChanged();
    void durationChanged();

private:
    PlayerKind m_kind;
};

// A recording engine that, as the real ones, tells a requested pause from a
// halt and says when its stream failed; stopped, it reads 0 of 0. While
// `cut` is set every stream it is given fails at once, as one the server
// keeps closing.
class CuttableEngine : public RecordingEngine,
                       public PlaybackPauseReporting,
                       public PlaybackLoadFailureReporting
{
public:
    using RecordingEngine::RecordingEngine;

    void load(const PlaybackRequest &request) override
    {
        RecordingEngine::load(request);
        paused = false;
        failed = cut;
        position = 0;
        playing = false;
    }
    void pause() override
    {
        RecordingEngine::pause();
        paused = true;
    }
    void play() override
    {
        RecordingEngine::play();
        paused = false;
    }
    void stop() override
    {
        RecordingEngine::stop();
        paused = failed = false;
        report(0, 0, false);
    }
    bool isPausedOnRequest() const override { return paused; }
    bool hasFailedToLoad() const override { return failed; }

    // The server closes the stream now and every one after it.
    void cutByTheServer()
    {
        cut = failed = true;
        report(position, length, false);
    }

    bool cut = false;
    bool failed = false;
    bool paused = false;
};
