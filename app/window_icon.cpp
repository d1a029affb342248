#include "app/window_icon.h"

#include <QPixmap>

namespace tardimancer::app {

QIcon WindowIcon() {
    return QIcon(QPixmap(QStringLiteral(":/tardimancer/tardimancer.xpm")));
}

}  // namespace tardimancer::app
