/*
 * Shows an error with a full stop added where needed, in a modal critical box or through a hook
 * put in its place.
 */
#include "ErrorBox.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace {
ErrorBoxHook hook;
}

QString ErrorBoxText(const QString &message)
{
  // A letter or '?' sorts after '.' and gets one; '!' or ')' sort before it and get none.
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

ErrorBoxHook SetErrorBoxHook(ErrorBoxHook newHook)
{
  return std::exchange(hook, std::move(newHook));
}
