#pragma once

class QWindow;

// Asks the window manager to show a window on every desktop. On X11 this is
// the EWMH way: the window's _NET_WM_STATE holds _NET_WM_STATE_STICKY and
// its _NET_WM_DESKTOP is 0xFFFFFFFF, set before the window is mapped (Qt
// keeps states it finds there when it adds its own); a window manager that
// knows neither ignores them. Elsewhere (Wayland, offscreen) nothing is
// asked: those platforms let a program choose no desktops.
class AllDesktopsHint
{
public:
    // Call after `window` is created and before it is shown.
    static void apply(QWindow *window);
};
