#include "app/memo_view.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTimer>

namespace tardimancer::app {
namespace {

bool HasLongWord(const QString& text) {
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > MemoView::kLongestWrappedWord) {
            return true;
        }
    }
    return false;
}

// Whether a paragraph from the one at `from` to the one at `to` holds a long word.
bool HasLongWord(const QTextDocument& document, int from, int to) {
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.length() > MemoView::kLongestWrappedWord && HasLongWord(block.text())) {
            return true;
        }
    }
    return false;
}

bool HasData(const QMimeData* source) {
    return source != nullptr && !source->formats().isEmpty();
}

}  // namespace

MemoView::MemoView(QWidget* parent) : QPlainTextEdit(parent) {
    // Runs before the document lays the change out, so that a long word pasted in is laid
    // out in the quick mode from the start.
    connect(document(), &QTextDocument::contentsChange, this, &MemoView::ContentsChange);
}

bool MemoView::WrapsAnywhere() const {
    return wordWrapMode() == QTextOption::WrapAnywhere;
}

void MemoView::ContentsChange(int position, int /*removed*/, int added) {
    // A new whole text decides afresh; a part of the text can only bring a long word in
    // (finding that the last one went would take reading the whole text at every edit).
    const bool whole = position == 0 && added >= document()->characterCount() - 1;
    const bool anywhere =
        (!whole && WrapsAnywhere()) || HasLongWord(*document(), position, position + added);
    setWordWrapMode(anywhere ? QTextOption::WrapAnywhere
                             : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

QMimeData* MemoView::createMimeDataFromSelection() const {
    auto* mime = new QMimeData;
    // The fragment's plain form turns paragraph breaks into LF.
    mime->setText(textCursor().selection().toPlainText());
    return mime;
}

bool MemoView::canInsertFromMimeData(const QMimeData* source) const {
    return HasData(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void MemoView::insertFromMimeData(const QMimeData* source) {
    if (HasData(source)) {
        QPlainTextEdit::insertFromMimeData(source);
    }
}

void MemoView::mousePressEvent(QMouseEvent* event) {
    pressed_on_selection_ = event->button() == Qt::LeftButton && textCursor().hasSelection();
    QPlainTextEdit::mousePressEvent(event);
}

void MemoView::mouseMoveEvent(QMouseEvent* event) {
    const Qt::TextInteractionFlags flags = textInteractionFlags();
    if (!pressed_on_selection_ || !(event->buttons() & Qt::LeftButton) ||
        !(flags & Qt::TextEditable)) {
        QPlainTextEdit::mouseMoveEvent(event);
        return;
    }
    // A text box offers a move only while it is editable, and decides what to offer as the
    // move starts the drag. It is editable again once the drag runs: when the drag reaches
    // it, and else when the drag's event loop runs the timer. Then it takes a drop of its own
    // text too, as the copy that is offered.
    editable_flags_ = flags;
    setTextInteractionFlags(flags & ~Qt::TextEditable);
    QTimer::singleShot(0, this, &MemoView::EditableAgain);
    QPlainTextEdit::mouseMoveEvent(event);
    EditableAgain();
}

void MemoView::dragEnterEvent(QDragEnterEvent* event) {
    EditableAgain();
    QPlainTextEdit::dragEnterEvent(event);
}

void MemoView::EditableAgain() {
    if (editable_flags_) {
        setTextInteractionFlags(*editable_flags_);
        editable_flags_.reset();
    }
}

}  // namespace tardimancer::app
