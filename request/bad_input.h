#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "request/concern.h"
#include "timing/faults.h"

namespace tardimancer::request {

// What a fault of a request is about, when one word of the command line or the environment
// is (see Concern).
class Concerning {
  public:
    explicit Concerning(std::optional<Concern> concern) : concern_(std::move(concern)) {}
    const std::optional<Concern>& concern() const { return concern_; }

  private:
    std::optional<Concern> concern_;
};

// Wrong words on the command line or in the environment: one line on standard error, exit 2.
// A message about the command line as a whole (an unknown option, nothing to do) concerns no
// word.
class BadInput : public std::runtime_error, public Concerning {
  public:
    explicit BadInput(const std::string& message, std::optional<Concern> concern = std::nullopt)
        : std::runtime_error(message), Concerning(std::move(concern)) {}
};

// A conversion fault of the window's reading of --mhz and --ms, with the option that caused it.
class RoadFault : public timing::Fault, public Concerning {
  public:
    RoadFault(const timing::Fault& fault, Concern concern)
        : timing::Fault(fault.what()), Concerning(std::move(concern)) {}
};

}  // namespace tardimancer::request
