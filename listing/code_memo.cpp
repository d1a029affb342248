#include "listing/code_memo.h"

#include <algorithm>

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

void WriteLines(CodeMemo& memo, std::string_view text) {
    for (bool first = true; !text.empty(); first = false) {
        const std::size_t end = std::min(text.find("\r\n"), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 2, text.size()));
        if (first) {
            memo.ReplaceText(std::string(line) + "\r\n");
        } else {
            memo.AppendLine(line);
        }
    }
}

}  // namespace tardimancer::listing
