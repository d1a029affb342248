#include "app/icon_label.h"

#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>

namespace tardimancer::app {

void PublishIconLabel(QWidget& window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The offscreen platform offers the X11 interface too, with no connection behind it.
    xcb_connection_t* const connection = x11 == nullptr ? nullptr : x11->connection();
    if (connection == nullptr || window.windowHandle() == nullptr) {
        return;
    }
    // WM_ICON_NAME is a STRING: Latin-1.
    const QByteArray label = window.windowIconText().toLatin1();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), XCB_ATOM_WM_ICON_NAME,
                        XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(label.size()),
                        label.constData());
    xcb_flush(connection);
}

}  // namespace tardimancer::app
