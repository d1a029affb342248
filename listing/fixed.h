#pragma once

#include <string>
#include <string_view>

namespace tardimancer::listing {

// A number text as a three-character field: every blank removed, then blanks appended up to
// three characters. Longer texts pass unchanged; nothing is ever cut.
std::string Fixed(std::string_view number_text);

}  // namespace tardimancer::listing
