#include <benchmark/benchmark.h>

#include <cstdint>

#include "listing/string_memo.h"
#include "literal_search.h"
#include "solver/compute_code.h"
#include "solver/routine_search.h"

namespace {

using tardimancer::listing::StringMemo;
using tardimancer::solver::FindConstants;
using tardimancer::solver::FindRoutine;
using tardimancer::solver::LoopSearches;
using tardimancer::solver::NoWindowHost;

constexpr std::int32_t kCounts[] = {452956, 123456789, 587465768, 587465769, 60937860};

// Refused by today's search (the first refusal, the first count above its range, the slowest
// refused count of 92,000 random ones within it), the top of the count range, and the counts
// whose four-loop search tries the most candidates (1,662,061,283 the most of all, 89;
// tests/solver/any_count_coverage finds them).
constexpr std::int32_t kAnyCounts[] = {452956,     60937860,   587465769,  357148766, 2147483647,
                                       2147483646, 1662061283, 2124356164, 1874249986};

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

// The routine for one count as --any-count asks for it.
void AnyCount(benchmark::State& state) {
    const auto count = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindRoutine(count, true));
    }
}

template <const auto& counts>
void Counts(benchmark::internal::Benchmark* b) {
    for (const std::int32_t count : counts) {
        b->Arg(count);
    }
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(Fast)->Apply(Counts<kCounts>);
BENCHMARK(Literal)->Apply(Counts<kCounts>)->Iterations(1);
BENCHMARK(AnyCount)->Apply(Counts<kAnyCounts>);

}  // namespace

BENCHMARK_MAIN();
