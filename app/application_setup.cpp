#include "app/application_setup.h"

#include <QApplication>
#include <QStyle>

#include "app/app_texts.h"
#include "app/window_icon.h"

namespace tardimancer::app {

void SetUpApplication() {
    // The application name, not a display name: Qt would append a display name to every
    // window title, and the caption must stay exactly as the window sets it.
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    // Desktop shells pair the window with tardimancer.desktop by this name.
    QApplication::setDesktopFileName(QStringLiteral("tardimancer"));
    QApplication::setWindowIcon(WindowIcon());
    // Qt's Windows style in its standard palette is the three-dimensional look the layout
    // was drawn for: a group box's caption sits on its frame line, and a scroll bar's handle
    // is a raised button over a dithered groove. (Fusion draws the caption above the frame,
    // which then cuts into the fields, and its handle is white on pale grey.)
    if (QStyle* const style = QApplication::setStyle(QStringLiteral("Windows"))) {
        QApplication::setPalette(style->standardPalette());
    }
}

}  // namespace tardimancer::app
