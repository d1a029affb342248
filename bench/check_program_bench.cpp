// --check-program on a program of about 2,000 lines (its own code and an include file of
// delays), beside the time gpsim itself takes to start and load that program: the check's
// own share is the difference.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/check/check.h"
#include "cli/verify/child_process.h"
#include "cli/verify/gpsim_session.h"
#include "cli/verify/interrupt_watch.h"
#include "cli/verify/scratch_folder.h"
#include "cli/verify/tool_search.h"
#include "request/request.h"

namespace {

using tardimancer::request::Environment;

const Environment kEnvironment = [](const char* name) -> const char* {
    return std::string_view(name) == "SOURCE_DATE_EPOCH" ? "920815509" : std::getenv(name);
};

void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A mid-range program that selects banks, calls its delays and writes its own RAM, 2,000
// lines with the include file.
std::string Program() {
    std::string text =
        "        list p=16f877a\n"
        "        #include <p16f877a.inc>\n"
        "        cblock 0x20\n        a0, a1, a2, a3\n        endc\n"
        "        org 0\n        goto start\n        org 4\n        retfie\n"
        "start\n";
    for (int block = 0; block < 240; ++block) {
        const std::string n = std::to_string(block);
        text += "        bsf STATUS, RP0\n        clrf 0xA" + std::to_string(block % 10) +
                "\n        bcf STATUS, RP0\n        movlw " + n + "\n        movwf a" +
                std::to_string(block % 4) + "\n        btfsc a1, 0\n        call short" +
                std::to_string(block % 3) + "\n        incf a2, f\n";
    }
    return text + "loop    goto loop\n        #include \"delays.inc\"\n        end\n";
}

struct Folder {
    tardimancer::verify::ScratchFolder folder{std::getenv("TMPDIR")};
    Folder() {
        std::ostringstream out;
        std::ostringstream err;
        std::vector<std::string_view> args{
            "--include", "--part",           "16f877a", "--delay",         "short0=100cycles",
            "--delay",   "short1=200cycles", "--delay", "short2=300cycles"};
        const auto result = tardimancer::request::Run(
            args, {kEnvironment, [] { return tardimancer::listing::CivilTime{}; }, {}});
        Write(folder.Path() / "delays.inc", result.output);
        Write(folder.Path() / "main.asm", Program());
    }
};

void CheckProgram2000Lines(benchmark::State& state) {
    const Folder files;
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = tardimancer::check::CheckProgram(
            (files.folder.Path() / "main.asm").string(), kEnvironment, out, err);
        if (status != 0) {
            state.SkipWithError((out.str() + err.str()).c_str());
            return;
        }
    }
}
BENCHMARK(CheckProgram2000Lines)->Unit(benchmark::kMillisecond)->Iterations(5);

// gpsim's own share of the check: starting, asking for its parts, loading a program.
void GpsimStartAndLoad(benchmark::State& state) {
    const Folder files;
    const auto gpsim = tardimancer::verify::FindTool("gpsim", std::getenv("PATH"));
    const auto gpasm = tardimancer::verify::FindTool("gpasm", std::getenv("PATH"));
    if (!gpsim || !gpasm) {
        state.SkipWithError("gpsim or gpasm is not on PATH");
        return;
    }
    const tardimancer::verify::InterruptWatch watch;
    const std::filesystem::path& dir = files.folder.Path();
    if (tardimancer::verify::RunToEnd(
            *gpasm,
            {"-I", dir.string(), "-o", (dir / "program.hex").string(), (dir / "main.asm").string()},
            dir, watch)
            .status != 0) {
        state.SkipWithError("gpasm failed");
        return;
    }
    for (auto _ : state) {
        tardimancer::verify::GpsimSession session(*gpsim, files.folder.Path(), watch);
        session.Command("processor list\n");
        session.Command("load s program.cod\n");
    }
}
BENCHMARK(GpsimStartAndLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
