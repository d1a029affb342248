#include "app/edit_field.h"

#include <QValidator>
#include <algorithm>

namespace tardimancer::app {

// Holds an edit to the typing limit as a text box does: what is inserted is cut to the room
// that is left (none when the field is already full or fuller), while deleting is always
// allowed. Program writes pass untouched.
class TypingLimitValidator final : public QValidator {
  public:
    explicit TypingLimitValidator(EditField& field) : QValidator(&field), field_(field) {}

    State validate(QString& input, int& pos) const override {
        if (field_.program_write_) {
            return Acceptable;
        }
        const QString& before = field_.accepted_;
        const qsizetype shorter = std::min(before.size(), input.size());
        qsizetype prefix = 0;
        while (prefix < shorter && before[prefix] == input[prefix]) {
            ++prefix;
        }
        qsizetype suffix = 0;
        while (suffix < shorter - prefix &&
               before[before.size() - 1 - suffix] == input[input.size() - 1 - suffix]) {
            ++suffix;
        }
        const qsizetype inserted = input.size() - prefix - suffix;
        const qsizetype room = std::max<qsizetype>(0, field_.typing_limit_ - (prefix + suffix));
        if (inserted <= room) {
            return Acceptable;
        }
        const QString limited = input.left(prefix + room) + input.right(suffix);
        if (limited == before) {
            // Nothing of the edit survives: refused outright, so no change is reported.
            return Invalid;
        }
        input = limited;
        pos = static_cast<int>(prefix + room);
        return Acceptable;
    }

  private:
    EditField& field_;
};

EditField::EditField(QWidget* parent, int typing_limit)
    : QLineEdit(parent), typing_limit_(typing_limit) {
    setValidator(new TypingLimitValidator(*this));
    // Connected first, so that the text is current before any change handler reads it.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& now) { accepted_ = now; });
}

void EditField::SetText(const QString& text) {
    if (text == this->text()) {
        return;
    }
    program_write_ = true;
    setText(text);
    program_write_ = false;
}

}  // namespace tardimancer::app
