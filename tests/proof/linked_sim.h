#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/proof/part_run.h"
#include "tests/proof/pic_sim.h"

namespace tardimancer::proof {

// Sources linked into one program the way multi-file firmware is built: each assembled with
// `gpasm -c -p <part>`, all linked by gplink with its default linker script.
struct LinkedProgram {
    Part part;
    std::vector<std::pair<std::string, std::string>> sources;  // file name, text
    // Shell commands that build <output>.cod and .lst from the sources instead, as a user would.
    std::vector<std::string> build;
    std::string output = "program";
    // Where the run stops, in the order it reaches them: a label of gplink's map, or "@" and a
    // text, the first line of the linked program's listing after the mark before that holds it.
    std::vector<std::string> marks;
    RegisterFile ram;  // written into the data memory before the run
    std::int64_t cycle_limit = 0;
};

// The state at a mark: the cycle counter before its instruction runs, and every byte of data
// memory the simulator shows.
struct LinkedStop {
    std::int64_t cycles = 0;
    RegisterFile ram;
};

struct LinkedRun {
    std::string failure;                           // empty when every mark was reached in order
    std::map<std::string, std::uint32_t> symbols;  // gplink's map (default build only)
    // The map's sections: where each starts and how many bytes it holds.
    std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> sections;
    std::vector<LinkedStop> stops;  // one per mark
    std::string log;  // the sources and what the tools said, for a reader of a failure
};

// Assembles, links and runs the program in gpsim from mark to mark. Any error or warning of
// gpasm or gplink is a failure.
LinkedRun RunLinked(const Toolchain& tools, const LinkedProgram& program);

}  // namespace tardimancer::proof
