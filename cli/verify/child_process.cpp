#include "cli/verify/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace tardimancer::verify {
namespace {

// Long enough for gpasm or gplink on a slow machine, short enough that one that hangs is
// noticed.
constexpr std::chrono::milliseconds kToolPatience{60000};
// Far more than gpasm or gplink print about a test program: a tool that prints on past it
// is not one of them.
constexpr std::size_t kMostOutput = std::size_t{16} << 20;

std::string Seconds(std::chrono::milliseconds time) {
    return std::to_string((time.count() + 999) / 1000) + " s";
}

struct Pipe {
    int read = -1;
    int write = -1;
};

Pipe MakePipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw ToolFailure(std::string("cannot make a pipe: ") + std::strerror(errno));
    }
    return {fds[0], fds[1]};
}

// The tools' own messages are read as text: the C locale keeps them in the words expected.
std::vector<std::string> ToolEnvironment() {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view text(*variable);
        if (!text.starts_with("LC_ALL=") && !text.starts_with("LANGUAGE=")) {
            variables.emplace_back(text);
        }
    }
    variables.emplace_back("LC_ALL=C");
    return variables;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// posix_spawn's setup, released on every path.
class SpawnSetup {
  public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

}  // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program,
                           const std::vector<std::string>& args, const std::filesystem::path& dir,
                           bool takes_input)
    : name_(program.filename().string()) {
    const Pipe output = MakePipe();
    output_ = output.read;
    Pipe input;
    if (takes_input) {
        input = MakePipe();
        input_ = input.write;
        // Written only when poll says it takes more, and never to block on a full pipe.
        fcntl(input_, F_SETFL, O_NONBLOCK);
    }
    SpawnSetup setup;
    if (takes_input) {
        posix_spawn_file_actions_adddup2(&setup.actions, input.read, 0);
    } else {
        posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    }
    posix_spawn_file_actions_adddup2(&setup.actions, output.write, 1);
    posix_spawn_file_actions_adddup2(&setup.actions, output.write, 2);
    posix_spawn_file_actions_addchdir_np(&setup.actions, dir.c_str());
    // The signals the verifier catches or ignores are the tool's to take as usual.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        sigaddset(&defaults, signal);
    }
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    posix_spawnattr_setflags(
        &setup.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

    std::vector<std::string> argv{name_};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> environment = ToolEnvironment();
    const std::vector<char*> argv_pointers = Pointers(argv);
    const std::vector<char*> environment_pointers = Pointers(environment);
    const int failed = posix_spawn(&pid_, program.c_str(), &setup.actions, &setup.attributes,
                                   argv_pointers.data(), environment_pointers.data());
    close(output.write);
    if (takes_input) {
        close(input.read);
    }
    if (failed != 0) {
        pid_ = -1;
        close(output_);
        if (input_ >= 0) {
            close(input_);
        }
        throw ToolFailure("cannot start " + program.string() + ": " + std::strerror(failed));
    }
}

ChildProcess::~ChildProcess() {
    Stop();
    if (input_ >= 0) {
        close(input_);
    }
    close(output_);
}

void ChildProcess::Stop() {
    if (pid_ > 0) {
        // The tool leads a process group of its own: whatever it started goes with it.
        kill(-pid_, SIGKILL);
        kill(pid_, SIGKILL);
        Wait();
    }
}

bool ChildProcess::AwaitOutput(const InterruptWatch& watch, const Deadline& deadline,
                               bool writing) {
    for (;;) {
        std::array<pollfd, 3> fds{
            {{output_, POLLIN, 0}, {watch.fd(), POLLIN, 0}, {writing ? input_ : -1, POLLOUT, 0}}};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline.at - std::chrono::steady_clock::now());
        const int ready =
            poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(0, left.count())));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        watch.Check();
        if (ready == 0) {
            throw ToolFailure(name_ + " gave no answer within " + Seconds(deadline.allowed));
        }
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            return true;
        }
        if ((fds[2].revents & (POLLOUT | POLLHUP | POLLERR)) != 0) {
            return false;
        }
    }
}

std::optional<std::string> ChildProcess::ReadSome() {
    std::array<char, 65536> buffer;
    ssize_t got = 0;
    do {
        got = read(output_, buffer.data(), buffer.size());
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        return std::nullopt;
    }
    return std::string(buffer.data(), static_cast<std::size_t>(got));
}

std::string ChildProcess::Write(std::string_view text, const InterruptWatch& watch,
                                const Deadline& deadline) {
    std::string output;
    while (!text.empty()) {
        if (AwaitOutput(watch, deadline, true)) {
            const auto more = ReadSome();
            if (!more) {
                throw ToolFailure(name_ + " ended while it was given commands");
            }
            output += *more;
            continue;
        }
        const ssize_t written = write(input_, text.data(), text.size());
        if (written < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (written <= 0) {
            throw ToolFailure(name_ + " stopped reading its commands");
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return output;
}

std::optional<std::string> ChildProcess::Read(const InterruptWatch& watch,
                                              const Deadline& deadline) {
    AwaitOutput(watch, deadline, false);
    return ReadSome();
}

int ChildProcess::Wait() {
    if (pid_ <= 0) {
        return -1;
    }
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0) {
        if (errno != EINTR) {
            pid_ = -1;
            return -1;
        }
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ToolRun RunToEnd(const std::filesystem::path& program, const std::vector<std::string>& args,
                 const std::filesystem::path& dir, const InterruptWatch& watch) {
    ChildProcess child(program, args, dir, false);
    ToolRun run;
    const Deadline deadline = Deadline::After(kToolPatience);
    while (const auto text = child.Read(watch, deadline)) {
        run.output += *text;
        if (run.output.size() > kMostOutput) {
            throw ToolFailure(child.Name() + " printed more than " +
                              std::to_string(kMostOutput >> 20) + " MiB");
        }
    }
    run.status = child.Wait();
    return run;
}

}  // namespace tardimancer::verify
