// The three commands driven as the user drives them: typing, clicking, access keys.
#include <QApplication>
#include <QCursor>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/app_texts.h"
#include "window_test_support.h"

using namespace tardimancer::app;
using namespace tardimancer::app::test;

namespace {

const std::string kBusy = "Procesando... Espere .... ";

// The 2000-cycle listing, worked by hand from the rules of the listing: A 249, InnerCycles 8,
// ExtraCycles 3 (8 x 249 + 3 + 5 = 2000), written on 7 March 1999 at 14:05:09.
const char* const kListing2000 =
    ";-------------------------------------------------------------\r\n"
    "; Generado con VAKO ver SP  r 1.0  el 3/7/99 Hs 2:05:09 pm\r\n"
    "; Descripcion: Delay 2000 ciclos\r\n"
    ";-------------------------------------------------------------\r\n"
    "DEMORA  movlw     .249      ; 1 set numero de repeticion \r\n"
    "        movwf     Vako0     ; 1 |\r\n"
    "PLoop0  clrwdt              ; 1 clear watchdog\r\n"
    "VakoL1  goto VakoL2         ; 2 ciclos delay\r\n"
    "VakoL2  goto VakoL3         ; 2 ciclos delay\r\n"
    "VakoL3  \r\n"
    "        decfsz    Vako0, 1  ; 1 + (1) es el tiempo 0  ?\r\n"
    "        goto      PLoop0    ; 2 no, loop\r\n"
    "VakoL4  goto VakoL5         ; 2 ciclos delay\r\n"
    "VakoL5  clrwdt              ; 1 ciclo delay\r\n"
    "        return              ; 2+2 Fin.\r\n"
    ";-------------------------------------------------------------\r\n"
    "\r\n"
    "\r\n"
    "\r\n"
    "Requerimientos   \r\n"
    "-----------------\r\n"
    "- Declaracion de Vako0 (registro)\r\n"
    "- 1 nivel Stack\r\n"
    "\r\n"
    "Ejemplo de uso\r\n"
    "--------------\r\n"
    "call DEMORA      ; Delay 2000 ciclos (incluyen  call+return)\r\n";

// The memo's third line names the count the listing was written for.
std::string Description(const std::string& memo) {
    const std::vector<std::string> lines = Lines(memo);
    return lines.size() > 2 ? lines[2] : std::string();
}

}  // namespace

class CommandsTest : public WindowTest {
    Q_OBJECT

  private slots:

    void PeriodFollowsEachKeystroke() {
        DelayWindow& f = window_->form;
        window_->Retype(f.TxtFreq, QString());
        const QStringList periods = {"1.33333333", "1.33333333", "1.14285714", "1.11731844"};
        const QString typed = QStringLiteral("3.58");
        for (qsizetype i = 0; i < typed.size(); ++i) {
            QTest::keyClick(f.TxtFreq, typed[i].toLatin1());
            QCOMPARE(f.TxtFreq->text(), typed.left(i + 1));
            QCOMPARE(f.TxtPeriod->text(), periods[i]);
        }
    }

    void TypingTheTimeRewritesThePeriodOnly() {
        DelayWindow& f = window_->form;
        window_->Retype(f.TxtDelay, QStringLiteral("777"));
        window_->Retype(f.TxtPeriod, QStringLiteral("9"));
        QCOMPARE(f.TxtPeriod->text(), QStringLiteral("9"));
        QTest::keyClicks(f.TxtTime, QStringLiteral("5"));
        QCOMPARE(f.TxtPeriod->text(), QStringLiteral("1.00000000"));
        QCOMPARE(f.TxtDelay->text(), QStringLiteral("777"));
    }

    void WritingTheSameTextRunsNoHandler() {
        DelayWindow& f = window_->form;
        window_->Retype(f.TxtPeriod, QStringLiteral("9"));
        f.TxtFreq->SetText(QStringLiteral("4"));
        f.TxtTime->SetText(QString());
        QCOMPARE(f.TxtPeriod->text(), QStringLiteral("9"));
        f.TxtTime->SetText(QStringLiteral("1"));  // a real change
        QCOMPARE(f.TxtPeriod->text(), QStringLiteral("1.00000000"));
    }

