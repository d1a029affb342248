#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tardimancer::check {

// A routine of a file this program wrote, as the file's own lines describe it.
struct OurRoutine {
    std::string name;                   // its entry label
    std::int64_t cycles = 0;            // what its usage line says a call takes
    std::uint32_t label_line = 0;       // the line of the entry label
    std::uint32_t return_line = 0;      // the line of its return ("Fin.")
    std::vector<std::string> counters;  // its requirement lines' registers, outermost first
    // A routine of a W count: the W it is proved with, loaded before the call; `cycles` is
    // then what that many units take, the load included.
    std::optional<int> w_load = std::nullopt;
    // false for a routine whose usage line is gone (its `cycles` then 0), named by its entry.
    bool count_known = true;
};

struct OurFile {
    std::string path;
    std::vector<OurRoutine> routines;
};

// The routines of `text`, when it is a file this program wrote as an include file, in any of
// its languages: each routine's header ("; Generado con ...", "; Generated with ..."), its
// label at the start of a line, its return marked as the routine's end ("Fin.", "End."), its
// counters' requirement lines and its usage line ("; call NAME ; Delay N ciclos"), all as
// the language's texts write them. Nothing when the text holds no such routine. A delay of a
// compact file runs on into the file's shared loop: its code reaches to the loop's return, and
// its counters are the loop's. A routine of a W count is known by its usage line ("; call
// NAME ; W x N ciclos") and proved with W = 1. A routine whose label no longer is the usage
// line's name (renamed) is known by the first label of its lines, its entry; with
// `uncounted_too`, so is one whose usage line is gone.
std::optional<OurFile> ReadOurFile(std::string path, std::string_view text,
                                   bool uncounted_too = false);

}  // namespace tardimancer::check
