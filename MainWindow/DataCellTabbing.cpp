/*
 * Filters the grid's focus and key events so that Tab and Backtab walk column 1 from row 1 down
 * and back, and past either end leave the event to Qt, which moves the focus on.
 */
#include "DataCellTabbing.h"

#include <QKeyEvent>
#include <QTableWidget>

#include <algorithm>

DataCellTabbing::DataCellTabbing(QTableWidget *grid) : QObject(grid), grid(grid)
{
  grid->installEventFilter(this);
}

bool DataCellTabbing::eventFilter(QObject *, QEvent *event)
{
  // Only these two; the grid is no longer a grid in the events of its destruction.
  if (event->type() != QEvent::FocusIn && event->type() != QEvent::KeyPress)
    return false;
  const bool onData = grid->currentRow() >= 1 && grid->currentColumn() == 1;
  if (event->type() == QEvent::FocusIn) {
    const auto reason = static_cast<QFocusEvent *>(event)->reason();
    if (!onData && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
      grid->setCurrentCell(1, 1);
    return false;
  }
  const auto *key = static_cast<QKeyEvent *>(event);
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
    return false;
  const int row = grid->currentRow();
  int next = 0;
  if (key->key() == Qt::Key_Tab)
    next = !onData ? std::max(row, 1) : row + 1 < grid->rowCount() ? row + 1 : 0;
  else if (key->key() == Qt::Key_Backtab)
    next = onData && row > 1 ? row - 1 : 0;
  if (next == 0)
    return false;
  grid->setCurrentCell(next, 1);
  return true;
}
