// A generate request in the real window, from the click on the button to the final text in
// the code memo, painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/application_setup.h"
#include "app/delay_window.h"
#include "app/message_boxes.h"
#include "app/window_place.h"
#include "listing/header_clock.h"

namespace {

using namespace tardimancer;

// A box would mean the request went wrong; the figures would be of nothing.
class NoBoxes final : public app::MessageBoxes {
  public:
    void Show(const app::BoxMessage& box) override {
        qFatal("unexpected message box: %s", qPrintable(box.text));
    }
};

struct Window {
    NoBoxes boxes;
    app::DelayWindow form{boxes,
                          listing::HeaderClock{listing::LocalNow, listing::FormsFromLocale()}};
};

// Made on first use and destroyed before the application object, which it needs to go.
std::unique_ptr<Window> the_window;

Window& TheWindow() {
    if (!the_window) {
        the_window = std::make_unique<Window>();
        app::OpenAtStoredPlace(the_window->form);
        QApplication::processEvents();
    }
    return *the_window;
}

void BM_GenerateInWindow(benchmark::State& state) {
    Window& w = TheWindow();
    const std::string count = std::to_string(state.range(0));
    // Counts beyond the field's six typed characters come from the cycle calculation; here
    // the program writes them.
    w.form.TxtDelay->SetText(QString::fromStdString(count));
    const std::string expected_end = state.range(0) == 587465769
                                         ? std::string("Sorry! Can't help!")
                                         : " ciclos (incluyen  call+return)\r\n";
    for (auto _ : state) {
        QTest::mouseClick(w.form.CmdGo, Qt::LeftButton);
        QApplication::processEvents();
        const std::string& text = w.form.MemoText();
        if (!text.ends_with(expected_end)) {
            state.SkipWithError("the memo does not hold the request's result");
            break;
        }
        benchmark::DoNotOptimize(text.data());
    }
    state.SetLabel(count + " cycles");
}

// A user pastes one long line without a blank into the memo (a hex dump, say) and the window
// lays it out and paints it.
void BM_PasteOneHugeLine(benchmark::State& state) {
    Window& w = TheWindow();
    const QString line(state.range(0), QLatin1Char('a'));
    for (auto _ : state) {
        w.form.TxtCode->setPlainText(QString());
        QApplication::clipboard()->setText(line);
        w.form.TxtCode->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(w.form.TxtCode, Qt::Key_V, Qt::ControlModifier);
        w.form.TxtCode->viewport()->repaint();
        QApplication::processEvents();
        if (w.form.TxtCode->document()->characterCount() != state.range(0) + 1) {
            state.SkipWithError("the memo does not hold the pasted line");
            break;
        }
    }
    state.SetLabel(std::to_string(state.range(0)) + " characters");
}

BENCHMARK(BM_PasteOneHugeLine)->Arg(500'000)->Arg(2'000'000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_GenerateInWindow)
    ->Arg(2000)
    ->Arg(452956)
    ->Arg(123456789)
    ->Arg(587465769)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Headless unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    app::SetUpApplication();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    the_window.reset();
    return 0;
}
