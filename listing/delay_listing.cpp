#include "listing/delay_listing.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "listing/cycle_filler.h"
#include "listing/fixed.h"

namespace tardimancer::listing {
namespace {

constexpr std::string_view kRule = ";-------------------------------------------------------------";

std::string Padded(std::string_view text, std::size_t width) {
    std::string field(text);
    if (field.size() < width) {
        field.append(width - field.size(), ' ');
    }
    return field;
}

std::string Register(std::size_t level) {
    return "Vako" + std::to_string(level);
}

std::string Tagged(std::string_view tag) {
    return tag.empty() ? std::string() : " " + std::string(tag);
}

}  // namespace

void DelayListing::WriteHeaders(bool Header, std::int32_t Cycles) {
    if (Header) {
        memo_.ReplaceText(std::string(kRule) + "\r\n");
        const CivilTime now = clock_.now();
        memo_.AppendLine("; Generado con VAKO ver SP  r 1.0  el " + DateText(now, clock_.forms) +
                         " Hs " + TimeText(now, clock_.forms));
        memo_.AppendLine("; Descripcion: Delay " + std::to_string(Cycles) + " ciclos");
        memo_.AppendLine(kRule);
        return;
    }
    memo_.AppendLine(kRule);
    memo_.AppendLine("");
    memo_.AppendLine("");
    memo_.AppendLine("");
    memo_.AppendLine("Requerimientos   ");
    memo_.AppendLine("-----------------");
}

void DelayListing::WriteCode(std::int16_t A, std::int16_t B, std::int16_t C,
                             std::int16_t ExtraCycles, std::int32_t Cycles,
                             std::int16_t InnerCycles) {
    WriteHeaders(true, Cycles);
    if (C != 0) {
        const std::array loops{Loop{C, "(C)", "PLoop0"}, Loop{B, "(B)", "PLoop1"},
                               Loop{A, "(A)", "PLoop2"}};
        WriteRoutine(loops, ExtraCycles, InnerCycles, Cycles);
    } else if (B != 0) {
        const std::array loops{Loop{B, "(B)", "PLoop1"}, Loop{A, "(A)", "PLoop2"}};
        WriteRoutine(loops, ExtraCycles, InnerCycles, Cycles);
    } else if (A != 0) {
        const std::array loops{Loop{A, "", "PLoop0"}};
        WriteRoutine(loops, ExtraCycles, InnerCycles, Cycles);
    } else {
        WriteStraightLine(Cycles);
    }
}

// Register VakoN counts the loop N levels in from the outside; each loop reloads the counter
// of the loop inside it, and its `goto` returns to the head of its own body.
void DelayListing::WriteRoutine(std::span<const Loop> loops, std::int16_t ExtraCycles,
                                std::int16_t InnerCycles, std::int32_t Cycles) {
    const std::size_t innermost = loops.size() - 1;
    for (std::size_t i = 0; i < loops.size(); ++i) {
        const std::string_view label = i == 0 ? "DEMORA" : loops[i - 1].head;
        memo_.AppendLine(Padded(label, 8) + "movlw     ." + Fixed(std::to_string(loops[i].count)) +
                         "      ; 1 set numero de repeticion " + Tagged(loops[i].tag));
        memo_.AppendLine("        movwf     " + Padded(Register(i), 10) + "; 1 |");
    }
    memo_.AppendLine(Padded(loops[innermost].head, 8) + "clrwdt              ; 1 clear watchdog");
    const std::int16_t last_label =
        AddTotCycles(memo_, static_cast<std::int16_t>(InnerCycles - 4), 0);
    for (std::size_t i = loops.size(); i-- > 0;) {
        const std::string operand = Register(i) + (i == innermost ? ", 1  " : ",  1 ");
        memo_.AppendLine("        decfsz    " + operand + "; 1 + (1) es el tiempo 0  ?" +
                         Tagged(loops[i].tag));
        memo_.AppendLine("        goto      " + Padded(loops[i].head, 10) + "; 2 no, loop");
    }
    AddTotCycles(memo_, ExtraCycles, last_label);
    memo_.AppendLine("        return              ; 2+2 Fin.");
    WriteHeaders(false, Cycles);
    for (std::size_t i = 0; i < loops.size(); ++i) {
        // "oe" on the second register is how the listing has always read; users' sources and
        // their diffs rely on the exact text.
        memo_.AppendLine("- Declaracion " + std::string(i == 1 ? "oe " : "de ") + Register(i) +
                         " (registro)");
    }
    memo_.AppendLine("- 1 nivel Stack");
    memo_.AppendLine("");
    memo_.AppendLine("Ejemplo de uso");
    memo_.AppendLine("--------------");
    memo_.AppendLine("call DEMORA      ; Delay " + std::to_string(Cycles) +
                     " ciclos (incluyen  call+return)");
}

void DelayListing::WriteStraightLine(std::int32_t Cycles) {
    // Only counts below 12 reach this shape; the clamp keeps a stray large or very negative
    // count from wrapping into a bogus filler length.
    const auto fill = static_cast<std::int16_t>(
        std::clamp<std::int32_t>(Cycles, 0, std::numeric_limits<std::int16_t>::max()));
    AddTotCycles(memo_, fill, 0);
    WriteHeaders(false, Cycles);
    memo_.AppendLine("- no  ");
    memo_.AppendLine("");
}

}  // namespace tardimancer::listing
