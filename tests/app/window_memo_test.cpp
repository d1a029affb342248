// The code memo: the text the core writes, the text box that shows it, the clipboard, and
// the message boxes the window shows.
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <memory>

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
        TForm1& f = window_->form;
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
        watchdog_->Expect([&](QWidget& modal) {
            auto* box = qobject_cast<QMessageBox*>(&modal);
            QVERIFY(box != nullptr);
            title = box->windowTitle();
            shown = box->text();
            shown_icon = box->icon();
            buttons = box->standardButtons();
            box->button(QMessageBox::Ok)->click();
        });
        ModalMessageBoxes boxes;
        boxes.Show(fault ? FaultBox("Floating point overflow") : ParameterErrorBox());
        QCOMPARE(title, QStringLiteral("Tardimancer"));
        QCOMPARE(shown, text);
        QCOMPARE(shown_icon, icon);
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
};

QTEST_MAIN(MemoTest)
#include "window_memo_test.moc"
