#include "ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

namespace {
ErrorBoxHook hook;
}

QString ErrorBoxText(const QString &message)
{
  if (!message.isEmpty() && message.back() > u'.')
    return message + u'.';
  return message;
}

void ShowApplicationError(QWidget *parent, const QString &message)
{
  const QString title = QApplication::applicationName();
  const QString text = ErrorBoxText(message);
  if (hook) {
    hook(title, text);
    return;
  }
  QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
  box.exec();
}

void SetErrorBoxHook(ErrorBoxHook newHook)
{
  hook = std::move(newHook);
}
