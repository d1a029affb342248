#pragma once

#include <string>
#include <string_view>

#include "listing/code_memo.h"
#include "solver/busy_host.h"
#include "solver/search_context.h"

namespace tardimancer::solver::testing {

// Records what a search shows the window, in order: 't' a progress tick, 'p' a chance to process
// pending messages, 'H' the hourglass, 'D' the default cursor, 'R' a replaced text, 'L' any
// other appended line.
class RecordingContext final : public listing::CodeMemo, public BusyHost {
  public:
    void ReplaceText(std::string_view) override { events_.push_back('R'); }
    void AppendLine(std::string_view line) override { events_.push_back(line == "x" ? 't' : 'L'); }
    void SetCursor(Cursor cursor) override {
        events_.push_back(cursor == Cursor::HourGlass ? 'H' : 'D');
    }
    void ProcessPendingMessages() override { events_.push_back('p'); }

    SearchContext Context() { return {*this, *this}; }
    const std::string& Events() const { return events_; }
    long Count(char kind) const {
        long n = 0;
        for (const char c : events_) {
            n += c == kind ? 1 : 0;
        }
        return n;
    }

  private:
    std::string events_;
};

}  // namespace tardimancer::solver::testing
