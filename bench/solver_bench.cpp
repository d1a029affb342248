#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_run.h"
#include "listing/part_table.h"
#include "tests/support/string_memo.h"
#include "literal_search.h"
#include "request/request.h"
#include "solver/routine_search.h"

namespace {

using tardimancer::testing::StringMemo;
using tardimancer::solver::FindRoutine;
using tardimancer::solver::NoWindowHost;
using tardimancer::solver::SearchContext;

constexpr std::int32_t kCounts[] = {452956, 123456789, 587465768, 587465769, 60937860};

// Refused by the three-loop search (the first refusal, the first count above its range, the
// slowest refused count of 92,000 random ones within it), the top of the count range, and the
// counts whose four-loop search tries the most candidates (1,662,061,283 the most of all, 89;
// tests/solver/any_count_coverage finds them).
constexpr std::int32_t kAnyCounts[] = {452956,     60937860,   587465769,  357148766, 2147483647,
                                       2147483646, 1662061283, 2124356164, 1874249986};

// One request's search as the window runs it, with its progress: ticks appended to a memo that
// holds the busy notice, no window to process messages for.
using ShownSearch = std::optional<tardimancer::listing::RoutineShape> (*)(std::int32_t,
                                                                          const SearchContext&);
void Search(benchmark::State& state, ShownSearch search) {
    const auto count = static_cast<std::int32_t>(state.range(0));
    NoWindowHost host;
    for (auto _ : state) {
        StringMemo memo;
        memo.ReplaceText("Procesando... Espere .... ");
        auto shape = search(count, {memo, host});
        benchmark::DoNotOptimize(shape);
    }
}

void Fast(benchmark::State& state) {
    Search(state, &FindRoutine);
}
void Literal(benchmark::State& state) {
    Search(state, &tardimancer::solver::literal::FindRoutine);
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

// A file of 20 delays, all of three loops (the slowest shape to search): three of the counts
// above and 17 drawn at random among the three-loop counts the search answers (seed 2026).
constexpr std::int32_t kFileCounts[] = {452956,    123456789, 587465768, 128425262, 343565124,
                                        110726729, 240271216, 258148512, 3243020,   87197636,
                                        119423717, 308943084, 105803382, 12857294,  226248264,
                                        270581399, 373816026, 383456300, 82469124,  366017149};

// The solver's part of writing that file.
void FileOf20DelaysSolver(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::int32_t count : kFileCounts) {
            benchmark::DoNotOptimize(FindRoutine(count, false));
        }
    }
}

// The whole command: --include with 20 --delay words in cycles, into a string.
void FileOf20DelaysCommand(benchmark::State& state) {
    std::vector<std::string> words = {"--include"};
    for (std::size_t i = 0; i < std::size(kFileCounts); ++i) {
        words.push_back("--delay");
        words.push_back("Wait" + std::to_string(i) + "=" + std::to_string(kFileCounts[i]) +
                        "cycles");
    }
    const std::vector<std::string_view> args(words.begin(), words.end());
    const auto environment = [](const char*) -> const char* { return "920815509"; };
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        if (tardimancer::cli::Run(args, environment, out, err) != 0) {
            state.SkipWithError(err.str().c_str());
            break;
        }
        benchmark::DoNotOptimize(out.str());
    }
}

// The same file for a named part, as request handling runs it: the part looked up, the
// counters placed in its shared RAM (an include file) or in the linker's (a module, with the
// notes every routine then has), 20 routines written.
void FileOf20DelaysForAPart(benchmark::State& state, const char* form) {
    std::vector<std::string> words = {form, "--part", "pic16f877a"};
    for (std::size_t i = 0; i < std::size(kFileCounts); ++i) {
        words.push_back("--delay");
        words.push_back("Wait" + std::to_string(i) + "=" + std::to_string(kFileCounts[i]) +
                        "cycles");
    }
    const std::vector<std::string_view> args(words.begin(), words.end());
    const tardimancer::request::Host host{[](const char*) -> const char* { return "920815509"; },
                                          [] { return tardimancer::listing::CivilTime{}; },
                                          {}};
    for (auto _ : state) {
        tardimancer::request::Result result = tardimancer::request::Run(args, host);
        if (result.status != 0) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(result.output);
    }
}

// A part name looked up as --part reads it, and the nearest names a wrong one is offered.
void PartLookup(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(tardimancer::listing::FindPart("p18f45k22"));
    }
}
void NearestPartNames(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(tardimancer::listing::NearestParts("16f8777a", 3));
    }
}

BENCHMARK(FileOf20DelaysSolver)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FileOf20DelaysForAPart, include, "--include")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FileOf20DelaysForAPart, module, "--module")->Unit(benchmark::kMillisecond);
BENCHMARK(PartLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(NearestPartNames)->Unit(benchmark::kMicrosecond);
BENCHMARK(FileOf20DelaysCommand)->Unit(benchmark::kMillisecond);
BENCHMARK(Fast)->Apply(Counts<kCounts>);
BENCHMARK(Literal)->Apply(Counts<kCounts>)->Iterations(1);
BENCHMARK(AnyCount)->Apply(Counts<kAnyCounts>);

}  // namespace

BENCHMARK_MAIN();
