/*
 * Turns a spring's response and damping fraction into what a NumberAnimation takes: a duration, an
 * easing type and an OutBack amount. springOvershoot is the spring's analytic peak. springEasing
 * compares it with a visibility threshold, and springBackAmount searches for the OutBack amount
 * whose sampled peak, from outBackOvershoot, matches it.
 */
#include "Motion.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// Below this overshoot a spring reads as a plain deceleration.
constexpr double kVisibleOvershoot = 0.01;

} // namespace

int Motion::springDuration(double response, double dampingFraction)
{
    if (response <= 0)
        return 0;
    // The clamp keeps very low damping from giving huge durations and treats overdamped springs as
    // 1. Example: response 0.5, damping 1: omega 4π, 1000 × ln 100 / 12.57 ≈ 366 ms.
    const double zeta = std::clamp(dampingFraction, 0.05, 1.0);
    const double omega = 2 * M_PI / response;
    // The envelope e^(-zeta * omega * t) falls under 1 %.
    return int(std::lround(1000.0 * std::log(100.0) / (zeta * omega)));
}

double Motion::springOvershoot(double dampingFraction)
{
    if (dampingFraction >= 1.0)
        return 0.0;
    const double zeta = std::max(dampingFraction, 0.0);
    // Peak overshoot of an underdamped step response. Example: zeta 0.5 gives exp(-1.81) ≈ 0.163;
    // zeta 0 gives 1.
    return std::exp(-zeta * M_PI / std::sqrt(1.0 - zeta * zeta));
}

int Motion::springEasing(double dampingFraction)
{
    return springOvershoot(dampingFraction) < kVisibleOvershoot ? QEasingCurve::OutCubic
                                                                : QEasingCurve::OutBack;
}

double Motion::outBackOvershoot(double amount)
{
    QEasingCurve curve(QEasingCurve::OutBack);
    curve.setOvershoot(amount);
    double peak = 1.0;
    // Samples 199 interior points; starting the peak at 1 keeps the result at or above 0.
    for (int i = 1; i < 200; ++i)
        peak = std::max(peak, curve.valueForProgress(i / 200.0));
    return peak - 1.0;
}

double Motion::springBackAmount(double dampingFraction)
{
    const double wanted = springOvershoot(dampingFraction);
    if (wanted <= 0)
        return 0.0;
    // The overshoot grows with the amount: bisect.
    double low = 0.0, high = 10.0;
    // Forty halvings narrow [0, 10] to about 10 / 2^40; a wanted overshoot beyond the peak at 10
    // converges to 10.
    for (int i = 0; i < 40; ++i) {
        const double middle = (low + high) / 2;
        (outBackOvershoot(middle) < wanted ? low : high) = middle;
    }
    return (low + high) / 2;
}

int Motion::staggeredDelay(double delaySeconds, int index, double stepSeconds)
{
    // A negative index counts as 0, and the total is kept non-negative. Example: 0.1 s, index 3,
    // step 0.05 s gives 250 ms.
    return std::max(0, int(std::lround((delaySeconds + std::max(0, index) * stepSeconds) * 1000)));
}
