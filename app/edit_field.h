#pragma once

#include <QLineEdit>
#include <QString>

namespace tardimancer::app {

// A single-line edit field whose typing limit binds only the user: whatever the program writes
// is kept whole. (QLineEdit's own maximum length also cuts texts set by the program.)
class EditField final : public QLineEdit {
    Q_OBJECT

  public:
    EditField(QWidget* parent, int typing_limit);

    // A program write. Writing the text the field already holds is no change: the caret, the
    // selection and the undo history stay, and no change handler runs.
    void SetText(const QString& text);

    int TypingLimit() const { return typing_limit_; }

  private:
    friend class TypingLimitValidator;

    const int typing_limit_;
    QString accepted_;  // the text before the edit under validation
    bool program_write_ = false;
};

}  // namespace tardimancer::app
