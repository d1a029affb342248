#include "tests/support/string_memo.h"

namespace tardimancer::testing {

std::size_t CountLines(std::string_view text) {
    std::size_t lines = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        ++lines;
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 2;
    }
    return lines;
}

void StringMemo::ReplaceText(std::string_view text) {
    text_.assign(text);
    lines_ = CountLines(text_);
}

void StringMemo::AppendLine(std::string_view line) {
    const std::size_t after = lines_ + 1;
    if (capacity_ && after > *capacity_) {
        throw listing::MemoRefusedLine();
    }
    listing::AppendLineTo(text_, line);
    lines_ = after;
}

}  // namespace tardimancer::testing
