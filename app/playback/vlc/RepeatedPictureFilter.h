#pragma once

#include <QVideoFrame>

// Tells a picture libvlc shows again from a new one. A paused libvlc player
// keeps handing its video output the picture it stopped on, several times a
// second; each would make the window draw a frame that shows nothing new.
// A picture is a repeat when it has the format and the very bytes of the
// last picture let through; anything else (the next picture of a playing
// film, the one a seek lands on while paused, another size) goes through
// and becomes the one later pictures are compared with.
// Called on one thread at a time (libvlc's video output thread).
class RepeatedPictureFilter
{
public:
    // Whether `picture` repeats the last picture let through; when it does
    // not, it is let through and remembered.
    bool isRepeat(const QVideoFrame &picture);
    // Forgets the last picture: the next one goes through (a new output).
    void reset() { m_last = QVideoFrame(); }

private:
    QVideoFrame m_last;
};
