#include <benchmark/benchmark.h>

#include <cstdint>

#include "listing/string_memo.h"
#include "literal_search.h"
#include "solver/compute_code.h"

namespace {

using tardimancer::listing::StringMemo;
using tardimancer::solver::FindConstants;
using tardimancer::solver::LoopSearches;
using tardimancer::solver::NoWindowHost;

constexpr std::int32_t kCounts[] = {452956, 123456789, 587465768, 587465769, 60937860};

// One request's search as the command line runs it: ticks appended to a memo that holds the
// busy notice, no window to process messages for.
void Search(benchmark::State& state, const LoopSearches& searches) {
    const auto count = static_cast<std::int32_t>(state.range(0));
    NoWindowHost host;
    for (auto _ : state) {
        StringMemo memo;
        memo.ReplaceText("Procesando... Espere .... ");
        const auto solution = FindConstants(count, {memo, host}, searches);
        benchmark::DoNotOptimize(solution);
    }
}

void Fast(benchmark::State& state) {
    Search(state, tardimancer::solver::kFastSearches);
}
void Literal(benchmark::State& state) {
    Search(state, tardimancer::solver::literal::kSearches);
}

void Counts(benchmark::internal::Benchmark* b) {
    for (const std::int32_t count : kCounts) {
        b->Arg(count);
    }
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(Fast)->Apply(Counts);
BENCHMARK(Literal)->Apply(Counts)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
