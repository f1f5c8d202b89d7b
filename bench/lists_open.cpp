// Main-thread stall of the lists screen with one long list.
//
// Stores one personal list of 2,000 films (and 200 channels), shows the
// lists section in a 1280 x 800 window, and measures with the stall meter's
// 5 ms heartbeat the longest main-thread gap while the screen opens and
// then while its page is scrolled from top to bottom and back in steps of
// 120 points, one step per frame. No playlist is active, so every entry
// shows its "not found" tile (same size as a found one; its image is the
// only thing such a tile lacks). Target: no gap over 16 ms.
//
//   bench_lists_open [--smoke]
#include "ZapBench.h"
#include "app/screens/lists/MacListStore.h"
#include "app/shell/ApplicationQmlTypes.h"
#include "shared/platform/Preferences.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr qint64 kStallTargetMs = 16;

QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    bool smoke = false;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--smoke")
            smoke = true;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && (smoke || !qEnvironmentVariableIsSet("DISPLAY")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    for (const char *variable : { "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME" })
        qputenv(variable, QFile::encodeName(home.path() + QLatin1Char('/') + QString::fromLatin1(variable)));

    QGuiApplication app(argc, argv);
    const int films = smoke ? 200 : 2000;
    MacUserList list = MacUserList::makeNew(QDateTime::currentDateTimeUtc());
    list.name = QStringLiteral("Long list");
    for (int i = 1; i <= films; ++i)
        list.movieIds.append(i);
    for (int i = 1; i <= films / 10; ++i)
        list.channelIds.append(QStringLiteral("channel-%1").arg(i));
    MacListStore::shared().upsert(list);

    ApplicationQmlTypes::registerSharedTypes();
    ApplicationQmlTypes::registerServiceTypes();
    QQuickView view;
    ApplicationQmlTypes::prepareEngine(*view.engine());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1280, 800);
    view.show();

    ZapBench::StallMeter stalls;
    QElapsedTimer opening;
    opening.start();
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/ZumliTV/Lists/MacListsView.qml")));
    if (view.status() != QQuickView::Ready) {
        QTextStream(stderr) << "lists screen did not load\n";
        return 1;
    }
    ZapBench::runEvents(300, 5);
    const qint64 openMs = stalls.longestMs();
    auto *flick = findItem(view.rootObject(), QStringLiteral("listDetailScroll"));
    if (!flick) {
        QTextStream(stderr) << "no detail page found\n";
        return 1;
    }

    auto *grid = findItem(view.rootObject(), QStringLiteral("listSectionGrid"));
    const auto madeTiles = [&] {
        auto *content = grid ? grid->property("contentItem").value<QQuickItem *>() : nullptr;
        return content ? content->childItems().size() : 0;
    };
    const qsizetype openedTiles = madeTiles();

    stalls.reset();
    const qreal bottom = flick->property("contentHeight").toReal() - flick->height();
    int steps = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (qreal y = 0; y <= bottom; y += 120) {
            flick->setProperty("contentY", pass == 0 ? y : bottom - y);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 16);
            ++steps;
        }
    }
    ZapBench::runEvents(100, 5);
    const qint64 scrollMs = stalls.longestMs();
    const qsizetype endTiles = madeTiles();

    QTextStream out(stdout);
    out << "lists screen, " << films << " films + " << films / 10 << " channels in one list\n";
    out << "  film tiles made: " << openedTiles << " after opening, " << endTiles << " after scrolling\n";
    out << "  open: longest main-thread gap " << openMs << " ms (target <= " << kStallTargetMs << ")\n";
    out << "  scroll (" << steps << " steps over " << qRound(bottom) << " pt): longest gap " << scrollMs
        << " ms (target <= " << kStallTargetMs << ")\n";
    if (smoke)
        return 0;
    return openMs <= kStallTargetMs && scrollMs <= kStallTargetMs ? 0 : 1;
}
