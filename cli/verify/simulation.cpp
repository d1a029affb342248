#include "cli/verify/simulation.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "cli/verify/tool_output.h"

namespace tardimancer::verify {
namespace {

// About 50 ms of gpsim on a current machine.
constexpr std::int64_t kChunk = 4'000'000;

std::string HexWord(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

}  // namespace

std::uint8_t PatternAt(std::uint32_t address) {
    return static_cast<std::uint8_t>(0x80U | ((address * 37U + 11U) & 0x7FU));
}

Simulation::Simulation(GpsimSession& gpsim) : gpsim_(gpsim) {
    const RunStop where = ParseRunStop(gpsim_.Command("cycles\npc\n"));
    if (!where.cycles || !where.pc) {
        throw ToolFailure("gpsim did not load the test program");
    }
    cycles_ = *where.cycles;
    pc_ = *where.pc;
}

std::string Simulation::Send(const std::string& commands) {
    std::string batch = std::move(queued_);
    queued_.clear();
    return gpsim_.Command(batch + commands);
}

bool Simulation::RunTo(std::uint32_t address, std::int64_t limit,
                       const std::function<void(std::int64_t)>& progress) {
    if (pc_ == address) {
        return true;
    }
    // One exchange with gpsim per chunk: gpsim answers each batch in about a millisecond
    // whatever it holds, so the breakpoints go with the run.
    std::string setup = "break e " + HexWord(address) + "\nbreak\n";
    std::optional<int> number;
    bool reached = false;
    while (!reached && cycles_ < limit) {
        const std::int64_t next = std::min(cycles_ + kChunk, limit);
        if (cycle_breaks_.empty() || *cycle_breaks_.begin() > next) {
            setup += "break c " + std::to_string(next) + "\n";
            cycle_breaks_.insert(next);
        }
        const std::string answer = Send(setup + "run\ncycles\npc\n");
        setup.clear();
        number = number ? number : ExecutionBreakAt(answer, address);
        const RunStop stop = ParseRunStop(answer);
        if (!number || !stop.cycles || !stop.pc) {
            throw ToolFailure("gpsim did not run the test program to " + HexWord(address));
        }
        cycles_ = *stop.cycles;
        pc_ = *stop.pc;
        // A cycle breakpoint goes when it fires, and gpsim never sets one in the past.
        cycle_breaks_.erase(cycle_breaks_.begin(), cycle_breaks_.upper_bound(cycles_));
        progress(cycles_);
        // A cycle breakpoint can stop it just before the address: behind a one-cycle
        // instruction the counter is true there (see CallSite).
        reached = pc_ == address;
    }
    if (number) {
        queued_ += "clear " + std::to_string(*number) + "\n";
    }
    return reached;
}

void Simulation::JumpTo(std::uint32_t address) {
    queued_ += "pc = " + HexWord(address) + "\n";
    pc_ = address;
}

void Simulation::Fill(const std::vector<request::RamRange>& ram) {
    for (const request::RamRange& range : ram) {
        for (std::uint32_t address = range.first; address <= range.last; ++address) {
            queued_ += "reg(" + HexWord(address) + ") = " + HexWord(PatternAt(address)) + "\n";
        }
    }
}

std::set<std::uint32_t> Simulation::TakeWritten(const std::vector<request::RamRange>& ram) {
    const std::map<std::uint32_t, std::uint8_t> dump = RamDump(Send("dump r\n"));
    std::set<std::uint32_t> written;
    for (const request::RamRange& range : ram) {
        for (std::uint32_t address = range.first; address <= range.last; ++address) {
            const auto byte = dump.find(address);
            if (byte == dump.end()) {
                throw ToolFailure("gpsim has no RAM at " + HexWord(address));
            }
            if (byte->second != PatternAt(address)) {
                written.insert(address);
                queued_ +=
                    "reg(" + HexWord(address) + ") = " + HexWord(PatternAt(address)) + "\n";
            }
        }
    }
    return written;
}

}  // namespace tardimancer::verify
