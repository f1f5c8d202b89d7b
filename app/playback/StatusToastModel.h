#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class PlaybackCoordinator;

// What the playback status toast shows: while the coordinator falls back
// from one engine to the next, its fallback text; nothing otherwise. It
// follows the coordinator's published values and starts nothing.
class StatusToastModel : public QObject
{
    Q_OBJECT
    // True while the toast is on screen.
    Q_PROPERTY(bool shown READ isShown NOTIFY changed)
    // The fallback text; also the toast's accessibility label.
    Q_PROPERTY(QString text READ text NOTIFY changed)

public:
    // Follows PlaybackCoordinator::shared().
    explicit StatusToastModel(QObject *parent = nullptr);
    explicit StatusToastModel(PlaybackCoordinator &coordinator, QObject *parent = nullptr);

    // fallbackInProgress with a fallback text that is not empty.
    bool isShown() const { return m_shown; }
    QString text() const { return m_text; }

signals:
    void changed();

private:
    void evaluate();

    QPointer<PlaybackCoordinator> m_coordinator;
    bool m_shown = false;
    QString m_text;
};
