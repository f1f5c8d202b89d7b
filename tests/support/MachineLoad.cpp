/*
 * Turns how busy this machine is into a factor for stretching test time limits. slowdown() reads
 * the first line of /proc/loadavg, and loadFrom() takes the larger of the one-minute average and
 * the threads runnable now. The two-argument slowdown() then divides that by the core count and
 * clamps it, and allowFor() multiplies a quiet-machine limit by the result.
 */
#include "MachineLoad.h"

#include <QFile>
#include <QByteArray>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace MachineLoad {

double slowdown(std::optional<double> load, int cores)
{
    if (!load || !std::isfinite(*load) || cores <= 0)
        return 1;
    return std::clamp(*load / cores, 1.0, kMostSlowdown);
}

std::optional<double> loadFrom(const QByteArray &line)
{
    // "0.52 0.58 0.59 2/1234 5678": the one-minute average, then the
    // threads runnable now (the reader among them) of all there are.
    const QList<QByteArray> fields = line.trimmed().split(' ');
    bool averageRead = false;
    const double average = fields.value(0).toDouble(&averageRead);
    bool runningRead = false;
    const int running = fields.value(3).split('/').value(0).toInt(&runningRead);
    if (!averageRead && !runningRead)
        return std::nullopt;
    // For "3.1 2.0 1.5 6/900 42" the average is 3.1 and the running count is 6, less the reader 5,
    // so the load is 5; on 4 cores that makes a slowdown of 1.25.
    return std::max(averageRead ? average : 0.0, runningRead ? double(std::max(running - 1, 0)) : 0.0);
}

double slowdown()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    std::optional<double> load;
    if (file.open(QIODevice::ReadOnly))
        load = loadFrom(file.readLine());
    return slowdown(load, QThread::idealThreadCount());
}

int allowFor(int quietMs)
{
    return int(std::lround(quietMs * slowdown()));
}

} // namespace MachineLoad
