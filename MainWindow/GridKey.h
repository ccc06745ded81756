// A standard key on a grid that has the focus, and no open cell editor, runs the action in
// place of the view's own.
#pragma once

#include <QKeySequence>
#include <QObject>

class QTableWidget;

class GridKey : public QObject {
public:
  // Filters the grid's events, a child of it.
  GridKey(QTableWidget *grid, QKeySequence::StandardKey key, void (*action)(QTableWidget *));

  bool eventFilter(QObject *, QEvent *event) override;

private:
  QTableWidget *grid;
  QKeySequence::StandardKey key;
  void (*action)(QTableWidget *);
};
