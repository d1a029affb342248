#pragma once

#include <QPlainTextEdit>
#include <optional>

namespace tardimancer::app {

// The code memo's text box.
//
// What it gives the clipboard, a drag or the selection is plain text only, with LF line ends
// and every blank kept: a rich form (HTML without the fixed pitch, markdown with doubled line
// breaks) is what some editors and IDEs would paste instead, and the listing's columns would
// be lost.
//
// A drag of the selection copies it, wherever it is dropped (another field, another program,
// this box): a text box would give its selection up to a target that takes a move, and a
// field that keeps only its first characters would lose the rest.
//
// Lines wrap at word boundaries. Qt lays out a word longer than a line by searching the rest
// of the word for a boundary at every line it fills, which takes time in the square of the
// word's length (a pasted 500 KB line without blanks froze the window for 14 s); while the
// text holds such a word, lines wrap anywhere instead, which Qt lays out in linear time.
// A word that long wraps anywhere in either mode; only other long lines look different.
//
// A paste (Ctrl+V, a middle click) from a clipboard or selection that nobody owns, as in a
// fresh X session, brings data of no format; Qt 6.4's text box crashes on it, so the box
// takes nothing from data of no format.
class MemoView final : public QPlainTextEdit {
    Q_OBJECT

  public:
    explicit MemoView(QWidget* parent = nullptr);

    // Longer runs of characters without a blank make every line wrap anywhere.
    static constexpr qsizetype kLongestWrappedWord = 1024;

    bool WrapsAnywhere() const;

  protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;

  private:
    void ContentsChange(int position, int removed, int added);

    void EditableAgain();

    bool pressed_on_selection_ = false;
    // The flags to restore while a drag from here has made the box read-only.
    std::optional<Qt::TextInteractionFlags> editable_flags_;
};

}  // namespace tardimancer::app
