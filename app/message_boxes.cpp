#include "app/message_boxes.h"

#include <QApplication>
#include <QMessageBox>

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

void ModalMessageBoxes::Show(const BoxMessage& box) {
    const QMessageBox::Icon icon =
        box.icon == BoxMessage::Icon::Stop ? QMessageBox::Critical : QMessageBox::NoIcon;
    QMessageBox dialog(icon, box.caption, box.text, QMessageBox::Ok, QApplication::activeWindow());
    dialog.exec();
}

}  // namespace tardimancer::app
