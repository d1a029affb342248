#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "listing/family.h"
#include "listing/listing_file.h"
#include "listing/part_table.h"
#include "request/bad_input.h"
#include "timing/exact_delay.h"

namespace tardimancer::request {

enum class Action { Generate, Help, Version, CheckProgram, VerifyFile };

// What a generate request writes: the listing, or only a step of the road to it.
enum class Print { Listing, Period, Cycles };

// One --delay: the label it asked for, if any, the word as typed (for messages) and the time.
struct DelayWord {
    std::optional<std::string> name;
    std::string text;
    timing::ExactQuantity time;
};

struct Options {
    Action action = Action::Generate;
    Print print = Print::Listing;
    std::optional<std::int32_t> cycles;
    // Read later by the edit fields' own text rules, so kept as typed.
    std::optional<std::string> mhz;
    std::optional<std::string> ms;
    // The exact road.
    std::optional<timing::ExactQuantity> clock;
    std::vector<DelayWord> delays;
    std::vector<DelayWord> unit_delays;  // --delay-w: the name and the unit of each
    bool compact = false;
    timing::Rounding rounding = timing::Rounding::Nearest;
    // The file the routines go into.
    bool include = false;
    std::optional<std::string> name;
    std::vector<std::string> registers;
    listing::Declaration declaration;
    listing::Family family = listing::Family::Midrange;
    const listing::PartFacts* part = nullptr;  // --part: the family, where the counters go
    bool any_count = false;
    bool module = false;
    bool no_clrwdt = false;
    listing::Language language = listing::Language::Spanish;  // of the file's own texts
    bool verify = false;
    std::optional<std::string> output;         // the file that takes what standard output would
    std::optional<std::string> check_program;  // the user's program that --check-program reads
    std::optional<std::string> verify_file;    // the file --verify-file proves
    bool family_given = false;                 // --verify-file: by --family or --part
    std::vector<std::pair<std::string, std::int32_t>> expect;  // --expect NAME=CYCLES
};

// Reads the arguments after the program name.
Options ParseOptions(std::span<const std::string_view> args);

// A requested cycle count: a whole decimal number from 1 to 2147483647.
std::int32_t ParseCycleCount(std::string_view text);

// SOURCE_DATE_EPOCH, when set: a plain non-negative integer of seconds.
std::optional<std::int64_t> ParseSourceDateEpoch(const char* value);

std::string UsageText();

}  // namespace tardimancer::request
