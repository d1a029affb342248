#include "app/window_place.h"

#include <QElapsedTimer>
#include <QTimer>

namespace tardimancer::app {
namespace {

// How long a window manager gets to frame the window; without one no frame ever comes.
constexpr qint64 kFramingWaitMs = 3000;
constexpr int kFramingPollMs = 10;

QMargins FrameOf(const QWidget& window) {
    const QRect inside = window.geometry();
    const QRect outside = window.frameGeometry();
    return {inside.left() - outside.left(), inside.top() - outside.top(),
            outside.right() - inside.right(), outside.bottom() - inside.bottom()};
}

// Qt sizes a window by its inside, and the window manager frames it only once it is shown,
// telling the frame's extents then. Until then the window is as large inside as it should be
// outside; once the extents are known the inside is fitted to them, and the frame is put at
// the stored place.
void FitWhenFramed(QWidget& window) {
    auto* poll = new QTimer(&window);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(poll, &QTimer::timeout, &window, [&window, poll, waited] {
        const QMargins frame = FrameOf(window);
        if (!frame.isNull()) {
            window.resize(kWindowFrame.width() - frame.left() - frame.right(),
                          kWindowFrame.height() - frame.top() - frame.bottom());
            window.move(kWindowFrame.topLeft());
        }
        if (!frame.isNull() || waited.elapsed() > kFramingWaitMs) {
            poll->stop();
            poll->deleteLater();
        }
        poll->setInterval(kFramingPollMs);
    });
    poll->start(0);  // first as soon as the events of the showing are through
}

}  // namespace

void OpenAtStoredPlace(QWidget& window) {
    window.move(kWindowFrame.topLeft());
    window.resize(kWindowFrame.size());
    window.showNormal();
    FitWhenFramed(window);
}

}  // namespace tardimancer::app
