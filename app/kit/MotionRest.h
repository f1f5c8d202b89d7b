#pragma once

#include <QtGlobal>

#include <functional>

// When the endless decorative motions of one window (pulsing marks,
// swinging bars, a turning ring, a glow) run. They cost a frame each
// refresh, so they run only while someone may be looking:
//   - never while the window is hidden, minimised, not exposed (covered)
//     or inactive;
//   - otherwise for `quietMs` after the last wake (the user's input, a
//     screen or a motion that comes on screen, the window becoming active
//     again), a few of their cycles; then they rest on a still frame until
//     the next wake.
// A plain rule over a clock (milliseconds, monotonic): WindowMotionRest
// feeds it a window's events.
class MotionRest
{
public:
    using Clock = std::function<qint64()>;

    static constexpr qint64 defaultQuietMs = 8000;

    explicit MotionRest(Clock clock, qint64 quietMs = defaultQuietMs);

    qint64 quietMs() const { return m_quietMs; }

    // The window's state: shown (visible, not minimised, exposed) and
    // active. A window that becomes shown and active wakes the motions.
    void setWindowState(bool shown, bool active);
    bool isShown() const { return m_shown; }
    bool isActive() const { return m_active; }
    // Shown and active: someone may be looking at it. Motions that tell
    // of work going on (a spinner) run whenever this holds.
    bool isLookedAt() const { return m_shown && m_active; }

    // The user acted or something came on screen: the motions run for the
    // quiet time from now (once the window is shown and active).
    void wake();

    // Whether the motions run now.
    bool isRunning() const;
    // Milliseconds until they rest by themselves (the quiet time running
    // out), or -1 when they do not run.
    qint64 msUntilRest() const;

private:
    Clock m_clock;
    qint64 m_quietMs;
    bool m_shown = false;
    bool m_active = false;
    bool m_woken = false;
    qint64 m_wokenMs = 0;
};
