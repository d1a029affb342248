// What the user finds when the window opens, and how it sits on the screen.
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/window_place.h"
#include "window_test_support.h"

using namespace tardimancer::app;
using namespace tardimancer::app::test;

namespace {

// A frame line against the face it is drawn on.
bool Darker(QRgb pixel, QRgb face) {
    return qGray(pixel) + 40 < qGray(face);
}

}  // namespace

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

    void ItsApplicationNamesIt() {
        QCOMPARE(window_->form.windowIconText(), QStringLiteral("Tardimancer"));
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("tardimancer"));
        QCOMPARE(QGuiApplication::applicationName(), QStringLiteral("Tardimancer"));
    }

    // The group box's caption sits on its frame line, and the frame clears the fields.
    void GroupBoxCaptionSitsOnItsFrame() {
        QGroupBox& box = *window_->form.GroupBox1;
        const QImage image = box.grab().toImage();
        // The frame's top line, looked for near the right end, away from the caption.
        const int x = image.width() - 3;
        int line = -1;
        for (int y = 0; y < image.height() && line < 0; ++y) {
            if (Darker(image.pixel(x, y), image.pixel(x, image.height() / 2))) {
                line = y;
            }
        }
        // The caption's ink, in the columns of its first word.
        const int caption_width = box.fontMetrics().horizontalAdvance(QStringLiteral(" Calculo"));
        int ink_top = image.height();
        int ink_bottom = -1;
        for (int y = 0; y < image.height() / 2; ++y) {
            for (int cx = 12; cx < 12 + caption_width; ++cx) {
                if (qGray(image.pixel(cx, y)) < 96) {
                    ink_top = std::min(ink_top, y);
                    ink_bottom = std::max(ink_bottom, y);
                }
            }
        }
        QVERIFY2(ink_top < line && line < ink_bottom,
                 qPrintable(QStringLiteral("frame line at %1, caption from %2 to %3")
                                .arg(line)
                                .arg(ink_top)
                                .arg(ink_bottom)));
        QVERIFY(window_->form.TxtFreq->y() > line + 4);
    }

    // The memo's scroll bar handle stands out from its groove: a darker edge around it and a
    // face of another shade.
    void ScrollBarHandleIsPlain() {
        QScrollBar& bar = *window_->form.TxtCode->verticalScrollBar();
        QVERIFY(bar.maximum() > 0);  // the banner is longer than the memo
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.orientation = bar.orientation();
        option.minimum = bar.minimum();
        option.maximum = bar.maximum();
        option.sliderPosition = bar.sliderPosition();
        option.sliderValue = bar.value();
        option.singleStep = bar.singleStep();
        option.pageStep = bar.pageStep();
        option.subControls = QStyle::SC_All;
        const auto part = [&](QStyle::SubControl control) {
            return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, control, &bar);
        };
        const QRect handle = part(QStyle::SC_ScrollBarSlider);
        const QRect groove = part(QStyle::SC_ScrollBarAddPage);
        QVERIFY(handle.height() > 8 && groove.height() > 8);
        const QImage image = bar.grab().toImage();
        const auto mean_gray = [&](const QRect& r) {
            long sum = 0;
            for (int y = r.top(); y <= r.bottom(); ++y) {
                for (int x = r.left(); x <= r.right(); ++x) {
                    sum += qGray(image.pixel(x, y));
                }
            }
            return static_cast<double>(sum) / (r.width() * r.height());
        };
        int darkest_edge = 255;
        for (int y = handle.top(); y <= handle.bottom(); ++y) {
            darkest_edge = std::min(darkest_edge, qGray(image.pixel(handle.right(), y)));
        }
        const double face = mean_gray(handle.adjusted(3, 3, -3, -3));
        const double ground = mean_gray(groove.adjusted(1, 1, -1, -1));
        QVERIFY2(darkest_edge < 128 && std::abs(face - ground) > 12,
                 qPrintable(QStringLiteral("edge %1, face %2, groove %3")
                                .arg(darkest_edge)
                                .arg(face)
                                .arg(ground)));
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
        // The offscreen platform draws a frame of its own, two pixels on each side.
        QCOMPARE(window_->form.frameGeometry(), QRect(62, 69, 586, 462));
    }

    void ResizingMovesNoControlAndScrolls() {
        TForm1& f = window_->form;
        const QRect memo = f.TxtCode->geometry();
        const QRect go = f.CmdGo->geometry();
        auto* area = f.findChild<QScrollArea*>();
        QVERIFY(area != nullptr);
        f.resize(300, 200);
        QTRY_VERIFY(area->horizontalScrollBar()->isVisible());
        QTRY_VERIFY(area->verticalScrollBar()->isVisible());
        QCOMPARE(f.TxtCode->geometry(), memo);
        QCOMPARE(f.CmdGo->geometry(), go);
        // The scroll bars reach the memo's bottom right corner.
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QVERIFY(area->viewport()->rect().contains(
            f.TxtCode->mapTo(area->viewport(), QPoint(memo.width() - 1, memo.height() - 1))));
        f.resize(900, 700);
        QTRY_VERIFY(!area->horizontalScrollBar()->isVisible());
        QTRY_VERIFY(!area->verticalScrollBar()->isVisible());
        QCOMPARE(f.TxtCode->geometry(), memo);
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
