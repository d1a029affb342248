// The keyboard as the user meets it: focus order, access keys, typing limits.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <memory>

#include "window_test_support.h"

using namespace tardimancer::app;
using namespace tardimancer::app::test;

class KeyboardTest : public WindowTest {
    Q_OBJECT

  private slots:

    void TabFollowsTheFocusOrder() {
        DelayWindow& f = window_->form;
        const QList<QWidget*> order = {f.TxtDelay,  f.TxtCode, f.CmdGo,         f.TxtFreq,
                                       f.TxtPeriod, f.TxtTime, f.CmdCalcCycles, f.TxtDelay};
        QCOMPARE(QApplication::focusWidget(), f.TxtDelay);
        for (qsizetype i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
        for (qsizetype i = order.size() - 2; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
    }

    void KeyboardFocusSelectsTheWholeText() {
        DelayWindow& f = window_->form;
        f.CmdGo->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(f.CmdGo, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.TxtFreq);
        QCOMPARE(f.TxtFreq->selectedText(), QStringLiteral("4"));
        QTest::keyClick(f.TxtFreq, Qt::Key_Tab);
        QCOMPARE(f.TxtPeriod->selectedText(), QStringLiteral("1.00000000"));
        // A click places the caret instead.
        f.TxtDelay->setFocus(Qt::OtherFocusReason);
        QTest::mouseClick(f.TxtFreq, Qt::LeftButton, {}, QPoint(2, f.TxtFreq->height() / 2));
        QCOMPARE(QApplication::focusWidget(), f.TxtFreq);
        QVERIFY(!f.TxtFreq->hasSelectedText());
    }

    void AccessKeysPressTheButtonsFromAnywhere() {
        DelayWindow& f = window_->form;
        window_->Retype(f.TxtTime, QStringLiteral("10"));
        // Alt+C in the cycle field computes the count; the focus stays where it was.
        f.TxtDelay->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(f.TxtDelay, Qt::Key_C, Qt::AltModifier);
        QCOMPARE(f.TxtDelay->text(), QStringLiteral("10000"));
        QCOMPARE(QApplication::focusWidget(), f.TxtDelay);
        // Alt+G in the memo and in an edit field generates (here: the count is too large to
        // wait for, so an empty count shows the parameter error).
        window_->Retype(f.TxtDelay, QString());
        for (QWidget* const w :
             {static_cast<QWidget*>(f.TxtCode), static_cast<QWidget*>(f.TxtFreq)}) {
            w->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(w, Qt::Key_G, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), w);
        }
        QCOMPARE(window_->boxes.shown.size(), std::size_t{2});
        QCOMPARE(window_->boxes.shown.back(), ParameterErrorBox());
        QCOMPARE(f.TxtFreq->text(), QStringLiteral("4"));  // no "g" typed
    }

    void EnterInAnEditFieldPressesNothing() {
        DelayWindow& f = window_->form;
        window_->Retype(f.TxtTime, QStringLiteral("10"));
        const std::string memo = f.MemoText();
        for (EditField* const field : {f.TxtDelay, f.TxtFreq, f.TxtPeriod, f.TxtTime}) {
            field->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(field, Qt::Key_Return);
            QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
        }
        QCOMPARE(f.MemoText(), memo);
        QCOMPARE(f.TxtDelay->text(), QString());
        QVERIFY(window_->boxes.shown.empty());
    }

    void EnterOrSpacePressesAFocusedButton_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        for (const char* button : {"CmdCalcCycles", "CmdGo"}) {
            const std::string name(button);
            QTest::newRow((name + ", Return").c_str()) << button << int(Qt::Key_Return) << 0;
            QTest::newRow((name + ", keypad Enter").c_str())
                << button << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
            QTest::newRow((name + ", Space").c_str()) << button << int(Qt::Key_Space) << 0;
        }
    }
    void EnterOrSpacePressesAFocusedButton() {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        DelayWindow& f = window_->form;
        window_->Retype(f.TxtTime, QStringLiteral("10"));
        auto* pressed = f.findChild<QPushButton*>(button);
        pressed->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pressed, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (pressed == f.CmdCalcCycles) {
            QCOMPARE(f.TxtDelay->text(), QStringLiteral("10000"));
            QVERIFY(window_->boxes.shown.empty());
        } else {
            QCOMPARE(f.TxtDelay->text(), QString());  // an empty count
            QCOMPARE(window_->boxes.shown, std::vector<BoxMessage>{ParameterErrorBox()});
        }
        QCOMPARE(QApplication::focusWidget(), pressed);
    }

