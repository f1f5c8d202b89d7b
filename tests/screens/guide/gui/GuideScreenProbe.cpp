// Started by the guide screen test on an X display (xcb). Shows the guide as
// the shell does, over a small playlist with a guide of today, with a
// category handed over by live TV; clicks a programme, steps a day, clicks a
// programme again and opens its channel. Prints what it saw as "key=value"
// lines and saves pictures of the screen into the folder given as the first
// argument (if any). Exits 1 when a step cannot be carried out.
#include "app/screens/guide/EPGScreenController.h"
#include "app/services/ThemeManager.h"
#include "app/shell/ApplicationQmlTypes.h"
#include "app/shell/NavigationManager.h"
#include "shared/persistence/ChannelIndexStore.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/Preferences.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

QTextStream out(stdout);

void report(const QString &key, const QVariant &value)
{
    out << key << '=' << value.toString() << '\n';
    out.flush();
}

bool waitFor(const std::function<bool()> &condition, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "probe: %s\n", what);
    std::exit(1);
}

void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &found)
{
    if (item->objectName() == name)
        found.append(item);
    for (QQuickItem *child : item->childItems())
        collect(child, name, found);
}

QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    collect(root, name, found);
    return found.isEmpty() ? nullptr : found.first();
}

// Whether the item is drawn: visible all the way up and inside the window.
bool onScreen(QQuickItem *item, const QQuickView &view)
{
    for (QQuickItem *up = item; up; up = up->parentItem()) {
        if (!up->isVisible() || up->opacity() <= 0)
            return false;
    }
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return QRectF(0, 0, view.width(), view.height()).contains(box.center());
}

QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// The centre of the first programme block drawn on screen, in the grid's
// first row; none while no row shows a programme in view.
std::optional<QPoint> visibleProgramme(const QQuickView &view)
{
    QList<QQuickItem *> rows;
    collect(view.rootObject(), QStringLiteral("programmeRow"), rows);
    std::optional<QPoint> best;
    for (QQuickItem *row : std::as_const(rows)) {
        // The row spans the day; its parent is the part of it in view.
        QQuickItem *shown = row->parentItem();
        if (!onScreen(shown, view))
            continue;
        const QRectF inView = shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height()));
        for (int hour = 0; hour < 24; ++hour) {
            QRectF block;
            QMetaObject::invokeMethod(row, "programRect", Q_RETURN_ARG(QRectF, block), Q_ARG(int, hour));
            if (block.isEmpty())
                continue;
            const QPoint centre = row->mapToScene(block.center()).toPoint();
            if (!inView.contains(centre) || !QRectF(0, 0, view.width(), view.height()).contains(centre))
                continue;
            if (!best || centre.y() < best->y() || (centre.y() == best->y() && centre.x() < best->x()))
                best = centre;
        }
    }
    return best;
}

void click(QQuickView &view, QQuickItem *item)
{
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, centreOf(item));
}

void click(QQuickView &view, QPoint point)
{
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, point);
}

QString xmltvTime(const QDateTime &time)
{
    return time.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(" +0000");
}

