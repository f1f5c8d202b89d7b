#pragma once

#include "shared/model/PlayerKind.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <optional>

class PlaybackCoordinator;
class PlaybackEngine;

// What a player screen reads of the engine that plays: the coordinator's
// active engine, or the libvlc engine (when it exists) while none is
// active. A film or episode that failed reads where it stopped (its
// engine, stopped, no longer tells). `changed` tells of every new position, duration, play, buffering
// or buffered reading and of a change of engine or coordinator state.
//
// Main thread only.
class ActiveEngineReadings : public QObject
{
    Q_OBJECT

public:
    explicit ActiveEngineReadings(PlaybackCoordinator &coordinator, QObject *parent = nullptr);

    // The engine commands go to; none while no engine is active.
    PlaybackEngine *activeEngine() const;
    std::optional<PlayerKind> activeKind() const;
    // The engine that is read.
    PlaybackEngine *engine() const;

    double currentTime() const;
    double duration() const;
    bool isPlaying() const;
    bool isBuffering() const;
    // The platform engine's buffered time while it is active; 0 otherwise.
    double bufferedTime() const;

signals:
    void changed();

private:
    void follow();

    PlaybackCoordinator &m_coordinator;
    QPointer<QObject> m_followed;
    QList<QMetaObject::Connection> m_connections;
};
