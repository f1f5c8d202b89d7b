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
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(MachineLoad::slowdown(c.load, c.cores), c.slowdown) << c.name;
}
