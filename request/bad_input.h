#pragma once

#include <stdexcept>

namespace tardimancer::request {

// Wrong words on the command line or in the environment: one line on standard error, exit 2.
class BadInput : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace tardimancer::request
