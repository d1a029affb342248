#pragma once

#include <QLineEdit>
#include <QString>

namespace tardimancer::app {

// A single-line edit field whose typing limit binds only the user: whatever the program writes
// is kept whole. (QLineEdit's own maximum length also cuts texts set by the program.)
// A text dragged in from elsewhere is taken as a copy: the limit may keep only part of it, and
// the rest must stay where it came from.
class EditField final : public QLineEdit {
    Q_OBJECT

  public:
    EditField(QWidget* parent, int typing_limit);

    // A program write. Writing the text the field already holds is no change: the caret, the
    // selection and the undo history stay, and no change handler runs.
    void SetText(const QString& text);

    int TypingLimit() const { return typing_limit_; }

  signals:
    // The text has changed, by the user or the program. Unlike textChanged, never for a text
    // that is the same as before.
    void Changed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    friend class TypingLimitValidator;

    // Runs `change` with the typing limit lifted: program writes, undo and redo, which bring
    // back a text the field held before.
    template <typename Change>
    void Unlimited(Change&& change);

    const int typing_limit_;
    QString accepted_;  // the text before the edit under way
    bool unlimited_ = false;
};

}  // namespace tardimancer::app
