#include "app/application_start.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "request/echo_text.h"
#include "request/request.h"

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
QString Problem(const QString& fatal) {
    for (const HeldMessage& m : start.held) {
        if (m.category != nullptr && std::string_view(m.category).starts_with("qt.qpa")) {
            return m.text;
        }
    }
    return start.held.empty() ? fatal : start.held.front().text;
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::lock_guard lock(start.mutex);
    if (type == QtFatalMsg) {
        const std::string line =
            "tardimancer: cannot open the window: " +
            request::EchoText(Problem(text).trimmed().toStdString(), kProblemLimit) + "\n";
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
