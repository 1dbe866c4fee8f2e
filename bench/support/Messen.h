// Timing one step of a benchmark by the wall clock, with the process's CPU
// time beside it: on a machine loaded by others the CPU time still compares.
#pragma once

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <ctime>

namespace zarfin::bench {

inline double CpuSekunden() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Sets the iteration's manual time and the counter "cpu_ms"; gives the wall seconds.
template <class Schritt>
double Messen(benchmark::State& state, Schritt schritt) {
    const double cpu = CpuSekunden();
    QElapsedTimer uhr;
    uhr.start();
    schritt();
    const double wand = double(uhr.nsecsElapsed()) / 1e9;
    state.SetIterationTime(wand);
    state.counters["cpu_ms"] = (CpuSekunden() - cpu) * 1000;
    return wand;
}

} // namespace zarfin::bench
