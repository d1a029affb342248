#pragma once

#include <QPlainTextEdit>

namespace tardimancer::app {

// The code memo's text box. What it gives the clipboard, a drag or the selection is plain
// text only, with LF line ends and every blank kept: a rich form (HTML without the fixed
// pitch, markdown with doubled line breaks) is what some editors and IDEs would paste
// instead, and the listing's columns would be lost.
class MemoView final : public QPlainTextEdit {
    Q_OBJECT

  public:
    explicit MemoView(QWidget* parent = nullptr);

  protected:
    QMimeData* createMimeDataFromSelection() const override;
};

}  // namespace tardimancer::app
