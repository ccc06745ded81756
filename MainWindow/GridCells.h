// The I2C grids' cells. Each cell is drawn on the grid's colour, and the area beyond the cells
// on the window's face, not as a strip of the grid's colour. The send grid's editor takes
// texts of any length, and Tab, with or without Ctrl, closes the editor and is then the
// grid's, so that it moves as from a cell that is not edited.
#pragma once

#include <QStyledItemDelegate>

class GridCells : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter *painter, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override;
  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const override;

protected:
  bool eventFilter(QObject *object, QEvent *event) override;
};
