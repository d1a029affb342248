#include "listing/listing_file.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <set>
#include <stdexcept>

#include "listing/columns.h"
#include "listing/counter_placement.h"
#include "listing/engine_writer.h"
#include "listing/cycle_model.h"
#include "listing/header_symbols.h"
#include "listing/module_lines.h"
#include "listing/ram_guard.h"
#include "listing/reserved_names.h"
#include "listing/routine_writer.h"

namespace tardimancer::listing {
namespace {

constexpr std::size_t kMaxLabel = 32;  // what gpasm and MPASM take as one symbol
// Below this a routine cannot exist: the call and the return alone take 4 cycles.
constexpr std::int32_t kCallAndReturn = kRoutineCosts.call_and_return;

bool IsSymbol(std::string_view text) {
    const auto letter = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return !text.empty() && letter(text.front()) &&
           std::all_of(text.begin(), text.end(), [&](char c) { return letter(c) || digit(c); });
}

// A word gpasm reads as its own would make the file fail to assemble (or, as an operand, mean
// something else); `what` says which of the file's names it is.
void CheckNotReserved(std::string_view what, const std::string& name,
                      std::optional<std::size_t> index, RequestPart about) {
    if (const auto kind = ReservedKindOf(name)) {
        throw InvalidRequest(
            std::string(what) + " '" + name + "' is " + std::string(ReservedReason(*kind)), index,
            about);
    }
}

void CheckName(const DelayRequest& delay, std::size_t index) {
    if (!IsSymbol(delay.name)) {
        throw InvalidRequest("a name is letters, digits and _, not starting with a digit", index,
                             RequestPart::Name);
    }
    if (delay.name.size() > kMaxLabel) {
        throw InvalidRequest("a name is at most 32 characters", index, RequestPart::Name);
    }
    CheckNotReserved("the name", delay.name, index, RequestPart::Name);
}

// In one pass with a set, so that a list as long as a command line takes (32,766 names)
// is checked at once.
void CheckRegisters(const std::vector<std::string>& registers) {
    std::set<std::string_view> seen;
    for (const std::string& name : registers) {
        if (!IsSymbol(name) || name.size() > kMaxLabel) {
            throw InvalidRequest(
                "a register is letters, digits and _, not starting with a digit, at most 32 "
                "characters",
                std::nullopt, RequestPart::Registers);
        }
        CheckNotReserved("the register name", name, std::nullopt, RequestPart::Registers);
        if (!seen.insert(name).second) {
            throw InvalidRequest(
                "each loop needs a register of its own: " + name + " is given twice", std::nullopt,
                RequestPart::Registers);
        }
    }
}

// A program for a part includes the part's header, which already defines its registers and bits.
void CheckNotInHeader(std::string_view what, const std::string& name, const PartFacts* part,
                      std::optional<std::size_t> index, RequestPart about) {
    if (part != nullptr && HeaderDefines(*part, name)) {
        throw InvalidRequest(std::string(what) + " '" + name + "' is a symbol of the " +
                                 std::string(part->name) + "'s header (" +
                                 std::string(part->gpasm_name) +
                                 ".inc), which a program for it includes",
                             index, about);
    }
}

std::string SharedLabelRule(const std::string& label) {
    return "two delays of one file, or a delay and a register, use the label " + label +
           ": give each delay its own name";
}

// Two delays of one name would share their every label; that needs no shape to see.
void CheckNamesDiffer(std::span<const DelayRequest> delays) {
    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < delays.size(); ++i) {
        if (!seen.insert(delays[i].name).second) {
            throw InvalidRequest(SharedLabelRule(delays[i].name), i, RequestPart::Name);
        }
    }
}

// An include file or a module: every delay a routine to call, every other line a comment.
bool FileForm(const FileOptions& options) {
    return options.include_form || options.module;
}

// A file makes every delay a called routine, so one too short for that is refused rather than
// written as something else.
void CheckCallable(const DelayRequest& delay, std::size_t index, const FileOptions& options) {
    if (FileForm(options) && delay.cycles < kCallAndReturn) {
        const std::string least = std::to_string(kCallAndReturn);
        throw InvalidRequest("a delay below " + least +
                                 " cycles cannot be a routine to call (the call and the return "
                                 "take " +
                                 least + "): write it in place",
                             index, RequestPart::Count);
    }
}

// A shape is written only under the count it takes, by the equation of routine_shape.h, so a
// fault upstream can never reach a user's firmware as a routine of another count. Each part is
// checked before it is used, so that no shape, however malformed, overflows the sum.
void CheckShape(const DelayRequest& delay) {
    const RoutineShape& shape = delay.shape;
    const auto refuse = [&delay](const std::string& what) {
        throw std::logic_error("the routine given for " + std::to_string(delay.cycles) +
                               " cycles " + what);
    };
    if (shape.counts.empty()) {
        // Straight-line code, or in the include form a called filler: the count is the delay.
        if (shape.extra_cycles != delay.cycles || delay.cycles < 0 ||
            delay.cycles > kLongestStraightLine) {
            refuse("has no loop and " + std::to_string(shape.extra_cycles) +
                   " cycles of filler (straight-line code takes 0 to " +
                   std::to_string(kLongestStraightLine) + ")");
        }
        return;
    }
    const bool parts_fit =
        shape.inner_cycles >= kRoutineCosts.shortest_inner_pass && shape.extra_cycles >= 0 &&
        std::all_of(shape.counts.begin(), shape.counts.end(),
                    [](std::int32_t count) { return count >= 1 && count <= 256; });
    if (!parts_fit) {
        refuse("has a loop of passes outside 1 to 256, an inner pass below " +
               std::to_string(kRoutineCosts.shortest_inner_pass) + " cycles or negative filler");
    }
    const std::optional<std::int32_t> cycles = LoopRoutineCycles(shape);
    if (cycles != delay.cycles) {
        refuse(cycles
                   ? "takes " + std::to_string(*cycles)
                   : "takes more than " + std::to_string(std::numeric_limits<std::int32_t>::max()));
    }
}

// The counters a delay uses: the shared loop's hi and lo, a W count's own and its body's, or
// one for each loop.
std::size_t CountersOf(const DelayRequest& delay) {
    if (delay.engine) {
        return 2;
    }
    if (delay.per_unit) {
        return 1 + delay.per_unit->body.counts.size();
    }
    return delay.shape.counts.size();
}

std::size_t Depth(std::span<const DelayRequest> delays) {
    std::size_t depth = 0;
    for (const DelayRequest& delay : delays) {
        depth = std::max(depth, CountersOf(delay));
    }
    return depth;
}

// A W count's body is written in place, so it must take its unit less what the unit loop
// spends, as CheckShape holds a routine to its count.
void CheckUnitLoop(const DelayRequest& delay) {
    const UnitLoop& loop = *delay.per_unit;
    const std::int32_t body = delay.cycles - kUnitLoopCosts.fixed;
    if (loop.unit != delay.cycles || delay.cycles < kShortestUnit ||
        delay.cycles > kLongestUnit) {
        throw std::logic_error("the W-count routine given for " + std::to_string(delay.cycles) +
                               " cycles a unit has another unit or one out of reach");
    }
    if (loop.body.counts.empty()) {
        if (loop.body.extra_cycles != body || body > kLongestStraightLine) {
            throw std::logic_error("the W-count routine given for " +
                                   std::to_string(delay.cycles) + " cycles has another body");
        }
        return;
    }
    DelayRequest as_routine;
    as_routine.cycles = body + kRoutineCosts.call_and_return;
    as_routine.shape = loop.body;
    CheckShape(as_routine);
}

std::vector<std::string> Registers(std::span<const DelayRequest> delays,
                                   const FileOptions& options) {
    const std::size_t depth = Depth(delays);
    if (options.registers.empty()) {
        std::vector<std::string> registers;
        for (std::size_t i = 0; i < depth; ++i) {
            registers.push_back("Vako" + std::to_string(i));
        }
        return registers;
    }
    if (options.registers.size() < depth) {
        throw InvalidRequest(std::to_string(options.registers.size()) +
                                 " registers given, but a routine of this file has " +
                                 std::to_string(depth) + " loops and needs one for each",
                             std::nullopt, RequestPart::Registers);
    }
    return {options.registers.begin(),
            options.registers.begin() + static_cast<std::ptrdiff_t>(depth)};
}

// A label longer than the assembler's symbols, or one that two routines (or a routine and a
// register) share, would not assemble; both are refused with the delay that brings them.
void CheckLabels(const std::vector<std::vector<std::string>>& labels,
                 const std::vector<std::string>& registers, std::span<const DelayRequest> delays) {
    std::set<std::string> seen(registers.begin(), registers.end());
    for (std::size_t d = 0; d < labels.size(); ++d) {
        std::size_t longest = 0;
        for (const std::string& label : labels[d]) {
            longest = std::max(longest, label.size());
            if (!seen.insert(label).second) {
                throw InvalidRequest(SharedLabelRule(label), d, RequestPart::Name);
            }
        }
        if (longest > kMaxLabel) {
            const std::size_t added = longest - delays[d].name.size();
            throw InvalidRequest("this delay adds up to " + std::to_string(added) +
                                     " characters to its name for its labels, which are at "
                                     "most 32: its name may have at most " +
                                     std::to_string(kMaxLabel - added),
                                 d, RequestPart::Name);
        }
    }
}

// The shared loop's labels never meet a delay's or a register: the delay that brings one is
// refused. `engine` is the last of `labels`.
void CheckEngineLabels(const std::vector<std::vector<std::string>>& labels,
                       const std::vector<std::string>& registers) {
    const std::set<std::string> engine(labels.back().begin(), labels.back().end());
    for (const std::string& name : registers) {
        if (engine.contains(name)) {
            throw InvalidRequest(SharedLabelRule(name), std::nullopt, RequestPart::Registers);
        }
    }
    for (std::size_t d = 0; d + 1 < labels.size(); ++d) {
        for (const std::string& label : labels[d]) {
            if (engine.contains(label)) {
                throw InvalidRequest(SharedLabelRule(label), d, RequestPart::Name);
            }
        }
    }
}

// Every program line that the listing does not mark as code becomes a comment, so the file
// keeps all the listing says and the assembler reads only the routine.
std::string Commented(const ListingLine& line) {
    if (line.code || line.text.starts_with(";")) {
        return line.text;
    }
    return line.text.empty() ? ";" : "; " + line.text;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) {
        joined += (joined.empty() ? "" : ", ") + name;
    }
    return joined;
}

