// Installed on a button: Enter and Return press it while it has the focus, as Space does,
// without making any button the window's default. Held down, they press it once.
#pragma once

#include <QObject>

class EnterPresses : public QObject {
public:
  using QObject::QObject;

  bool eventFilter(QObject *object, QEvent *event) override;
};
