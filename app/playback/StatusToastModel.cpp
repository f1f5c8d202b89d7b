/*
 * Keeps the toast's shown flag and text in step with the coordinator: both fallback signals rerun
 * evaluate(), which reads the current values and emits changed() only when the flag or the text
 * differs from what was last published.
 */
#include "app/playback/StatusToastModel.h"

#include "app/playback/PlaybackCoordinator.h"

StatusToastModel::StatusToastModel(QObject *parent) : StatusToastModel(PlaybackCoordinator::shared(), parent) {}

StatusToastModel::StatusToastModel(PlaybackCoordinator &coordinator, QObject *parent)
    : QObject(parent), m_coordinator(&coordinator)
{
    connect(&coordinator, &PlaybackCoordinator::fallbackInProgressChanged, this, &StatusToastModel::evaluate);
    connect(&coordinator, &PlaybackCoordinator::fallbackReasonChanged, this, &StatusToastModel::evaluate);
    evaluate();
}

void StatusToastModel::evaluate()
{
    bool shown = false;
    QString text;
    if (m_coordinator) {
        const std::optional<QString> &reason = m_coordinator->fallbackReason();
        shown = m_coordinator->fallbackInProgress() && reason && !reason->isEmpty();
        // The text is kept even while not shown, such as a reason still set after the fallback
        // ended; an absent reason gives an empty string.
        text = reason.value_or(QString());
    }
    if (shown == m_shown && text == m_text)
        return;
    m_shown = shown;
    m_text = text;
    emit changed();
}
