// Arbitrary command lines for the whole command, and arbitrary clock and delay texts for the
// exact road. Nothing may crash; every complaint is one line with no control character in it;
// the status is one of those --help documents and goes with its output; every count the exact
// road prints agrees with a rational computation written here independently of it; and every
// routine of every listing and include file runs, in the tests' instruction interpreter, for
// exactly the count of its delay.
//
// The first byte picks the mode; the rest splits at NUL bytes into the words.

#include <boost/multiprecision/cpp_int.hpp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_run.h"
#include "listing/engine_writer.h"
#include "request/delay_requests.h"
#include "request/request_options.h"
#include "tests/support/pic_interpreter.h"

namespace {

using boost::multiprecision::cpp_int;
namespace cli = tardimancer::cli;
namespace request = tardimancer::request;

[[noreturn]] void Fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "cli_fuzz: %s: \"%.*s\"\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome RunCommand(const std::vector<std::string>& words) {
    const std::vector<std::string_view> args(words.begin(), words.end());
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::Run(
        args,
        [](const char* name) -> const char* {
            return std::string_view(name) == "SOURCE_DATE_EPOCH" ? "920815509" : nullptr;
        },
        out, err);
    return {status, out.str(), err.str()};
}

void CheckOneLine(const std::string& err) {
    if (err.empty() || err.back() != '\n') {
        Fail("a complaint that is not one ended line", err);
    }
    for (std::size_t i = 0; i + 1 < err.size(); ++i) {
        const auto c = static_cast<unsigned char>(err[i]);
        if (c < 0x20 || c == 0x7F) {
            Fail("a control character in a complaint", err);
        }
    }
}

void CheckOutcome(const Outcome& o) {
    switch (o.status) {
        case request::kExitListing:
            if (o.out.empty() || !o.err.empty()) {
                Fail("success without output, or with a complaint", o.err);
            }
            return;
        case request::kExitRefused:
            if (o.out == "Sorry! Can't help!" && o.err.empty()) {
                return;
            }
            [[fallthrough]];
        case request::kExitFault:
        case request::kExitBadInput:
            if (!o.out.empty()) {
                Fail("output written with a failure status", o.out);
            }
            CheckOneLine(o.err);
            return;
        case request::kExitUnfinished:
            Fail("out of memory or a fault inside the program", o.err);
        default:
            Fail("an undocumented exit status", o.err);
    }
}

// The routines of a listing the command wrote, run in the interpreter: each takes the count its
// delay asked for, from the call to the return (below 12 cycles in the memo's form, in place),
// and says so in its description line. In an include file or a module every routine is
// called, and the file is one program: with --compact the delays the shared loop serves jump
// into it, and a --delay-w routine takes W times its unit.
void CheckListing(const std::vector<std::string>& words, const std::string& text) {
    const std::vector<std::string_view> args(words.begin(), words.end());
    const request::Options options = request::ParseOptions(args);
    if (options.action != request::Action::Generate || options.print != request::Print::Listing) {
        return;
    }
    const request::DelayRequests delays = request::CountDelays(options);
    auto routines = tardimancer::testing::ListedRoutines(text);
    // A compact file's shared loop follows its delays, a routine of no count of its own.
    const bool engine = options.compact && !routines.empty() && !routines.back().code.empty() &&
                        routines.back().code.front().starts_with(tardimancer::listing::kEnginePrefix);
    if (routines.size() != delays.requests.size() + (engine ? 1 : 0)) {
        Fail("a listing whose routines are not its delays", text);
    }
    try {
        const auto file_code = tardimancer::testing::AllCode(routines);
        for (std::size_t i = 0; i < delays.requests.size(); ++i) {
            const tardimancer::listing::DelayRequest& delay = delays.requests[i];
            if (delays.per_unit[i]) {
                // W units of the unit's count, from the load of W to the instruction after
                // the call, at the edges of W and inside.
                const tardimancer::testing::PicProgram program(file_code, options.family);
                for (const int w : {1, 2, 77, 255, 0}) {
                    const auto run = program.CallWithW(delay.name, w);
                    if (!run.returned || run.cycles != std::int64_t{delay.cycles} * (w == 0 ? 256 : w)) {
                        Fail("a W-count routine that takes another count", text);
                    }
                }
                continue;
            }
            if (routines[i].described_cycles != delay.cycles) {
                Fail("a description line with another count", text);
            }
            // An include file and a module are programs to call; the memo's form writes short
            // counts in place.
            const bool file_form = options.include || options.module;
            const tardimancer::testing::PicProgram program(file_form ? file_code : routines[i].code,
                                                           options.family);
            const bool in_place = !file_form && delay.cycles < 12;
            const auto run = in_place ? program.InPlace() : program.Call(delay.name);
            if (run.returned == in_place || run.cycles != delay.cycles) {
                Fail(run.returned == in_place ? "a routine that ends otherwise than its form says"
                                              : "a routine that takes another count",
                     std::to_string(delay.cycles) + " requested, " + std::to_string(run.cycles) +
                         " run: " + text);
            }
        }
    } catch (const std::exception& e) {
        Fail(e.what(), text);
    }
}

