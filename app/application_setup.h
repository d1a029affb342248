#pragma once

namespace tardimancer::app {

// What the program sets on the application object before the window is made: the title that
// names it while minimised and captions its boxes, the desktop entry it belongs to, its icon,
// and its look.
void SetUpApplication();

}  // namespace tardimancer::app
