#include "cli/check/program_flow.h"

#include <deque>
#include <map>
#include <set>

namespace tardimancer::check {
namespace {

using listing::Family;
using listing::PartFacts;
using listing::SelectBits;

std::uint32_t WidthMask(std::uint32_t width) {
    return (1U << width) - 1U;
}

// Whether the instruction's file operand is `reg`: the core registers stand in every bank; on
// pic18 they are special registers the access bank reaches above its RAM.
bool Names(const Roles& roles, std::uint32_t reg, const PartFacts& part, const CoreState& state) {
    if (!roles.file) {
        return false;
    }
    if (part.family != Family::Pic18) {
        return *roles.file == reg;
    }
    const std::uint32_t split = part.access ? part.access->last + 1 : 0x80;
    if (roles.access) {
        return *roles.file >= split && (0xF00U | *roles.file) == reg;
    }
    return state.bank.mask == 0xF && ((state.bank.value << 8) | *roles.file) == reg;
}

// What a write leaves in the select bits of `sel`.
KnownBits Written(const Roles& roles, std::string_view mnemonic, const SelectBits& sel,
                  KnownBits now, const CoreState& state) {
    const std::uint32_t all = WidthMask(sel.width);
    if (roles.bit) {
        if (*roles.bit < sel.low_bit || *roles.bit >= sel.low_bit + sel.width) {
            return now;
        }
        const std::uint32_t bit = 1U << (*roles.bit - sel.low_bit);
        if (mnemonic == "btg") {
            return {now.mask & ~bit, now.value & ~bit};
        }
        return {now.mask | bit, roles.sets_bit ? now.value | bit : now.value & ~bit};
    }
    if (mnemonic == "clrf") {
        return {all, 0};
    }
    if (mnemonic == "movwf") {
        return {(state.w.mask >> sel.low_bit) & all, (state.w.value >> sel.low_bit) & all};
    }
    return {};
}

struct Reader {
    const std::vector<Decoded>& program;
    const PartFacts& part;
    const listing::CoreRegisters& core;
    std::map<std::uint32_t, std::size_t> index;
    ProgramFlow flow;

    // The whole address a jump or call goes to, its page bits from PCLATH (or STATUS) when they
    // are known, else from the page it stands in.
    std::optional<std::size_t> TargetOf(std::size_t i, const CoreState& state) const {
        const Roles& roles = flow.roles[i];
        if (!roles.target) {
            return std::nullopt;
        }
        std::uint32_t address = *roles.target;
        if (part.page_words != 0) {
            const std::uint32_t page_bits = WidthMask(core.page.width);
            const std::uint32_t page = (state.page.mask & page_bits) == page_bits
                                           ? state.page.value
                                           : program[i].address / part.page_words;
            address = page * part.page_words + (address % part.page_words);
        }
        const auto it = index.find(address);
        return it == index.end() ? std::nullopt : std::optional(it->second);
    }

    CoreState After(std::size_t i, const CoreState& in) const {
        const Roles& roles = flow.roles[i];
        const std::string_view m = program[i].mnemonic;
        CoreState out = in;
        if (roles.writes && core.bank.width != 0 && Names(roles, core.bank.address, part, in)) {
            out.bank = Written(roles, m, core.bank, in.bank, in);
        }
        if (roles.writes && core.page.width != 0 && Names(roles, core.page.address, part, in)) {
            out.page = Written(roles, m, core.page, in.page, in);
        }
        if (roles.moved_to && *roles.moved_to == core.bank.address) {
            out.bank = {};
        }
        if (roles.literal && !core.load_bank.empty() && m == core.load_bank) {
            out.bank = {WidthMask(core.bank.width), *roles.literal & WidthMask(core.bank.width)};
        }
        if (roles.literal && !core.load_page.empty() && m == core.load_page) {
            out.page = {WidthMask(core.page.width),
                        (*roles.literal >> core.page.low_bit) & WidthMask(core.page.width)};
        }
        if (m == "movlw" && roles.literal) {
            out.w = {0xFF, *roles.literal & 0xFF};
        } else if (!roles.keeps_w) {
            out.w = {};
        }
        return out;
    }

