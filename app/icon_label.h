#pragma once

#include <QWidget>

namespace tardimancer::app {

// Labels the shown window's icon with its icon text on X11 in the ICCCM property as well
// (WM_ICON_NAME), which window managers such as twm read; Qt sets only the newer
// _NET_WM_ICON_NAME. Elsewhere the icon text is all there is to it.
void PublishIconLabel(QWidget& window);

}  // namespace tardimancer::app
