#pragma once

#include <QString>
#include <string_view>

namespace tardimancer::app {

// One modal message box with a single OK button.
struct BoxMessage {
    enum class Icon { None, Stop };
    QString caption;
    QString text;
    Icon icon = Icon::None;

    friend bool operator==(const BoxMessage&, const BoxMessage&) = default;
};

// The generate command's own complaint about its input.
BoxMessage ParameterErrorBox();

// How a fault that ends a handler reaches the user: its message with a full stop.
BoxMessage FaultBox(std::string_view message);

// Where the window's message boxes go. The program shows them modally; tests record them.
class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    virtual void Show(const BoxMessage& box) = 0;
};

class ModalMessageBoxes final : public MessageBoxes {
  public:
    void Show(const BoxMessage& box) override;
};

}  // namespace tardimancer::app
