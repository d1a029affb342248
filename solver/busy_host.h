#pragma once

namespace tardimancer::solver {

enum class Cursor { Default, HourGlass };

// What a long search needs of the window around it: the busy cursor, and a chance to let
// pending window messages through so the window repaints and answers the user.
class BusyHost {
  public:
    virtual ~BusyHost() = default;
    virtual void SetCursor(Cursor cursor) = 0;
    virtual void ProcessPendingMessages() = 0;
};

// For use without a window: there is no cursor to set and no message to process.
class NoWindowHost final : public BusyHost {
  public:
    void SetCursor(Cursor) override {}
    void ProcessPendingMessages() override {}
};

}  // namespace tardimancer::solver
