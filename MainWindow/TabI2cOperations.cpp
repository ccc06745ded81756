// I2C Operations tab: writing and reading up to 1024 bytes, stopping a transfer.
#include "Unit1.h"

#include "DeviceAccess.h"
#include "ErrorBox.h"
#include "ui_Unit1.h"

#include <QSignalBlocker>

#include <algorithm>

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

} // namespace

void TForm1::SetupI2cOperationsTab()
{
  // Cells in column 0 of the send grid get their items when the tab is first shown, the
  // receive grid's data cells only when they hold a byte.
  for (QTableWidget *grid : {ui->StringGrid_Rec_i2c_Data, ui->StringGrid_Sen_i2c_Data}) {
    FixedCell(grid, 0, 0);
    FixedCell(grid, 0, 1);
  }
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