// One declaration for the counters of the whole file: its routines never run at once, so
// they share them.
std::vector<std::string> DeclarationLines(const std::vector<std::string>& registers,
                                          const FileOptions& options) {
    if (registers.empty()) {
        return {};
    }
    const ListingTexts& texts = TextsOf(options.language);
    if (options.declaration.kind == Declaration::Kind::None) {
        return {Filled(texts.file_counters_undeclared, {Joined(registers)})};
    }
    const std::uint32_t address = PlaceCounters(options, registers.size()).first;
    return {texts.file_counters,
            Field("", kLabelWidth) + Field("cblock", kMnemonicWidth) + AddressText(address),
            Field("", kLabelWidth) + Joined(registers), Field("", kLabelWidth) + "endc"};
}

// gplink places a module's code where it likes; a baseline call reaches only the first 256
// words of a page, a rule the linker does not know, and an address the module cannot check.
void CheckModule(const FileOptions& options) {
    if (!options.module) {
        return;
    }
    if (options.family == Family::Baseline) {
        throw InvalidRequest(
            "a baseline routine cannot be a module: gplink may place it past the first 256 words "
            "of a page, where call does not reach (write an include file)",
            std::nullopt, RequestPart::Form);
    }
    if (options.declaration.address) {
        throw InvalidRequest(
            "a module's counters go in the linker's shared section, not at an address (declare "
            "them yourself with none)",
            std::nullopt, RequestPart::Declaration);
    }
    if (options.part != nullptr && !LinkerSharesRam(*options.part)) {
        throw InvalidRequest("gputils' linker script for the " + std::string(options.part->name) +
                                 " has no shared RAM for " +
                                 std::string(SharedSection(options.family)) +
                                 ", so gplink would refuse the module (write an include file)",
                             std::nullopt, RequestPart::Part);
    }
    if (options.declaration.kind == Declaration::Kind::Cblock) {
        // Refuses, before any solving, a part with no RAM every bank reaches for the counters.
        PinnedModuleRam(options.part, 1);
    }
}

