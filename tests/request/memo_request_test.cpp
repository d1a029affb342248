#include "request/memo_request.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "listing/code_memo.h"
#include "tests/support/string_memo.h"
#include "solver/busy_host.h"
#include "solver/search_context.h"

namespace tardimancer::request {
namespace {

const listing::HeaderClock kClock{[] { return listing::CivilTime{1999, 3, 7, 14, 5, 9}; }, {}};

// The memo's text as a StringMemo keeps it, and the order of what reached it: 't' a tick,
// 'R' a replaced text, 'L' any other appended line; and of the cursor, 'H' and 'D'.
class Trace final : public listing::CodeMemo, public solver::BusyHost {
  public:
    void ReplaceText(std::string_view text) override {
        events += 'R';
        memo.ReplaceText(text);
    }
    void AppendLine(std::string_view line) override {
        events += line == "x" ? 't' : 'L';
        memo.AppendLine(line);
    }
    void SetCursor(solver::Cursor cursor) override {
        events += cursor == solver::Cursor::HourGlass ? 'H' : 'D';
    }
    void ProcessPendingMessages() override {}

    tardimancer::testing::StringMemo memo;
    std::string events;
};

// 2089 cycles: two loops, found at the fifth pair after five ticks. The search ends (its
// cursor back) before the listing's first line replaces the ticks; its other 29 lines follow.
TEST(AnswerInMemo, TicksThenTheListingLineByLine) {
    Trace trace;
    trace.ReplaceText("Procesando... Espere .... ");
    EXPECT_TRUE(AnswerInMemo(2089, {trace, trace}, kClock));
    EXPECT_EQ(trace.events, "RHtttttDR" + std::string(29, 'L'));
    EXPECT_TRUE(trace.memo.Text().starts_with(
        ";-------------------------------------------------------------\r\n; Generado con VAKO "
        "ver SP  r 1.0  el 3/7/99 Hs 2:05:09 pm\r\n; Descripcion: Delay 2089 ciclos\r\n"));
    EXPECT_TRUE(trace.memo.Text().ends_with(
        "call DEMORA      ; Delay 2089 ciclos (incluyen  call+return)\r\n"));
}

TEST(AnswerInMemo, RefusalReplacesTheTicks) {
    Trace trace;
    trace.ReplaceText("Procesando... Espere .... ");
    EXPECT_FALSE(AnswerInMemo(587465769, {trace, trace}, kClock));
    EXPECT_EQ(trace.memo.Text(), "Sorry! Can't help!");
    EXPECT_EQ(trace.events, "RH" + std::string(8528, 't') + "DR");
}

}  // namespace
}  // namespace tardimancer::request
