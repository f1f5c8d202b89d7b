#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class PlaybackCoordinator;

// What a player shows when its stream has failed for good (no engine
// started it, or a stream that stopped could not be brought back): the
// coordinator's failure text and a retry. It follows the coordinator's
// published state; retry() asks the coordinator to play the stream again.
class PlaybackFailureModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool shown READ isShown NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)

public:
    // Follows PlaybackCoordinator::shared().
    explicit PlaybackFailureModel(QObject *parent = nullptr);
    explicit PlaybackFailureModel(PlaybackCoordinator &coordinator, QObject *parent = nullptr);

    // The coordinator's request has failed.
    bool isShown() const { return m_shown; }
    QString text() const { return m_text; }

    Q_INVOKABLE void retry();

signals:
    void changed();

private:
    void evaluate();

    QPointer<PlaybackCoordinator> m_coordinator;
    bool m_shown = false;
    QString m_text;
};
