#pragma once

#include <stdexcept>

namespace tardimancer::verify {

// Thrown where a wait notices Ctrl+C (or SIGTERM, SIGHUP): the stack unwinds, stopping gpsim
// and removing the scratch files, before the signal is raised again.
class Interrupted : public std::runtime_error {
  public:
    explicit Interrupted(int signal) : std::runtime_error("interrupted"), signal_(signal) {}
    int signal() const { return signal_; }

  private:
    int signal_;
};

// While it lives, SIGINT, SIGTERM and SIGHUP (those not ignored already) are caught into a
// pipe that every wait of the verifier polls beside its tool's output, and SIGPIPE is ignored (a
// tool that dies must not take the program with it). One at a time; the dispositions it found come
// back at its end.
class InterruptWatch {
  public:
    InterruptWatch();
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // Readable once a signal came.
    int fd() const { return read_fd_; }
    // Throws Interrupted when a signal came.
    void Check() const;

  private:
    int read_fd_ = -1;
};

}  // namespace tardimancer::verify
