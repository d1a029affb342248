#include <QApplication>

#include "app/app_texts.h"
#include "app/form1.h"
#include "app/message_boxes.h"
#include "app/window_icon.h"
#include "app/window_place.h"
#include "listing/header_clock.h"

int main(int argc, char** argv) {
    using namespace tardimancer;
    QApplication application(argc, argv);
    // The application name, not a display name: Qt would append a display name to every
    // window title, and the caption must stay exactly as the window sets it.
    QApplication::setApplicationName(QString::fromLatin1(app::kApplicationTitle));
    QApplication::setWindowIcon(app::WindowIcon());

    app::ModalMessageBoxes boxes;
    // QApplication has set the locale from the environment, so LC_TIME gives the user's forms.
    app::TForm1 form(boxes, listing::HeaderClock{listing::LocalNow, listing::FormsFromLocale()});
    app::OpenAtStoredPlace(form);
    QApplication::exec();
    return 0;
}
