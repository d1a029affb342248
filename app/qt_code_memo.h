#pragma once

#include <QObject>
#include <QPlainTextEdit>
#include <cstddef>
#include <string>
#include <string_view>

#include "listing/code_memo.h"

namespace tardimancer::app {

// The code memo behind the window's multi-line text box. The text itself lives in a string
// with the CR LF line ends the core writes, so that appending thousands of progress ticks
// costs next to nothing; the text box shows one paragraph per line and is brought up to date
// only when the window gets to paint (Show). Edits the user makes in the box become the text
// before the program next reads or appends to it.
//
// When the memo cannot take a text (it would pass `capacity` bytes, or memory runs short
// while the text or the user's edit is copied), the operation throws MemoRefusedLine ("Unable
// to insert a line") and changes nothing: the text box keeps what it shows, the user's text
// included.
class QtCodeMemo final : public listing::CodeMemo {
  public:
    static constexpr std::size_t kNoCapacity = static_cast<std::size_t>(-1);

    explicit QtCodeMemo(QPlainTextEdit& view, std::size_t capacity = kNoCapacity);
    QtCodeMemo(const QtCodeMemo&) = delete;
    QtCodeMemo& operator=(const QtCodeMemo&) = delete;

    void ReplaceText(std::string_view text) override;
    void AppendLine(std::string_view line) override;

    // The memo's whole text, CR LF line ends included.
    const std::string& Text();

    // Puts into the text box what it does not show yet.
    void Show();

  private:
    void TakeUserEdits();
    void Fits(std::size_t size) const;

    QPlainTextEdit& view_;
    const std::size_t capacity_;
    // The context of the connection to the box: it goes with the memo, which the window
    // destroys before the box, so that a signal from a dying box reaches nothing.
    QObject context_;
    std::string text_;
    std::size_t shown_ = 0;  // how much of text_ the box already shows
    bool replaced_ = true;   // the box shows an older text that must go as a whole
    bool user_edited_ = false;
    bool showing_ = false;
};

}  // namespace tardimancer::app
