#pragma once

#include <QPushButton>

namespace tardimancer::app {

// A push button that Enter presses as well as Space while it has the focus, as buttons do on
// the platform the layout comes from; Qt leaves Enter to default buttons of dialogs.
class CommandButton final : public QPushButton {
    Q_OBJECT

  public:
    CommandButton(const QString& caption, QWidget* parent);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace tardimancer::app
