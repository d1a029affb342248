#include "cli/check/instruction_roles.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tardimancer::check {
namespace {

using listing::Family;

// Byte-oriented instructions with a destination: f, d (and a on pic18); d = 1 writes f.
constexpr std::array<std::string_view, 27> kWithDestination{
    "addwf", "andwf", "comf",  "decf",   "decfsz", "incf",   "incfsz", "iorwf",  "movf",
    "rlf",   "rrf",   "subwf", "swapf",  "xorwf",  "addwfc", "subwfb", "subfwb", "rlcf",
    "rrcf",  "rlncf", "rrncf", "dcfsnz", "infsnz", "lslf",   "lsrf",   "asrf",   "decfsnz"};
// Instructions that write f and have no destination: f (and a on pic18).
constexpr std::array<std::string_view, 4> kWritesFile{"movwf", "clrf", "setf", "negf"};
// Bit instructions: f, b (and a on pic18).
constexpr std::array<std::string_view, 5> kBitOps{"bsf", "bcf", "btg", "btfsc", "btfss"};
// Instructions that read f only: f (and a on pic18).
constexpr std::array<std::string_view, 5> kReadsFile{"tstfsz", "cpfseq", "cpfsgt", "cpfslt",
                                                     "mulwf"};
constexpr std::array<std::string_view, 11> kSkips{"decfsz", "incfsz", "btfsc",  "btfss",
                                                  "dcfsnz", "infsnz", "tstfsz", "cpfseq",
                                                  "cpfsgt", "cpfslt", "decfsnz"};
constexpr std::array<std::string_view, 8> kBranches{"bc",  "bnc",  "bz", "bnz",
                                                    "bov", "bnov", "bn", "bnn"};
// What leaves W as it was, beside the instructions above that write f.
constexpr std::array<std::string_view, 14> kKeepW{"nop",    "clrwdt", "sleep", "goto",  "bra",
                                                  "movlb",  "movlp",  "lfsr",  "movff", "tris",
                                                  "option", "call",   "rcall", "movwi"};

template <std::size_t N>
bool In(const std::array<std::string_view, N>& set, std::string_view word) {
    return std::find(set.begin(), set.end(), word) != set.end();
}

std::optional<std::uint32_t> Number(const Decoded& instruction, std::size_t i) {
    return i < instruction.numbers.size() ? instruction.numbers[i] : std::nullopt;
}

}  // namespace

Roles RolesOf(const Decoded& instruction, Family family) {
    const std::string_view m = instruction.mnemonic;
    const bool pic18 = family == Family::Pic18;
    Roles roles;
    // pic18's a operand comes last: 0 names the access bank.
    const auto take_access = [&](std::size_t operands) {
        if (pic18) {
            roles.access =
                instruction.numbers.size() < operands || Number(instruction, operands - 1) == 0U;
        }
    };
    if (In(kWithDestination, m)) {
        roles.file = Number(instruction, 0);
        roles.reads = true;
        roles.writes = Number(instruction, 1).value_or(1) != 0;
        roles.keeps_w = roles.writes;
        take_access(3);
    } else if (In(kWritesFile, m)) {
        roles.file = Number(instruction, 0);
        roles.writes = true;
        roles.reads = m == "negf";
        roles.keeps_w = true;
        take_access(2);
    } else if (In(kBitOps, m)) {
        roles.file = Number(instruction, 0);
        roles.bit = Number(instruction, 1);
        roles.reads = true;
        roles.writes = m == "bsf" || m == "bcf" || m == "btg";
        roles.sets_bit = m == "bsf";
        roles.keeps_w = true;
        take_access(3);
    } else if (In(kReadsFile, m)) {
        roles.file = Number(instruction, 0);
        roles.reads = true;
        roles.keeps_w = m != "mulwf";
        take_access(2);
    } else if (m == "movff") {
        roles.moved_from = Number(instruction, 0);
        roles.moved_to = Number(instruction, 1);
    } else if (m == "movlw" || m == "movlb" || m == "movlp") {
        roles.literal = Number(instruction, 0);
    } else if (m == "movwi") {
        roles.writes_indirect = true;
    }
    roles.keeps_w = roles.keeps_w || In(kKeepW, m);
    if (In(kSkips, m)) {
        roles.flow = Flow::Skip;
    } else if (m == "goto" || m == "bra") {
        roles.flow = Flow::Jump;
        roles.target = Number(instruction, 0);
    } else if (m == "call" || m == "rcall") {
        roles.flow = Flow::Call;
        roles.target = Number(instruction, 0);
    } else if (In(kBranches, m)) {
        roles.flow = Flow::Branch;
        roles.target = Number(instruction, 0);
    } else if (m == "return" || m == "retlw" || m == "retfie") {
        roles.flow = Flow::Return;
    } else if (m == "brw" || m == "callw" || m == "reset") {
        roles.flow = Flow::Lost;
    }
    if ((roles.flow == Flow::Jump || roles.flow == Flow::Call || roles.flow == Flow::Branch) &&
        !roles.target) {
        roles.flow = Flow::Lost;
    }
    return roles;
}

}  // namespace tardimancer::check
