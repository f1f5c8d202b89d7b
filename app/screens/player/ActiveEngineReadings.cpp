/*
 * Reads position, duration, playing and buffering from the engine the playback coordinator uses,
 * falling back to the libvlc engine. It relays that engine's change signals and the coordinator's
 * state changes as one changed signal. A change of active kind runs follow before listeners are
 * told. A stopped-progress record from the coordinator takes precedence over the engine for
 * position and duration.
 */
#include "ActiveEngineReadings.h"

#include "app/playback/PlaybackCoordinator.h"

#include <QMetaMethod>

namespace {

// The engine readings followed, by their change signals.
constexpr const char *kReadingSignals[] = {
    "currentTimeChanged()",
    "durationChanged()",
    "isPlayingChanged()",
    "isBufferingChanged()",
    "bufferedTimeChanged()",
};

} // namespace

ActiveEngineReadings::ActiveEngineReadings(PlaybackCoordinator &coordinator, QObject *parent)
    : QObject(parent)
    , m_coordinator(coordinator)
{
    // Following switches before changed is emitted, so the next change signals come from the new
    // engine.
    connect(&m_coordinator, &PlaybackCoordinator::activeKindChanged, this, [this] {
        follow();
        emit changed();
    });
    connect(&m_coordinator, &PlaybackCoordinator::stateChanged, this, &ActiveEngineReadings::changed);
    follow();
}

PlaybackEngine *ActiveEngineReadings::activeEngine() const
{
    return m_coordinator.activeEngine();
}

std::optional<PlayerKind> ActiveEngineReadings::activeKind() const
{
    return m_coordinator.activeKind();
}

PlaybackEngine *ActiveEngineReadings::engine() const
{
    if (PlaybackEngine *active = activeEngine())
        return active;
    return m_coordinator.hasEngine(PlayerKind::vlc) ? &m_coordinator.engine(PlayerKind::vlc) : nullptr;
}

double ActiveEngineReadings::currentTime() const
{
    // A film or episode that stopped for good still stands where it was
    // seen playing: its engine, stopped, reads 0.
    if (const auto stopped = m_coordinator.stoppedProgress())
        return stopped->position;
    const PlaybackEngine *read = engine();
    return read ? read->currentTime() : 0;
}

double ActiveEngineReadings::duration() const
{
    // A stopped record whose duration is 0 is passed over and the engine is read instead. A
    // stopped position above is used whatever its value.
    if (const auto stopped = m_coordinator.stoppedProgress(); stopped && stopped->duration > 0)
        return stopped->duration;
    const PlaybackEngine *read = engine();
    return read ? read->duration() : 0;
}

bool ActiveEngineReadings::isPlaying() const
{
    const PlaybackEngine *read = engine();
    return read && read->isPlaying();
}

bool ActiveEngineReadings::isBuffering() const
{
    const PlaybackEngine *read = engine();
    return read && read->isBuffering();
}

double ActiveEngineReadings::bufferedTime() const
{
    if (activeKind() != PlayerKind::avplayer)
        return 0;
    const auto *object = dynamic_cast<const QObject *>(activeEngine());
    return object ? object->property("bufferedTime").toDouble() : 0;
}

void ActiveEngineReadings::follow()
{
    auto *followed = dynamic_cast<QObject *>(engine());
    // When the engine is unchanged, the existing connections are kept rather than duplicated.
    if (followed == m_followed)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_followed = followed;
    if (!followed)
        return;
    const QMetaMethod relay = metaObject()->method(metaObject()->indexOfSignal("changed()"));
    for (const char *signature : kReadingSignals) {
        // Signals are found by signature at run time, so an engine lacking one simply has that
        // reading not relayed.
        const int index = followed->metaObject()->indexOfSignal(signature);
        if (index >= 0)
            m_connections.append(connect(followed, followed->metaObject()->method(index), this, relay));
    }
}
