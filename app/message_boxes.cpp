#include "app/message_boxes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>

#include "app/app_texts.h"

namespace tardimancer::app {
namespace {

// Message box captions carry at most this much of the application title.
constexpr qsizetype kCaptionLimit = 63;

QString Caption() {
    return QString::fromLatin1(kApplicationTitle).left(kCaptionLimit);
}

}  // namespace

BoxMessage ParameterErrorBox() {
    return {Caption(), QStringLiteral("Error Parametros!!"), BoxMessage::Icon::None};
}

BoxMessage FaultBox(std::string_view message) {
    const QString text =
        QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())) + '.';
    return {Caption(), text, BoxMessage::Icon::Stop};
}

namespace {

// Qt sizes a message box by its text and buttons alone; a short text ("Error Parametros!!")
// then leaves the title bar too narrow for the caption beside the window manager's icon and
// buttons. The box is made at least as wide as the caption in a bold face plus room for an
// icon and three title-bar buttons.
int WidthForCaption(const QMessageBox& dialog) {
    QFont bold = dialog.font();
    bold.setBold(true);
    const int title_bar = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog);
    return QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 5 * title_bar;
}

}  // namespace

void ModalMessageBoxes::Show(const BoxMessage& box) {
    const QMessageBox::Icon icon =
        box.icon == BoxMessage::Icon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon;
    QMessageBox dialog(icon, box.caption, box.text, QMessageBox::Ok, QApplication::activeWindow());
    // The frame of a message box: a title with the system menu and a close button, no
    // minimise or maximise button.
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    if (auto* const grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        grid->addItem(
            new QSpacerItem(WidthForCaption(dialog), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
            grid->rowCount(), 0, 1, grid->columnCount());
    }
    dialog.exec();
}

}  // namespace tardimancer::app
