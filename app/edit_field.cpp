#include "app/edit_field.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QValidator>
#include <algorithm>
#include <memory>

namespace tardimancer::app {

// Holds an edit to the typing limit as a text box does: what is inserted is cut at its first
// line end and then to the room that is left (none when the field is already full or
// fuller), while deleting is always allowed. Program writes, undo and redo pass untouched.
class TypingLimitValidator final : public QValidator {
  public:
    explicit TypingLimitValidator(EditField& field) : QValidator(&field), field_(field) {}

    State validate(QString& input, int& pos) const override {
        if (field_.unlimited_) {
            return Acceptable;
        }
        const QString& before = field_.accepted_;
        // The caret ends what was inserted, and the text after it is the old text's end;
        // anchoring there tells where a paste went even when it repeats its neighbours.
        qsizetype suffix = std::clamp<qsizetype>(input.size() - pos, 0, before.size());
        while (suffix > 0 && !before.endsWith(QStringView(input).right(suffix))) {
            --suffix;
        }
        const qsizetype shorter = std::min(before.size() - suffix, input.size() - suffix);
        qsizetype prefix = 0;
        while (prefix < shorter && before[prefix] == input[prefix]) {
            ++prefix;
        }
        const QStringView inserted = QStringView(input).mid(prefix, input.size() - prefix - suffix);
        // A single-line field keeps only the first line of a pasted or dropped text.
        qsizetype kept = inserted.size();
        for (qsizetype i = 0; i < inserted.size(); ++i) {
            if (inserted[i] == u'\r' || inserted[i] == u'\n') {
                kept = i;
                break;
            }
        }
        const qsizetype room = std::max<qsizetype>(0, field_.typing_limit_ - (prefix + suffix));
        kept = std::min(kept, room);
        if (kept == inserted.size()) {
            return Acceptable;
        }
        // Never Invalid: an edit Qt cannot take back stays, flagged invalid, and from then on
        // every edit would pass. An edit of which nothing survives gives the old text again,
        // which Changed does not report.
        input = input.left(prefix + kept) + input.right(suffix);
        pos = static_cast<int>(prefix + kept);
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
    // Shown from its first character, as a text box shows a text it is given: the end of a
    // long period ("000.00000000" of "1000.00000000") would read as another number.
    setCursorPosition(0);
}

void EditField::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        Unlimited([&] { QLineEdit::keyPressEvent(event); });
        return;
    }
    QLineEdit::keyPressEvent(event);
}

namespace {

// What a drop from another place does: a copy, where the other place offers one.
void TakeAsCopy(QDropEvent& event, const QWidget& field) {
    if (event.isAccepted() && event.source() != &field) {
        event.setDropAction(Qt::CopyAction);
    }
}

}  // namespace

void EditField::dragEnterEvent(QDragEnterEvent* event) {
    QLineEdit::dragEnterEvent(event);
    TakeAsCopy(*event, *this);
}

void EditField::dragMoveEvent(QDragMoveEvent* event) {
    QLineEdit::dragMoveEvent(event);
    TakeAsCopy(*event, *this);
}

void EditField::dropEvent(QDropEvent* event) {
    QLineEdit::dropEvent(event);
    TakeAsCopy(*event, *this);
}

namespace {

// Whether `action` was connected to `slot` of `field`, by either form of connection; the
// connection is taken away.
template <typename Slot>
bool TakeConnection(QAction* action, QLineEdit* field, Slot slot, const char* slot_signature) {
    const bool by_function = QObject::disconnect(action, &QAction::triggered, field, slot);
    const bool by_name = QObject::disconnect(action, SIGNAL(triggered()), field, slot_signature);
    return by_function || by_name;
}

}  // namespace

void EditField::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // The menu's Undo and Redo are known by what they are connected to (Qt 6.4 names neither
    // action), and are connected again through Unlimited.
    for (QAction* const action : menu->actions()) {
        if (TakeConnection(action, this, &QLineEdit::undo, SLOT(undo()))) {
            connect(action, &QAction::triggered, this, [this] { Unlimited([&] { undo(); }); });
        } else if (TakeConnection(action, this, &QLineEdit::redo, SLOT(redo()))) {
            connect(action, &QAction::triggered, this, [this] { Unlimited([&] { redo(); }); });
        }
    }
    menu->exec(event->globalPos());
}

}  // namespace tardimancer::app
