#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tardimancer::timing {

// A failure of a conversion: it ends the command that asked for it, and the user sees its
// message followed by a full stop.
class Fault : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A text that the strict integer reading cannot take; the message quotes the whole text.
class ConversionFault : public Fault {
  public:
    explicit ConversionFault(std::string_view text)
        : Fault("'" + std::string(text) + "' is not a valid integer value") {}
};

class OverflowFault : public Fault {
  public:
    OverflowFault() : Fault("Floating point overflow") {}
};

class DivisionFault : public Fault {
  public:
    DivisionFault() : Fault("Floating point division by zero") {}
};

class InvalidOperationFault : public Fault {
  public:
    InvalidOperationFault() : Fault("Invalid floating point operation") {}
};

}  // namespace tardimancer::timing
