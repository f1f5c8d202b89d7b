#pragma once

#include <QByteArray>

#include <optional>

// How much slower than on a quiet machine a program runs on this one now,
// for limits that stand for a span of a program's own work (how long a
// window may take to answer, say). Every thread that is ready to run
// shares the cores with all others of the same priority: with a load of L
// runnable threads on C cores (L above C), each gets C / L of a core, and a
// second of a program's work on a quiet machine takes L / C seconds.
namespace MachineLoad {

// The most a limit is stretched: a machine loaded at eight times its cores.
constexpr double kMostSlowdown = 8;

// The slowdown for the one-minute load average `load` on `cores` cores:
// load / cores, never below 1 (a quiet machine) nor above kMostSlowdown.
// An unknown load or core count counts as quiet.
double slowdown(std::optional<double> load, int cores);

// The load in a line of /proc/loadavg: the one-minute average, or the
// threads runnable at this moment (less the reader) when there are more,
// since the average trails a load that has just come by a minute or so.
// Nothing when the line has neither.
std::optional<double> loadFrom(const QByteArray &line);

// The slowdown of this machine now (/proc/loadavg over the cores Qt sees).
double slowdown();

// `quietMs` stretched by slowdown().
int allowFor(int quietMs);

} // namespace MachineLoad
