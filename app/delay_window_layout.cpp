// The window as it is stored: every control with its place, size, texts, font and limits.
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeySequence>
#include <QPalette>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

#include "app/app_texts.h"
#include "app/banner.h"
#include "app/command_button.h"
#include "app/delay_window.h"
#include "app/fonts.h"
#include "app/memo_view.h"
#include "app/window_icon.h"

namespace tardimancer::app {
namespace {

// The part of the window the controls cover; beyond it the window scrolls.
constexpr QSize kControlsExtent{571, 431};

QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, QPoint at) {
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(at);
    label->adjustSize();  // the size follows the caption
    return label;
}

// The edit fields' heights follow the font; places and widths are the layout's.
EditField* MakeField(QWidget* parent, const char* name, QRect place, int typing_limit,
                     const char* placeholder) {
    auto* field = new EditField(parent, typing_limit);
    field->setObjectName(QString::fromLatin1(name));
    field->SetText(QString::fromLatin1(placeholder));
    const int height = std::max(place.height(), field->minimumSizeHint().height());
    field->setGeometry(place.x(), place.y(), place.width(), height);
    return field;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, QRect place) {
    auto* button = new CommandButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    // The access key is the window's (see BindEvents); no button is a default button.
    button->setShortcut(QKeySequence());
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

void PaintTextBlack(QWidget& widget) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    widget.setPalette(palette);
}

}  // namespace

DelayWindow::DelayWindow(MessageBoxes& boxes, listing::HeaderClock clock,
                         std::chrono::milliseconds processing_interval, std::size_t memo_capacity)
    : boxes_(boxes), clock_(std::move(clock)) {
    setWindowTitle(QStringLiteral("Form1"));
    // While minimised the window is labelled with the application title, not its caption.
    setWindowIconText(QString::fromLatin1(kApplicationTitle));
    setWindowIcon(WindowIcon());
    setFont(WindowFont());

    // Automatic scrolling: the controls keep their places, and a window smaller than the
    // area they cover shows scroll bars.
    scroller_ = new QScrollArea(this);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroller_->viewport()->setBackgroundRole(QPalette::Window);
    scroller_->viewport()->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroller_);
    client_ = new QWidget;
    // The controls are made before the scroll area takes them in; they inherit the window's
    // font from here, so that labels are sized to their captions in it.
    client_->setFont(font());
    client_->setFixedSize(kControlsExtent);
    QWidget* const c = client_;

    Label3 = MakeLabel(c, "Label3", "Ciclos Delay", {6, 104});
    Label3->setFont(CaptionFont(13));
    PaintTextBlack(*Label3);
    Label3->adjustSize();

    TxtDelay = MakeField(c, "TxtDelay", {108, 100, 88, 24}, 6, "TxtDelay");
    TxtDelay->setFont(CycleFieldFont());
    PaintTextBlack(*TxtDelay);

    TxtCode = new MemoView(c);
    TxtCode->setObjectName(QStringLiteral("TxtCode"));
    TxtCode->setGeometry(5, 132, 566, 299);
    TxtCode->setFont(MemoFont());
    PaintTextBlack(*TxtCode);
    TxtCode->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TxtCode->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtCode->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    TxtCode->setTabChangesFocus(true);
    memo_ = std::make_unique<QtCodeMemo>(*TxtCode, memo_capacity);
    memo_->ReplaceText(BannerText());
    memo_->Show();
    host_ = std::make_unique<WindowHost>(*memo_, processing_interval);

    CmdGo = MakeButton(c, "CmdGo", "&Genera Codigo", {229, 90, 337, 36});

    GroupBox1 = new QGroupBox(QStringLiteral(" Calculo de Ciclos  "), c);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(145, 15, 421, 71);
    GroupBox1->setFocusPolicy(Qt::NoFocus);
    QWidget* const g = GroupBox1;

    TxtFreq = MakeField(g, "TxtFreq", {122, 20, 88, 18}, 10, "TxtFreq");
    Label1 = MakeLabel(g, "Label1", "Frecuencia(MHz)", {6, 19});
    Label2 = MakeLabel(g, "Label2", "Periodo    (us)", {6, 44});
    TxtPeriod = MakeField(g, "TxtPeriod", {122, 45, 88, 18}, 1, "TxtPeriod");
    TxtTime = MakeField(g, "TxtTime", {332, 20, 84, 18}, 10, "TxtFreq");
    Label4 = MakeLabel(g, "Label4", " Retardo   (ms)", {221, 19});
    CmdCalcCycles = MakeButton(g, "CmdCalcCycles", "Calcular  &Ciclos", {225, 45, 191, 22});

    Label5 = new QLabel(QStringLiteral("Tardimancer: retardos exactos para PIC"), c);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setGeometry(10, 20, 131, 61);
    Label5->setFont(CaptionFont(11));
    PaintTextBlack(*Label5);
    Label5->setWordWrap(true);
    Label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Focus order: the group box's fields come at the group box's place.
    QWidget::setTabOrder(TxtDelay, TxtCode);
    QWidget::setTabOrder(TxtCode, CmdGo);
    QWidget::setTabOrder(CmdGo, TxtFreq);
    QWidget::setTabOrder(TxtFreq, TxtPeriod);
    QWidget::setTabOrder(TxtPeriod, TxtTime);
    QWidget::setTabOrder(TxtTime, CmdCalcCycles);

    scroller_->setWidget(client_);
    BindEvents();
    Guarded(&DelayWindow::WriteStartTexts);
    TxtDelay->setFocus(Qt::OtherFocusReason);
}

DelayWindow::~DelayWindow() = default;

void DelayWindow::BindEvents() {
    const auto bind = [this](auto* control, auto signal, void (DelayWindow::*handler)()) {
        connect(control, signal, this, [this, handler] { Guarded(handler); });
    };
    bind(TxtFreq, &EditField::Changed, &DelayWindow::UpdatePeriod);
    bind(TxtTime, &EditField::Changed, &DelayWindow::UpdatePeriod);
    bind(CmdCalcCycles, &QPushButton::clicked, &DelayWindow::CmdCalcCyclesClick);
    bind(CmdGo, &QPushButton::clicked, &DelayWindow::CmdGoClick);

    // Alt with the underlined letter presses the button at once, wherever the focus is.
    const auto access_key = [this](const char* keys, QPushButton* button) {
        auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(keys)), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    };
    access_key("Alt+G", CmdGo);
    access_key("Alt+C", CmdCalcCycles);
}

void DelayWindow::closeEvent(QCloseEvent* event) {
    if (searching_) {
        host_->Abandon();
    }
    event->accept();
}

}  // namespace tardimancer::app
