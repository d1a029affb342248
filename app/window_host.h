#pragma once

#include <QElapsedTimer>
#include <chrono>

#include "app/qt_code_memo.h"
#include "solver/busy_host.h"

namespace tardimancer::app {

// Thrown at a processing point once the window has been closed, so that a running search
// ends at once instead of running to its end for a window nobody sees.
struct RequestAbandoned {};

// The window's side of a long search: the hourglass, and letting pending events through.
// The search offers to process events up to 167,936 times; doing it every time would cost
// seconds by itself, so events are processed only when `interval` has passed since the last
// time, which keeps the window as responsive as a user can tell.
class WindowHost final : public solver::BusyHost {
  public:
    WindowHost(QtCodeMemo& memo, std::chrono::milliseconds interval);
    ~WindowHost() override;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    void SetCursor(solver::Cursor cursor) override;
    void ProcessPendingMessages() override;

    // A request starts: its first processing point is one interval away.
    void StartRequest();

    // The window is going away: the running request ends at its next processing point.
    void Abandon() { abandoned_ = true; }

  private:
    QtCodeMemo& memo_;
    const std::chrono::milliseconds interval_;
    QElapsedTimer since_processed_;
    bool hourglass_ = false;
    bool abandoned_ = false;
};

}  // namespace tardimancer::app
