#pragma once

#include "listing/code_memo.h"
#include "solver/busy_host.h"

namespace tardimancer::solver {

// The surroundings of one search: the memo that receives its progress ticks and the host
// that shows the busy cursor and lets window messages through.
struct SearchContext {
    listing::CodeMemo& memo;
    BusyHost& host;
};

// One progress tick: an "x" line at the end of the memo.
void AddTick(listing::CodeMemo& memo);

// Shows the hourglass for its lifetime and the default cursor again on every way out,
// a memo that refuses a tick included.
class BusyCursor {
  public:
    explicit BusyCursor(BusyHost& host) : host_(host) { host_.SetCursor(Cursor::HourGlass); }
    ~BusyCursor() { host_.SetCursor(Cursor::Default); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

  private:
    BusyHost& host_;
};

}  // namespace tardimancer::solver
