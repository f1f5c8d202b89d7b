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

double slowdown()
{
    // "0.52 0.58 0.59 2/1234 5678": the first is the one-minute average.
    QFile file(QStringLiteral("/proc/loadavg"));
    std::optional<double> load;
    if (file.open(QIODevice::ReadOnly)) {
        bool ok = false;
        const double value = file.readLine().split(' ').value(0).toDouble(&ok);
        if (ok)
            load = value;
    }
    return slowdown(load, QThread::idealThreadCount());
}

int allowFor(int quietMs)
{
    return int(std::lround(quietMs * slowdown()));
}

} // namespace MachineLoad
