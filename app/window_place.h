#pragma once

#include <QWidget>

namespace tardimancer::app {

// The window's place on the screen and its outer size, border and title bar included.
inline constexpr QRect kWindowFrame{62, 69, 586, 462};

// Shows the window in its normal state at that place and size.
void OpenAtStoredPlace(QWidget& window);

}  // namespace tardimancer::app