// The exact road's texts read again, by a second hand: a whole number of the unit's tenths
// powers, as numerator and denominator of integers.
struct Fraction {
    cpp_int numerator;
    cpp_int denominator;
};

cpp_int TenTo(int n) {
    cpp_int p = 1;
    for (int i = 0; i < n; ++i) {
        p *= 10;
    }
    return p;
}

std::optional<Fraction> ReadQuantity(std::string_view text,
                                     const std::vector<std::pair<std::string_view, int>>& units) {
    std::size_t i = 0;
    std::string digits;
    int fraction_digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        digits += text[i++];
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            digits += text[i++];
            ++fraction_digits;
        }
        if (fraction_digits == 0) {
            return std::nullopt;
        }
    }
    if (digits.size() > 30) {
        return std::nullopt;
    }
    std::string_view unit = text.substr(i);
    if (unit.starts_with(' ')) {
        unit.remove_prefix(1);
    }
    for (const auto& [name, exponent] : units) {
        if (unit == name) {
            cpp_int value = 0;
            for (const char digit : digits) {
                value = value * 10 + (digit - '0');
            }
            Fraction f{value, TenTo(fraction_digits)};
            if (exponent >= 0) {
                f.numerator *= TenTo(exponent);
            } else {
                f.denominator *= TenTo(-exponent);
            }
            return f;
        }
    }
    return std::nullopt;
}

void CheckExactRoad(const std::vector<std::string>& words) {
    const std::string clock = words.size() > 0 ? words[0] : "";
    const std::string delay = words.size() > 1 ? words[1] : "";
    const std::string rounding = words.size() > 2 && words[2] == "up"     ? "up"
                                 : words.size() > 2 && words[2] == "down" ? "down"
                                                                          : "nearest";
    const Outcome o =
        RunCommand({"--clock", clock, "--delay", delay, "--round", rounding, "--print", "cycles"});
    CheckOutcome(o);

    const auto f = ReadQuantity(clock, {{"Hz", 0}, {"kHz", 3}, {"MHz", 6}});
    const auto t =
        ReadQuantity(delay, {{"s", 0}, {"ms", -3}, {"us", -6}, {"ns", -9}, {"cycles", 0}});
    // A value-taking option's value may not look like an option, and a '=' names the delay.
    const bool usable = !clock.starts_with("--") && !delay.starts_with("--") &&
                        delay.find('=') == std::string::npos;
    if (!f || !t || !usable) {
        if (o.status == request::kExitListing && usable) {
            Fail("a text the second reader refuses was taken", clock + " / " + delay);
        }
        return;
    }
    const bool in_cycles = delay.ends_with("cycles");
    const cpp_int num = in_cycles ? t->numerator : t->numerator * f->numerator;
    const cpp_int den = in_cycles ? t->denominator : t->denominator * f->denominator * 4;
    const cpp_int count = rounding == "up"     ? cpp_int((num + den - 1) / den)
                          : rounding == "down" ? cpp_int(num / den)
                                               : cpp_int((2 * num + den) / (2 * den));
    if (count < 1 || count > 2147483647) {
        if (o.status != request::kExitBadInput) {
            Fail("a count outside the range was not bad input", clock + " / " + delay);
        }
        return;
    }
    if (o.status != request::kExitListing || o.out != count.str() + "\n") {
        Fail("the count disagrees with the rational computation", clock + " / " + delay);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    std::vector<std::string> words(1);
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0) {
            words.emplace_back();
        } else {
            words.back() += static_cast<char>(data[i]);
        }
    }
    // Long enough for several delays with every file option; each run stays cheap.
    if (words.size() > 64) {
        return 0;
    }
    // --output would write files wherever its arbitrary value points: its tests are the
    // unit tests', in folders of their own.
    for (const std::string& word : words) {
        if (word == "--output" || word.starts_with("--output=")) {
            return 0;
        }
    }
    if (data[0] % 2 == 0) {
        const Outcome o = RunCommand(words);
        CheckOutcome(o);
        if (o.status == request::kExitListing) {
            CheckListing(words, o.out);
        }
    } else {
        CheckExactRoad(words);
    }
    return 0;
}
