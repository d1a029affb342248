// The code memo: the text the core writes, the text box that shows it, the clipboard, and
// the message boxes the window shows.
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <memory>

#include "app/memo_view.h"
#include "app/qt_code_memo.h"
#include "window_test_support.h"

using namespace tardimancer::app;
using namespace tardimancer::app::test;

class MemoTest : public WindowTest {
    Q_OBJECT

  private slots:

    void AppendFollowsTheLineBreakRule() {
        QPlainTextEdit view;
        QtCodeMemo memo(view);
        memo.ReplaceText("Procesando... Espere .... ");
        memo.AppendLine("x");
        memo.AppendLine("x");
        QCOMPARE(memo.Text(), std::string("Procesando... Espere .... \r\nx\r\nx"));
        memo.ReplaceText("");
        memo.AppendLine("a");
        QCOMPARE(memo.Text(), std::string("a\r\n"));
    }

    void BoxShowsOneParagraphPerLineWhenShown() {
        QPlainTextEdit view;
        QtCodeMemo memo(view);
        memo.ReplaceText("busy");
        memo.Show();
        memo.AppendLine("x");
        QCOMPARE(view.toPlainText(), QStringLiteral("busy"));  // not painted yet
        memo.Show();
        QCOMPARE(view.toPlainText(), QStringLiteral("busy\nx"));
        memo.AppendLine("x");
        memo.AppendLine("x");
        memo.Show();
        QCOMPARE(view.toPlainText(), QStringLiteral("busy\nx\nx\nx"));
        QCOMPARE(view.document()->blockCount(), 4);
    }

    void UserEditsBecomeTheText() {
        QPlainTextEdit view;
        QtCodeMemo memo(view);
        memo.ReplaceText("ab\r\ncd\r\n");
        memo.Show();
        view.setFocus();
        view.moveCursor(QTextCursor::End);
        QTest::keyClicks(&view, QStringLiteral("ef"));
        QCOMPARE(memo.Text(), std::string("ab\r\ncd\r\nef"));
        memo.AppendLine("x");  // the text now ends without a line break
        QCOMPARE(memo.Text(), std::string("ab\r\ncd\r\nef\r\nx"));
        memo.Show();
        QCOMPARE(view.toPlainText(), QStringLiteral("ab\ncd\nef\nx"));
    }

    // The window destroys the memo before its box; a change of the box's text after that
    // must reach nothing (the sanitizer build sees a use after free otherwise).
    void BoxOutlivingItsMemoReachesNothing() {
        QPlainTextEdit view;
        auto memo = std::make_unique<QtCodeMemo>(view);
        memo->ReplaceText("ab\r\n");
        memo->Show();
        memo.reset();
        view.setPlainText(QStringLiteral("cd"));
        QTest::keyClicks(&view, QStringLiteral("ef"));
        QCOMPARE(view.toPlainText(), QStringLiteral("efcd"));
    }

    void CopyKeepsTheListingsColumns() {
        DelayWindow& f = window_->form;
        window_->Retype(f.TxtDelay, QStringLiteral("2000"));
        window_->Click(f.CmdGo);
        f.TxtCode->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(f.TxtCode, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f.TxtCode, Qt::Key_C, Qt::ControlModifier);
        // The clipboard gets the platform's line ends, every blank of every line kept.
        QString expected = QString::fromStdString(f.MemoText());
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(QApplication::clipboard()->text(), expected);
        // Plain text only: no HTML without the fixed pitch, no double-spaced markdown.
        QCOMPARE(QApplication::clipboard()->mimeData()->formats(),
                 QStringList{QStringLiteral("text/plain")});
        QVERIFY(QApplication::clipboard()->text().contains(
            QStringLiteral("\nDEMORA  movlw     .249      ; 1 set numero de repeticion \n")));
    }

