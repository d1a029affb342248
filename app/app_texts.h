#pragma once

namespace tardimancer::app {

// The application's title: it names the program while minimised and captions every message box.
inline constexpr const char* kApplicationTitle = "Tardimancer";

// The caption the creation handler gives the window; the trailing blank belongs to it.
inline constexpr const char* kWindowCaption = "VAKO ver SP_1 ";

// What the code memo shows while a request is being worked on; one trailing blank.
inline constexpr const char* kBusyNotice = "Procesando... Espere .... ";

}  // namespace tardimancer::app