Placement PlacementOf(const FileOptions& options) {
    if (options.module) {
        return Placement::Linked;
    }
    if (!options.safety_notes) {
        return Placement::Unstated;
    }
    return options.include_form ? Placement::Included : Placement::Pasted;
}

// The routines that count down the file's counters.
std::vector<std::string> LoopingRoutines(std::span<const DelayRequest> delays) {
    std::vector<std::string> names;
    for (const DelayRequest& delay : delays) {
        if (!delay.shape.counts.empty()) {
            names.push_back(delay.name);
        }
    }
    return names;
}

// The counters' bytes of an include file whose routines guard their placement, as the guards
// against the program's own symbols compare them; nothing for any other file.
std::optional<CounterBytes> GuardedBytes(const FileOptions& options, std::size_t counters,
                                         const std::vector<std::string>& looping) {
    if (PlacementOf(options) != Placement::Included || counters == 0 || looping.empty() ||
        options.declaration.kind != Declaration::Kind::Cblock) {
        return std::nullopt;
    }
    const CounterPlace place = PlaceCounters(options, counters);
    constexpr std::uint32_t kEnhancedBank = 0x80;
    constexpr std::uint32_t kEnhancedCommon = 0x70;
    const bool any_bank =
        options.part != nullptr
            ? !place.bank && options.family != Family::Pic18
            : options.family == Family::Enhanced && place.first % kEnhancedBank >= kEnhancedCommon;
    const std::uint32_t bank_size =
        options.part != nullptr ? options.part->bank_size : kEnhancedBank;
    constexpr std::uint32_t kWholeAddress = 0xFFFF;
    return CounterBytes{place.first, counters, any_bank ? bank_size - 1 : kWholeAddress};
}

