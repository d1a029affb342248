#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "app/edit_field.h"
#include "app/message_boxes.h"
#include "app/qt_code_memo.h"
#include "app/window_host.h"
#include "listing/header_clock.h"

class QCloseEvent;

namespace tardimancer::app {

// How often a long search lets pending events through, at most.
inline constexpr std::chrono::milliseconds kProcessingInterval{10};

// The main window: the controls of the cycle calculation and the code memo, and the three
// commands behind them.
class DelayWindow final : public QWidget {
    Q_OBJECT

  public:
    // Builds the window from its stored layout and runs the creation handler. Not shown yet.
    // The code memo takes texts up to `memo_capacity` bytes, as far as memory lasts.
    DelayWindow(MessageBoxes& boxes, listing::HeaderClock clock,
                std::chrono::milliseconds processing_interval = kProcessingInterval,
                std::size_t memo_capacity = QtCodeMemo::kNoCapacity);
    ~DelayWindow() override;
    DelayWindow(const DelayWindow&) = delete;
    DelayWindow& operator=(const DelayWindow&) = delete;

    // The code memo's whole text, CR LF line ends included, as the program wrote it or the
    // user edited it.
    std::string MemoText();

    // The controls, in the order of the stored layout.
    QLabel* Label3;
    EditField* TxtDelay;
    QPlainTextEdit* TxtCode;
    QPushButton* CmdGo;
    QGroupBox* GroupBox1;
    EditField* TxtFreq;
    QLabel* Label1;
    QLabel* Label2;
    EditField* TxtPeriod;
    EditField* TxtTime;
    QLabel* Label4;
    QPushButton* CmdCalcCycles;
    QLabel* Label5;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // The creation handler: the fields' start-up texts and the caption.
    void WriteStartTexts();
    // A change of the frequency or the delay-time field: the period of the frequency.
    void UpdatePeriod();
    void CmdGoClick();
    void CmdCalcCyclesClick();

    void BindEvents();

    // Runs one handler. A fault that ends it is shown in the error box and the window goes
    // on; no exception leaves into Qt.
    void Guarded(void (DelayWindow::*handler)()) noexcept;

    // A message box, over a window that shows what the memo holds.
    void ShowBox(const BoxMessage& box);
    void PaintMemo();
    // The error box of a fault that ended a handler; nothing in it escapes.
    void ShowFault(const char* message) noexcept;

    MessageBoxes& boxes_;
    const listing::HeaderClock clock_;
    QScrollArea* scroller_;
    QWidget* client_;
    std::unique_ptr<QtCodeMemo> memo_;
    std::unique_ptr<WindowHost> host_;
    bool searching_ = false;
};

}  // namespace tardimancer::app
