#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "listing/engine_call.h"
#include "listing/family.h"
#include "listing/header_clock.h"
#include "listing/part_table.h"
#include "listing/routine_shape.h"
#include "listing/texts.h"

namespace tardimancer::listing {

// The label a routine gets when the user names none. Its other labels are then the window's
// (PLoop0.., VakoL1..); any other name derives them from itself.
inline constexpr std::string_view kDefaultName = "DEMORA";

// The whole text of the window's memo, and of a lone listing on the command line, when no
// routine takes the count.
inline constexpr std::string_view kRefusal = "Sorry! Can't help!";

// One delay of a file: the routine's label, the count the solver was asked for, the shape it
// found for it, and lines the header block carries after the description line (each written
// as "; " and the line).
//
// In an include file or a module a delay may instead run the file's shared loop (`engine`,
// set in place of the shape), or be a routine of a W count (`per_unit`, whose unit `cycles`
// then is).
struct DelayRequest {
    std::string name{kDefaultName};
    std::int32_t cycles = 0;
    RoutineShape shape;
    std::vector<std::string> notes;
    std::optional<EngineCall> engine = std::nullopt;
    std::optional<UnitLoop> per_unit = std::nullopt;
};

// How the counters of an include file are declared.
struct Declaration {
    enum class Kind { Cblock, None };
    Kind kind = Kind::Cblock;
    std::optional<std::uint32_t> address;  // of the cblock; the family's default when empty
};

struct FileOptions {
    Family family = Family::Midrange;
    // false: the text the window's memo holds, listing after listing. true: an include file
    // that gpasm assembles as it stands, every line of the listing that is not code kept as a
    // comment, every delay a routine to call.
    bool include_form = false;
    // The counters, outermost loop first, shared by every routine of the file. Empty: Vako0,
    // Vako1, ... as many as the deepest routine needs.
    std::vector<std::string> registers;
    Declaration declaration;  // read in the include and module forms only
    // The part the file is for, if named: its family is `family`. It places the counters
    // where every bank reaches them, checks a declared address, and states the caller's duty.
    const PartFacts* part = nullptr;
    // false: nop in place of every clrwdt, in the same cycle, for a program that runs the
    // watchdog itself.
    bool clear_watchdog = true;
    // The notes on program memory pages, the watchdog and interrupts, and in an include file the
    // guards of each routine's placement. A module always has them; elsewhere they are asked
    // for, and without them the text is the window's.
    bool safety_notes = false;
    // A relocatable module for gpasm's object mode and gplink instead of a file to include:
    // written as the include file is, with the routines' labels global, their code in a code
    // section and the counters in the family's shared section (extern with Declaration::None).
    bool module = false;
    // The language of every comment, note and gpasm message the file carries.
    Language language = Language::Spanish;
};

// What of a request a rule is about: a delay's count or name, the counters (their names and
// number), where they are declared, the part, or the form of the file.
enum class RequestPart { Count, Name, Registers, Declaration, Part, Form };

// A request the writer cannot turn into correct source. what() is one line stating the rule
// that was broken; request() names the delay it concerns (its index in the span), if one, and
// about() what of it or of the file.
class InvalidRequest : public std::invalid_argument {
  public:
    InvalidRequest(const std::string& rule, std::optional<std::size_t> request, RequestPart about)
        : std::invalid_argument(rule), request_(request), about_(about) {}
    std::optional<std::size_t> request() const { return request_; }
    RequestPart about() const { return about_; }

  private:
    std::optional<std::size_t> request_;
    RequestPart about_;
};

// The checks that need no shape: names (two delays of one name among them), register names,
// counts a file cannot call, what a module cannot be. Lets a caller refuse bad input before
// it spends time solving. Throws InvalidRequest.
void CheckRequests(std::span<const DelayRequest> delays, const FileOptions& options);

// What a routine of loops (`shape.counts` not empty, each 1 to 256) takes, the call and the
// return included, by the equation of RoutineShape; nothing past 2^31 - 1 cycles.
std::optional<std::int32_t> LoopRoutineCycles(const RoutineShape& shape);

// The counters the routines of the file share, outermost loop first: the given registers or
// Vako0, Vako1, ..., as many as the deepest routine has loops. Throws InvalidRequest when
// fewer registers are given than that.
std::vector<std::string> FileRegisters(std::span<const DelayRequest> delays,
                                       const FileOptions& options);

// The whole text, every line ended by CR LF. Runs CheckRequests and the checks that need the
// shapes (enough registers, every label of the file unique). Throws InvalidRequest; throws
// std::logic_error for a shape that does not take its request's count (a fault of the caller,
// never written).
std::string ListingText(std::span<const DelayRequest> delays, const FileOptions& options,
                        const HeaderClock& clock);

}  // namespace tardimancer::listing
