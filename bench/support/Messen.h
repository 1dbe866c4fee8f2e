// Timing one step of a benchmark by the wall clock, with the process's CPU
// time beside it: on a machine loaded by others the CPU time still compares.
// The CPU clocks and the peak memory the benchmarks report.
#pragma once

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace zarfin::bench {

inline double CpuSekunden() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The calling thread's CPU time in seconds: a step's own CPU time beside its
// wall time, which other work on a shared machine stretches.
inline double ThreadCpuSekunden() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The process's peak resident memory so far, in MB.
inline double SpitzenspeicherMb() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_maxrss) / 1024;
}

// Starts the peak over at the present resident memory (Linux), so that the
// peak after a step is that step's own and not the filling's before it.
inline void SpitzenspeicherNeuBeginnen() {
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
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