    void CycleCommand_data() {
        QTest::addColumn<QString>("freq");
        QTest::addColumn<QString>("period");  // typed over the computed one unless null
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("cycles");  // the cycle field afterwards
        QTest::addColumn<QString>("fault");   // the error box's text, or empty
        QTest::newRow("10 ms at 4 MHz") << "4" << QString() << "10"
                                        << "10000"
                                        << "";
        QTest::newRow("empty time") << "4" << QString() << ""
                                    << "0"
                                    << "";
        QTest::newRow("6 MHz rounds the period") << "6" << QString() << "100000"
                                                 << "149999999"
                                                 << "";
        QTest::newRow("3.58 MHz, 1000 ms") << "3.58" << QString() << "1000"
                                           << "895000"
                                           << "";
        QTest::newRow("3.58 MHz, 200000 ms") << "3.58" << QString() << "200000"
                                             << "178999999"
                                             << "";
        QTest::newRow("negative time") << "4" << QString() << "-1"
                                       << "-1000"
                                       << "";
        QTest::newRow("empty period") << "4"
                                      << ""
                                      << "10"
                                      << "old"
                                      << "Floating point division by zero.";
        QTest::newRow("zero period, zero time") << "4"
                                                << "0"
                                                << ""
                                                << "old"
                                                << "Invalid floating point operation.";
        QTest::newRow("beyond 32 bits") << "4" << QString() << "2147484"
                                        << "old"
                                        << "Invalid floating point operation.";
        QTest::newRow("time too large") << "4" << QString() << "1e39"
                                        << "old"
                                        << "Floating point overflow.";
    }
    void CycleCommand() {
        QFETCH(QString, freq);
        QFETCH(QString, period);
        QFETCH(QString, time);
        QFETCH(QString, cycles);
        QFETCH(QString, fault);
        DelayWindow& f = window_->form;
        window_->Retype(f.TxtDelay, QStringLiteral("old"));
        window_->Retype(f.TxtFreq, freq);
        window_->Retype(f.TxtTime, time);
        if (!period.isNull()) {
            window_->Retype(f.TxtPeriod, period);
        }
        window_->Click(f.CmdCalcCycles);
        QCOMPARE(f.TxtDelay->text(), cycles);
        if (fault.isEmpty()) {
            QVERIFY(window_->boxes.shown.empty());
        } else {
            QCOMPARE(window_->boxes.shown.size(), std::size_t{1});
            QCOMPARE(window_->boxes.shown[0], FaultBox(fault.chopped(1).toStdString()));
        }
    }

    void GenerateRefusesItsInput_data() {
        QTest::addColumn<QString>("freq");
        QTest::addColumn<QString>("cycles");
        QTest::addColumn<QString>("box");  // "params" or the fault's text
        QTest::newRow("empty count") << "4"
                                     << ""
                                     << "params";
        QTest::newRow("zero") << "4"
                              << "0"
                              << "params";
        QTest::newRow("not a number") << "4"
                                      << "abc"
                                      << "params";
        QTest::newRow("trailing blank") << "4"
                                        << "500 "
                                        << "params";
        QTest::newRow("hexadecimal count reads 0 as a real") << "4"
                                                             << "$10"
                                                             << "params";
        // Frequencies that give no period at all.
        QTest::newRow("frequency 0") << "0"
                                     << "2000"
                                     << "params";
        QTest::newRow("frequency empty") << ""
                                         << "2000"
                                         << "params";
        QTest::newRow("frequency $0") << "$0"
                                      << "2000"
                                      << "params";
        QTest::newRow("frequency $ alone") << "$"
                                           << "2000"
                                           << "params";
        QTest::newRow("frequency below the real range") << "1e-39"
                                                        << "2000"
                                                        << "params";
        // Counts that are not a whole, non-negative number of cycles.
        QTest::newRow("fraction") << "4"
                                  << "12.5"
                                  << "params";
        QTest::newRow("half") << "4"
                              << "0.5"
                              << "params";
        QTest::newRow("exponent") << "4"
                                  << "1e3"
                                  << "params";
        QTest::newRow("negative") << "4"
                                  << "-5"
                                  << "params";
        // Faults, in the order of the reads: the count before the frequency.
        QTest::newRow("count too large") << "4"
                                         << "1e39"
                                         << "Floating point overflow.";
        QTest::newRow("count too large, bad frequency") << "abc"
                                                        << "1e39"
                                                        << "Floating point overflow.";
        QTest::newRow("frequency too large") << "1e39"
                                             << "2000"
                                             << "Floating point overflow.";
    }
    void GenerateRefusesItsInput() {
        QFETCH(QString, freq);
        QFETCH(QString, cycles);
        QFETCH(QString, box);
        DelayWindow& f = window_->form;
        window_->Retype(f.TxtFreq, freq);
        window_->Retype(f.TxtDelay, cycles);
        window_->boxes.shown.clear();  // a frequency fault already shows while typing
        window_->Click(f.CmdGo);
        QCOMPARE(window_->boxes.shown.size(), std::size_t{1});
        const BoxMessage expected =
            box == "params" ? ParameterErrorBox() : FaultBox(box.chopped(1).toStdString());
        QCOMPARE(window_->boxes.shown[0], expected);
        QCOMPARE(f.MemoText(), kBusy);
        QCOMPARE(f.TxtCode->toPlainText().toStdString(), kBusy);
    }

