#include "tests/support/pic_interpreter.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <stdexcept>

#include "listing/texts.h"

namespace tardimancer::testing {
namespace {

// Far more than any routine needs (one of 2^31 cycles takes a few thousand steps, stepwise
// tests a few hundred thousand): beyond it a loop runs away.
constexpr std::int64_t kStepLimit = std::int64_t{1} << 25;
constexpr std::string_view kRule = ";-----";

// The text a header line of some language opens with: its pattern up to the first value.
std::string Opening(listing::Text pattern) {
    const std::string_view text = pattern.view();
    return "; " + std::string(text.substr(0, text.find('{')));
}

// Whether `line` opens with that text in one of the files' languages; then what follows it.
std::optional<std::string_view> AfterOpening(std::string_view line,
                                             listing::Text listing::ListingTexts::*text) {
    for (std::size_t i = 0; i < listing::kLanguageCount; ++i) {
        const std::string opening =
            Opening(listing::TextsOf(static_cast<listing::Language>(i)).*text);
        if (line.starts_with(opening)) {
            return line.substr(opening.size());
        }
    }
    return std::nullopt;
}

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Label, mnemonic (lower case) and operands of one line, the comment dropped.
struct Words {
    std::string label;
    std::string mnemonic;
    std::vector<std::string> operands;
};

Words Split(std::string_view line) {
    line = line.substr(0, line.find(';'));
    Words words;
    if (!line.empty() && line.front() != ' ' && line.front() != '\t') {
        const std::size_t end = std::min(line.find_first_of(" \t"), line.size());
        words.label = std::string(line.substr(0, end));
        if (words.label.ends_with(':')) {
            words.label.pop_back();
        }
        line.remove_prefix(end);
    }
    line = Trimmed(line);
    const std::size_t end = std::min(line.find_first_of(" \t"), line.size());
    for (const char c : line.substr(0, end)) {
        words.mnemonic.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    std::string_view rest = Trimmed(line.substr(end));
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        words.operands.emplace_back(Trimmed(rest.substr(0, comma)));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return words;
}

int Number(const std::string& text, const std::string& line) {
    const bool hex = text.starts_with("0x") || text.starts_with("0X");
    const bool decimal = text.starts_with(".");
    const std::string_view digits = std::string_view(text).substr(hex ? 2 : decimal ? 1 : 0);
    int value = -1;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
    if ((!hex && !decimal) || digits.empty() || error != std::errc() ||
        end != digits.data() + digits.size()) {
        throw std::invalid_argument("not a literal the listing writes (.N or 0xNN): " + line);
    }
    return value;
}

[[noreturn]] void Unreadable(const std::string& why, std::string_view line) {
    throw std::invalid_argument(why + ": " + std::string(line));
}

}  // namespace

PicProgram::PicProgram(const std::vector<std::string>& lines, listing::Family family)
    : cost_(listing::CyclesOf(family)) {
    const bool pic18 = family == listing::Family::Pic18;
    std::vector<std::string> jump_labels;
    bool in_cblock = false;
    for (const std::string& line : lines) {
        const Words w = Split(line);
        if (in_cblock) {
            in_cblock = w.mnemonic != "endc" && !(w.label == "endc" && w.mnemonic.empty());
            continue;
        }
        if (!w.label.empty()) {
            if (!labels_.emplace(w.label, code_.size()).second) {
                Unreadable("a label defined twice", line);
            }
        }
        if (w.mnemonic.empty()) {
            continue;
        }
        if (w.mnemonic == "cblock") {
            in_cblock = true;
            continue;
        }
        // The assembler's own conditions (an include file's page guards) take no word and no
        // cycle; their error stops the assembly, never the program.
        if (w.mnemonic == "if" || w.mnemonic == "else" || w.mnemonic == "endif" ||
            w.mnemonic == "error" || w.mnemonic == "messg") {
            continue;
        }
        const std::size_t n = w.operands.size();
        // pic18 names the bank of a file register as a last operand: 0, the access bank.
        const auto access_fits = [&](std::size_t plain) {
            return n == plain || (pic18 && n == plain + 1 && w.operands.back() == "0");
        };
        Instruction in;
        const auto is = [&in](Op op, int cycles) {
            in.op = op;
            in.cycles = cycles;
        };
        std::string target;
        if (w.mnemonic == "movlw" && n == 1) {
            is(Op::Movlw, cost_.movlw);
            in.value = Number(w.operands[0], line);
            if (in.value < 0 || in.value > 256) {
                Unreadable("a literal beyond 8 bits", line);
            }
            in.value %= 256;  // the assembler keeps the low eight bits of .256
        } else if (w.mnemonic == "movwf" && access_fits(1)) {
            is(Op::Movwf, cost_.movwf);
            in.reg = RegisterIndex(w.operands[0]);
        } else if (w.mnemonic == "decfsz" && n >= 2 && access_fits(2)) {
            is(Op::Decfsz, cost_.decfsz);
            in.reg = RegisterIndex(w.operands[0]);
            const std::string& d = w.operands[1];
            if (d != "1" && d != "0" && d != "f" && d != "w") {
                Unreadable("decfsz takes the destination 1 (f) or 0 (w)", line);
            }
            in.to_file = d == "1" || d == "f";
        } else if ((w.mnemonic == "goto" || (pic18 && w.mnemonic == "bra")) && n == 1) {
            is(Op::Jump, cost_.jump);
            in.words = pic18 && w.mnemonic == "goto" ? 2 : 1;
            target = w.operands[0];
        } else if ((w.mnemonic == "return" && family != listing::Family::Baseline &&
                    (n == 0 || (pic18 && n == 1 && w.operands[0] == "0"))) ||
                   (w.mnemonic == "retlw" && n == 1)) {
            is(Op::Return, cost_.ret);
        } else if (w.mnemonic == "clrwdt" && n == 0) {
            is(Op::Clrwdt, cost_.clrwdt);
        } else if (w.mnemonic == "nop" && n == 0) {
            is(Op::Nop, cost_.nop);
        } else {
            Unreadable("an instruction this interpreter does not know on this family", line);
        }
        in.text = line;
        code_.push_back(in);
        jump_labels.push_back(target);
    }
    for (std::size_t i = 0; i < code_.size(); ++i) {
        if (code_[i].op == Op::Jump) {
            const auto it = labels_.find(jump_labels[i]);
            if (it == labels_.end()) {
                Unreadable("a jump to no label", code_[i].text);
            }
            code_[i].target = it->second;
        }
    }
    MarkSimpleLoops();
}

int PicProgram::RegisterIndex(const std::string& name) {
    const auto it = std::find(registers_.begin(), registers_.end(), name);
    if (it != registers_.end()) {
        return static_cast<int>(it - registers_.begin());
    }
    registers_.push_back(name);
    return static_cast<int>(registers_.size() - 1);
}

// A loop the runner may finish at once: a backward jump reached only from the decfsz before
// it, that decfsz's register touched nowhere else in the loop, and nothing in the loop that
// leaves it but that decfsz's skip.
void PicProgram::MarkSimpleLoops() {
    std::vector<bool> targeted(code_.size() + 1, false);
    for (const Instruction& in : code_) {
        if (in.op == Op::Jump) {
            targeted[in.target] = true;
        }
    }
    for (std::size_t j = 1; j < code_.size(); ++j) {
        Instruction& jump = code_[j];
        const Instruction& counter = code_[j - 1];
        if (jump.op != Op::Jump || jump.target > j || targeted[j] || counter.op != Op::Decfsz ||
            !counter.to_file) {
            continue;
        }
        bool simple = true;
        for (std::size_t k = jump.target; k + 1 < j && simple; ++k) {
            const Instruction& in = code_[k];
            simple = in.reg != counter.reg && in.op != Op::Return &&
                     (in.op != Op::Jump || (in.target >= jump.target && in.target <= j));
        }
        jump.simple_loop = simple;
    }
}

PicProgram::Run PicProgram::From(std::size_t pc, std::int64_t cycles, int w) const {
    std::vector<int> regs(registers_.size(), -1);  // -1: never written
    struct Arrival {
        std::vector<int> regs;
        int w;
        std::int64_t cycles;
    };
    std::vector<std::optional<Arrival>> last_arrival(code_.size());
    const auto read = [](int value, const Instruction& in, const char* what) {
        if (value < 0) {
            throw std::runtime_error(std::string("reads ") + what +
                                     " before writing it: " + in.text);
        }
        return value;
    };
    for (std::int64_t steps = 0; pc < code_.size(); ++steps) {
        const Instruction& in = code_[pc];
        if (steps > kStepLimit) {
            throw std::runtime_error("runs away: no return after 2^25 steps");
        }
        switch (in.op) {
            case Op::Movlw:
                w = in.value;
                break;
            case Op::Movwf:
                regs[static_cast<std::size_t>(in.reg)] = read(w, in, "W");
                break;
            case Op::Decfsz: {
                int& reg = regs[static_cast<std::size_t>(in.reg)];
                const int value = (read(reg, in, "its register") + 255) % 256;
                (in.to_file ? reg : w) = value;
                if (value == 0) {
                    const bool two_words = pc + 1 < code_.size() && code_[pc + 1].words == 2;
                    cycles += two_words ? cost_.decfsz_skip_two : cost_.decfsz_skip;
                    if (pc + 1 < code_.size()) {
                        last_arrival[pc + 1].reset();  // the loop it closes is over
                    }
                    pc += 2;
                    continue;
                }
                break;
            }
            case Op::Jump: {
                cycles += in.cycles;
                if (in.simple_loop && !stepwise_) {
                    const auto r = static_cast<std::size_t>(code_[pc - 1].reg);
                    auto& last = last_arrival[pc];
                    const auto same_but_counter = [&] {
                        for (std::size_t i = 0; i < regs.size(); ++i) {
                            if (i != r && regs[i] != last->regs[i]) {
                                return false;
                            }
                        }
                        return last->w == w && last->regs[r] == regs[r] + 1;
                    };
                    if (last && same_but_counter()) {
                        // Every pass left goes as the last one did, until the counter is 1.
                        cycles += (regs[r] - 1) * (cycles - last->cycles);
                        regs[r] = 1;
                        last.reset();
                    } else {
                        last = Arrival{regs, w, cycles};
                    }
                }
                pc = in.target;
                continue;
            }
            case Op::Return:
                return {cycles + in.cycles, true};
            case Op::Clrwdt:
            case Op::Nop:
                break;
        }
        cycles += in.cycles;
        ++pc;
    }
    return {cycles, false};
}

PicProgram::Run PicProgram::Call(std::string_view entry) const {
    const auto it = labels_.find(entry);
    if (it == labels_.end()) {
        throw std::invalid_argument("no label " + std::string(entry));
    }
    return From(it->second, cost_.call);
}

PicProgram::Run PicProgram::CallWithW(std::string_view entry, int w) const {
    const auto it = labels_.find(entry);
    if (it == labels_.end()) {
        throw std::invalid_argument("no label " + std::string(entry));
    }
    return From(it->second, cost_.movlw + cost_.call, w % 256);
}

PicProgram::Run PicProgram::InPlace() const {
    return From(0, 0);
}

std::vector<ListedRoutine> ListedRoutines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string line(text.substr(0, end));
        if (line.ends_with('\r')) {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    std::vector<ListedRoutine> routines;
    std::size_t i = 0;
    const auto rule_at = [&lines](std::size_t k) {
        return k < lines.size() && lines[k].starts_with(kRule);
    };
    while (i < lines.size()) {
        if (!rule_at(i) || i + 1 >= lines.size() ||
            !AfterOpening(lines[i + 1], &listing::ListingTexts::generated)) {
            ++i;
            continue;
        }
        ListedRoutine routine;
        for (++i; i < lines.size() && !rule_at(i); ++i) {
            if (const auto rest = AfterOpening(lines[i], &listing::ListingTexts::description)) {
                std::int64_t n = 0;
                if (std::from_chars(rest->data(), rest->data() + rest->size(), n).ec ==
                    std::errc()) {
                    routine.described_cycles = n;
                }
            }
        }
        for (++i; i < lines.size() && !rule_at(i); ++i) {
            if (!lines[i].starts_with(";")) {
                routine.code.push_back(lines[i]);
            }
        }
        routines.push_back(std::move(routine));
    }
    return routines;
}

std::vector<std::string> AllCode(const std::vector<ListedRoutine>& routines) {
    std::vector<std::string> code;
    for (const ListedRoutine& routine : routines) {
        code.insert(code.end(), routine.code.begin(), routine.code.end());
    }
    return code;
}

}  // namespace tardimancer::testing
