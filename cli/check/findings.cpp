#include "cli/check/findings.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace tardimancer::check {
namespace {

using listing::Family;
using listing::PartFacts;

// The instruction as the program wrote it: its mnemonic and operands, the label and the
// comment left off.
std::string Written(std::string_view text) {
    text = text.substr(0, std::min(text.find(';'), text.size()));
    if (!text.empty() && text.front() != ' ' && text.front() != '\t') {
        const std::size_t end = text.find_first_of(" \t");
        text.remove_prefix(end == std::string_view::npos ? text.size() : end);
    }
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return {};
    }
    text.remove_prefix(start);
    text.remove_suffix(text.size() - text.find_last_not_of(" \t") - 1);
    std::string written;
    bool blank = false;
    for (const char c : text) {
        const bool is_blank = c == ' ' || c == '\t';
        if (is_blank && !blank && !written.empty()) {
            written += ' ';
        }
        if (!is_blank) {
            written += c;
        }
        blank = is_blank;
    }
    return written;
}

// The first operand as the program wrote it.
std::string FirstOperand(std::string_view text) {
    const std::string written = Written(text);
    const std::size_t blank = written.find(' ');
    if (blank == std::string::npos) {
        return {};
    }
    std::string operand = written.substr(blank + 1);
    operand = operand.substr(0, operand.find(','));
    while (!operand.empty() && operand.back() == ' ') {
        operand.pop_back();
    }
    return operand;
}

bool IsLabel(std::string_view operand) {
    const auto word = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    };
    return !operand.empty() && !(operand[0] >= '0' && operand[0] <= '9') &&
           std::all_of(operand.begin(), operand.end(), word);
}

// The bytes a direct operand can reach where the instruction starts, each once.
std::vector<std::uint32_t> Reached(const Roles& roles, const std::optional<CoreState>& at,
                                   const PartFacts& part) {
    std::vector<std::uint32_t> bytes;
    const KnownBits bank = at ? at->bank : KnownBits{};
    const std::uint32_t f = *roles.file;
    if (part.family == Family::Pic18) {
        const std::uint32_t split = part.access ? part.access->last + 1 : 0x80;
        if (roles.access) {
            return {f < split ? f : 0xF00U | f};
        }
        for (const std::uint32_t b : PossibleBanks(bank, part.banks)) {
            bytes.push_back(b * part.bank_size + f);
        }
        return bytes;
    }
    if (part.shared && part.shared->Holds(f)) {
        return {f};
    }
    for (const std::uint32_t b : PossibleBanks(bank, part.banks)) {
        const std::uint32_t byte = SameByte(b * part.bank_size + f, part);
        if (std::find(bytes.begin(), bytes.end(), byte) == bytes.end()) {
            bytes.push_back(byte);
        }
    }
    return bytes;
}

const PlacedRoutine* Within(const std::vector<PlacedRoutine>& routines, std::size_t i) {
    for (const PlacedRoutine& routine : routines) {
        if (i >= routine.entry && i <= routine.last) {
            return &routine;
        }
    }
    return nullptr;
}

void DirectAccesses(const ProgramView& view, std::vector<Finding>& findings) {
    for (std::size_t i = 0; i < view.program.size(); ++i) {
        const Roles& roles = view.flow.roles[i];
        if (Within(view.routines, i) != nullptr) {
            continue;
        }
        // Each operand the instruction reaches, and whether it writes there.
        std::vector<std::pair<std::vector<std::uint32_t>, bool>> operands;
        if (roles.file && (roles.reads || roles.writes)) {
            operands.push_back({Reached(roles, view.flow.at[i], view.part), roles.writes});
        }
        if (roles.moved_from) {
            operands.push_back({{SameByte(*roles.moved_from, view.part)}, false});
        }
        if (roles.moved_to) {
            operands.push_back({{SameByte(*roles.moved_to, view.part)}, true});
        }
        for (const auto& [bytes, writes] : operands) {
            for (const PlacedRoutine& routine : view.routines) {
                for (const auto& [name, address] : routine.counters) {
                    const auto hits = std::count(bytes.begin(), bytes.end(), address);
                    if (hits == 0) {
                        continue;
                    }
                    const bool sure = static_cast<std::size_t>(hits) == bytes.size();
                    std::string line =
                        view.places[i] + ": " + Written(view.texts[i]) + " " +
                        (sure ? "" : "may ") +
                        (writes ? (sure ? "writes " : "write ") : (sure ? "reads " : "read ")) +
                        name + " at " + HexNumber(address, 2) + ", a counter of " +
                        routine.routine.name;
                    if (!sure) {
                        line += ": the bank is not known here";
                    }
                    findings.push_back({line, true});
                    goto next_operand;
                }
            }
        next_operand:;
        }
    }
}

bool Shares(const PlacedRoutine& a, const PlacedRoutine& b, std::string& which) {
    for (const auto& [name, address] : a.counters) {
        for (const auto& other : b.counters) {
            if (other.second == address) {
                which = name + " (" + HexNumber(address, 2) + ")";
                return true;
            }
        }
    }
    return false;
}

