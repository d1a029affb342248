#include "cli/verify/simulation.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "cli/verify/tool_output.h"

namespace tardimancer::verify {
namespace {

// A run of gpsim between two looks at it: some 50 ms at the speed measured, at least enough
// that the exchanges do not dominate, at most what a current machine runs in 50 ms.
constexpr double kChunkSeconds = 0.05;
constexpr std::int64_t kShortestChunk = 10'000;
constexpr std::int64_t kLongestChunk = 4'000'000;
// What gpsim is taken to run before a run has been timed: far below what it does anywhere.
constexpr double kFirstRate = 1e6;
// A run may take this many times as long as the speed measured says, on top of the bound of
// any answer: a busy machine slows gpsim down, a hung one never answers.
constexpr double kSlowdownAllowed = 20;

std::string HexWord(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

}  // namespace

std::uint8_t PatternAt(std::uint32_t address) {
    return static_cast<std::uint8_t>(0x80U | ((address * 37U + 11U) & 0x7FU));
}

// `disassemble 1` starts with the program counter on every part; `pc` is missing on some.
constexpr std::string_view kWhere = "cycles\ndisassemble 1\n";

Simulation::Simulation(GpsimSession& gpsim, const std::vector<listing::RamRange>& ram)
    : gpsim_(gpsim), rate_(kFirstRate) {
    const std::string answer = gpsim_.Command(std::string(kWhere) + "dump r\n");
    const RunStop where = ParseRunStop(answer);
    if (!where.cycles || !where.pc) {
        throw ToolFailure("gpsim did not load the test program");
    }
    cycles_ = *where.cycles;
    pc_ = *where.pc;
    const std::map<std::uint32_t, std::uint8_t> dump = RamDump(answer);
    for (const listing::RamRange& range : ram) {
        for (std::uint32_t address = range.first; address <= range.last; ++address) {
            if (dump.contains(address)) {
                watched_.push_back(address);
                Restore(address);
            }
        }
    }
}

void Simulation::Restore(std::uint32_t address) {
    Poke(address, PatternAt(address));
}

void Simulation::Poke(std::uint32_t address, std::uint8_t value) {
    queued_ += "reg(" + HexWord(address) + ") = " + HexWord(value) + "\n";
}

std::string Simulation::Send(const std::string& commands, std::chrono::milliseconds allowed) {
    std::string batch = std::move(queued_);
    queued_.clear();
    return gpsim_.Command(batch + commands, allowed);
}

bool Simulation::RunTo(std::uint32_t address, std::int64_t limit,
                       const std::function<void(std::int64_t)>& progress,
                       std::map<std::uint32_t, std::uint8_t>* dump) {
    if (pc_ == address) {
        if (dump != nullptr) {
            *dump = Dump();
        }
        return true;
    }
    // One exchange with gpsim per chunk: gpsim answers each batch in about a millisecond
    // whatever it holds, so the breakpoints go with the run.
    std::string setup = "break e " + HexWord(address) + "\nbreak\n";
    std::optional<int> number;
    bool reached = false;
    while (!reached && cycles_ < limit) {
        const std::int64_t chunk = std::clamp(static_cast<std::int64_t>(rate_ * kChunkSeconds),
                                              kShortestChunk, kLongestChunk);
        const std::int64_t next = std::min(cycles_ + chunk, limit);
        if (cycle_breaks_.empty() || *cycle_breaks_.begin() > next) {
            setup += "break c " + std::to_string(next) + "\n";
            cycle_breaks_.insert(next);
        }
        // The run ends at the first cycle breakpoint still set, which may lie beyond `next`.
        const std::int64_t ahead = *cycle_breaks_.begin() - cycles_;
        const auto allowed = GpsimSession::kAnswerBound +
                             std::chrono::milliseconds(static_cast<std::int64_t>(
                                 1000 * kSlowdownAllowed * static_cast<double>(ahead) / rate_));
        const auto started = std::chrono::steady_clock::now();
        const std::string answer = Send(
            setup + "run\n" + std::string(kWhere) + (dump != nullptr ? "dump r\n" : ""), allowed);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        setup.clear();
        number = number ? number : ExecutionBreakAt(answer, address);
        const RunStop stop = ParseRunStop(answer);
        if (!number || !stop.cycles || !stop.pc) {
            throw ToolFailure("gpsim did not run the test program to " + HexWord(address));
        }
        // A short run's time is mostly the exchange: it can only show gpsim faster.
        if (*stop.cycles > cycles_ && took.count() > 0) {
            const double rate = static_cast<double>(*stop.cycles - cycles_) / took.count();
            rate_ = took.count() >= kChunkSeconds / 4 ? rate : std::max(rate_, rate);
        }
        cycles_ = *stop.cycles;
        pc_ = *stop.pc;
        // A cycle breakpoint goes when it fires, and gpsim never sets one in the past.
        cycle_breaks_.erase(cycle_breaks_.begin(), cycle_breaks_.upper_bound(cycles_));
        progress(cycles_);
        // A cycle breakpoint can stop it just before the address: behind a one-cycle
        // instruction the counter is true there (see CallSite).
        reached = pc_ == address;
        if (dump != nullptr) {
            *dump = RamDump(answer);
        }
        // gpsim stops a run where the watchdog resets the part.
        if (answer.find("Reset on Watch Dog Timer expire") != std::string::npos) {
            watchdog_reset_ = cycles_;
            break;
        }
    }
    if (number) {
        queued_ += "clear " + std::to_string(*number) + "\n";
    }
    return reached;
}

bool Simulation::JumpTo(std::uint32_t address) {
    const std::string answer = Send("pc = " + HexWord(address) + "\n" + std::string(kWhere));
    const RunStop where = ParseRunStop(answer);
    if (!where.pc || *where.pc != address) {
        return false;
    }
    pc_ = address;
    return true;
}

std::map<std::uint32_t, std::uint8_t> Simulation::Dump() {
    return RamDump(Send("dump r\n"));
}

std::set<std::uint32_t> Simulation::TakeWritten(const std::map<std::uint32_t, std::uint8_t>& dump) {
    std::set<std::uint32_t> written;
    for (const std::uint32_t address : watched_) {
        const auto byte = dump.find(address);
        if (byte == dump.end() || byte->second != PatternAt(address)) {
            written.insert(address);
            Restore(address);
        }
    }
    return written;
}

std::optional<std::uint32_t> Simulation::BankWithoutShared(
    const listing::RamRange& shared, std::uint32_t bank_size,
    const std::vector<std::uint32_t>& banks) {
    const std::map<std::uint32_t, std::uint8_t> dump = Dump();
    for (const std::uint32_t bank : banks) {
        for (std::uint32_t address = shared.first; address <= shared.last; ++address) {
            const auto seen = dump.find(address + bank * bank_size);
            if (seen == dump.end() || seen->second != PatternAt(address)) {
                return bank;
            }
        }
    }
    return std::nullopt;
}

}  // namespace tardimancer::verify
