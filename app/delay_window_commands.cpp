// The window's commands: the period kept up to date, the cycle calculation and the generate
// command, and how their faults reach the user.
#include <exception>
#include <optional>
#include <string>

#include "app/app_texts.h"
#include "app/delay_window.h"
#include "request/memo_request.h"
#include "solver/search_context.h"
#include "timing/conversions.h"
#include "timing/faults.h"
#include "timing/number_texts.h"
#include "timing/real48.h"

namespace tardimancer::app {
namespace {

std::string TextOf(const QLineEdit& field) {
    return field.text().toStdString();
}

QString FieldText(const std::string& text) {
    return QString::fromStdString(text);
}

// The integer reading of a text that is an integer text, nothing otherwise.
std::optional<std::int32_t> IntegerOf(const std::string& text) {
    try {
        return timing::ReadIntegerStrict(text);
    } catch (const timing::ConversionFault&) {
        return std::nullopt;
    }
}

}  // namespace

void DelayWindow::Guarded(void (DelayWindow::*handler)()) noexcept {
    try {
        (this->*handler)();
        memo_->Show();
    } catch (const RequestAbandoned&) {
        // The window was closed during a search: nobody is left to tell.
    } catch (const std::exception& fault) {
        ShowFault(fault.what());
    }
}

void DelayWindow::ShowBox(const BoxMessage& box) {
    PaintMemo();
    boxes_.Show(box);
}

void DelayWindow::PaintMemo() {
    memo_->Show();
    TxtCode->viewport()->repaint();
}

void DelayWindow::ShowFault(const char* message) noexcept {
    try {
        const BoxMessage box = FaultBox(message);
        try {
            PaintMemo();
        } catch (const std::exception&) {
            // The memo could not be brought up to date (memory ran short); the box tells.
        }
        boxes_.Show(box);
    } catch (const std::exception&) {
        // Not even the box could be made: the window goes on as it is.
    }
}

std::string DelayWindow::MemoText() {
    return memo_->Text();
}

void DelayWindow::WriteStartTexts() {
    TxtFreq->SetText(QStringLiteral("4"));
    TxtTime->SetText(QString());
    TxtDelay->SetText(QString());
    setWindowTitle(QString::fromLatin1(kWindowCaption));
}

void DelayWindow::UpdatePeriod() {
    const timing::Real48 period = timing::CalculatePeriod(TextOf(*TxtFreq));
    TxtPeriod->SetText(FieldText(timing::PeriodText(period)));
}

void DelayWindow::CmdCalcCyclesClick() {
    const std::int32_t cycles = timing::CalculateCycles(TextOf(*TxtTime), TextOf(*TxtPeriod));
    TxtDelay->SetText(FieldText(timing::CycleText(cycles)));
}

void DelayWindow::CmdGoClick() {
    // A request that arrives while a search runs (its events are let through) is not taken.
    if (searching_) {
        return;
    }
    memo_->ReplaceText(kBusyNotice);
    const std::string cycle_text = TextOf(*TxtDelay);
    const timing::Real48 delay = timing::StoreReal(timing::ReadReal(cycle_text));
    const std::int32_t cycles = timing::ReadInteger(cycle_text);
    // A frequency is given when its text reads as a number other than 0, either way: as the
    // period is computed from it ("3.58") or as an integer text ("$4").
    const std::string frequency_text = TextOf(*TxtFreq);
    const timing::Real48 frequency = timing::StoreReal(timing::ReadReal(frequency_text));
    const bool no_frequency = frequency.IsZero() && IntegerOf(frequency_text).value_or(0) == 0;
    // Neither a missing frequency, nor a count that is 0, not a whole number or negative, can
    // give a routine; the solver would take 0 for "12.5" and write an empty one for "-5".
    if (no_frequency || delay.IsZero() || !IntegerOf(cycle_text) || cycles < 0) {
        ShowBox(ParameterErrorBox());
        return;
    }
    searching_ = true;
    struct SearchEnds {
        bool& searching;
        ~SearchEnds() { searching = false; }
    } search_ends{searching_};
    host_->StartRequest();
    request::AnswerInMemo(cycles, {*memo_, *host_}, clock_);
}

}  // namespace tardimancer::app
