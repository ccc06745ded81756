// I2C Operations tab: writing and reading up to 1024 bytes, stopping a transfer, scanning
// the bus.
#include "Unit1.h"

#include "DeviceAccess.h"
#include "ErrorBox.h"
#include "ui_Unit1.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QThread>

#include <algorithm>
#include <limits>
#include <memory>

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

// A standard key on a grid that has the focus, and no open cell editor, runs the action in
// place of the view's own.
class GridKey : public QObject {
public:
  GridKey(QTableWidget *grid, QKeySequence::StandardKey key, void (*action)(QTableWidget *))
      : QObject(grid), grid(grid), key(key), action(action)
  {
    grid->installEventFilter(this);
  }

  bool eventFilter(QObject *, QEvent *event) override
  {
    if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent *>(event)->matches(key))
      return false;
    action(grid);
    return true;
  }

private:
  QTableWidget *grid;
  QKeySequence::StandardKey key;
  void (*action)(QTableWidget *);
};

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

// The bus map as i2cdetect draws it: a row per 16 addresses, a column per last hex digit.
constexpr int MapColumns = 16;

void SetupBusMap(QTableWidget *map)
{
  map->setColumnWidth(0, 26);
  map->setTextElideMode(Qt::ElideNone);
  const auto label = [map](int row, int column, const QString &text) {
    QTableWidgetItem *cell = FixedCell(map, row, column);
    cell->setText(text);
    cell->setTextAlignment(Qt::AlignCenter);
  };
  label(0, 0, QString());
  for (int column = 1; column <= MapColumns; ++column)
    label(0, column, QString::number(column - 1, 16));
  for (int row = 1; row < map->rowCount(); ++row)
    label(row, 0, QStringLiteral("%1").arg((row - 1) * MapColumns, 2, 16, QLatin1Char('0')));
}

// "--" where nobody acknowledged, the address where a slave did, "XX" where the probe
// failed otherwise, nothing where it was not probed.
QString MapText(I2C_Probe probe, int address)
{
  switch (probe) {
  case I2C_Probe::Acknowledged:
    return QStringLiteral("%1").arg(address, 2, 16, QLatin1Char('0'));
  case I2C_Probe::NoAcknowledge:
    return QStringLiteral("--");
  case I2C_Probe::Failed:
    return QStringLiteral("XX");
  case I2C_Probe::NotProbed:
    break;
  }
  return QString();
}

void ShowBusMap(QTableWidget *map, const I2C_Bus_Map &probes)
{
  for (int address = 0; address < I2C_Address_Count; ++address) {
    const int row = address / MapColumns + 1, column = address % MapColumns + 1;
    QTableWidgetItem *cell = map->item(row, column);
    if (!cell) {
      cell = new QTableWidgetItem;
      cell->setTextAlignment(Qt::AlignCenter);
      map->setItem(row, column, cell);
    }
    cell->setText(MapText(probes[address], address));
  }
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

const QString ScanCaption = QStringLiteral("Scan_I2C_Bus");
const QString StopScanCaption = QStringLiteral("Stop_Scan");

// Untouched, the read row's speed field names the value, and an emptied one holds none: the
// scan then runs at the speed every I2C device takes.
const QString ReadSpeedPlaceholder = QStringLiteral("Rec_Bus_Speed");
const QString StandardSpeed = QStringLiteral("100000");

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
  // An open cell editor takes Ctrl+V as any edit does.
  new GridKey(ui->StringGrid_Sen_i2c_Data, QKeySequence::Paste, PasteList);
  new GridKey(ui->StringGrid_Rec_i2c_Data, QKeySequence::Copy, CopyBytes);
  SetupBusMap(ui->StringGrid_Scan_Map);
  for (int row = 1; row < ui->StringGrid_Rec_i2c_Data->rowCount(); ++row)
    FixedCell(ui->StringGrid_Rec_i2c_Data, row, 0);

  connect(ui->PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
    if (ui->PageControl1->widget(index) == ui->TabSheet9)
      RunGuarded(this, [this] { TabSheet9Show(); });
  });
  ConnectGuarded(ui->Button_Read_I2C_Data, &TForm1::Button_Read_I2C_DataClick);
  ConnectGuarded(ui->Button_Write_I2C_Data, &TForm1::Button_Write_I2C_DataClick);
  ConnectGuarded(ui->Button_Stop_I2C_DataTransfer, &TForm1::Button_Stop_I2C_DataTransferClick);
  ConnectGuarded(ui->Button_Scan_I2C_Bus, &TForm1::Button_Scan_I2C_BusClick);
  ConnectGuarded(ui->Button_Read_register, &TForm1::Button_Read_registerClick);
  ConnectGuarded(ui->Button_Write_register, &TForm1::Button_Write_registerClick);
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
  ui->Edit_Stop_Res1->setText(code);
  ui->Edit_Stop_Res2->setText(status);
}

void TForm1::Button_Scan_I2C_BusClick()
{
  if (busScan) {
    busScan->requestInterruption();
    return;
  }
  QString speed = ui->Edit_Rec_Bus_Speed->text();
  if (speed.isEmpty() || speed == ReadSpeedPlaceholder)
    speed = StandardSpeed;
  int32_t s = 0;
  QString code, status;
  if (I2C_Scan_Speed(speed, s, code, status))
    StartBusScan(s);
  else
    ShowScan(*ui, QString(), I2C_Bus_Map{}, code, status);
}

// A probe may take as long as the bus's timeout, so the probes run on a thread of their own,
// one at a time, and the window goes on painting. The library is called from one thread at a
// time: every other button is disabled and refused until the scan has ended, and a stop is
// asked for between two probes, never in the middle of one.
void TForm1::StartBusScan(int32_t speed)
{
  ShowScan(*ui, QString(), I2C_Bus_Map{}, QString(), QString());
  auto answers = std::make_shared<ScanAnswers>();
  busScan = QThread::create([this, speed, answers] {
    const auto step = [this](int address) {
      if (QThread::currentThread()->isInterruptionRequested())
        return false;
      QMetaObject::invokeMethod(
          this,
          [this, address] {
            ui->Edit_Scan_Res2->setText(QStringLiteral("Scanning ") + I2C_Address_Text(address));
          },
          Qt::QueuedConnection);
      return true;
    };
    Probe_I2C_Bus(speed, answers->found, answers->map, answers->code, answers->status, step);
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

// The read row's speed as the scan takes it: the standard speed while the field is untouched
// or empty.
QString ReadRowSpeed(const Ui::TForm1 &ui)
{
  const QString speed = ui.Edit_Rec_Bus_Speed->text();
  return speed.isEmpty() || speed == ReadSpeedPlaceholder ? StandardSpeed : speed;
}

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
