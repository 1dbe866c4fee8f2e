// The start of a benchmark program: the application object, the benchmarks
// the command line names, and a clear stop when their data cannot be set up.
#pragma once

#include "Benchdialoge.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>

namespace zarfin::bench {

// Runs the benchmarks once `bereit` (when given) has set up their data and
// said that worked; the application object exists already.
inline int BenchmarksLaufen(int argc, char** argv, const std::function<bool()>& bereit) {
    // A box that nobody answers must not end the program: a message or an
    // OK/Cancel question gets OK, a Yes/No question "Nein", unless `bereit`
    // installs other answers.
    dialogs::install(std::make_unique<Benchdialoge>());
    if (bereit && !bereit()) {
        std::fprintf(stderr, "the benchmark data could not be set up\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// main of a benchmark that shows no windows.
inline int Benchmarks(int argc, char** argv, const std::function<bool()>& bereit = {}) {
    QCoreApplication app(argc, argv);
    return BenchmarksLaufen(argc, argv, bereit);
}

} // namespace zarfin::bench
