#include "app/qt_code_memo.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <new>
#include <stdexcept>

namespace tardimancer::app {
namespace {

// The box holds lines as paragraphs; a CR LF of the text is one paragraph break.
QString ForView(std::string_view text) {
    QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

// One paragraph of the box as the text's line, read as a text box's plain text reads: a
// line break typed inside the paragraph ends a line, a no-break space is a blank.
void AppendParagraph(std::string& text, const QTextBlock& block) {
    QString line = block.text();
    line.replace(QChar::LineSeparator, u'\n').replace(QChar::Nbsp, u' ');
    const QByteArray utf8 = line.toUtf8();
    for (const char c : utf8) {
        if (c == '\n') {
            text.append("\r\n");
        } else {
            text.push_back(c);
        }
    }
}

// Allocation failures of a memo operation are the memo refusing the text.
template <typename Operation>
void Refusing(Operation&& operation) {
    try {
        operation();
    } catch (const std::bad_alloc&) {
        throw listing::MemoRefusedLine();
    } catch (const std::length_error&) {
        throw listing::MemoRefusedLine();
    }
}

}  // namespace

QtCodeMemo::QtCodeMemo(QPlainTextEdit& view, std::size_t capacity)
    : view_(view), capacity_(capacity) {
    QObject::connect(view_.document(), &QTextDocument::contentsChanged, &context_, [this] {
        if (!showing_) {
            user_edited_ = true;
        }
    });
}

void QtCodeMemo::Fits(std::size_t size) const {
    if (size > capacity_) {
        throw listing::MemoRefusedLine();
    }
}

void QtCodeMemo::ReplaceText(std::string_view text) {
    Refusing([&] {
        // The box's text in the memo's form has at least one byte per character of the box,
        // so a box with more characters than `text` has bytes holds another text, and the
        // user's edit need not be read (it may be a long one).
        const auto box_characters =
            static_cast<std::size_t>(std::max(0, view_.document()->characterCount() - 1));
        if (!user_edited_ || box_characters <= text.size()) {
            TakeUserEdits();
            if (text == text_) {
                return;  // no change: the caret and the scroll position stay
            }
        }
        Fits(text.size());
        text_.assign(text);
        user_edited_ = false;
        replaced_ = true;
        shown_ = 0;
    });
}

void QtCodeMemo::AppendLine(std::string_view line) {
    Refusing([&] {
        TakeUserEdits();
        const std::size_t before = text_.size();
        listing::AppendLineTo(text_, line);
        if (text_.size() > capacity_) {
            text_.resize(before);
            throw listing::MemoRefusedLine();
        }
    });
}

const std::string& QtCodeMemo::Text() {
    Refusing([&] { TakeUserEdits(); });
    return text_;
}

void QtCodeMemo::Show() {
    // After an edit of the user's the box shows the text already.
    if (user_edited_ || (!replaced_ && shown_ == text_.size())) {
        return;
    }
    Refusing([&] {
        const QString shown = ForView(std::string_view(text_).substr(replaced_ ? 0 : shown_));
        showing_ = true;
        struct ShowingEnds {
            bool& showing;
            ~ShowingEnds() { showing = false; }
        } showing_ends{showing_};
        if (replaced_) {
            view_.setPlainText(shown);
        } else {
            QTextCursor end(view_.document());
            end.movePosition(QTextCursor::End);
            end.insertText(shown);
            // A line added at the end brings the caret there, as in any text box.
            view_.moveCursor(QTextCursor::End);
            view_.ensureCursorVisible();
        }
    });
    replaced_ = false;
    shown_ = text_.size();
}

void QtCodeMemo::TakeUserEdits() {
    if (!user_edited_) {
        return;
    }
    // The old text goes first, so that a long edit is not held twice. Should the copy fail,
    // the edit is still the box's, and is read again next time.
    text_.clear();
    text_.shrink_to_fit();
    const QTextDocument& document = *view_.document();
    Fits(static_cast<std::size_t>(std::max(0, document.characterCount() - 1)));
    text_.reserve(static_cast<std::size_t>(document.characterCount()) +
                  2 * static_cast<std::size_t>(document.blockCount()));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) {
            text_.append("\r\n");
        }
        AppendParagraph(text_, block);
        Fits(text_.size());
    }
    shown_ = text_.size();
    replaced_ = false;
    user_edited_ = false;
}

}  // namespace tardimancer::app
