// What the user finds when the window opens, and how it sits on the screen.
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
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
        DelayWindow& f = window_->form;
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
        DelayWindow& f = window_->form;
        const QRect memo = f.TxtCode->geometry();
        const QRect go = f.CmdGo->geometry();
        auto* area = f.findChild<QScrollArea*>();
        QVERIFY(area != nullptr);
        f.resize(300, 200);
        QVERIFY(QTest::qWaitFor([&] { return area->horizontalScrollBar()->isVisible(); }));
        QVERIFY(QTest::qWaitFor([&] { return area->verticalScrollBar()->isVisible(); }));
        QCOMPARE(f.TxtCode->geometry(), memo);
        QCOMPARE(f.CmdGo->geometry(), go);
        // The scroll bars reach the memo's bottom right corner.
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        QVERIFY(area->viewport()->rect().contains(
            f.TxtCode->mapTo(area->viewport(), QPoint(memo.width() - 1, memo.height() - 1))));
        f.resize(900, 700);
        QVERIFY(QTest::qWaitFor([&] { return !area->horizontalScrollBar()->isVisible(); }));
        QVERIFY(QTest::qWaitFor([&] { return !area->verticalScrollBar()->isVisible(); }));
        QCOMPARE(f.TxtCode->geometry(), memo);
    }

    // The stored layout, typed from its tables: place and size (a height of 0: the size
    // follows the caption; edit fields may be taller, as their font needs), tab order (-1:
    // none), caption or start-up text, font, typing limit (-1: none). The faces stand in for
    // the layout's: Liberation Sans for "System" and "MS Sans Serif", Liberation Serif for
    // "MS Serif", Liberation Mono for "Courier".
    void LayoutFollowsTheStoredTable_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("in_group");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("limit");
        const QString sans = QStringLiteral("Liberation Sans");
        const auto row = [](const char* name, bool in_group, QRect place, int tab, const char* text,
                            const QString& family, int pixels, bool bold, int limit) {
            QTest::newRow(name) << QString::fromLatin1(name) << in_group << place << tab
                                << QString::fromLatin1(text) << family << pixels << bold << limit;
        };
        row("Label3", false, {6, 104, 0, 0}, -1, "Ciclos Delay", sans, 13, true, -1);
        row("Label5", false, {10, 20, 131, 61}, -1, "Tardimancer: retardos exactos para PIC", sans,
            11, true, -1);
        row("TxtDelay", false, {108, 100, 88, 24}, 0, "", QStringLiteral("Liberation Serif"), 13,
            true, 6);
        row("TxtCode", false, {5, 132, 566, 299}, 1, "", QStringLiteral("Liberation Mono"), 13,
            false, -1);
        row("CmdGo", false, {229, 90, 337, 36}, 2, "&Genera Codigo", sans, 13, false, -1);
        row("GroupBox1", false, {145, 15, 421, 71}, 3, " Calculo de Ciclos  ", sans, 13, false, -1);
        row("Label1", true, {6, 19, 0, 0}, -1, "Frecuencia(MHz)", sans, 13, false, -1);
        row("Label2", true, {6, 44, 0, 0}, -1, "Periodo    (us)", sans, 13, false, -1);
        row("Label4", true, {221, 19, 0, 0}, -1, " Retardo   (ms)", sans, 13, false, -1);
        row("TxtFreq", true, {122, 20, 88, 18}, 0, "4", sans, 13, false, 10);
        row("TxtPeriod", true, {122, 45, 88, 18}, 1, "1.00000000", sans, 13, false, 1);
        row("TxtTime", true, {332, 20, 84, 18}, 2, "", sans, 13, false, 10);
        row("CmdCalcCycles", true, {225, 45, 191, 22}, 3, "Calcular  &Ciclos", sans, 13, false, -1);
    }
    void LayoutFollowsTheStoredTable() {
        QFETCH(QString, name);
        QFETCH(bool, in_group);
        QFETCH(QRect, place);
        QFETCH(int, tab);
        QFETCH(QString, text);
        QFETCH(QString, family);
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        QFETCH(int, limit);
        DelayWindow& f = window_->form;
        auto* control = f.findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        QWidget* const frame = in_group ? static_cast<QWidget*>(f.GroupBox1) : &f;
        QCOMPARE(control->mapTo(frame, QPoint(0, 0)), place.topLeft());
        if (place.height() == 0) {
            QCOMPARE(control->size(), control->sizeHint());
        } else if (qobject_cast<QLineEdit*>(control) != nullptr) {
            QCOMPARE(control->width(), place.width());
            QVERIFY(control->height() >= place.height());
        } else {
            QCOMPARE(control->size(), place.size());
        }
        // Tab order: the place among the tab stops of the same parent, the group box's
        // fields coming at the group box's place.
        QList<QWidget*> chain;
        for (QWidget* w = f.TxtDelay; chain.isEmpty() || w != f.TxtDelay;
             w = w->nextInFocusChain()) {
            if (w->focusPolicy() & Qt::TabFocus) {
                chain << w;
            }
        }
        QList<QWidget*> siblings;
        for (QWidget* const w : chain) {
            if (w->parentWidget() == control->parentWidget()) {
                siblings << w;
            }
        }
        if (control == f.GroupBox1) {
            QCOMPARE(control->focusPolicy(), Qt::NoFocus);
            QCOMPARE(chain.indexOf(f.TxtFreq), tab);
        } else {
            QCOMPARE(siblings.indexOf(control), tab);
        }
        if (auto* label = qobject_cast<QLabel*>(control)) {
            QCOMPARE(label->text(), text);
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            QCOMPARE(button->text(), text);
        } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
            QCOMPARE(group->title(), text);
        } else if (auto* field = qobject_cast<EditField*>(control)) {
            QCOMPARE(field->text(), text);
            QCOMPARE(field->TypingLimit(), limit);
        }
        const QFontInfo font(control->font());
        QCOMPARE(font.family(), family);
        QCOMPARE(font.pixelSize(), pixels);
        QCOMPARE(font.bold(), bold);
    }

    void MemoScrollsVerticallyAndWraps() {
        QPlainTextEdit& memo = *window_->form.TxtCode;
        QCOMPARE(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(memo.lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QVERIFY(!memo.isReadOnly());
        QVERIFY(memo.tabChangesFocus());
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