    // A box opens over the memo's present text, not over the listing it replaced.
    void BoxOpensOverTheBusyNotice_data() {
        QTest::addColumn<QString>("cycles");
        QTest::newRow("parameter error") << "0";
        QTest::newRow("fault") << "1e39";
    }
    void BoxOpensOverTheBusyNotice() {
        QFETCH(QString, cycles);
        DelayWindow& f = window_->form;
        window_->Retype(f.TxtDelay, QStringLiteral("2000"));
        window_->Click(f.CmdGo);
        QCOMPARE(f.MemoText(), std::string(kListing2000));
        QString behind;
        window_->boxes.on_show = [&](const BoxMessage&) { behind = f.TxtCode->toPlainText(); };
        window_->Retype(f.TxtDelay, cycles);
        window_->Click(f.CmdGo);
        QCOMPARE(window_->boxes.shown.size(), std::size_t{1});
        QCOMPARE(behind, QString::fromStdString(kBusy));
    }

    void GenerateWritesTheListing() {
        DelayWindow& f = window_->form;
        window_->Retype(f.TxtDelay, QStringLiteral("2000"));
        window_->Click(f.CmdGo);
        QCOMPARE(f.MemoText(), std::string(kListing2000));
        QVERIFY(window_->boxes.shown.empty());
    }

    // A frequency passes as a real text other than 0 or as an integer text other than 0.
    void GenerateTakesTheFrequency_data() {
        QTest::addColumn<QString>("freq");
        QTest::newRow("fraction") << "3.58";
        QTest::newRow("hexadecimal") << "$4";
        QTest::newRow("hexadecimal, all bits") << "$FFFFFFFF";
    }
    void GenerateTakesTheFrequency() {
        QFETCH(QString, freq);
        DelayWindow& f = window_->form;
        window_->Retype(f.TxtFreq, freq);
        window_->Retype(f.TxtDelay, QStringLiteral("2000"));
        window_->Click(f.CmdGo);
        QVERIFY(window_->boxes.shown.empty());
        QCOMPARE(Description(f.MemoText()), std::string("; Descripcion: Delay 2000 ciclos"));
    }

    void OneCycleIsOneClrwdt() {
        DelayWindow& f = window_->form;
        window_->Retype(f.TxtDelay, QStringLiteral("1"));
        window_->Click(f.CmdGo);
        // The header's four lines, the one filler line, the footer head's six, "- no  " and
        // an empty line.
        const std::vector<std::string> lines = Lines(f.MemoText());
        QCOMPARE(lines.size(), std::size_t{13});
        QCOMPARE(lines[4], std::string("        clrwdt              ; 1 ciclo delay"));
        QCOMPARE(lines[11], std::string("- no  "));
    }

