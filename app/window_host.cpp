#include "app/window_host.h"

#include <QApplication>
#include <QCursor>

namespace tardimancer::app {

WindowHost::WindowHost(QtCodeMemo& memo, std::chrono::milliseconds interval)
    : memo_(memo), interval_(interval) {
    since_processed_.start();
}

WindowHost::~WindowHost() {
    SetCursor(solver::Cursor::Default);
}

void WindowHost::SetCursor(solver::Cursor cursor) {
    const bool hourglass = cursor == solver::Cursor::HourGlass;
    if (hourglass == hourglass_) {
        return;
    }
    hourglass_ = hourglass;
    if (hourglass) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void WindowHost::ProcessPendingMessages() {
    if (abandoned_) {
        throw RequestAbandoned();
    }
    if (since_processed_.elapsed() < interval_.count()) {
        return;
    }
    memo_.Show();
    QApplication::processEvents();
    since_processed_.restart();
    if (abandoned_) {
        throw RequestAbandoned();
    }
}

void WindowHost::StartRequest() {
    abandoned_ = false;
    since_processed_.restart();
}

}  // namespace tardimancer::app
