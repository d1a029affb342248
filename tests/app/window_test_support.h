#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/delay_window.h"
#include "app/message_boxes.h"
#include "listing/header_clock.h"

namespace tardimancer::app::test {

// Takes the window's message boxes down instead of showing them.
class RecordingBoxes final : public MessageBoxes {
  public:
    void Show(const BoxMessage& box) override {
        shown.push_back(box);
        if (on_show) {
            on_show(box);
        }
    }
    std::vector<BoxMessage> shown;
    // Runs as each box opens, to see the window behind it.
    std::function<void(const BoxMessage&)> on_show;
};

// 7 March 1999, 14:05:09, in the forms of a user who has set none.
listing::HeaderClock FixedClock();

// Closes any modal window that turns up, so that a test that opens one by mistake fails
// instead of waiting for a click that never comes.
class ModalWatchdog final : public QObject {
  public:
    ModalWatchdog();
    // Seen modal windows, by title and text.
    const QStringList& Seen() const { return seen_; }
    // Instead of closing the next modal window, hand it to `inspect` (which must close it).
    void Expect(std::function<void(QWidget&)> inspect) { expected_ = std::move(inspect); }

  private:
    void Check();
    QTimer timer_;
    QStringList seen_;
    std::function<void(QWidget&)> expected_;
};

// The real window, shown and active, with its boxes recorded.
struct WindowUnderTest {
    explicit WindowUnderTest(std::chrono::milliseconds interval = kProcessingInterval,
                             std::size_t memo_capacity = QtCodeMemo::kNoCapacity);

    // The user replaces the field's whole text by typing `text` into it.
    void Retype(EditField* field, const QString& text);
    void Click(QPushButton* button);

    RecordingBoxes boxes;
    DelayWindow form;
};

// The application is set up as the program sets it up. Every test gets a fresh window, and fails on
// a modal window nobody expected or on a busy cursor left behind.
class WindowTest : public QObject {
    Q_OBJECT

  protected slots:
    void initTestCase();
    void init();
    void cleanup();

  protected:
    std::unique_ptr<ModalWatchdog> watchdog_;
    std::unique_ptr<WindowUnderTest> window_;
};

// Lines of a CR LF text, each without its line end; a last line without one is kept.
std::vector<std::string> Lines(const std::string& text);

}  // namespace tardimancer::app::test
