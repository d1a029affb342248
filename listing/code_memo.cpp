#include "listing/code_memo.h"

namespace tardimancer::listing {

void AppendLineTo(std::string& text, std::string_view line) {
    const bool at_line_start = text.empty() || text.back() == '\n' || text.back() == '\r';
    if (at_line_start) {
        text.append(line);
        text.append("\r\n");
    } else {
        text.append("\r\n");
        text.append(line);
    }
}

}  // namespace tardimancer::listing
