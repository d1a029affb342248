#include "app/qt_code_memo.h"

#include <QTextCursor>
#include <QTextDocument>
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

std::string FromView(const QString& shown) {
    std::string text;
    const QByteArray utf8 = shown.toUtf8();
    text.reserve(static_cast<std::size_t>(utf8.size()));
    for (const char c : utf8) {
        if (c == '\n') {
            text.append("\r\n");
        } else {
            text.push_back(c);
        }
    }
    return text;
}

}  // namespace

QtCodeMemo::QtCodeMemo(QPlainTextEdit& view) : view_(view) {
    QObject::connect(view_.document(), &QTextDocument::contentsChanged, &context_, [this] {
        if (!showing_) {
            user_edited_ = true;
        }
    });
}

void QtCodeMemo::ReplaceText(std::string_view text) {
    TakeUserEdits();
    if (text == text_) {
        return;  // no change: the caret and the scroll position stay
    }
    text_.assign(text);
    user_edited_ = false;
    replaced_ = true;
    shown_ = 0;
}

void QtCodeMemo::AppendLine(std::string_view line) {
    TakeUserEdits();
    try {
        listing::AppendLineTo(text_, line);
    } catch (const std::bad_alloc&) {
        throw listing::MemoRefusedLine();
    } catch (const std::length_error&) {
        throw listing::MemoRefusedLine();
    }
}

const std::string& QtCodeMemo::Text() {
    TakeUserEdits();
    return text_;
}

void QtCodeMemo::Show() {
    TakeUserEdits();
    if (!replaced_ && shown_ == text_.size()) {
        return;
    }
    showing_ = true;
    if (replaced_) {
        view_.setPlainText(ForView(text_));
    } else {
        QTextCursor end(view_.document());
        end.movePosition(QTextCursor::End);
        end.insertText(ForView(std::string_view(text_).substr(shown_)));
        // A line added at the end brings the caret there, as in any text box.
        view_.moveCursor(QTextCursor::End);
        view_.ensureCursorVisible();
    }
    showing_ = false;
    replaced_ = false;
    shown_ = text_.size();
}

void QtCodeMemo::TakeUserEdits() {
    if (!user_edited_) {
        return;
    }
    text_ = FromView(view_.toPlainText());
    shown_ = text_.size();
    replaced_ = false;
    user_edited_ = false;
}

}  // namespace tardimancer::app