// Three days of hour-long programmes for every channel, from yesterday.
QByteArray guideOf(const QList<Channel> &channels)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n";
    for (const Channel &channel : channels)
        xml += "<channel id=\"" + channel.epgChannelId->toUtf8() + "\"><display-name>" + channel.name.toUtf8()
            + "</display-name></channel>\n";
    const QDateTime first = QDate::currentDate().addDays(-1).startOfDay();
    for (const Channel &channel : channels) {
        for (int hour = 0; hour < 72; ++hour) {
            const QDateTime start = first.addSecs(hour * 3600);
            xml += "<programme start=\"" + xmltvTime(start).toUtf8() + "\" stop=\""
                + xmltvTime(start.addSecs(3600)).toUtf8() + "\" channel=\"" + channel.epgChannelId->toUtf8()
                + "\"><title>" + channel.name.toUtf8() + " show " + QByteArray::number(hour % 24)
                + "</title><desc>A programme of " + channel.name.toUtf8() + ".</desc></programme>\n";
        }
    }
    return xml + "</tv>\n";
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    for (const char *variable : { "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME" })
        qputenv(variable, QFile::encodeName(home.path() + QLatin1Char('/') + QString::fromLatin1(variable)));
    QGuiApplication app(argc, argv);
    const QString shots = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    const QStringList names { "Haber Bir", "Haber İki", "Spor Max", "Spor Arena", "Film Gece",
        "Belgesel Dünya" };
    const QStringList categoryOf { "1", "1", "2", "2", "3", "4" };
    QList<Channel> channels;
    for (int i = 0; i < names.size(); ++i) {
        Channel channel;
        channel.id = QStringLiteral("m3u_%1").arg(i + 1);
        channel.num = i + 1;
        channel.name = names.at(i);
        channel.streamType = QStringLiteral("live");
        channel.categoryId = categoryOf.at(i);
        channel.epgChannelId = QStringLiteral("guide.%1").arg(i + 1);
        channels.append(channel);
    }
    const QList<Category> categories = {
        Category { "1", "1", "Haberler", std::nullopt, Category::CategoryType::channel },
        Category { "2", "2", "Spor HD", std::nullopt, Category::CategoryType::channel },
        Category { "3", "3", "Yabancı Filmler", std::nullopt, Category::CategoryType::channel },
        Category { "4", "4", "Belgesel Kanalları", std::nullopt, Category::CategoryType::channel },
    };

    StorageService &storage = StorageService::shared();
    Playlist playlist;
    playlist.id = QUuid::createUuid();
    playlist.name = QStringLiteral("Probe");
    playlist.isActive = true;
    playlist.createdAt = QDateTime::currentDateTimeUtc();
    playlist.playlistType = PlaylistType::m3u;
    playlist.m3uURL = QStringLiteral("http://127.0.0.1:9/playlist.m3u");
    storage.savePlaylists({ playlist });
    storage.setCurrentPlaylist(playlist);
    storage.saveLiveData(channels, categories, playlist, false);
    ChannelIndexStore(*storage.channelIndexURL()).replaceAll(channels);
    const QString guidePath = home.filePath(QStringLiteral("guide.xml"));
    QFile guide(guidePath);
    if (!guide.open(QIODevice::WriteOnly) || guide.write(guideOf(channels)) < 0)
        fail("cannot write the guide");
    guide.close();
    StorageService::AppSettings settings = storage.loadSettings();
    settings.customXMLTVURL = QUrl::fromLocalFile(guidePath).toString();
    settings.useProviderXMLTV = false;
    storage.saveSettings(settings);

    ApplicationQmlTypes::registerSharedTypes();
    ApplicationQmlTypes::registerServiceTypes();
    ThemeManager::shared().setThemeMode(AppThemeMode::dark);
    NavigationManager navigation;
    navigation.setSelectedItem(NavigationItem::epg);
    navigation.setSelectedEPGCategory(QStringLiteral("2"));

    QQuickView view;
    ApplicationQmlTypes::prepareEngine(*view.engine());
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1280, 800);
    view.setInitialProperties({ { QStringLiteral("navigation"), QVariant::fromValue(&navigation) } });
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        fail("the window was not shown");

    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/ZumliTV/Guide/EPGView.qml")));
    if (view.status() != QQuickView::Ready)
        fail("the guide screen did not load");
    // The screen has come on screen (and taken the hand-over) by now.
    QElapsedTimer appeared;
    appeared.start();
    report(QStringLiteral("handover.atAppearance"), navigation.selectedEPGCategory().value_or(QString()));
    auto *controller = view.rootObject()->property("controller").value<EPGScreenController *>();
    if (!controller)
        fail("no guide controller");

    // The hand-over: the chip of the handed category is the selected one on
    // screen, the value is remembered and the hand-over cleared soon after.
    // Soon is a tenth of a second, but a busy machine may hold the timer
    // back for seconds.
    waitFor([&] { return !navigation.selectedEPGCategory().has_value(); }, 20000);
    report(QStringLiteral("handover.clearedAfterMs"), appeared.elapsed());
    report(QStringLiteral("handover.stillSet"), navigation.selectedEPGCategory().has_value());
    report(QStringLiteral("handover.remembered"),
        Preferences::shared().value(QStringLiteral("lastSelectedEPGCategory")));
    if (!waitFor([&] { return controller->viewModel()->channelRowCount() == 2; }))
        fail("the handed category's channels were not listed");
    QList<QQuickItem *> chips;
    QQuickItem *chipList = findItem(view.rootObject(), QStringLiteral("categoryChips"));
    if (!chipList)
        fail("no chip list");
    waitFor([&] {
        chips.clear();
        collect(chipList, QStringLiteral("categoryChip"), chips);
        return chips.size() == categories.size() + 1;
    });
    QStringList selectedChips;
    for (QQuickItem *chip : std::as_const(chips)) {
        if (chip->property("selected").toBool())
            selectedChips.append(chip->property("title").toString());
    }
    report(QStringLiteral("chips.count"), chips.size());
    report(QStringLiteral("chips.selected"), selectedChips.join(QLatin1Char(',')));

    // A programme of the first row opens the panel.
    if (!waitFor([&] { return visibleProgramme(view).has_value(); }, 10000))
        fail("no programme was shown");
    // The timeline scrolled to the present (it opens at 00:00) shows the
    // now marker; then back to the start. Late in the day the present is
    // within the last view's width of the day's end: the timeline then
    // stops at the end, as a user's scroll does.
    QQuickItem *grid = findItem(view.rootObject(), QStringLiteral("guideRows"))->parentItem();
    const qreal maxScrollX = grid->property("maxScrollX").toReal();
    grid->setProperty("scrollX", std::clamp(controller->nowOffset() - 240, 0.0, maxScrollX));
    // The grid lays itself out in a frame of its own.
    report(QStringLiteral("nowMarker.today"),
        waitFor([&] { return onScreen(findItem(view.rootObject(), QStringLiteral("nowMarker")), view); }));
    if (!shots.isEmpty())
        view.grabWindow().save(shots + QStringLiteral("/guide-dark.png"));
    grid->setProperty("scrollX", 0);
    QTest::qWait(100);
    click(view, *visibleProgramme(view));
    QQuickItem *panel = findItem(view.rootObject(), QStringLiteral("detailPanel"));
    if (!panel)
        fail("no detail panel");
    const bool panelShown = waitFor([&] { return onScreen(panel, view) && panel->opacity() >= 1; }, 3000);
    report(QStringLiteral("panel.afterClick"), panelShown);
    report(QStringLiteral("panel.headline"), controller->detailHeadline());
    QTest::qWait(500);
    if (!shots.isEmpty())
        view.grabWindow().save(shots + QStringLiteral("/guide-detail.png"));

    // A day step closes it.
    QQuickItem *nextDay = findItem(view.rootObject(), QStringLiteral("nextDay"));
    if (!nextDay)
        fail("no day stepper");
    click(view, nextDay);
    const bool panelClosed = waitFor([&] { return !panel->isVisible(); }, 3000);
    report(QStringLiteral("panel.afterDayStep"), !panelClosed);
    report(QStringLiteral("day.afterStep"), controller->dayTitle());
    report(QStringLiteral("nowMarker.afterStep"),
        !waitFor([&] { return !onScreen(findItem(view.rootObject(), QStringLiteral("nowMarker")), view); }));
    click(view, findItem(view.rootObject(), QStringLiteral("previousDay")));
    report(QStringLiteral("day.afterStepBack"), controller->dayTitle());

    // "Open Channel" hands the programme's channel to live TV.
    if (!waitFor([&] { return visibleProgramme(view).has_value(); }, 10000))
        fail("no programme after stepping back");
    click(view, *visibleProgramme(view));
    if (!waitFor([&] { return onScreen(panel, view) && panel->opacity() >= 1; }, 3000))
        fail("the panel did not open again");
    const QString chosen = controller->selectedChannel() ? controller->selectedChannel()->id : QString();
    click(view, findItem(view.rootObject(), QStringLiteral("openChannel")));
    report(QStringLiteral("open.chosenChannel"), chosen);
    report(QStringLiteral("open.selectedItem"), navigation.selectedItemRaw());
    report(QStringLiteral("open.liveTVChannel"),
        navigation.liveTVSelectedChannel() ? navigation.liveTVSelectedChannel()->id : QString());

    if (!shots.isEmpty()) {
        // The guide keeps its own dark palette; the light appearance changes
        // only what the shell draws around it.
        ThemeManager::shared().setThemeMode(AppThemeMode::light);
        QTest::qWait(300);
        view.grabWindow().save(shots + QStringLiteral("/guide-light.png"));
    }
    report(QStringLiteral("done"), true);
    return 0;
}
