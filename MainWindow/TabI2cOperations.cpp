// I2C Operations tab: writing and reading up to 1024 bytes, stopping a transfer, scanning
// the bus.
#include "Unit1.h"

#include "BusMap.h"
#include "CallLog.h"
#include "DeviceAccess.h"
#include "ErrorBox.h"
#include "FormButtons.h"
#include "I2cGrids.h"
#include "ui_Unit1.h"

#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QThread>

#include <algorithm>
#include <memory>

namespace {

// The grid rows a typed length reaches. The routines refuse a length outside 0 to 1024;
// the grids hold no rows beyond it either way.
int RowsFor(int32_t length)
{
  return std::clamp(length, 0, I2C_Transfer_Limit);
}

void ShowScan(Ui::TForm1 &ui, const QString &found, const I2C_Bus_Map &map, const QString &code,
              const QString &status)
{
  ShowBusMap(ui.StringGrid_Scan_Map, map);
  ui.Edit_Scan_Found->setText(found);
  ui.Edit_Scan_Res1->setText(code);
  ui.Edit_Scan_Res2->setText(status);
}

// What a scan's thread hands to the window's once it has finished.
struct ScanAnswers {
  QString found, code, status;
  I2C_Bus_Map map{};
};

// A probe's own answer, as its line of the call log shows it: the library's result, and the
// address with what it answered.
void ProbeAnswer(int address, I2C_Probe probe, int32_t result, QString &code, QString &status)
{
  code = CodeText(result);
  status = I2C_Address_Text(address) + u' ' +
           (probe == I2C_Probe::Acknowledged    ? QStringLiteral("acknowledged")
            : probe == I2C_Probe::NoAcknowledge ? QStringLiteral("no acknowledge")
                                                : StatusFail);
}

const QString ScanCaption = QStringLiteral("Scan_I2C_Bus");
const QString StopScanCaption = QStringLiteral("Stop_Scan");

// The read row's speed, which the scan and the register row take too. Untouched, the field
// names the value, and an emptied one holds none: then the speed every I2C device takes.
QString ReadRowSpeed(const Ui::TForm1 &ui)
{
  const QString speed = ui.Edit_Rec_Bus_Speed->text();
  return speed.isEmpty() || speed == QLatin1String("Rec_Bus_Speed") ? QStringLiteral("100000")
                                                                    : speed;
}

} // namespace

void TForm1::SetupI2cOperationsTab()
{
  SetupI2cGrids(ui->StringGrid_Rec_i2c_Data, ui->StringGrid_Sen_i2c_Data);
  SetupBusMap(ui->StringGrid_Scan_Map);

  connect(ui->PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
    if (ui->PageControl1->widget(index) == ui->TabSheet9)
      RunGuarded(this, [this] { TabSheet9Show(); });
  });
  // Only while a scan runs, so that Escape stays the cell editor's at other times.
  escapeStopsScan = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escapeStopsScan->setEnabled(false);
  connect(escapeStopsScan, &QShortcut::activated, this, [this] {
    if (busScan)
      busScan->requestInterruption();
  });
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
  Described(ui->Button_Stop_I2C_DataTransfer).Answer(code, status);
}

void TForm1::Button_Scan_I2C_BusClick()
{
  if (busScan) {
    busScan->requestInterruption();
    return;
  }
  int32_t s = 0;
  QString code, status;
  if (I2C_Scan_Speed(ReadRowSpeed(*ui), s, code, status))
    StartBusScan(s);
  else
    ShowScan(*ui, QString(), I2C_Bus_Map{}, code, status);
}

