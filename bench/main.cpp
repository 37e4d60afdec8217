// Google Benchmark's main, with the shared Qt application ended before the process exits.
#include <benchmark/benchmark.h>

#include "bench_host.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    lark::bench::EndHost();
    benchmark::Shutdown();
    return 0;
}
