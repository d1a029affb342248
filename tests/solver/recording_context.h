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

// Counts the ticks and message points a search shows, for checks that need only how many: far
// cheaper than recording the order over the 176,000 events of a refused count.
class CountingContext final : public listing::CodeMemo, public BusyHost {
  public:
    void ReplaceText(std::string_view) override { ++others_; }
    void AppendLine(std::string_view line) override { ++(line == "x" ? ticks_ : others_); }
    void SetCursor(Cursor) override {}
    void ProcessPendingMessages() override { ++points_; }

    SearchContext Context() { return {*this, *this}; }
    long Ticks() const { return ticks_; }
    long Points() const { return points_; }
    long Others() const { return others_; }

  private:
    long ticks_ = 0;
    long points_ = 0;
    long others_ = 0;
};

}  // namespace tardimancer::solver::testing