// A probe may take as long as the bus's timeout, so the probes run on a thread of their own,
// one at a time, and the window goes on painting and fills the map as they answer. The library
// is called from one thread at a time: every other button is disabled and refused until the
// scan has ended, and a stop is asked for between two probes, never in the middle of one. Each
// probe is logged as the scan's, with its own answer, on the scan's thread: a Stop pressed
// meanwhile names no probe.
void TForm1::StartBusScan(int32_t speed)
{
  ShowScan(*ui, QString(), I2C_Bus_Map{}, QString(), QString());
  auto answers = std::make_shared<ScanAnswers>();
  const std::pair<QString, QString> caller = CallLogCaller();
  busScan = QThread::create([this, speed, answers, caller] {
    const auto step = [this, &caller](int address) {
      if (QThread::currentThread()->isInterruptionRequested())
        return false;
      SetCallLogCaller(caller.first, caller.second);
      QMetaObject::invokeMethod(
          this,
          [this, address] {
            ui->Edit_Scan_Res2->setText(QStringLiteral("Scanning ") + I2C_Address_Text(address));
          },
          Qt::QueuedConnection);
      return true;
    };
    const auto answered = [this](int address, I2C_Probe probe, int32_t result) {
      QString code, status;
      ProbeAnswer(address, probe, result, code, status);
      SetCallLogAnswer(code, status);
      QMetaObject::invokeMethod(
          this, [this, address, probe] { ShowProbe(ui->StringGrid_Scan_Map, address, probe); },
          Qt::QueuedConnection);
    };
    Probe_I2C_Bus(speed, answers->found, answers->map, answers->code, answers->status, step,
                  answered);
  });
  // Queued after every progress the thread has posted.
  connect(busScan, &QThread::finished, this, [this, answers] {
    ShowScan(*ui, answers->found, answers->map, answers->code, answers->status);
    EndBusScan();
  });
  for (QPushButton *button : findChildren<QPushButton *>()) {
    if (button != ui->Button_Scan_I2C_Bus && button->isEnabled()) {
      button->setEnabled(false);
      blockedByScan << button;
    }
  }
  ui->Button_Scan_I2C_Bus->setText(StopScanCaption);
  escapeStopsScan->setEnabled(true);
  busScan->start();
}

void TForm1::EndBusScan()
{
  busScan->wait();
  delete busScan;
  busScan = nullptr;
  for (QPushButton *button : std::as_const(blockedByScan))
    button->setEnabled(true);
  blockedByScan.clear();
  ui->Button_Scan_I2C_Bus->setText(ScanCaption);
  escapeStopsScan->setEnabled(false);
}

// Register access.

namespace {

// The receive grid holds the register's bytes, numbered as a read numbers them.
void ShowRegisterBytes(QTableWidget *grid, const I2C_Data_Texts &data)
{
  int rows = 0;
  while (rows < I2C_Register_Count_Max && !data[rows].isEmpty())
    ++rows;
  grid->setRowCount(rows + 1);
  for (int row = 1; row <= rows; ++row) {
    FixedCell(grid, row, 0)->setText(QString::number(row));
    delete grid->takeItem(row, 1);
    grid->setItem(row, 1, new QTableWidgetItem(data[row - 1]));
  }
}

} // namespace

void TForm1::Button_Read_registerClick()
{
  const QString address = ui->Edit_Reg_Slave->text();
  const QString reg = ui->Edit_Reg_Register->text();
  const QString count = ui->Edit_Reg_Count->text();
  I2C_Data_Texts data;
  QString code, status;
  Read_register(address, reg, count, ReadRowSpeed(*ui), data, code, status);
  ShowRegisterBytes(ui->StringGrid_Rec_i2c_Data, data);
  ui->Edit_Reg_Re_Res1->setText(code);
  ui->Edit_Reg_Re_Res2->setText(status);
}

void TForm1::Button_Write_registerClick()
{
  const QString address = ui->Edit_Reg_Slave->text();
  const QString reg = ui->Edit_Reg_Register->text();
  const QString bytes = ui->Edit_Reg_Bytes->text();
  QString code, status;
  Write_register(address, reg, bytes, ReadRowSpeed(*ui), code, status);
  ui->Edit_Reg_Wr_Res1->setText(code);
  ui->Edit_Reg_Wr_Res2->setText(status);
}