    void TypingLimits_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("cycle field, 6") << "TxtDelay"
                                        << "12345678"
                                        << "123456";
        QTest::newRow("frequency, 10") << "TxtFreq"
                                       << "123456789012"
                                       << "1234567890";
        QTest::newRow("delay time, 10") << "TxtTime"
                                        << "0.12345678901"
                                        << "0.12345678";
        QTest::newRow("period, 1") << "TxtPeriod"
                                   << "25"
                                   << "2";
    }
    void TypingLimits() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        auto* edit = window_->form.findChild<EditField*>(field);
        QVERIFY(edit != nullptr);
        window_->Retype(edit, typed);
        QCOMPARE(edit->text(), shown);
    }

    void ProgramTextsAreKeptWhole() {
        DelayWindow& f = window_->form;
        // The period's ten characters stand in a field the user may type one character into.
        QCOMPARE(f.TxtPeriod->text(), QStringLiteral("1.00000000"));
        f.TxtPeriod->setFocus(Qt::OtherFocusReason);
        f.TxtPeriod->end(false);
        QTest::keyClick(f.TxtPeriod, Qt::Key_5);
        QCOMPARE(f.TxtPeriod->text(), QStringLiteral("1.00000000"));
        // Deleting is always allowed, typing not until the text fits.
        QTest::keyClick(f.TxtPeriod, Qt::Key_Backspace);
        QCOMPARE(f.TxtPeriod->text(), QStringLiteral("1.0000000"));
        // Undoing brings the text back whole, and the limit still holds afterwards.
        QTest::keyClick(f.TxtPeriod, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.TxtPeriod->text(), QStringLiteral("1.00000000"));
        QTest::keyClick(f.TxtPeriod, Qt::Key_5);
        QCOMPARE(f.TxtPeriod->text(), QStringLiteral("1.00000000"));
        // A nine-digit count in the six-character cycle field (6 MHz, 100000 ms).
        window_->Retype(f.TxtFreq, QStringLiteral("6"));
        window_->Retype(f.TxtTime, QStringLiteral("100000"));
        window_->Click(f.CmdCalcCycles);
        QCOMPARE(f.TxtDelay->text(), QStringLiteral("149999999"));
    }

    // The edit field's own context menu undoes and redoes as the keys do: texts come back
    // whole, past the typing limit.
    void ContextMenuUndoAndRedo() {
        DelayWindow& f = window_->form;
        EditField& field = *f.TxtPeriod;
        field.setFocus(Qt::OtherFocusReason);
        field.end(false);
        QTest::keyClick(&field, Qt::Key_Backspace);
        QCOMPARE(field.text(), QStringLiteral("1.0000000"));
        // The actions by their text, as the user picks them.
        const auto from_menu = [&](const char* action_name) {
            bool triggered = false;
            QTimer::singleShot(0, &field, [&] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QVERIFY(menu != nullptr);
                for (QAction* const action : menu->actions()) {
                    if (action->text().remove(u'&').startsWith(QLatin1String(action_name))) {
                        action->trigger();
                        triggered = true;
                    }
                }
                menu->close();
            });
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4),
                                    field.mapToGlobal(QPoint(4, 4)));
            QApplication::sendEvent(&field, &event);
            QVERIFY(triggered);
        };
        from_menu("Undo");
        QCOMPARE(field.text(), QStringLiteral("1.00000000"));
        from_menu("Redo");
        QCOMPARE(field.text(), QStringLiteral("1.0000000"));
        from_menu("Undo");
        QCOMPARE(field.text(), QStringLiteral("1.00000000"));
        QTest::keyClick(&field, Qt::Key_5);  // the limit still binds the user
        QCOMPARE(field.text(), QStringLiteral("1.00000000"));
    }

    void RefusedKeystrokeIsNoChange() {
        DelayWindow& f = window_->form;
        window_->Retype(f.TxtTime, QStringLiteral("1234567890"));
        window_->Retype(f.TxtPeriod, QStringLiteral("9"));
        f.TxtTime->setFocus(Qt::OtherFocusReason);
        f.TxtTime->end(false);
        QTest::keyClick(f.TxtTime, Qt::Key_1);
        QCOMPARE(f.TxtTime->text(), QStringLiteral("1234567890"));
        QCOMPARE(f.TxtPeriod->text(), QStringLiteral("9"));  // the change handler did not run
    }

    void PasteIsCutToTheRoomLeft() {
        DelayWindow& f = window_->form;
        QApplication::clipboard()->setText(QStringLiteral("987654321"));
        f.TxtDelay->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(f.TxtDelay, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.TxtDelay->text(), QStringLiteral("987654"));
        // Over a selection the pasted text takes the selection's room.
        f.TxtDelay->setSelection(1, 2);
        QTest::keyClick(f.TxtDelay, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.TxtDelay->text(), QStringLiteral("998654"));
    }

    // Texts copied with their line end from an editor or a terminal.
    void PasteKeepsTheFirstLine_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::newRow("frequency with LF") << "TxtFreq"
                                           << "" << 0 << "3.58\n"
                                           << "3.58";
        QTest::newRow("count with CR LF") << "TxtDelay"
                                          << "" << 0 << "2000\r\n"
                                          << "2000";
        QTest::newRow("two lines") << "TxtDelay"
                                   << "" << 0 << "12\n34"
                                   << "12";
        QTest::newRow("two lines, CR LF") << "TxtDelay"
                                          << "" << 0 << "12\r\n34"
                                          << "12";
        QTest::newRow("lone CR") << "TxtTime"
                                 << "" << 0 << "10\r20"
                                 << "10";
        QTest::newRow("empty first line") << "TxtDelay"
                                          << "77" << 2 << "\n5"
                                          << "77";
        QTest::newRow("into the middle, like its neighbour") << "TxtDelay"
                                                             << "12" << 1 << "2\n9"
                                                             << "122";
        QTest::newRow("the limit still binds") << "TxtDelay"
                                               << "" << 0 << "12345678\n"
                                               << "123456";
        QTest::newRow("the limit binds the first line") << "TxtDelay"
                                                        << "1234" << 4 << "567\n8"
                                                        << "123456";
    }
    void PasteKeepsTheFirstLine() {
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(int, caret);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        auto* edit = window_->form.findChild<EditField*>(field);
        QVERIFY(edit != nullptr);
        window_->Retype(edit, before);
        edit->setCursorPosition(caret);
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), after);
    }

    void PastedFrequencyAndCountGiveAListing() {
        DelayWindow& f = window_->form;
        QApplication::clipboard()->setText(QStringLiteral("3.58\n"));
        window_->Retype(f.TxtFreq, QString());
        QTest::keyClick(f.TxtFreq, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.TxtPeriod->text(), QStringLiteral("1.11731844"));
        QApplication::clipboard()->setText(QStringLiteral("2000\r\n"));
        f.TxtDelay->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(f.TxtDelay, Qt::Key_V, Qt::ControlModifier);
        window_->Click(f.CmdGo);
        QVERIFY(window_->boxes.shown.empty());
        QVERIFY(f.MemoText().find("; Descripcion: Delay 2000 ciclos\r\n") != std::string::npos);
    }

    // A text longer than its field is shown from its first character: the end of the period
    // of 0.004 MHz, "000.00000000", would read as zero.
    void ProgramTextsShowFromTheirStart() {
        DelayWindow& f = window_->form;
        window_->Retype(f.TxtFreq, QStringLiteral("0.004"));
        QCOMPARE(f.TxtPeriod->text(), QStringLiteral("1000.00000000"));
        QVERIFY(f.TxtPeriod->fontMetrics().horizontalAdvance(f.TxtPeriod->text()) >
                f.TxtPeriod->contentsRect().width());
        QCOMPARE(f.TxtPeriod->cursorPosition(), 0);
        window_->Retype(f.TxtFreq, QStringLiteral("1e-36"));
        QCOMPARE(f.TxtPeriod->text().left(3), QStringLiteral(" 4."));
        QCOMPARE(f.TxtPeriod->cursorPosition(), 0);
        window_->Retype(f.TxtFreq, QStringLiteral("6"));
        window_->Retype(f.TxtTime, QStringLiteral("100000"));
        f.TxtDelay->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(f.TxtDelay, Qt::Key_C, Qt::AltModifier);
        QCOMPARE(f.TxtDelay->text(), QStringLiteral("149999999"));
        QCOMPARE(f.TxtDelay->cursorPosition(), 0);
    }
};

QTEST_MAIN(KeyboardTest)
#include "window_keyboard_test.moc"
