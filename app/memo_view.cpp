#include "app/memo_view.h"

#include <QMimeData>
#include <QTextDocumentFragment>

namespace tardimancer::app {

MemoView::MemoView(QWidget* parent) : QPlainTextEdit(parent) {}

QMimeData* MemoView::createMimeDataFromSelection() const {
    auto* mime = new QMimeData;
    // The fragment's plain form turns paragraph breaks into LF.
    mime->setText(textCursor().selection().toPlainText());
    return mime;
}

}  // namespace tardimancer::app
