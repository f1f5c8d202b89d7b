// A held arrow key in the player: the key repeats about 30 times a second
// and every repeat reaches the seek accumulator, on the real event-loop
// clock. Target: at most one seek per 0.4 s gathering window, never one per
// key repeat. Prints the repeats, the seeks and the seeks per window.
//
// --smoke holds the key for a shorter time.

#include "app/playback/PlaybackClock.h"
#include "app/screens/player/PlayerSteps.h"
#include "app/screens/player/SeekAccumulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bool smoke = false;
    for (int i = 1; i < argc; ++i)
        smoke = smoke || std::strcmp(argv[i], "--smoke") == 0;

    const int holdMs = smoke ? 1000 : 3000;
    const int repeatMs = 33;

    SeekAccumulator accumulator(PlaybackClock::system());
    QList<qint64> seekTimes;
    QElapsedTimer clock;
    QObject::connect(
        &accumulator, &SeekAccumulator::ready, [&](double) { seekTimes.append(clock.elapsed()); });

    int repeats = 0;
    QTimer repeat;
    repeat.setInterval(repeatMs);
    QObject::connect(&repeat, &QTimer::timeout, [&] {
        if (clock.elapsed() >= holdMs) {
            repeat.stop();
            return;
        }
        accumulator.accumulate(+1);
        ++repeats;
    });
    clock.start();
    repeat.start();
    QTimer::singleShot(holdMs + 1000, &app, &QCoreApplication::quit);
    app.exec();

    const double windowMs = double(PlayerSteps::seekGatherDelay.count());
    const double windows = (holdMs + 1000) / windowMs;
    bool withinTarget = seekTimes.size() <= 1;
    for (qsizetype i = 1; i < seekTimes.size(); ++i)
        withinTarget = withinTarget && seekTimes[i] - seekTimes[i - 1] >= windowMs;
    std::printf("held arrow key: %d repeats over %d ms -> %lld seek(s) in %.0f windows of %.0f ms\n", repeats,
        holdMs, qlonglong(seekTimes.size()), windows, windowMs);
    std::printf("target: at most 1 seek per %.0f ms window, never one per repeat: %s\n", windowMs,
        withinTarget && seekTimes.size() < repeats ? "met" : "MISSED");
    return withinTarget && !seekTimes.isEmpty() && seekTimes.size() < repeats ? 0 : 1;
}
