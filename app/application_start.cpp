#include "app/application_start.h"

#include <sys/mman.h>

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "request/echo_text.h"
#include "request/request.h"
#include "shell/out_of_memory.h"

namespace tardimancer::app {
namespace {

struct HeldMessage {
    QtMsgType type;
    // The context's texts are Qt's own literals and category names, which outlive the start.
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};

// A message handler is a plain function, so what it holds while the application starts lives
// here; nothing else reaches it, and it is empty again once the start is over.
struct HeldMessages {
    std::mutex mutex;
    std::vector<HeldMessage> held;
};
HeldMessages start;

// Long enough for Qt's own wording and a plug-in's path; a display name of any length is cut.
constexpr std::size_t kProblemLimit = 200;

// The message that names the problem: the first from the platform's categories, or else the
// first held, or else the fatal message itself.
const HeldMessage* Problem() {
    for (const HeldMessage& m : start.held) {
        if (m.category != nullptr && std::string_view(m.category).starts_with("qt.qpa")) {
            return &m;
        }
    }
    return start.held.empty() ? nullptr : &start.held.front();
}

// A platform plug-in with the libraries it loads takes some megabytes of address space; the
// dynamic loader's reason for refusing one is not among Qt's messages, so a plug-in that was
// found but not loaded, where not even twice that room is left, was refused for memory.
constexpr std::size_t kPluginRoom = std::size_t{32} << 20;

bool RoomLeftFor(std::size_t bytes) {
    void* const probe =
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED) {
        return false;
    }
    munmap(probe, bytes);
    return true;
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::lock_guard lock(start.mutex);
    if (type == QtFatalMsg) {
        const HeldMessage* const problem = Problem();
        if (problem != nullptr && problem->category != nullptr &&
            std::string_view(problem->category) == "qt.qpa.plugin" && !RoomLeftFor(kPluginRoom)) {
            shell::EndOutOfMemory();
        }
        const QString& cause = problem != nullptr ? problem->text : text;
        const std::string line =
            "tardimancer: cannot open the window: " +
            request::EchoText(cause.trimmed().toStdString(), kProblemLimit) + "\n";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        // Returning would let Qt abort; exit() would run the destructors of a half-made
        // application. End here, at once.
        std::_Exit(request::kExitFault);
    }
    start.held.push_back(
        {type, context.file, context.line, context.function, context.category, text});
}

}  // namespace

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv) {
    const QtMessageHandler previous = qInstallMessageHandler(&Hold);
    struct Restore {
        QtMessageHandler handler;
        ~Restore() { qInstallMessageHandler(handler); }
    };
    auto application = [&] {
        const Restore restore{previous};
        return std::make_unique<QApplication>(argc, argv);
    }();
    std::vector<HeldMessage> held;
    {
        const std::lock_guard lock(start.mutex);
        held.swap(start.held);
    }
    for (const HeldMessage& m : held) {
        previous(m.type, QMessageLogContext(m.file, m.line, m.function, m.category), m.text);
    }
    return application;
}

}  // namespace tardimancer::app
