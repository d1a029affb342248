#pragma once

#include <string>

namespace tardimancer::app {

// The code memo's text until the first generate command: 22 lines, each ended by CR LF.
std::string BannerText();

}  // namespace tardimancer::app