// What the requirements add on keeping the program and an interrupt off the counters: the
// bytes themselves where the file guards them, and on PIC18 the extended instruction set.
std::vector<std::string> KeepOffNotes(const FileOptions& options,
                                      const std::optional<CounterBytes>& guarded,
                                      const std::vector<std::string>& looping,
                                      const ListingTexts& texts) {
    std::vector<std::string> notes;
    if (PlacementOf(options) == Placement::Unstated || looping.empty()) {
        return notes;
    }
    if (guarded) {
        notes = InterruptByteNotes(*guarded, looping.front(), texts);
    }
    if (options.family == Family::Pic18 &&
        !(options.module && options.declaration.kind == Declaration::Kind::None)) {
        const std::vector<std::string> xinst = ExtendedSetNotes(options.part, texts);
        notes.insert(notes.end(), xinst.begin(), xinst.end());
    }
    return notes;
}

}  // namespace

std::optional<std::int32_t> LoopRoutineCycles(const RoutineShape& shape) {
    // Below 2^31 before each step, so no product reaches 2^40.
    constexpr std::int64_t kLongest = std::numeric_limits<std::int32_t>::max();
    std::int64_t cycles = shape.inner_cycles;
    for (std::size_t i = shape.counts.size(); i-- > 0 && cycles <= kLongest;) {
        cycles = cycles * shape.counts[i] + (i == 0 ? 0 : kRoutineCosts.loop_overhead);
    }
    cycles += std::int64_t{shape.extra_cycles} + kRoutineCosts.call_overhead;
    if (cycles > kLongest) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(cycles);
}

std::vector<std::string> FileRegisters(std::span<const DelayRequest> delays,
                                       const FileOptions& options) {
    return Registers(delays, options);
}

void CheckRequests(std::span<const DelayRequest> delays, const FileOptions& options) {
    CheckModule(options);
    for (std::size_t i = 0; i < delays.size(); ++i) {
        CheckName(delays[i], i);
        CheckCallable(delays[i], i, options);
    }
    CheckNamesDiffer(delays);
    CheckRegisters(options.registers);
    for (std::size_t i = 0; i < delays.size(); ++i) {
        CheckNotInHeader("the name", delays[i].name, options.part, i, RequestPart::Name);
    }
    for (const std::string& name : options.registers) {
        CheckNotInHeader("the register name", name, options.part, std::nullopt,
                         RequestPart::Registers);
    }
}

