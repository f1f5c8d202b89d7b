/*
 * Helpers for the GUI probe programs: key=value output for the test, event-loop waiting, pixel
 * comparison of window grabs, synthetic PNG pictures, optional screenshots, XDG folder isolation
 * and loading the main navigation window. Only report keeps state between calls, a single stdout
 * stream. isolateIn only sets environment variables, so it affects only what reads them
 * afterwards.
 */
#include "ProbeSupport.h"

#include "app/shell/ApplicationQmlTypes.h"
#include "app/shell/NavigationManager.h"

#include <QBuffer>
#include <QColor>
#include <QDeadlineTimer>
#include <QDir>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTest>
#include <QTextStream>

#include <cstdlib>

namespace ProbeSupport {

void report(const QString &key, const QVariant &value)
{
    // One stream for all calls; flushing each line lets the reading test see the facts even if the
    // probe later hangs or crashes.
    static QTextStream out(stdout);
    out << key << '=' << value.toString() << '\n';
    out.flush();
}

bool waitFor(const std::function<bool()> &condition, int ms)
{
    QDeadlineTimer deadline(ms);
    // The condition is checked before the deadline, so one already true returns true even with ms
    // 0; between checks the event loop runs in 20 ms steps so timers and signals keep firing.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

double changedShare(const QImage &a, const QImage &b, const QRect &area)
{
    // Pictures of different sizes, or a null one, count as unchanged (0).
    if (a.size() != b.size() || a.isNull())
        return 0;
    int changed = 0, all = 0;
    // Every 4th pixel in each direction; QRect's bottom() and right() are the last inside row and
    // column, so an 800 × 360 area at (40, 200) gives 90 rows × 200 columns = 18000 samples.
    for (int y = area.top(); y < area.bottom(); y += 4) {
        for (int x = area.left(); x < area.right(); x += 4, ++all) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            // A sample counts as changed when its summed absolute RGB difference exceeds 24, e.g.
            // (10, 10, 5) sums to 25 and counts.
            if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue())
                > 24)
                ++changed;
        }
    }
    // An empty area yields 0 rather than dividing by zero.
    return all ? double(changed) / all : 0;
}

QByteArray ringPicture(const QColor &colour, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::white, 6));
    // The diameter is half the width and the top a third down, so a wide, short picture clips it:
    // 400 × 200 puts the circle from y 66 to 266.
    painter.drawEllipse(QRect(width / 4, height / 3, width / 2, width / 2));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void shoot(QQuickWindow *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("ZUMLI_PLAYER_SHOTS");
    if (!folder.isEmpty() && window)
        window->grabWindow().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void isolateIn(const QString &home)
{
    for (const char *variable : { "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME" }) {
        // Each folder is named after its variable in lower case, e.g. home/xdg_cache_home, and is
        // created before the variable points at it.
        const QString path = home + QLatin1Char('/') + QString::fromLatin1(variable).toLower();
        QDir().mkpath(path);
        qputenv(variable, QFile::encodeName(path));
    }
}

MainWindow loadMainNavigation(QQmlApplicationEngine &engine)
{
    // Registration comes before the inline document is loaded, because that document instantiates
    // MainNavigationView from the imported shell module.
    ApplicationQmlTypes::registerSharedTypes();
    ApplicationQmlTypes::registerServiceTypes();
    ApplicationQmlTypes::registerPlaybackTypes();
    ApplicationQmlTypes::prepareEngine(engine);
    engine.loadData(R"(
        import QtQuick
        import QtQuick.Window
        import ZumliTV.Shell
        Window {
            width: 1280; height: 800; visible: true
            property alias navigation: main.navigation
            MainNavigationView { id: main; anchors.fill: parent }
        }
    )");
    MainWindow result;
    // A failed load leaves both fields null; a root that is not a QQuickWindow leaves navigation
    // null as well.
    if (engine.rootObjects().isEmpty())
        return result;
    result.window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (result.window)
        result.navigation = result.window->property("navigation").value<NavigationManager *>();
    return result;
}

} // namespace ProbeSupport
