#pragma once

#include <QFont>

namespace tardimancer::app {

// The window's fonts. The classic Windows faces the layout was drawn with are not on Linux;
// the Liberation families take their place: Sans for "System" and "MS Sans Serif", Serif for
// "MS Serif", and the fixed-pitch Mono for "Courier", which the listing's columns need.
QFont WindowFont();                 // "System", 13 pixels
QFont CaptionFont(int pixel_size);  // "MS Sans Serif", bold
QFont CycleFieldFont();             // "MS Serif", 13 pixels, bold
QFont MemoFont();                   // "Courier", 13 pixels

}  // namespace tardimancer::app
