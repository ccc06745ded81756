/*
 * A child of the grid that filters the grid's events: a key press matching the standard key runs
 * the action and is consumed, and every other event passes on.
 */
#include "GridKey.h"

#include <QKeyEvent>
#include <QTableWidget>

GridKey::GridKey(QTableWidget *grid, QKeySequence::StandardKey key, void (*action)(QTableWidget *))
    : QObject(grid), grid(grid), key(key), action(action)
{
  grid->installEventFilter(this);
}

bool GridKey::eventFilter(QObject *, QEvent *event)
{
  if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent *>(event)->matches(key))
    return false;
  action(grid);
  return true;
}
