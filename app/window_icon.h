#pragma once

#include <QIcon>

namespace tardimancer::app {

// The 32 x 32, 16-colour picture of the window and the application: a slate with a 5 under a
// striped clapper bar, held by two gloved hands.
QIcon WindowIcon();

}  // namespace tardimancer::app
