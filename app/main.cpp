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
#include "shell/out_of_memory.h"

namespace {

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

void AnswerOutOfMemory(int /*argc*/, char** /*argv*/, char** /*environment*/) {
    tardimancer::shell::EndOnOutOfMemory("tardimancer: out of memory\n");
}

}  // namespace

// Qt's libraries allocate in their own static initializers, before main. The answer to running
// out of memory is in place before theirs: the dynamic loader runs a program's pre-initializers
// first of all.
[[gnu::used, gnu::section(".preinit_array")]] void (*const answer_out_of_memory)(
    int, char**, char**) = &AnswerOutOfMemory;

// Out of memory, or a fault that escaped every handler: one line and status 5, as the
// command line answers them, never an abort.
int main(int argc, char** argv) {
    try {
        return RunWindow(argc, argv);
    } catch (const std::bad_alloc&) {
        // At once: the destructors of a half-made application would have more to say.
        tardimancer::shell::EndOutOfMemory();
    } catch (...) {
        std::fputs("tardimancer: internal fault\n", stderr);
        return 5;
    }
}
