/*
 * Turns an unmodified Return or Enter, keypad or not, on the filtered button into one click; its
 * repeats are swallowed without a click.
 */
#include "EnterPresses.h"

#include <QKeyEvent>
#include <QPushButton>

bool EnterPresses::eventFilter(QObject *object, QEvent *event)
{
  if (event->type() != QEvent::KeyPress)
    return false;
  const auto *key = static_cast<QKeyEvent *>(event);
  if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
      (key->modifiers() & ~Qt::KeypadModifier))
    return false;
  if (!key->isAutoRepeat())
    static_cast<QPushButton *>(object)->click();
  return true;
}
