#include "literal_search.h"

namespace tardimancer::solver::literal {
namespace {

using listing::RoutineShape;

// Kept in the form of the original loops on purpose, in 16-bit loop variables: each loop tests
// its condition before its step, and the searches report success as a Boolean result with the
// values in their reference parameters. The long searches' loop variables are locals copied
// to the out parameters at the end (nothing can look at those in between), so the compiler
// may keep them in registers.

bool Calculate1Const(std::int32_t Cycles, std::int16_t& A, std::int16_t& ExtraCycles,
                     std::int16_t& InnerCycles) {
    bool found = false;
    if (Cycles == 0) {
        return false;
    }
    InnerCycles = 3;
    while (InnerCycles < 8 && !found) {
        ++InnerCycles;
        A = static_cast<std::int16_t>((Cycles - 5) / InnerCycles);
        ExtraCycles = static_cast<std::int16_t>((Cycles - 5) % InnerCycles);
        if (A > 0 && A <= 255) {
            found = true;
        }
    }
    return found;
}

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
    std::int16_t InnerCycles = 3;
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
    std::int16_t InnerCycles = 3;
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

}  // namespace

std::optional<RoutineShape> FindRoutine(std::int32_t Cycles, const SearchContext& context) {
    std::int16_t A = 0, B = 0, C = 0, ExtraCycles = 0, InnerCycles = 0;
    if (Cycles < 0) {
        return std::nullopt;
    }
    if (Cycles < 12) {
        return RoutineShape{{}, 0, Cycles};
    }
    if (Cycles <= 2045) {
        if (!Calculate1Const(Cycles, A, ExtraCycles, InnerCycles)) {
            return std::nullopt;
        }
        return RoutineShape{{A}, InnerCycles, ExtraCycles};
    }
    if (Cycles <= 521255) {
        if (!Calculate2Const(Cycles, A, B, ExtraCycles, InnerCycles, context)) {
            return std::nullopt;
        }
        return RoutineShape{{B, A}, InnerCycles, ExtraCycles};
    }
    if (!Calculate3Const(Cycles, A, B, C, ExtraCycles, InnerCycles, context)) {
        return std::nullopt;
    }
    return RoutineShape{{C, B, A}, InnerCycles, ExtraCycles};
}

}  // namespace tardimancer::solver::literal
