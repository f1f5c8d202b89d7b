/*
 * A QObject with one readable boolean, playbackEnded, whose set() emits playbackEndedChanged only
 * on a real change, letting tests raise and lower a stream's end.
 */
#pragma once

#include <QObject>

// Stands in for the libvlc engine's end-of-stream flag.
class EndOfStreamFlag : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool playbackEnded READ playbackEnded NOTIFY playbackEndedChanged)

public:
    bool playbackEnded() const { return m_ended; }
    void set(bool ended)
    {
        if (m_ended == ended)
            return;
        m_ended = ended;
        emit playbackEndedChanged();
    }

signals:
    void playbackEndedChanged();

private:
    bool m_ended = false;
};
