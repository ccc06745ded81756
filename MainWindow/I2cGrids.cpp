#include "I2cGrids.h"

#include "DataCellTabbing.h"
#include "DeviceAccess.h"
#include "ErrorBox.h"
#include "GridCells.h"
#include "GridKey.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTableWidget>

#include <algorithm>

namespace {

// Fills the data cells from the current row down with the clipboard's list of bytes; items
// past the last row are not read. A list with an item no cell takes is not pasted: the error
// box says why.
void PasteList(QTableWidget *grid)
{
  int row = std::max(grid->currentRow(), 1);
  QString refusal;
  const QStringList items =
      Byte_List_Items(QGuiApplication::clipboard()->text(), grid->rowCount() - row, refusal);
  if (!refusal.isEmpty()) {
    ShowApplicationError(grid->window(), refusal);
    return;
  }
  for (const QString &item : items) {
    if (QTableWidgetItem *cell = grid->item(row, 1))
      cell->setText(item);
    else
      grid->setItem(row, 1, new QTableWidgetItem(item));
    ++row;
  }
}

// Copies the selected data cells that hold a byte, one a line from the top; the view alone
// would copy the current cell only.
void CopyBytes(QTableWidget *grid)
{
  QList<int> rows;
  for (const QTableWidgetItem *cell : grid->selectedItems())
    if (cell->column() == 1 && cell->row() >= 1 && !cell->text().isEmpty())
      rows << cell->row();
  std::sort(rows.begin(), rows.end());
  QString lines;
  for (const int row : rows)
    lines += grid->item(row, 1)->text() + u'\n';
  if (!lines.isEmpty())
    QGuiApplication::clipboard()->setText(lines);
}

} // namespace

QTableWidgetItem *FixedCell(QTableWidget *grid, int row, int column)
{
  QTableWidgetItem *cell = grid->item(row, column);
  if (!cell) {
    cell = new QTableWidgetItem;
    cell->setFlags(Qt::ItemIsEnabled);
    cell->setBackground(grid->palette().button());
    grid->setItem(row, column, cell);
  }
  return cell;
}

QString CellText(const QTableWidget *grid, int row, int column)
{
  const QTableWidgetItem *cell = grid->item(row, column);
  return cell ? cell->text() : QString();
}

void SetupI2cGrids(QTableWidget *receive, QTableWidget *send)
{
  for (QTableWidget *grid : {receive, send}) {
    FixedCell(grid, 0, 0);
    FixedCell(grid, 0, 1);
    grid->setTabKeyNavigation(false);
    grid->viewport()->setBackgroundRole(QPalette::Button);
    grid->setItemDelegate(new GridCells(grid));
  }
  new DataCellTabbing(send);
  // An open cell editor takes Ctrl+V as any edit does.
  new GridKey(send, QKeySequence::Paste, PasteList);
  new GridKey(receive, QKeySequence::Copy, CopyBytes);
  for (int row = 1; row < receive->rowCount(); ++row)
    FixedCell(receive, row, 0);
}
