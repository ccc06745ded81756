// I2C Operations tab: writing and reading up to 1024 bytes, stopping a transfer.
#include "Unit1.h"

#include "DeviceAccess.h"
#include "ErrorBox.h"
#include "ui_Unit1.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>
#include <limits>

namespace {

// A cell of the grid's fixed row or column, made on first use: button face, neither
// selectable nor editable.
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

// The grid rows a typed length reaches. The routines refuse a length outside 0 to 1024;
// the grids hold no rows beyond it either way.
int RowsFor(int32_t length)
{
  return std::clamp(length, 0, I2C_Transfer_Limit);
}

// Tab steps over the send grid's data cells, column 1 of rows 1 to the last, and past
// either end leaves the grid for the next or previous control. Entered by Tab, the grid
// starts at the first data cell.
class DataCellTabbing : public QObject {
public:
  explicit DataCellTabbing(QTableWidget *grid) : QObject(grid), grid(grid)
  {
    grid->installEventFilter(this);
  }

  bool eventFilter(QObject *, QEvent *event) override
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

private:
  QTableWidget *grid;
};

// The grids' cells. Each cell is drawn on the grid's colour, and the area beyond the cells
// on the window's face, not as a strip of the grid's colour. The send grid's editor takes
// texts of any length, and Tab, with or without Ctrl, closes the editor and is then the
// grid's, so that it moves as from a cell that is not edited.
class GridCells : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter *painter, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override
  {
    painter->fillRect(option.rect, option.palette.base());
    QStyledItemDelegate::paint(painter, option, index);
  }

  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const override
  {
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *line = qobject_cast<QLineEdit *>(editor))
      line->setMaxLength(std::numeric_limits<int>::max());
    return editor;
  }

protected:
  bool eventFilter(QObject *object, QEvent *event) override
  {
    const auto *key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(event) : nullptr;
    if (!key || (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab))
      return QStyledItemDelegate::eventFilter(object, event);
    auto *editor = static_cast<QWidget *>(object);
    emit commitData(editor);
    emit closeEditor(editor, NoHint);
    QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers());
    QCoreApplication::sendEvent(parent(), &again);
    return true;
  }
};

} // namespace

void TForm1::SetupI2cOperationsTab()
{
  // Cells in column 0 of the send grid get their items when the tab is first shown, the
  // receive grid's data cells only when they hold a byte. Tab leaves the receive grid as any
  // control; the send grid takes it for its data cells (DataCellTabbing).
  for (QTableWidget *grid : {ui->StringGrid_Rec_i2c_Data, ui->StringGrid_Sen_i2c_Data}) {
    FixedCell(grid, 0, 0);
    FixedCell(grid, 0, 1);
    grid->setTabKeyNavigation(false);
    grid->viewport()->setBackgroundRole(QPalette::Button);
    grid->setItemDelegate(new GridCells(grid));
  }
  new DataCellTabbing(ui->StringGrid_Sen_i2c_Data);
  for (int row = 1; row < ui->StringGrid_Rec_i2c_Data->rowCount(); ++row)
    FixedCell(ui->StringGrid_Rec_i2c_Data, row, 0);

  connect(ui->PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
    if (ui->PageControl1->widget(index) == ui->TabSheet9)
      RunGuarded(this, [this] { TabSheet9Show(); });
  });
  ConnectGuarded(ui->Button_Read_I2C_Data, &TForm1::Button_Read_I2C_DataClick);
  ConnectGuarded(ui->Button_Write_I2C_Data, &TForm1::Button_Write_I2C_DataClick);
  ConnectGuarded(ui->Button_Stop_I2C_DataTransfer, &TForm1::Button_Stop_I2C_DataTransferClick);
}

void TForm1::TabSheet9Show()
{
  QTableWidget *grid = ui->StringGrid_Sen_i2c_Data;
  // The first showing makes 1024 cells: as for a read, one repaint instead of a notice each.
  grid->viewport()->update();
  const QSignalBlocker quietCells(grid->model());
  for (int row = 1; row <= I2C_Transfer_Limit; ++row)
    FixedCell(grid, row, 0)->setText(QString::number(row));
}

void TForm1::Button_Read_I2C_DataClick()
{
  const QString address = ui->Edit_Ri2c_Addr->text();
  const QString length = ui->Edit_Receive_Length->text();
  const QString speed = ui->Edit_Rec_Bus_Speed->text();
  if (!Is_Hex_Input(length))
    return;
  const int rows = RowsFor(Text_To_Int(length));

  QTableWidget *grid = ui->StringGrid_Rec_i2c_Data;
  grid->setRowCount(rows + 1);
  // A full read changes up to 4096 cells; told of each, the grid would spend over a
  // millisecond on the notices. Nothing else listens to them, so the grid is repainted once
  // instead, also when the read below throws.
  grid->viewport()->update();
  const QSignalBlocker quietCells(grid->model());
  for (int row = 1; row <= rows; ++row) {
    FixedCell(grid, row, 0)->setText(QString());
    delete grid->takeItem(row, 1);
  }

  I2C_Data_Texts data;
  QString code, status;
  Read_I2C_Data(address, length, speed, data, code, status);
  for (int row = 1; row <= rows; ++row) {
    FixedCell(grid, row, 0)->setText(QString::number(row));
    if (!data[row - 1].isEmpty())
      grid->setItem(row, 1, new QTableWidgetItem(data[row - 1]));
  }
  ui->Edit_i2C_Re_Res1->setText(code);
  ui->Edit_i2C_Re_Res2->setText(status);
}

void TForm1::Button_Write_I2C_DataClick()
{
  const QString address = ui->Edit_Wi2c_Addr->text();
  const QString length = ui->Edit_Transm_Length->text();
  const QString speed = ui->Edit_Tr_Bus_Speed->text();
  I2C_Data_Texts data;
  // An unchecked length is left to the routine, which refuses it.
  if (Is_Hex_Input(length)) {
    const int rows = RowsFor(Text_To_Int(length));
    for (int row = 1; row <= rows; ++row)
      data[row - 1] = CellText(ui->StringGrid_Sen_i2c_Data, row, 1);
  }
  QString code, status;
  Write_I2C_Data(address, data, length, speed, code, status);
  ui->Edit_i2C_Wr_Res1->setText(code);
  ui->Edit_i2C_Wr_Res2->setText(status);
}

void TForm1::Button_Stop_I2C_DataTransferClick()
{
  QString code, status;
  Stop_I2C_DataTransfer(code, status);
  ui->Edit_Stop_Res1->setText(code);
  ui->Edit_Stop_Res2->setText(status);
}
