#pragma once

#include <QApplication>
#include <memory>

namespace tardimancer::app {

// The application object, made with Qt's messages held back while it starts. Where Qt cannot
// start a platform to show the window on (no display, no such plug-in) it logs a few lines and
// aborts; instead the program ends there with one line on standard error naming the first
// problem Qt gave, and the status of a fault (1); a platform plug-in refused for want of memory
// ends it as memory running out does (shell/out_of_memory.h). After a start that succeeds, the messages held
// back are passed on as Qt would have shown them. `argc` must outlive the application.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv);

}  // namespace tardimancer::app