    // A selection dragged from the memo onto a field, as the field sees the drag: the memo
    // offers a copy or a move and proposes the move (held here by Shift). The field takes a copy
    // (the memo gives up nothing), cut to its typing limit and first line.
    void DragOntoAFieldCopies() {
        DelayWindow& f = window_->form;
        window_->Retype(f.TxtTime, QString());
        QMimeData dragged;
        dragged.setText(QStringLiteral("TARDIMANCER\n; ==="));
        const QPointF at(4, f.TxtTime->height() / 2);
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at.toPoint(), offered, &dragged, Qt::LeftButton, Qt::ShiftModifier);
        QCOMPARE(enter.proposedAction(), Qt::MoveAction);
        QApplication::sendEvent(f.TxtTime, &enter);
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
        QDragMoveEvent move(at.toPoint(), offered, &dragged, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(f.TxtTime, &move);
        QCOMPARE(move.dropAction(), Qt::CopyAction);
        QDropEvent drop(at, offered, &dragged, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(f.TxtTime, &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(drop.dropAction(), Qt::CopyAction);
        QCOMPARE(f.TxtTime->text(), QStringLiteral("TARDIMANCE"));
    }

    // A memo that cannot take the listing's next line: the error box, what was written
    // stays, and the window goes on.
    void RefusedLineShowsItsBox() {
        window_ = std::make_unique<WindowUnderTest>(kProcessingInterval, 900);
        DelayWindow& f = window_->form;
        window_->Retype(f.TxtDelay, QStringLiteral("2000"));
        window_->Click(f.CmdGo);
        QCOMPARE(window_->boxes.shown,
                 std::vector<BoxMessage>{FaultBox("Unable to insert a line")});
        const std::string written = f.MemoText();
        QVERIFY(written.size() <= 900 && written.size() > 800);  // the listing has 953 bytes
        QVERIFY(written.starts_with(";-----"));
        QString shown = QString::fromStdString(written);
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(f.TxtCode->toPlainText(), shown);
        window_->Retype(f.TxtDelay, QStringLiteral("1"));
        window_->Click(f.CmdGo);
        QCOMPARE(window_->boxes.shown.size(), std::size_t{1});
        QCOMPARE(Lines(f.MemoText()).size(), std::size_t{13});
    }

    // The user pastes more into the memo than it can take while a search runs: the search's
    // next tick is refused and the box says so; the user's text stays in the box, and once
    // the user has made room the window works as before.
    void UserTextTooLongForTheMemoIsKept() {
        window_ = std::make_unique<WindowUnderTest>(std::chrono::milliseconds{0}, 64 * 1024);
        DelayWindow& f = window_->form;
        const QString pasted = QString(79, QLatin1Char('p')).append(u'\n').repeated(1000);
        QTimer::singleShot(0, &f, [&] {
            QApplication::clipboard()->setText(pasted);
            f.TxtCode->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(f.TxtCode, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(f.TxtCode, Qt::Key_V, Qt::ControlModifier);
        });
        window_->Retype(f.TxtDelay, QStringLiteral("2089"));  // two loops, five ticks
        window_->Click(f.CmdGo);
        QCOMPARE(window_->boxes.shown,
                 std::vector<BoxMessage>{FaultBox("Unable to insert a line")});
        QVERIFY(f.TxtCode->toPlainText().endsWith(pasted));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        f.TxtCode->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(f.TxtCode, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f.TxtCode, Qt::Key_Delete);
        window_->Retype(f.TxtDelay, QStringLiteral("2000"));
        window_->Click(f.CmdGo);
        QCOMPARE(window_->boxes.shown.size(), std::size_t{1});
        QCOMPARE(Lines(f.MemoText())[2], std::string("; Descripcion: Delay 2000 ciclos"));
    }

    // One line without a blank, pasted: it wraps anywhere, which Qt lays out in linear time,
    // and the memo holds it as it was pasted. A new whole text wraps at words again.
    void LongWordWrapsAnywhere() {
        DelayWindow& f = window_->form;
        auto* view = qobject_cast<MemoView*>(f.TxtCode);
        QVERIFY(view != nullptr);
        QVERIFY(!view->WrapsAnywhere());
        const QString word(3000, QLatin1Char('w'));
        QApplication::clipboard()->setText(QStringLiteral("a b ") + word);
        f.TxtCode->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(f.TxtCode, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f.TxtCode, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(view->WrapsAnywhere());
        QCOMPARE(f.MemoText(), "a b " + word.toStdString());
        QTest::keyClick(f.TxtCode, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f.TxtCode, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("a b ") + word);
        // An edit elsewhere keeps the quick mode while the word is there.
        QTest::keyClick(f.TxtCode, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(f.TxtCode, Qt::Key_Return);
        QVERIFY(view->WrapsAnywhere());
        window_->Retype(f.TxtDelay, QStringLiteral("2000"));
        window_->Click(f.CmdGo);
        QVERIFY(!view->WrapsAnywhere());
        // A word of the longest length that still wraps at words, at the end of the listing.
        QApplication::clipboard()->setText(QString(MemoView::kLongestWrappedWord, u'w'));
        QTest::keyClick(f.TxtCode, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(f.TxtCode, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(!view->WrapsAnywhere());
        QTest::keyClick(f.TxtCode, Qt::Key_W);
        QVERIFY(view->WrapsAnywhere());
    }

    void BoxesAreModalWithTheirCaptionIconAndButton_data() {
        QTest::addColumn<bool>("fault");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("icon");
        QTest::newRow("parameter error")
            << false << "Error Parametros!!" << int(QMessageBox::NoIcon);
        QTest::newRow("fault") << true << "Floating point overflow." << int(QMessageBox::Critical);
    }
    void BoxesAreModalWithTheirCaptionIconAndButton() {
        QFETCH(bool, fault);
        QFETCH(QString, text);
        QFETCH(int, icon);
        QString title;
        QString shown;
        int shown_icon = -1;
        QMessageBox::StandardButtons buttons;
        int width = 0;
        int caption_width = 0;
        Qt::WindowFlags flags;
        watchdog_->Expect([&](QWidget& modal) {
            auto* box = qobject_cast<QMessageBox*>(&modal);
            QVERIFY(box != nullptr);
            title = box->windowTitle();
            shown = box->text();
            shown_icon = box->icon();
            buttons = box->standardButtons();
            width = box->width();
            QFont bold = box->font();
            bold.setBold(true);
            caption_width = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
            flags = box->windowFlags();
            box->button(QMessageBox::Ok)->click();
        });
        ModalMessageBoxes boxes;
        boxes.Show(fault ? FaultBox("Floating point overflow") : ParameterErrorBox());
        QCOMPARE(title, QStringLiteral("Tardimancer"));
        QCOMPARE(shown, text);
        QCOMPARE(shown_icon, icon);
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // Room for the caption beside a title bar's icon and buttons, at 20 pixels each.
        QVERIFY2(width >= caption_width + 4 * 20, qPrintable(QString::number(width)));
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(flags & Qt::WindowCloseButtonHint);
    }
};

QTEST_MAIN(MemoTest)
#include "window_memo_test.moc"
