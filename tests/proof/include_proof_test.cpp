// Include files as a firmware source takes them: `include "delay.inc"` and a call of each
// routine assemble with no error and no warning, and every call takes exactly its count.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/proof/delay_files.h"
#include "tests/proof/with_toolchain.h"

namespace tardimancer::proof {
namespace {

using listing::Declaration;
using listing::DelayRequest;
using listing::Family;
using listing::FileOptions;

struct IncludeCase {
    const char* name;
    std::vector<DelayRequest> delays;
    FileOptions options;
    std::string head;  // what the user's source declares itself
};

FileOptions Options(std::vector<std::string> registers, Declaration declaration) {
    FileOptions options;
    options.include_form = true;
    options.registers = std::move(registers);
    options.declaration = declaration;
    return options;
}

// At 4 MHz a millisecond is 1000 cycles and a second 1,000,000. 2061 has a loop of 256 passes,
// which the include file loads as 0.
std::vector<IncludeCase> Cases() {
    const std::vector<DelayRequest> several{Solved("Wait1ms", 1000), Solved("Wait1s", 1000000),
                                            Solved("Wait7", 7), Solved("Wait4", 4),
                                            Solved("Wait2061", 2061)};
    return {
        {"OneRoutine", {Solved("DEMORA", 2061)}, Options({}, {}), ""},
        {"SeveralAtAGivenAddress", several, Options({}, {Declaration::Kind::Cblock, 0x30}), ""},
        {"SeveralUndeclared", several,
         Options({"Outer", "Middle", "Inner"}, {Declaration::Kind::None, std::nullopt}),
         "        cblock  0x40\r\n        Outer, Middle, Inner\r\n        endc\r\n"},
    };
}

struct IncludeRun {
    IncludeCase file;
    Part part;
    std::size_t delay;
};

std::vector<IncludeRun> Runs() {
    std::vector<IncludeRun> runs;
    for (const Part& part : {Part("16f84"), Part("16f877a")}) {
        for (const IncludeCase& c : Cases()) {
            for (std::size_t d = 0; d < c.delays.size(); ++d) {
                runs.push_back({c, part, d});
            }
        }
    }
    return runs;
}

class IncludeFileRoutines : public WithToolchain<IncludeRun> {};

TEST_P(IncludeFileRoutines, AssembleCleanlyAndTakeTheirCounts) {
    const IncludeRun& run = GetParam();
    const DelayRequest& delay = run.file.delays[run.delay];
    Program program = CallFromInclude(FileText(run.file.delays, run.file.options), delay.name,
                                      run.part, Family::Midrange);
    program.head = run.file.head;
    ExpectCycles(program, delay.cycles);
}

INSTANTIATE_TEST_SUITE_P(Proof, IncludeFileRoutines, ::testing::ValuesIn(Runs()),
                         [](const auto& tested) {
                             const IncludeRun& r = tested.param;
                             return "p" + r.part + "_" + r.file.name + "_" +
                                    r.file.delays[r.delay].name;
                         });

}  // namespace
}  // namespace tardimancer::proof