std::string ListingText(std::span<const DelayRequest> delays, const FileOptions& options,
                        const HeaderClock& clock) {
    CheckRequests(delays, options);
    const std::vector<std::string> registers = Registers(delays, options);
    const FamilyFacts& family = FactsOf(options.family);
    const ListingTexts& texts = TextsOf(options.language);
    const bool declared = options.declaration.kind == Declaration::Kind::Cblock;
    // Placed before any routine is written, so a declaration the part refuses stops the file.
    // The linker places a module's counters.
    const std::optional<std::uint32_t> pinned =
        options.module && declared ? PinnedModuleRam(options.part, registers.size())
                                   : std::nullopt;
    std::optional<std::vector<std::string>> counter_notes =
        options.module
            ? std::optional(ModuleCounterNotes(options.family, declared, pinned, registers.size(),
                                              texts))
            : CounterNotes(options, registers.size());
    const std::vector<std::string> looping = LoopingRoutines(delays);
    const std::optional<CounterBytes> guarded = GuardedBytes(options, registers.size(), looping);
    if (const std::vector<std::string> more = KeepOffNotes(options, guarded, looping, texts);
        !more.empty()) {
        if (!counter_notes) {
            counter_notes.emplace();
            // The family's own line on its counters, which these notes would stand in for.
            const std::vector<std::string> with = FamilyNotes(options.family, texts, true);
            if (with.size() > FamilyNotes(options.family, texts, false).size()) {
                counter_notes->push_back(with.front());
            }
        }
        counter_notes->insert(counter_notes->end(), more.begin(), more.end());
    }

    std::vector<RoutineListing> listings;
    std::vector<std::vector<std::string>> labels;
    const RoutineContext context{options.clear_watchdog, PlacementOf(options), options.language};
    std::vector<std::string> names;
    std::vector<std::string> engine_callers;
    const std::optional<std::span<const std::string>> counter_span =
        counter_notes ? std::optional(std::span<const std::string>(*counter_notes))
                      : std::nullopt;
    for (const DelayRequest& delay : delays) {
        if (delay.engine) {
            const EngineCallRequest request{family,       delay.name,     registers,
                                            delay.cycles, *delay.engine, delay.notes,
                                            counter_span};
            listings.push_back(WriteEngineCall(request, clock, context));
            engine_callers.push_back(delay.name);
        } else if (delay.per_unit) {
            CheckUnitLoop(delay);
            const UnitLoopRequest request{family,          delay.name,  registers,
                                          *delay.per_unit, delay.notes, counter_span};
            listings.push_back(WriteUnitLoop(request, clock, context));
        } else {
            CheckShape(delay);
            RoutineRequest request{family,       delay.name,  registers,  FileForm(options),
                                   delay.cycles, delay.shape, delay.notes};
            if (counter_notes) {
                // A routine without loops uses no counter, so nothing is said of where they
                // are.
                request.counter_notes = delay.shape.counts.empty()
                                            ? std::span<const std::string>()
                                            : std::span<const std::string>(*counter_notes);
            }
            listings.push_back(WriteRoutine(request, clock, context));
        }
        labels.push_back(listings.back().labels);
        if (guarded && !delay.shape.counts.empty()) {
            for (const std::string& constant : GuardConstants(delay.name)) {
                labels.back().push_back(constant);
            }
        }
        names.push_back(delay.name);
    }
    if (!engine_callers.empty()) {
        listings.push_back(
            WriteEngine({family, registers, engine_callers, counter_span}, clock, context));
    }
    CheckLabels(labels, registers, delays);
    if (!engine_callers.empty()) {
        // The shared loop's labels are checked against every delay's, as one more routine.
        std::vector<std::vector<std::string>> all = labels;
        all.push_back(listings.back().labels);
        CheckEngineLabels(all, registers);
    }

    std::string text;
    const auto add = [&text](const std::string& line) { text.append(line).append("\r\n"); };
    const std::vector<std::string> head =
        options.module ? ModuleHeadLines(options.family, names, registers, declared, pinned, texts)
        : options.include_form ? DeclarationLines(registers, options)
                               : std::vector<std::string>();
    for (const std::string& line : head) {
        add(line);
    }
    if (guarded) {
        for (const std::string& line : CollisionGuardLines(*guarded, looping, texts)) {
            add(line);
        }
    }
    for (const RoutineListing& listing : listings) {
        for (const ListingLine& line : listing.lines) {
            add(FileForm(options) ? Commented(line) : line.text);
        }
    }
    if (options.module) {
        add(Field("", kLabelWidth) + "end");  // a source of its own, where an include file is not
    }
    return text;
}

}  // namespace tardimancer::listing
