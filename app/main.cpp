#include <QApplication>
#include <cstdio>
#include <exception>
#include <new>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/application_setup.h"
#include "app/application_start.h"
#include "app/command_line.h"
#include "app/delay_window.h"
#include "app/icon_label.h"
#include "app/message_boxes.h"
#include "app/window_place.h"
#include "listing/header_clock.h"

namespace {

// Out of memory, or a fault that escaped every handler: one line and status 5, as the
// command line answers them, never an abort. The line is written without allocating.
int Unfinished(const char* line) {
    std::fputs(line, stderr);
    return 5;
}

int RunWindow(int argc, char** argv) {
    using namespace tardimancer;
    const std::vector<std::string_view> arguments(argv, argv + argc);
    if (const std::optional<int> status = app::ReadCommandLine(arguments, std::cout, std::cerr)) {
        return *status;
    }
    const std::unique_ptr<QApplication> application = app::StartApplication(argc, argv);
    app::SetUpApplication();

    app::ModalMessageBoxes boxes;
    // QApplication has set the locale from the environment, so LC_TIME gives the user's forms.
    app::DelayWindow form(boxes,
                          listing::HeaderClock{listing::LocalNow, listing::FormsFromLocale()});
    app::OpenAtStoredPlace(form);
    app::PublishIconLabel(form);
    QApplication::exec();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return RunWindow(argc, argv);
    } catch (const std::bad_alloc&) {
        return Unfinished("tardimancer: out of memory\n");
    } catch (...) {
        return Unfinished("tardimancer: internal fault\n");
    }
}
