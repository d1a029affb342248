// --verify of one long count on a part of 32 banks beside a part of 2, in one run: the proof
// of the banks must not multiply the time by their number. Needs gputils and gpsim on PATH.
//     verify_bench --benchmark_filter=Banks            (the count, 2147483647)
//     verify_bench --benchmark_filter=Banks/200000000  (a quicker look)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/verify/verify.h"
#include "request/request.h"

namespace {

using tardimancer::request::Result;

// The seconds --verify takes on the file of `words` and --cycles `cycles`; -1 when it fails.
double ProofSeconds(std::vector<std::string> words, std::int64_t cycles) {
    words.insert(words.end(), {"--any-count", "--cycles", std::to_string(cycles), "--verify"});
    const std::vector<std::string_view> args(words.begin(), words.end());
    const tardimancer::request::Environment environment = [](const char* name) {
        return std::getenv(name);
    };
    const Result result = tardimancer::request::Run(
        args, {environment, [] { return tardimancer::listing::CivilTime{}; }, {}});
    if (!result.verify) {
        return -1;
    }
    std::ostringstream err;
    const auto started = std::chrono::steady_clock::now();
    const int status =
        tardimancer::verify::Verify(*result.verify, result.output, environment, err, false);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    return status == tardimancer::request::kExitListing ? took.count() : -1;
}

// PIC16F1823 (32 banks) against PIC16F84 (2 banks), the same count, one after the other.
void Banks(benchmark::State& state) {
    const std::int64_t cycles = state.range(0);
    double many = 0;
    double two = 0;
    for (auto _ : state) {
        many = ProofSeconds({"--family", "enhanced"}, cycles);
        two = ProofSeconds({"--family", "midrange"}, cycles);
        if (many < 0 || two < 0) {
            state.SkipWithError("--verify did not prove the file (are gputils and gpsim on PATH?)");
            return;
        }
    }
    state.counters["seconds_32_banks"] = many;
    state.counters["seconds_2_banks"] = two;
    state.counters["ratio"] = many / two;
}
BENCHMARK(Banks)->Arg(2147483647)->Arg(200000000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
