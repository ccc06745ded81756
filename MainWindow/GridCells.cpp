/*
 * A cell delegate that fills each cell with the palette's base colour before the default drawing,
 * lifts the line editor's length limit and, on Tab or Backtab in an open editor, commits and
 * closes it before handing the key on.
 */
#include "GridCells.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <limits>

void GridCells::paint(QPainter *painter, const QStyleOptionViewItem &option,
                      const QModelIndex &index) const
{
  painter->fillRect(option.rect, option.palette.base());
  QStyledItemDelegate::paint(painter, option, index);
}

QWidget *GridCells::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
  QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
  if (auto *line = qobject_cast<QLineEdit *>(editor))
    line->setMaxLength(std::numeric_limits<int>::max());
  return editor;
}

bool GridCells::eventFilter(QObject *object, QEvent *event)
{
  const auto *key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(event) : nullptr;
  if (!key || (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab))
    return QStyledItemDelegate::eventFilter(object, event);
  auto *editor = static_cast<QWidget *>(object);
  emit commitData(editor);
  emit closeEditor(editor, NoHint);
  // A copy of the key is sent to the delegate's parent after the editor closes, so that the parent
  // handles it as a key on a cell that is not being edited; the original press is then consumed.
  QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers());
  QCoreApplication::sendEvent(parent(), &again);
  return true;
}
