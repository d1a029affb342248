#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace tardimancer::listing {

// The window's multi-line text box the user copies the listing from, as the core sees it: a
// search's progress ticks and the listing reach it only through these two calls. The window
// supplies its own; elsewhere one held in a string stands in.
class CodeMemo {
  public:
    virtual ~CodeMemo() = default;

    // Makes `text` the memo's whole content, character for character.
    virtual void ReplaceText(std::string_view text) = 0;

    // Adds `line` at the end. When the text is empty or ends with a line break, the line is
    // followed by CR LF; otherwise CR LF comes first, so the line starts on a line of its own.
    // Throws MemoRefusedLine when the memo cannot take it.
    virtual void AppendLine(std::string_view line) = 0;
};

class MemoRefusedLine : public std::runtime_error {
  public:
    MemoRefusedLine() : std::runtime_error("Unable to insert a line") {}
};

// Makes `text` (lines each ended by CR LF) the memo's whole text a line at a time, as a listing
// is written: the first line replaces whatever the memo held (the busy notice, the ticks),
// each next one is appended. A memo that refuses a line keeps the lines before it.
void WriteLines(CodeMemo& memo, std::string_view text);

// The append rule shared by every memo: what to add to `text` so that `line` is appended.
void AppendLineTo(std::string& text, std::string_view line);

}  // namespace tardimancer::listing
