/*
 * Turns the coordinator's published state into the shown flag and failure text of a player's
 * failure view. The text is set only while a current request exists and the state is failed, and
 * retry() passes straight to the coordinator.
 */
#include "app/playback/PlaybackFailureModel.h"

#include "app/playback/PlaybackCoordinator.h"

PlaybackFailureModel::PlaybackFailureModel(QObject *parent)
    : PlaybackFailureModel(PlaybackCoordinator::shared(), parent)
{ }

PlaybackFailureModel::PlaybackFailureModel(PlaybackCoordinator &coordinator, QObject *parent)
    : QObject(parent)
    , m_coordinator(&coordinator)
{
    connect(&coordinator, &PlaybackCoordinator::stateChanged, this, &PlaybackFailureModel::evaluate);
    // A request cleared or replaced can change whether the view is shown even without a state
    // change.
    connect(&coordinator, &PlaybackCoordinator::currentRequestChanged, this, &PlaybackFailureModel::evaluate);
    evaluate();
}

void PlaybackFailureModel::retry()
{
    if (m_coordinator)
        m_coordinator->retry();
}

void PlaybackFailureModel::evaluate()
{
    const bool shown = m_coordinator && m_coordinator->currentRequest()
        && m_coordinator->state().kind() == PlaybackCoordinator::CoordinatorState::Kind::failed;
    const QString text = shown ? m_coordinator->errorMessage() : QString();
    // Emits only when the flag or text really changed.
    if (shown == m_shown && text == m_text)
        return;
    m_shown = shown;
    m_text = text;
    emit changed();
}
