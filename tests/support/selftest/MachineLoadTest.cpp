/*
 * Table-driven checks of MachineLoad's two static helpers. slowdown turns a load and a core count
 * into a factor for stretching test limits. loadFrom reads a load-average line into one load
 * figure.
 */
#include "tests/support/MachineLoad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(MachineLoad, StretchesLimitsByTheRunnableThreadsPerCore)
{
    const struct
    {
        const char *name;
        std::optional<double> load;
        int cores;
        double slowdown;
    } cases[] = {
        { "a quiet machine", 0.4, 8, 1 },
        { "as many threads as cores", 8, 8, 1 },
        { "twice the cores", 16, 8, 2 },
        { "four times the cores, and the tests", 44, 8, 5.5 },
        { "far past eight times the cores", 400, 8, MachineLoad::kMostSlowdown },
        { "no load read", std::nullopt, 8, 1 },
        { "a load that is no number", std::numeric_limits<double>::quiet_NaN(), 8, 1 },
        { "no cores known", 30, 0, 1 },
    };
    // The expected factor is load divided by cores, never below 1: 44 / 8 gives 5.5, and 400 / 8 =
    // 50 is capped at kMostSlowdown. A missing or NaN load, or zero cores, gives 1.
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(MachineLoad::slowdown(c.load, c.cores), c.slowdown) << c.name;
}

TEST(MachineLoad, ReadsTheAverageOrTheThreadsRunnableNowWhicheverIsMore)
{
    const struct
    {
        const char *name;
        QByteArray line;
        std::optional<double> load;
    } cases[] = {
        { "a quiet machine", "0.52 0.58 0.59 2/1234 5678\n", 1.0 },
        { "a steady load", "38.40 37.10 36.00 35/400 9000\n", 38.40 },
        { "a load that has just come", "2.80 2.36 5.73 33/193 6908\n", 32.0 },
        { "only the reader runs", "0.00 0.01 0.05 1/120 42\n", 0.0 },
        { "no runnable count", "3.5\n", 3.5 },
        { "nothing readable", "", std::nullopt },
        { "words", "load high\n", std::nullopt },
    };
    // Each expected load is the larger of the first number and the runnable count before the slash
    // less one. So 33/193 gives 32, which beats 2.80, and 35/400 gives 34, below 38.40. A line
    // with no number to parse gives no value.
    for (const auto &c : cases)
        EXPECT_EQ(MachineLoad::loadFrom(c.line), c.load) << c.name;
}