void InterruptSharing(const ProgramView& view, std::vector<Finding>& findings) {
    for (const PlacedRoutine& isr : view.routines) {
        if (!view.flow.from_interrupt[isr.entry]) {
            continue;
        }
        for (const PlacedRoutine& main : view.routines) {
            std::string which;
            if (!view.flow.from_reset[main.entry] || !Shares(isr, main, which)) {
                continue;
            }
            // Named at the interrupt's call, where there is one.
            std::string place = view.places[isr.entry];
            for (std::size_t i = 0; i < view.program.size(); ++i) {
                if (view.flow.from_interrupt[i] && view.flow.roles[i].flow == Flow::Call &&
                    view.flow.target[i] == isr.entry) {
                    place = view.places[i];
                    break;
                }
            }
            findings.push_back(
                {place + ": the interrupt reaches " + isr.routine.name + ", which shares " + which +
                     " with " + main.routine.name +
                     " run from reset: an interrupt inside that delay changes its count",
                 true});
            break;
        }
    }
}

void CrossPageCalls(const ProgramView& view, std::vector<Finding>& findings) {
    const PartFacts& part = view.part;
    const listing::CoreRegisters& core = listing::FactsOf(part.family).registers;
    if (part.page_words == 0) {
        return;
    }
    const std::uint32_t page_bits = (1U << core.page.width) - 1U;
    for (std::size_t i = 0; i < view.program.size(); ++i) {
        const Roles& roles = view.flow.roles[i];
        if (roles.flow != Flow::Call || !roles.target) {
            continue;
        }
        const std::string operand = FirstOperand(view.texts[i]);
        const std::uint32_t from = view.program[i].address;
        for (const PlacedRoutine& routine : view.routines) {
            const std::uint32_t entry = view.program[routine.entry].address;
            // A call that names a label calls that label; one written as a number or an
            // expression is known by the address bits it holds.
            if (IsLabel(operand) ? operand != routine.routine.name
                                 : *roles.target != entry % part.page_words) {
                continue;
            }
            const std::uint32_t page = entry / part.page_words;
            const std::optional<CoreState>& at = view.flow.at[i];
            const bool known = at && (at->page.mask & page_bits) == page_bits;
            const std::string head = view.places[i] + ": " + Written(view.texts[i]) + " ";
            if (entry % part.page_words >= core.call_reach) {
                findings.push_back({head + "cannot reach " + routine.routine.name + " at " +
                                        HexNumber(entry, 4) + ": call reaches only the first " +
                                        std::to_string(core.call_reach) + " words of a page",
                                    true});
            } else if (known && at->page.value != page) {
                findings.push_back({head + "goes to page " + std::to_string(at->page.value) +
                                        ", not to " + routine.routine.name + " in page " +
                                        std::to_string(page) + ": pagesel " + routine.routine.name +
                                        " before the call",
                                    true});
            } else if (!known && from / part.page_words != page) {
                findings.push_back({head + "calls " + routine.routine.name + " in page " +
                                        std::to_string(page) + " from page " +
                                        std::to_string(from / part.page_words) +
                                        " without pagesel: the page bits are not known here",
                                    true});
            } else if (!known && at) {
                findings.push_back({head + "may call another page than " + routine.routine.name +
                                        "'s: the page bits are not "
                                        "known here",
                                    true});
            }
            break;
        }
    }
}

void IndirectWrites(const ProgramView& view, std::vector<Finding>& findings) {
    const listing::CoreRegisters& core = listing::FactsOf(view.part.family).registers;
    std::size_t count = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < view.program.size(); ++i) {
        const Roles& roles = view.flow.roles[i];
        if (Within(view.routines, i) != nullptr) {
            continue;
        }
        bool indirect = roles.writes_indirect;
        for (const std::uint32_t reg : core.indirect) {
            if (roles.writes && roles.file) {
                const std::vector<std::uint32_t> bytes =
                    view.part.family == Family::Pic18 ? Reached(roles, view.flow.at[i], view.part)
                                                      : std::vector<std::uint32_t>{*roles.file};
                indirect = indirect || std::find(bytes.begin(), bytes.end(), reg) != bytes.end();
            }
            indirect = indirect || roles.moved_to == reg;
        }
        if (indirect && count++ == 0) {
            first = i;
        }
    }
    if (count > 0) {
        findings.push_back({view.places[first] + ": " + std::to_string(count) +
                                (count == 1 ? " indirect write (FSR/INDF), this one, is"
                                            : " indirect writes (FSR/INDF), this the first, are") +
                                " not checked: an address held in FSR could reach a counter",
                            false});
    }
}

}  // namespace

std::string HexNumber(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

std::uint32_t SameByte(std::uint32_t address, const PartFacts& part) {
    if (part.family == Family::Pic18 || part.bank_size == 0) {
        return address;
    }
    const std::uint32_t offset = address % part.bank_size;
    if (part.shared && part.shared->Holds(offset) && address / part.bank_size < part.banks) {
        return offset;
    }
    return address;
}

std::vector<Finding> Inspect(const ProgramView& view) {
    std::vector<Finding> findings;
    DirectAccesses(view, findings);
    InterruptSharing(view, findings);
    CrossPageCalls(view, findings);
    IndirectWrites(view, findings);
    return findings;
}

}  // namespace tardimancer::check
