// Tab steps over the send grid's data cells, column 1 of rows 1 to the last, and past either
// end leaves the grid for the next or previous control. Entered by Tab, the grid starts at the
// first data cell.
#pragma once

#include <QObject>

class QTableWidget;

class DataCellTabbing : public QObject {
public:
  // Filters the grid's events, a child of it.
  explicit DataCellTabbing(QTableWidget *grid);

  bool eventFilter(QObject *, QEvent *event) override;

private:
  QTableWidget *grid;
};
