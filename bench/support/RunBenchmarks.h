#pragma once

#include <benchmark/benchmark.h>

namespace kelto::bench {

// Runs the benchmarks the command line asks for; call it once the Qt
// application object the benchmarks need exists.
inline int runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace kelto::bench
