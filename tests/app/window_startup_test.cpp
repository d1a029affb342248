// What the user finds when the window opens, and how it sits on the screen.
#include <QApplication>
#include <QFontInfo>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "app/window_place.h"
#include "window_test_support.h"

using namespace tardimancer::app;
using namespace tardimancer::app::test;

class StartupTest : public WindowTest {
    Q_OBJECT

  private slots:

    void StartUpState() {
        TForm1& f = window_->form;
        QCOMPARE(f.windowTitle(), QStringLiteral("VAKO ver SP_1 "));
        QCOMPARE(f.TxtFreq->text(), QStringLiteral("4"));
        QCOMPARE(f.TxtPeriod->text(), QStringLiteral("1.00000000"));
        QCOMPARE(f.TxtTime->text(), QString());
        QCOMPARE(f.TxtDelay->text(), QString());
        QCOMPARE(QApplication::focusWidget(), f.TxtDelay);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(f.cursor().shape(), Qt::ArrowCursor);
        QVERIFY(window_->boxes.shown.empty());
        QVERIFY(!f.isMinimized() && !f.isMaximized());
    }

    void BannerIsTheMemosText() {
        const std::string text = window_->form.MemoText();
        const std::vector<std::string> lines = Lines(text);
        QCOMPARE(lines.size(), std::size_t{22});
        QVERIFY(text.ends_with("\r\n"));
        const std::vector<std::string> fixed = {
            "; TARDIMANCER",
            "; ===========",
            "; Este programa genera el asembler para hacer un retardo o   ",
            "; numero de ciclos.",
            ";",
            "; Para calcular retardos,ingrese el valor,calcular ciclos y luego",
            "; presione sobre el boton de \"Genera Codigo\"   .",
            "; ",
            "",
            "; ",
        };
        for (std::size_t i = 0; i < fixed.size(); ++i) {
            QCOMPARE(lines[i], fixed[i]);
        }
        QCOMPARE(lines[10].size(), std::size_t{67});
        QVERIFY(lines[10].starts_with(";" + std::string(20, '-') + " "));
        QVERIFY(lines[10].ends_with(" " + std::string(14, '-')));
        for (std::size_t i = 11; i <= 15; ++i) {
            QVERIFY(lines[i].starts_with("; "));
        }
        QCOMPARE(lines[16], std::string(";"));
        QCOMPARE(lines[19], std::string(";"));
        QVERIFY(lines[20].starts_with("; "));
        QCOMPARE(lines[21], ";" + std::string(67, '-'));
        // The box shows the same lines, one paragraph each.
        QCOMPARE(window_->form.TxtCode->document()->blockCount(), 23);
    }

    void OpensAtItsPlaceAndSize() {
        // Offscreen windows have no frame, so the inside is the outer size.
        QCOMPARE(window_->form.frameGeometry(), kWindowFrame);
    }

    void ResizingMovesNoControlAndScrolls() {
        TForm1& f = window_->form;
        const QRect memo = f.TxtCode->geometry();
        const QRect go = f.CmdGo->geometry();
        f.resize(300, 200);
        QTest::qWait(20);
        QCOMPARE(f.TxtCode->geometry(), memo);
        QCOMPARE(f.CmdGo->geometry(), go);
        auto* area = f.findChild<QScrollArea*>();
        QVERIFY(area != nullptr);
        QVERIFY(area->horizontalScrollBar()->isVisible());
        QVERIFY(area->verticalScrollBar()->isVisible());
        // The scroll bars reach the memo's bottom right corner.
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QVERIFY(area->viewport()->rect().contains(
            f.TxtCode->mapTo(area->viewport(), QPoint(memo.width() - 1, memo.height() - 1))));
        f.resize(900, 700);
        QTest::qWait(20);
        QCOMPARE(f.TxtCode->geometry(), memo);
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        QVERIFY(!area->verticalScrollBar()->isVisible());
    }

    void IconIs32By32() {
        const QIcon icon = window_->form.windowIcon();
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
        const QImage image = icon.pixmap(32, 32).toImage();
        QVERIFY(image.hasAlphaChannel());
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);  // transparent ground
    }

    void MemoFontKeepsColumns() {
        const QFontInfo memo(window_->form.TxtCode->font());
        QVERIFY(memo.fixedPitch());
        const QFontMetrics metrics(window_->form.TxtCode->font());
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("iiii")),
                 metrics.horizontalAdvance(QStringLiteral("MMMM")));
    }
};

QTEST_MAIN(StartupTest)
#include "window_startup_test.moc"
