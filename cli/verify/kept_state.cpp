#include "cli/verify/kept_state.h"

#include <array>
#include <string_view>

namespace tardimancer::verify {
namespace {

struct KeptName {
    std::string_view name;
    std::uint8_t mask;
};

// STATUS bits 4 and 3 are TO and PD outside PIC18 (where they live in RCON, not kept).
constexpr std::uint8_t kWatchdogBits = 0x18;
// INTCON bit 7 is GIE on every family; its other bits are flags that peripherals set.
constexpr std::uint8_t kGlobalInterrupts = 0x80;

constexpr std::array<KeptName, 12> kKept{{
    {"STATUS", 0xFF},
    {"BSR", 0xFF},
    {"FSR", 0xFF},
    {"FSR0L", 0xFF},
    {"FSR0H", 0xFF},
    {"FSR1L", 0xFF},
    {"FSR1H", 0xFF},
    {"FSR2L", 0xFF},
    {"FSR2H", 0xFF},
    {"PCLATH", 0xFF},
    {"PCLATU", 0xFF},
    {"INTCON", kGlobalInterrupts},
}};

}  // namespace

std::vector<KeptRegister> KeptRegisters(
    listing::Family family, const std::map<std::string, std::uint32_t, std::less<>>& symbols,
    const std::map<std::uint32_t, std::uint8_t>& dump) {
    std::vector<KeptRegister> kept;
    for (const KeptName& register_name : kKept) {
        const auto symbol = symbols.find(register_name.name);
        const auto byte = symbol == symbols.end() ? dump.end() : dump.find(symbol->second);
        if (byte == dump.end()) {
            continue;
        }
        std::uint8_t mask = register_name.mask;
        if (register_name.name == "STATUS" && family != listing::Family::Pic18) {
            mask = static_cast<std::uint8_t>(mask & ~kWatchdogBits);
        }
        kept.push_back({std::string(register_name.name), symbol->second, mask, byte->second});
    }
    return kept;
}

std::vector<StateChange> ChangedState(const std::vector<KeptRegister>& kept,
                                      const std::map<std::uint32_t, std::uint8_t>& before,
                                      const std::map<std::uint32_t, std::uint8_t>& after) {
    const auto value = [](const std::map<std::uint32_t, std::uint8_t>& dump,
                          std::uint32_t address) -> std::optional<std::uint8_t> {
        const auto byte = dump.find(address);
        return byte == dump.end() ? std::nullopt : std::optional(byte->second);
    };
    std::vector<StateChange> changes;
    for (const KeptRegister& reg : kept) {
        const auto was = value(before, reg.address);
        const auto is = value(after, reg.address);
        if (!was || !is || ((*was ^ *is) & reg.mask) != 0) {
            changes.push_back({reg.name, was, is});
        }
    }
    return changes;
}

}  // namespace tardimancer::verify
