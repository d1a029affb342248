#include "literal_search.h"

namespace tardimancer::solver::literal {

// Kept in the form of the original loops on purpose, in 16-bit loop variables: each loop tests
// its condition before its step. The loop variables are locals copied to the out parameters at
// the end (nothing can look at those in between), so the compiler may keep them in registers.

bool Calculate2Const(std::int32_t Cycles, std::int16_t& OutA, std::int16_t& OutB,
                     std::int16_t& OutExtraCycles, std::int16_t& OutInnerCycles,
                     const SearchContext& context) {
    bool found = false;
    if (Cycles <= 18) {
        return false;
    }
    std::int16_t A = OutA;
    std::int16_t B = OutB;
    std::int16_t ExtraCycles = OutExtraCycles;
    std::int16_t InnerCycles = OutInnerCycles;
    InnerCycles = 3;
    context.host.SetCursor(Cursor::HourGlass);
    while (!found && InnerCycles - 4 <= 30) {
        ++InnerCycles;
        ExtraCycles = -1;
        while (!found && ExtraCycles < InnerCycles) {
            ++ExtraCycles;
            B = 0;
            AddTick(context.memo);
            while (B < 256 && !found) {
                context.host.ProcessPendingMessages();
                ++B;
                A = 0;
                while (A < 256 && !found) {
                    ++A;
                    const std::int32_t pass = static_cast<std::int16_t>(InnerCycles * A + 4);
                    if (pass * B + ExtraCycles + 5 == Cycles) {
                        found = true;
                    }
                }
            }
        }
    }
    context.host.SetCursor(Cursor::Default);
    OutA = A;
    OutB = B;
    OutExtraCycles = ExtraCycles;
    OutInnerCycles = InnerCycles;
    return found;
}

bool Calculate3Const(std::int32_t Cycles, std::int16_t& OutA, std::int16_t& OutB,
                     std::int16_t& OutC, std::int16_t& OutExtraCycles, std::int16_t& OutInnerCycles,
                     const SearchContext& context) {
    bool found = false;
    if (Cycles <= 18) {
        return false;
    }
    std::int16_t A = OutA;
    std::int16_t B = OutB;
    std::int16_t C = OutC;
    std::int16_t ExtraCycles = OutExtraCycles;
    std::int16_t InnerCycles = OutInnerCycles;
    InnerCycles = 3;
    context.host.SetCursor(Cursor::HourGlass);
    while (!found && InnerCycles - 4 <= 30) {
        ++InnerCycles;
        ExtraCycles = -1;
        while (!found && ExtraCycles < InnerCycles) {
            ++ExtraCycles;
            C = 0;
            AddTick(context.memo);
            while (C < 256 && !found) {
                ++C;
                B = 0;
                if (C % 20 == 0) {
                    AddTick(context.memo);
                }
                context.host.ProcessPendingMessages();
                while (B < 256 && !found) {
                    ++B;
                    A = 0;
                    while (A < 256 && !found) {
                        ++A;
                        const std::int32_t pass = static_cast<std::int16_t>(InnerCycles * A + 4);
                        if ((pass * B + 4) * C + ExtraCycles + 5 == Cycles) {
                            found = true;
                        }
                    }
                }
            }
        }
    }
    context.host.SetCursor(Cursor::Default);
    OutA = A;
    OutB = B;
    OutC = C;
    OutExtraCycles = ExtraCycles;
    OutInnerCycles = InnerCycles;
    return found;
}

}  // namespace tardimancer::solver::literal
