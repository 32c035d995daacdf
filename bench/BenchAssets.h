// BenchAssets: what a bench does when what it draws is not there. A bench
// that asked for an asset that is missing (a build whose stand-ins were never
// written) fails naming it, instead of timing stand-in boxes or a black
// frame, and the program exits with status 1. Header-only, bench use only.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "core/FileUtils.h"

namespace benchassets {

inline bool& failed() {
    static bool f = false;
    return f;
}

inline void fail(benchmark::State& state, const std::string& why) {
    failed() = true;
    std::fprintf(stderr, "%s\n", why.c_str());
    state.SkipWithError(why.c_str());
}

// True, after failing the bench, when an asset asked for so far is missing.
inline bool missing(benchmark::State& state) {
    const auto& names = engine::FileUtils::shared().missing();
    if (names.empty()) return false;
    constexpr size_t kNamed = 8;
    std::string why = std::to_string(names.size()) + " missing asset(s), nothing to time:";
    size_t n = 0;
    for (auto it = names.begin(); it != names.end() && n < kNamed; ++it, ++n) why += " " + *it;
    if (names.size() > kNamed) why += " ...";
    fail(state, why);
    return true;
}

inline int exitStatus() { return failed() ? 1 : 0; }

// What BENCHMARK_MAIN does; false for arguments it does not know.
inline bool runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return true;
}

}  // namespace benchassets

// BENCHMARK_MAIN, exiting with status 1 when a bench failed.
#define BOATRACE_BENCH_MAIN()                                             \
    int main(int argc, char** argv) {                                     \
        return benchassets::runBenchmarks(argc, argv) ? benchassets::exitStatus() : 1; \
    }
