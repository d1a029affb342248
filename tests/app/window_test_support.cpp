#include "window_test_support.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include "app/application_setup.h"
#include "app/window_place.h"

namespace tardimancer::app::test {

listing::HeaderClock FixedClock() {
    return {[] { return listing::CivilTime{1999, 3, 7, 14, 5, 9}; }, listing::DateTimeForms{}};
}

ModalWatchdog::ModalWatchdog() {
    connect(&timer_, &QTimer::timeout, this, &ModalWatchdog::Check);
    timer_.start(20);
}

void ModalWatchdog::Check() {
    QWidget* const modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
        return;
    }
    if (expected_) {
        const auto inspect = std::exchange(expected_, nullptr);
        inspect(*modal);
        return;
    }
    const auto* box = qobject_cast<QMessageBox*>(modal);
    seen_ << modal->windowTitle() + ": " + (box != nullptr ? box->text() : QString());
    modal->close();
}

WindowUnderTest::WindowUnderTest(std::chrono::milliseconds interval, std::size_t memo_capacity)
    : form(boxes, FixedClock(), interval, memo_capacity) {
    OpenAtStoredPlace(form);
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)) {
        qWarning("the window did not become active");
    }
}

void WindowUnderTest::Retype(EditField* field, const QString& text) {
    field->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);  // select all; typing replaces it
    if (text.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Delete);
    } else {
        QTest::keyClicks(field, text);
    }
}

void WindowUnderTest::Click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void WindowTest::initTestCase() {
    SetUpApplication();
}

void WindowTest::init() {
    watchdog_ = std::make_unique<ModalWatchdog>();
    window_ = std::make_unique<WindowUnderTest>();
}

void WindowTest::cleanup() {
    window_.reset();
    QVERIFY2(watchdog_->Seen().isEmpty(), qPrintable(watchdog_->Seen().join('\n')));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

}  // namespace tardimancer::app::test
