#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "listing/part_table.h"
#include "tests/proof/pic_sim.h"

namespace tardimancer::proof {

// The register file as gpsim's `dump r` shows it: a byte for every address it models.
using RegisterFile = std::map<std::uint32_t, std::uint8_t>;

// A program for one part of the table, run once in gpsim: the register file is written with
// `fill` before the first instruction, the run stops at each of `marks` in turn (labels of the
// source, in the order the code reaches them), and the register file is read after the fill
// and at the last mark.
struct PartProgram {
    std::string part;  // as gpasm's `list p=` takes it: "16f877a"
    std::string source;
    std::vector<std::pair<std::string, std::string>> files;  // name, text, beside the source
    std::vector<std::string> marks;
    RegisterFile fill;
    std::int64_t cycle_limit = 0;
    // A register read at every mark. Only that one: gpsim's `dump r` at a mark can change
    // what a PIC18 does next.
    std::optional<std::uint32_t> watched;
};

struct PartRunResult {
    std::string failure;               // empty when the run went from mark to mark
    std::vector<std::int64_t> cycles;  // the cycle counter at each mark
    RegisterFile filled;               // before the run
    RegisterFile ended;                // at the last mark
    std::vector<std::uint8_t> watched;  // the watched register at each mark
    std::string assembler_output;
    std::string simulator_output;
};

PartRunResult RunOnPart(const Toolchain& tools, const PartProgram& program);

// One line of gpsim's `dump r`, "0070:  5a 00 -- ...", read into `file`; any other line leaves
// it as it was.
void ReadDumpLine(std::string_view line, RegisterFile& file);

// The instructions that select `bank` for a routine's file-register operands on `part`: the
// STATUS bank bits, FSR's bank bits on baseline, movlb on enhanced and PIC18.
std::string SelectBank(const listing::PartFacts& part, std::uint32_t bank);

// The source, the files and the tools' output, for a failure message.
std::string Describe(const PartProgram& program, const PartRunResult& result);

}  // namespace tardimancer::proof
