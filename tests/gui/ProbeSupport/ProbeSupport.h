#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>
#include <QVariant>

#include <functional>

class NavigationManager;
class QColor;
class QQmlApplicationEngine;
class QQuickWindow;

// Small helpers of the probe programs that the GUI tests start.
namespace ProbeSupport {

// Prints "key=value" on standard output at once; the test reads the lines.
void report(const QString &key, const QVariant &value);

// Runs the event loop until the condition holds or `ms` have passed.
bool waitFor(const std::function<bool()> &condition, int ms = 15000);

// Share of sampled pixels that differ between two pictures of one window.
double changedShare(const QImage &a, const QImage &b, const QRect &area);

// With ZUMLI_PLAYER_SHOTS set, saves the window's picture there as
// "<name>.png".
void shoot(QQuickWindow *window, const QString &name);

// A PNG of `width` x `height` in one colour with a white ring, for fake
// posters, stills and portraits.
QByteArray ringPicture(const QColor &colour, int width, int height);

// Points the XDG data, cache and configuration folders below `home`.
void isolateIn(const QString &home);

// Registers the application's QML types and loads the main navigation in a
// 1280x800 window on `engine`. Returns the window and its navigation, or
// nulls when either could not be made.
struct MainWindow
{
    QQuickWindow *window = nullptr;
    NavigationManager *navigation = nullptr;
};
MainWindow loadMainNavigation(QQmlApplicationEngine &engine);

} // namespace ProbeSupport
