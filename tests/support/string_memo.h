#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "listing/code_memo.h"

namespace tardimancer::testing {

// A memo held in a plain string: the window's memo where there is no window, for the tests and
// the benchmarks. With a capacity it refuses the append that would take it past that many lines,
// as a full text box does.
class StringMemo final : public listing::CodeMemo {
  public:
    StringMemo() = default;
    explicit StringMemo(std::size_t line_capacity) : capacity_(line_capacity) {}

    void ReplaceText(std::string_view text) override;
    void AppendLine(std::string_view line) override;

    const std::string& Text() const { return text_; }
    std::size_t LineCount() const { return lines_; }

  private:
    std::string text_;
    std::size_t lines_ = 0;
    std::optional<std::size_t> capacity_;
};

// Lines as the memo shows them: CR LF ends a line; a last line without it still counts.
std::size_t CountLines(std::string_view text);

}  // namespace tardimancer::testing
