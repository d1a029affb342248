#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tardimancer::listing {

// Every sentence the compact form and the W-count routines write, in one place so that the
// whole of their wording can be read and translated together. Numbers come in as arguments;
// the cycle figures are the cycle model's.
namespace engine_text {

// The shared loop's header block and its cost formulas.
std::string EngineTitle();
std::string ShortFormula(int base, int pass, int last_step);
std::string LongFormula(int base, int pass, int wrap, int last_step);
std::string FormulaScope();
std::string EngineSize(int words, int registers);
std::string WatchdogOnWrap(int wrap);
std::string WatchdogNops();

// The comments of the engine's lines.
std::string ShortChainStep();
std::string HighIsOne();
std::string LongChainStep();
std::string LowDown();
std::string LowNotZero();
std::string LowWrapped();
std::string HighDown();
std::string BackToLoop();
std::string Done();

// A delay's label that runs the loop.
std::string LowCount(int count);
std::string HighCount(int count);
std::string StoreLow();
std::string IntoLoop(int steps);
std::string RunsEngine(std::string_view loop_label);
std::string CallWords(int words);

// A W-count routine.
std::string UnitTitle(std::int32_t unit);
std::string UnitContract(std::int32_t unit, std::string_view call);
std::string UnitSize(int words, int registers);
std::string StoreCount();
std::string SkipFirstPad();
std::string PadStart();
std::string BodyStart();
std::string CountDown();
std::string NextUnit();
std::string UsageLoad();
std::string UsageCall(std::int32_t unit, std::string_view call, std::string_view ret);

}  // namespace engine_text
}  // namespace tardimancer::listing