    bool WritesPc(std::size_t i, const CoreState& state) const {
        const Roles& roles = flow.roles[i];
        return roles.writes && Names(roles, core.pcl, part, state);
    }
};

// The instructions a routine entered at `entry` runs before it returns, its calls stepped
// over.
std::set<std::size_t> Body(const Reader& reader, std::size_t entry) {
    std::set<std::size_t> body;
    std::deque<std::size_t> todo{entry};
    const std::size_t size = reader.program.size();
    const CoreState none;
    while (!todo.empty()) {
        const std::size_t i = todo.front();
        todo.pop_front();
        if (i >= size || !body.insert(i).second) {
            continue;
        }
        const Roles& roles = reader.flow.roles[i];
        switch (roles.flow) {
            case Flow::Skip:
                todo.push_back(i + 2);
                [[fallthrough]];
            case Flow::Next:
            case Flow::Call:
                todo.push_back(i + 1);
                break;
            case Flow::Branch:
                todo.push_back(i + 1);
                [[fallthrough]];
            case Flow::Jump:
                if (const auto t = reader.TargetOf(i, none)) {
                    todo.push_back(*t);
                }
                break;
            case Flow::Return:
            case Flow::Lost:
                break;
        }
    }
    return body;
}

}  // namespace

std::vector<std::uint32_t> PossibleBanks(KnownBits bank, std::uint32_t banks) {
    std::vector<std::uint32_t> possible;
    for (std::uint32_t b = 0; b < banks; ++b) {
        if ((b & bank.mask) == (bank.value & bank.mask)) {
            possible.push_back(b);
        }
    }
    return possible;
}

ProgramFlow FollowProgram(const std::vector<Decoded>& program, const PartFacts& part) {
    const listing::CoreRegisters& core = listing::FactsOf(part.family).registers;
    Reader reader{program, part, core, {}, {}};
    const std::size_t size = program.size();
    for (std::size_t i = 0; i < size; ++i) {
        reader.index.emplace(program[i].address, i);
        reader.flow.roles.push_back(RolesOf(program[i], part.family));
    }
    ProgramFlow& flow = reader.flow;
    flow.at.assign(size, std::nullopt);
    flow.target.assign(size, std::nullopt);

    // The routines: every call's target, each with the instructions it runs and whether it
    // (or one it calls) selects a bank or a page.
    const CoreState none;
    std::map<std::size_t, std::set<std::size_t>> bodies;
    for (std::size_t i = 0; i < size; ++i) {
        if (flow.roles[i].flow == Flow::Call) {
            if (const auto t = reader.TargetOf(i, none)) {
                bodies.try_emplace(*t, Body(reader, *t));
            }
        }
    }
    std::map<std::size_t, bool> selects;
    for (const auto& [entry, body] : bodies) {
        bool changes = false;
        for (const std::size_t i : body) {
            const Roles& roles = flow.roles[i];
            changes = changes || roles.flow == Flow::Lost || roles.moved_to == core.bank.address ||
                      (!core.load_bank.empty() && program[i].mnemonic == core.load_bank) ||
                      (!core.load_page.empty() && program[i].mnemonic == core.load_page) ||
                      (roles.writes && (Names(roles, core.bank.address, part, none) ||
                                        Names(roles, core.page.address, part, none)));
        }
        selects[entry] = changes;
    }
    // A routine that calls one that selects, selects.
    for (bool grown = true; grown;) {
        grown = false;
        for (const auto& [entry, body] : bodies) {
            for (const std::size_t i : body) {
                const auto t =
                    flow.roles[i].flow == Flow::Call ? reader.TargetOf(i, none) : std::nullopt;
                if (!selects[entry] && t && selects[*t]) {
                    selects[entry] = grown = true;
                }
            }
        }
    }
    std::map<std::size_t, std::optional<CoreState>> returned;  // by routine entry
    std::map<std::size_t, std::set<std::size_t>> callers;      // call sites by routine entry

    std::deque<std::size_t> todo;
    const auto reach = [&](std::size_t i, const CoreState& state) {
        if (i >= size) {
            return;
        }
        const CoreState joined = flow.at[i] ? CoreState::Join(*flow.at[i], state) : state;
        if (!flow.at[i] || !(*flow.at[i] == joined)) {
            flow.at[i] = joined;
            todo.push_back(i);
        }
    };
    const auto after_call = [&](std::size_t call, std::size_t entry, const CoreState& out) {
        if (!selects[entry]) {
            reach(call + 1, {out.bank, out.page, {}});
        } else if (returned[entry]) {
            reach(call + 1, {returned[entry]->bank, returned[entry]->page, {}});
        }
    };
    const auto run = [&] {
        while (!todo.empty()) {
            const std::size_t i = todo.front();
            todo.pop_front();
            const CoreState in = *flow.at[i];
            const CoreState out = reader.After(i, in);
            const Roles& roles = flow.roles[i];
            const auto target = reader.TargetOf(i, in);
            if (target) {
                flow.target[i] = target;
            }
            // A computed jump (a write to PCL, brw) lands in the table of jumps and returns
            // that follows it, as such tables are written.
            if (reader.WritesPc(i, in) || program[i].mnemonic == "brw") {
                for (std::size_t j = i + 1; j < size && (flow.roles[j].flow == Flow::Jump ||
                                                         flow.roles[j].flow == Flow::Return);
                     ++j) {
                    reach(j, out);
                }
                continue;
            }
            switch (roles.flow) {
                case Flow::Next:
                    reach(i + 1, out);
                    break;
                case Flow::Skip:
                    reach(i + 1, out);
                    reach(i + 2, out);
                    break;
                case Flow::Branch:
                    reach(i + 1, out);
                    [[fallthrough]];
                case Flow::Jump:
                    if (target) {
                        reach(*target, out);
                    }
                    break;
                case Flow::Call:
                    if (target) {
                        callers[*target].insert(i);
                        reach(*target, out);
                        after_call(i, *target, out);
                    } else {
                        // A call into no code of the program (a page not selected, which the
                        // report names) is read as one that returns with the caller's banks.
                        reach(i + 1, {out.bank, out.page, {}});
                    }
                    break;
                case Flow::Return:
                    for (auto& [entry, body] : bodies) {
                        if (!body.contains(i)) {
                            continue;
                        }
                        const CoreState joined =
                            returned[entry] ? CoreState::Join(*returned[entry], out) : out;
                        if (!returned[entry] || !(*returned[entry] == joined)) {
                            returned[entry] = joined;
                            for (const std::size_t call : callers[entry]) {
                                after_call(call, entry, *flow.at[call]);
                            }
                        }
                    }
                    break;
                case Flow::Lost:
                    break;
            }
        }
    };
    const auto at_address = [&](std::uint32_t address) -> std::optional<std::size_t> {
        const auto it = reader.index.find(address);
        return it == reader.index.end() ? std::nullopt : std::optional(it->second);
    };
    const std::uint32_t bank_bits = WidthMask(core.bank.width);
    const std::uint32_t page_bits = WidthMask(core.page.width);
    if (const auto reset = at_address(0)) {
        reach(*reset, {{bank_bits, 0}, {page_bits, 0}, {}});
    }
    run();
    // An interrupt comes between any two instructions: its routine starts with whatever
    // selection any of them left, until that holds still.
    const auto reached_from = [&](std::vector<std::size_t> starts) {
        std::vector<bool> seen(size, false);
        while (!starts.empty()) {
            const std::size_t i = starts.back();
            starts.pop_back();
            if (i >= size || seen[i] || !flow.at[i]) {
                continue;
            }
            seen[i] = true;
            const Roles& roles = flow.roles[i];
            if (flow.target[i] && roles.flow != Flow::Next && roles.flow != Flow::Skip) {
                starts.push_back(*flow.target[i]);
            }
            if (roles.flow == Flow::Next || roles.flow == Flow::Skip ||
                roles.flow == Flow::Branch || roles.flow == Flow::Call) {
                starts.push_back(i + 1);
            }
            if (roles.flow == Flow::Skip) {
                starts.push_back(i + 2);
            }
        }
        return seen;
    };
    // A program that never lets interrupts in has no interrupt routine, whatever stands at
    // the vector.
    bool interrupts = false;
    for (std::size_t i = 0; i < size && core.intcon != 0; ++i) {
        const Roles& roles = flow.roles[i];
        const CoreState at = flow.at[i].value_or(CoreState{});
        const bool sets_enable =
            !roles.bit || (roles.sets_bit &&
                           (*roles.bit == 7 || (part.family == Family::Pic18 && *roles.bit == 6)));
        interrupts = interrupts || roles.moved_to == core.intcon ||
                     (roles.writes && sets_enable && Names(roles, core.intcon, part, at));
    }
    std::vector<std::size_t> vectors;
    for (const std::uint32_t address :
         interrupts ? core.interrupt_vectors : std::span<const std::uint32_t>{}) {
        if (const auto v = at_address(address)) {
            vectors.push_back(*v);
        }
    }
    std::optional<CoreState> interrupted;
    for (int round = 0; round < 8 && !vectors.empty(); ++round) {
        const std::vector<bool> main =
            reached_from(at_address(0) ? std::vector{*at_address(0)} : std::vector<std::size_t>{});
        std::optional<CoreState> entry;
        for (std::size_t i = 0; i < size; ++i) {
            if (main[i]) {
                entry = entry ? CoreState::Join(*entry, *flow.at[i]) : *flow.at[i];
            }
        }
        if (!entry) {
            entry = CoreState{};
        }
        entry->w = {};
        if (interrupted && *interrupted == *entry) {
            break;
        }
        interrupted = entry;
        for (const std::size_t v : vectors) {
            reach(v, *entry);
        }
        run();
    }
    flow.from_reset =
        reached_from(at_address(0) ? std::vector{*at_address(0)} : std::vector<std::size_t>{});
    flow.from_interrupt = reached_from(vectors);
    return std::move(reader.flow);
}

}  // namespace tardimancer::check