    void RefusedCountEndsWithTheRefusal() {
        DelayWindow& f = window_->form;
        // 587,465,769 cycles does not fit the cycle field's six characters; the cycle
        // calculation puts it there.
        window_->Retype(f.TxtTime, QStringLiteral("587465.769"));
        QTest::keyClick(f.TxtTime, Qt::Key_C, Qt::AltModifier);
        QCOMPARE(f.TxtDelay->text(), QStringLiteral("587465769"));
        QTest::keyClick(f.TxtTime, Qt::Key_G, Qt::AltModifier);
        QCOMPARE(f.MemoText(), std::string("Sorry! Can't help!"));
        QCOMPARE(f.TxtCode->toPlainText(), QStringLiteral("Sorry! Can't help!"));
        QVERIFY(window_->boxes.shown.empty());
    }

    void WindowGoesOnAfterAFault() {
        DelayWindow& f = window_->form;
        window_->Retype(f.TxtDelay, QStringLiteral("1e39"));
        window_->Click(f.CmdGo);
        QCOMPARE(window_->boxes.shown.size(), std::size_t{1});
        window_->Retype(f.TxtDelay, QStringLiteral("2000"));
        window_->Click(f.CmdGo);
        QCOMPARE(f.MemoText(), std::string(kListing2000));
    }

    // Searches that let events through at every processing point, to see what happens there.
    void SearchShowsHourglassAndTicks() {
        window_ = std::make_unique<WindowUnderTest>(std::chrono::milliseconds{0});
        DelayWindow& f = window_->form;
        Qt::CursorShape during = Qt::ArrowCursor;
        QString shown;
        QTimer::singleShot(0, &f, [&] {
            during = QApplication::overrideCursor() != nullptr
                         ? QApplication::overrideCursor()->shape()
                         : Qt::ArrowCursor;
            shown = f.TxtCode->toPlainText();
        });
        // 2089 cycles: two loops, found after five ticks.
        window_->Retype(f.TxtDelay, QStringLiteral("2089"));
        window_->Click(f.CmdGo);
        QCOMPARE(during, Qt::WaitCursor);
        QCOMPARE(shown, QString::fromStdString(kBusy) + QStringLiteral("\nx"));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(Description(f.MemoText()), std::string("; Descripcion: Delay 2089 ciclos"));
    }

    void GenerateDuringASearchIsIgnored() {
        window_ = std::make_unique<WindowUnderTest>(std::chrono::milliseconds{0});
        DelayWindow& f = window_->form;
        bool pressed = false;
        QTimer::singleShot(0, &f, [&] {
            window_->Retype(f.TxtDelay, QStringLiteral("abc"));
            QTest::keyClick(f.TxtDelay, Qt::Key_G, Qt::AltModifier);
            pressed = true;
        });
        window_->Retype(f.TxtDelay, QStringLiteral("2089"));
        window_->Click(f.CmdGo);
        QVERIFY(pressed);
        QVERIFY(window_->boxes.shown.empty());
        QCOMPARE(Description(f.MemoText()), std::string("; Descripcion: Delay 2089 ciclos"));
    }

    void ClosingDuringASearchEndsIt() {
        window_ = std::make_unique<WindowUnderTest>(std::chrono::milliseconds{0});
        DelayWindow& f = window_->form;
        QApplication::setQuitOnLastWindowClosed(false);
        window_->Retype(f.TxtTime, QStringLiteral("587465.769"));
        window_->Click(f.CmdCalcCycles);
        QTimer::singleShot(0, &f, [&] { f.close(); });
        window_->Click(f.CmdGo);
        QApplication::setQuitOnLastWindowClosed(true);
        QVERIFY(!f.isVisible());
        // The search stopped at its first processing point, long before its refusal.
        const std::vector<std::string> lines = Lines(f.MemoText());
        QVERIFY(!lines.empty());
        QCOMPARE(lines.front(), kBusy);
        QVERIFY(lines.size() < 100);
        QVERIFY(window_->boxes.shown.empty());
    }
};

QTEST_MAIN(CommandsTest)
#include "window_commands_test.moc"
