#include "cli/verify/interrupt_watch.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace tardimancer::verify {
namespace {

constexpr std::array kCaught{SIGINT, SIGTERM, SIGHUP};

// A signal handler can reach nothing else: the write end of the pipe and the dispositions to
// give back, set up before the handlers are installed.
int g_write_fd = -1;
struct sigaction g_before[kCaught.size()];
struct sigaction g_pipe_before;

extern "C" void OnSignal(int signal) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = write(g_write_fd, &byte, 1);
    errno = saved;
}

}  // namespace

InterruptWatch::InterruptWatch() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe");
    }
    read_fd_ = fds[0];
    g_write_fd = fds[1];
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kCaught.size(); ++i) {
        // A signal the program was started to ignore (nohup, a background job) stays ignored.
        sigaction(kCaught[i], nullptr, &g_before[i]);
        if (g_before[i].sa_handler != SIG_IGN) {
            sigaction(kCaught[i], &action, nullptr);
        }
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &g_pipe_before);
}

InterruptWatch::~InterruptWatch() {
    for (std::size_t i = 0; i < kCaught.size(); ++i) {
        sigaction(kCaught[i], &g_before[i], nullptr);
    }
    sigaction(SIGPIPE, &g_pipe_before, nullptr);
    close(g_write_fd);
    g_write_fd = -1;
    close(read_fd_);
}

void InterruptWatch::Check() const {
    unsigned char byte = 0;
    if (read(read_fd_, &byte, 1) == 1) {
        throw Interrupted(byte);
    }
}

}  // namespace tardimancer::verify
