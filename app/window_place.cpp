#include "app/window_place.h"

#include <QTimer>

namespace tardimancer::app {
namespace {

// Qt sizes a window by its inside; the outer size is known only once the window manager has
// framed it, so the inside is fitted again then.
void FitFrame(QWidget& window) {
    const QMargins frame(window.geometry().left() - window.frameGeometry().left(),
                         window.geometry().top() - window.frameGeometry().top(),
                         window.frameGeometry().right() - window.geometry().right(),
                         window.frameGeometry().bottom() - window.geometry().bottom());
    window.resize(kWindowFrame.width() - frame.left() - frame.right(),
                  kWindowFrame.height() - frame.top() - frame.bottom());
    window.move(kWindowFrame.topLeft());
}

}  // namespace

void OpenAtStoredPlace(QWidget& window) {
    window.move(kWindowFrame.topLeft());
    window.resize(kWindowFrame.size());
    window.showNormal();
    QTimer::singleShot(0, &window, [&window] { FitFrame(window); });
}

}  // namespace tardimancer::app
