#include "cli/verify/verdict_text.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

#include "listing/counter_placement.h"
#include "request/echo_text.h"

namespace tardimancer::verify {
namespace {

// "bank 2", "banks 0, 2", "banks 1-3".
std::string BankNames(const std::vector<std::uint32_t>& banks) {
    std::string names;
    for (std::size_t i = 0; i < banks.size();) {
        std::size_t j = i;
        while (j + 1 < banks.size() && banks[j + 1] == banks[j] + 1) {
            ++j;
        }
        names += (names.empty() ? "" : ", ") + std::to_string(banks[i]) +
                 (j > i ? "-" + std::to_string(banks[j]) : "");
        i = j + 1;
    }
    return (banks.size() == 1 ? "bank " : "banks ") + names;
}

// "1 cycle", "7 cycles".
std::string Cycles(std::int64_t count) {
    return std::to_string(count) + (count == 1 ? " cycle" : " cycles");
}

std::string Timing(std::int64_t took, std::int32_t asked) {
    if (took == asked) {
        return "exact";
    }
    const std::int64_t off = took > asked ? took - asked : asked - took;
    return std::to_string(off) + (took > asked ? " more" : " fewer") + " than the " +
           std::to_string(asked) + " asked";
}

std::string ByteText(const std::optional<std::uint8_t>& value) {
    return value ? listing::AddressText(*value) : std::string("--");
}

// "STATUS 0x18 to 0x38, PCLATH 0x00 to 0x08".
std::string ChangeText(const std::vector<StateChange>& changes) {
    std::string text;
    for (const StateChange& change : changes) {
        text += (text.empty() ? "" : ", ") + change.name + " " + ByteText(change.before) + " to " +
                ByteText(change.after);
    }
    return text;
}

}  // namespace

std::string AddressRanges(const std::set<std::uint32_t>& addresses) {
    if (addresses.empty()) {
        return "none";
    }
    std::string text;
    for (auto it = addresses.begin(); it != addresses.end();) {
        const std::uint32_t first = *it;
        std::uint32_t last = first;
        while (++it != addresses.end() && *it == last + 1) {
            last = *it;
        }
        text += (text.empty() ? "" : ", ") + listing::AddressText(first) +
                (last > first ? "-" + listing::AddressText(last) : "");
    }
    return text;
}

// "1002 cycles from bank 0, 1003 from bank 1".
std::string CyclesByBank(std::span<const CallOutcome> calls) {
    std::string text;
    for (const CallOutcome& call : calls) {
        text +=
            (&call == &calls.front() ? Cycles(*call.cycles) : ", " + std::to_string(*call.cycles)) +
            " from bank " + std::to_string(call.bank);
    }
    return text;
}

Verdict JudgeRoutine(const request::VerifyRoutine& routine, std::span<const CallOutcome> calls,
                     const std::set<std::uint32_t>& counters, const Bench& bench,
                     std::span<const CallOutcome> twin) {
    const std::string name =
        "verify: " + routine.name +
        (routine.time_given.empty() ? "" : " (" + request::EchoText(routine.time_given) + ")") +
        (routine.in_place ? " (in place)" : "") +
        (routine.w_load ? " (W = " + std::to_string(*routine.w_load) + ")" : "");
    const std::string on =
        " on " + std::string(bench.part) + " (gpsim " + std::string(bench.gpsim_version) + ")";
    const bool banked = bench.banks > 1 && !routine.in_place;
    const auto returned = [](const CallOutcome& c) { return c.cycles.has_value(); };
    const auto stuck = std::find_if_not(calls.begin(), calls.end(), returned);
    if (stuck != calls.end() && stuck->watchdog_reset) {
        return {false,
                name + " did not return: the watchdog, at its shortest period, reset the part " +
                    Cycles(*stuck->watchdog_reset) + " into the call (" +
                    std::to_string(routine.cycles) + " asked)" + on +
                    (banked ? " from bank " + std::to_string(stuck->bank) : "") + ": stopped"};
    }
    if (stuck != calls.end()) {
        return {false, name + " did not return within " + std::to_string(stuck->limit) +
                           " cycles (" + std::to_string(routine.cycles) + " asked)" + on +
                           (banked ? " from bank " + std::to_string(stuck->bank) : "") +
                           ": stopped"};
    }
    const std::string cut = " with its loops cut to at most 2 passes";
    const auto twin_stuck = std::find_if_not(twin.begin(), twin.end(), returned);
    if (twin_stuck != twin.end()) {
        return {false, name + cut + " did not return within " + std::to_string(twin_stuck->limit) +
                           " cycles" + on + " from bank " + std::to_string(twin_stuck->bank) +
                           ": stopped"};
    }
    // With a short twin its calls stand for the banks, the text's own call for its bank.
    std::vector<CallOutcome> twin_banks(twin.begin(), twin.end());
    for (CallOutcome& call : twin_banks) {
        if (call.bank == calls.front().bank) {
            call.written = calls.front().written;
            call.changed = calls.front().changed;
        }
    }
    const std::span<const CallOutcome> by_bank =
        twin.empty() ? calls : std::span<const CallOutcome>(twin_banks);
    std::set<std::int64_t> twin_cycles;
    for (const CallOutcome& call : twin) {
        twin_cycles.insert(*call.cycles);
    }

    std::map<std::int64_t, std::vector<std::uint32_t>> by_cycles;
    std::map<std::set<std::uint32_t>, std::vector<std::uint32_t>> by_written;
    std::set<std::uint32_t> beside;
    for (const CallOutcome& call : calls) {
        by_cycles[*call.cycles].push_back(call.bank);
    }
    for (const CallOutcome& call : by_bank) {
        by_written[call.written].push_back(call.bank);
        std::set_difference(call.written.begin(), call.written.end(), counters.begin(),
                            counters.end(), std::inserter(beside, beside.end()));
    }
    std::string line = name + " took ";
    if (by_cycles.size() == 1) {
        line += Cycles(calls.front().cycles.value_or(0)) + on + ": " +
                Timing(by_cycles.begin()->first, routine.cycles);
    } else {
        line += CyclesByBank(calls) + on + ": not the " + std::to_string(routine.cycles) +
                " asked from every bank";
    }
    if (twin_cycles.size() > 1) {
        line += ";" + cut + " it took " + CyclesByBank(twin) + ", not the same from every bank";
    }
    if (by_written.size() == 1) {
        const std::set<std::uint32_t>& written = by_written.begin()->first;
        line += "; RAM written: " + AddressRanges(written);
        // Nothing written is the same from every bank without saying so.
        const bool from_banks = banked && !written.empty();
        if (from_banks && bench.caller_bank) {
            line +=
                ", called from bank " + std::to_string(*bench.caller_bank) + " as the file asks";
        } else if (from_banks) {
            line += by_bank.size() == 2
                        ? ", the same from both banks"
                        : ", the same from all " + std::to_string(by_bank.size()) + " banks";
        }
    } else {
        // Grouped by what was written, in the order of the banks that wrote it.
        std::vector<std::pair<std::vector<std::uint32_t>, std::string>> groups;
        for (const auto& [written, banks] : by_written) {
            groups.emplace_back(banks, AddressRanges(written));
        }
        std::sort(groups.begin(), groups.end());
        line += "; RAM written";
        for (const auto& [banks, ranges] : groups) {
            line += (&ranges == &groups.front().second ? " from " : ", from ") + BankNames(banks) +
                    ": " + ranges;
        }
        line += ", not the same from every bank";
    }
    if (!beside.empty()) {
        line += "; beside its counters: " + AddressRanges(beside);
    }
    // The calls that left the caller's state changed, grouped by what they changed.
    std::vector<std::pair<std::string, std::vector<std::uint32_t>>> changed;
    for (const CallOutcome& call : by_bank) {
        if (call.changed.empty()) {
            continue;
        }
        const std::string text = ChangeText(call.changed);
        const auto same = std::find_if(changed.begin(), changed.end(),
                                       [&](const auto& group) { return group.first == text; });
        if (same == changed.end()) {
            changed.push_back({text, {call.bank}});
        } else {
            same->second.push_back(call.bank);
        }
    }
    for (const auto& [text, banks] : changed) {
        line += "; changed" + (banked ? " from " + BankNames(banks) : std::string()) + ": " + text;
    }
    const bool passed = by_cycles.size() == 1 && by_cycles.begin()->first == routine.cycles &&
                        twin_cycles.size() <= 1 && by_written.size() == 1 && beside.empty() &&
                        changed.empty();
    return {passed, line};
}

Verdict WithoutClrwdt(Verdict verdict, const std::set<std::uint32_t>& clrwdt) {
    if (clrwdt.empty()) {
        verdict.line += "; clrwdt: none";
        return verdict;
    }
    verdict.line += "; clrwdt at " + AddressRanges(clrwdt) + ", in a file to clear no watchdog";
    verdict.passed = false;
    return verdict;
}

}  // namespace tardimancer::verify
