#include "app/edit_field.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QValidator>
#include <algorithm>
#include <memory>

namespace tardimancer::app {

// Holds an edit to the typing limit as a text box does: what is inserted is cut to the room
// that is left (none when the field is already full or fuller), while deleting is always
// allowed. Program writes, undo and redo pass untouched.
class TypingLimitValidator final : public QValidator {
  public:
    explicit TypingLimitValidator(EditField& field) : QValidator(&field), field_(field) {}

    State validate(QString& input, int& pos) const override {
        if (field_.unlimited_) {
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
        // Never Invalid: an edit Qt cannot take back stays, flagged invalid, and from then on
        // every edit would pass. An edit of which nothing survives gives the old text again,
        // which Changed does not report.
        input = input.left(prefix + room) + input.right(suffix);
        pos = static_cast<int>(prefix + room);
        return Acceptable;
    }

  private:
    EditField& field_;
};

EditField::EditField(QWidget* parent, int typing_limit)
    : QLineEdit(parent), typing_limit_(typing_limit) {
    setValidator(new TypingLimitValidator(*this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& now) {
        if (now != accepted_) {
            accepted_ = now;
            emit Changed();
        }
    });
}

template <typename Change>
void EditField::Unlimited(Change&& change) {
    unlimited_ = true;
    change();
    unlimited_ = false;
}

void EditField::SetText(const QString& text) {
    if (text == this->text()) {
        return;
    }
    Unlimited([&] { setText(text); });
}

void EditField::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        Unlimited([&] { QLineEdit::keyPressEvent(event); });
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EditField::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    for (QAction* const action : menu->actions()) {
        const bool undo = action->objectName() == QStringLiteral("edit-undo");
        if (undo || action->objectName() == QStringLiteral("edit-redo")) {
            action->disconnect(this);
            connect(action, &QAction::triggered, this,
                    [this, undo] { Unlimited([&] { undo ? this->undo() : redo(); }); });
        }
    }
    menu->exec(event->globalPos());
}

}  // namespace tardimancer::app
