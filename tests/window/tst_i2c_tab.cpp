/*
 * Drives the I2C tab of TForm1 against FakeBridge, which records each library call and answers it
 * with a set result, buffer fill or callback, or against the chip that StartVirtualChip brings up.
 * The local helpers look grids up by object name, read cells and whole columns from row 1 down
 * (row 0 is the fixed header), and fill the address, length and speed fields of the read and write
 * rows. The tests cover the grids' start state and row numbering, reads and writes through the
 * receive and send grids, refused lengths and texts, and the bus scan. For the scan they check the
 * map, the status sequence, and the worker that probes beside the window and can be stopped or cut
 * short by closing. Pasting into the send grid and copying from the receive grid close the file.
 */
#include "FakeBridge.h"
#include "I2cTransfers.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTableWidget>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

namespace {

// Object names of the three grids on TabSheet9; every helper below looks its grid up again by name
// on each call.
const char *const SendGrid = "StringGrid_Sen_i2c_Data";
const char *const ReceiveGrid = "StringGrid_Rec_i2c_Data";
const char *const BusMap = "StringGrid_Scan_Map";

QTableWidget *Grid(TForm1 &form, const char *name)
{
  return Child<QTableWidget>(form, name);
}

// A cell without an item reads as an empty string, so tests cannot tell a missing item from an
// empty one.
QString Cell(TForm1 &form, const char *grid, int row, int column)
{
  const QTableWidgetItem *cell = Grid(form, grid)->item(row, column);
  return cell ? cell->text() : QString();
}

// Puts a new item into the cell, replacing whatever item was there before.
void SetCell(TForm1 &form, const char *grid, int row, int column, const QString &text)
{
  Grid(form, grid)->setItem(row, column, new QTableWidgetItem(text));
}

// Switching the page control's current tab is what makes the form number the send grid (see
// showingTheTabNumbersTheSendGrid).
void ShowTab(TForm1 &form, const char *sheet)
{
  Child<QTabWidget>(form, "PageControl1")->setCurrentWidget(Child(form, sheet));
}

// The texts of one column, rows 1 to the last.
QStringList Column(TForm1 &form, const char *grid, int column)
{
  QStringList texts;
  for (int row = 1; row < Grid(form, grid)->rowCount(); ++row)
    texts << Cell(form, grid, row, column);
  return texts;
}

// The row numbers a grid shows for count data rows, e.g. Numbers(3) is {"1", "2", "3"}.
QStringList Numbers(int count)
{
  QStringList numbers;
  for (int row = 1; row <= count; ++row)
    numbers << QString::number(row);
  return numbers;
}

// A fixed cell: the button face, neither selectable nor editable.
bool IsFixed(TForm1 &form, const char *grid, int row, int column)
{
  // The flags must be exactly ItemIsEnabled, so the cell can be neither selected nor edited, and
  // its background must be the form palette's button colour.
  const QTableWidgetItem *cell = Grid(form, grid)->item(row, column);
  return cell && cell->flags() == Qt::ItemIsEnabled &&
         cell->background().color() == form.palette().color(QPalette::Button);
}

// Ends an edit that typing into the grid has opened, as the Return key does.
void CommitEdit(QTableWidget *grid)
{
  // The view commits the editor's text through a queued call.
  if (auto *editor = grid->findChild<QLineEdit *>()) {
    // Return in the open editor ends the edit; the view writes the text back only once the events
    // are processed.
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
  }
}

// What the read finds on the bus: the bytes it fills its buffer with, and its result.
void Receives(std::vector<uint8_t> bytes, int32_t result)
{
  // The next fake read answers result and fills its buffer, argument 1, with these bytes.
  FakeBridge::Fills<uint8_t>("ReadI2cData", result, {{1, std::move(bytes)}});
}

void SetReadTexts(TForm1 &form, const QString &address, const QString &length, const QString &speed)
{
  SetText(form, "Edit_Ri2c_Addr", address);
  SetText(form, "Edit_Receive_Length", length);
  SetText(form, "Edit_Rec_Bus_Speed", speed);
}

void SetWriteTexts(TForm1 &form, const QString &address, const QString &length,
                   const QString &speed)
{
  SetText(form, "Edit_Wi2c_Addr", address);
  SetText(form, "Edit_Transm_Length", length);
  SetText(form, "Edit_Tr_Bus_Speed", speed);
}

// The bus map's cells as i2cdetect prints them: one line per row, cells joined by spaces.
QStringList MapLines(TForm1 &form)
{
  // Row 0 is the column header, whose first cell is empty, so its line starts with a space: " 0 1
  // 2 … f".
  QStringList lines;
  for (int row = 0; row < Grid(form, BusMap)->rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < Grid(form, BusMap)->columnCount(); ++column)
      cells << Cell(form, BusMap, row, column);
    lines << cells.join(u' ');
  }
  return lines;
}

// The scan's three fields with their placeholder texts, as the window starts them.
const Fields ScanFields = {{"Edit_Scan_Found", "Scan_Found"},
                           {"Edit_Scan_Res1", "Scan_Res1"},
                           {"Edit_Scan_Res2", "Scan_Res2"}};

// A key pressed on the grid while it has the focus and no cell is being edited.
void PressOn(QTableWidget *grid, QKeySequence::StandardKey key)
{
  // Takes the first key combination of the platform's standard sequence, such as Ctrl+V for Paste,
  // and sends it to the grid itself rather than to an editor.
  const QKeySequence sequence(key);
  QTest::keyClick(grid, Qt::Key(sequence[0].key()), sequence[0].keyboardModifiers());
}

// Ctrl+V at that cell of a send grid whose every data cell holds "old"; answers the texts of
// the boxes it showed.
std::vector<QString> PasteOverOld(TForm1 &form, int row, int column, const QString &clipboard)
{
  // The window must be shown with the tab current for the key to reach the focused grid.
  form.show();
  ShowTab(form, "TabSheet9");
  QTableWidget *grid = Grid(form, SendGrid);
  // Every data cell holds "old", so after a paste the cells it did not touch stay recognisable.
  for (int r = 1; r <= 1024; ++r)
    SetCell(form, SendGrid, r, 1, "old");
  grid->setFocus();
  grid->setCurrentCell(row, column);
  QGuiApplication::clipboard()->setText(clipboard);
  // The catcher exists before the key press, so any box shown during the paste is captured; its
  // texts are the result.
  ErrorBoxCatcher boxes;
  PressOn(grid, QKeySequence::Paste);
  return boxes.texts;
}

} // namespace

// Test functions for the I2C tab; each one builds its own TForm1.
class TstI2cTab : public QObject {
  Q_OBJECT

private slots:
  // Installs the fake before each test function, so call lists and answers are set up anew for
  // every test.
  void init() { FakeBridge::Install(); }

  void startState()
  {
    TForm1 form;
    const struct {
      const char *name, *text;
      bool input;
    } fields[] = {
        {"Edit_Ri2c_Addr", "Ri2c_Addr", true},
        {"Edit_Receive_Length", "Receive_Length", true},
        {"Edit_Rec_Bus_Speed", "Rec_Bus_Speed", true},
        {"Edit_i2C_Re_Res1", "i2C_Re_Res1", false},
        {"Edit_i2C_Re_Res2", "i2C_Re_Res2", false},
        {"Edit_Wi2c_Addr", "Wi2c_Addr", true},
        {"Edit_Transm_Length", "Transm_Length", true},
        {"Edit_Tr_Bus_Speed", "Tr_Bus_Speed", true},
        {"Edit_i2C_Wr_Res1", "i2C_Wr_Res1", false},
        {"Edit_i2C_Wr_Res2", "i2C_Wr_Res2", false},
        {"Edit_Stop_Res1", "Stop_Res1", false},
        {"Edit_Stop_Res2", "Stop_Res2", false},
    };
    // Inputs have a green base (128, 255, 128) and are enabled; result fields are disabled and not
    // green.
    const QColor green(128, 255, 128);
    for (const auto &f : fields) {
      QCOMPARE(Text(form, f.name), QString::fromUtf8(f.text));
      QCOMPARE(Child(form, f.name)->isEnabled(), f.input);
      QCOMPARE(Child(form, f.name)->palette().color(QPalette::Base) == green, f.input);
    }
    QCOMPARE(Child<QPushButton>(form, "Button_Stop_I2C_DataTransfer")->text(),
             QStringLiteral("Stop_I2C_DataTransfer"));

    const struct {
      const char *name;
      int rows;
      bool editable;
    } grids[] = {{SendGrid, 1025, true}, {ReceiveGrid, 5, false}};
    for (const auto &g : grids) {
      QTableWidget *grid = Grid(form, g.name);
      QCOMPARE(grid->columnCount(), 2);
      QCOMPARE(grid->rowCount(), g.rows);
      QCOMPARE(grid->columnWidth(1), 64);
      QCOMPARE(grid->rowHeight(g.rows - 1), 24);
      QVERIFY(grid->horizontalHeader()->isHidden());
      QVERIFY(grid->verticalHeader()->isHidden());
      QCOMPARE(grid->editTriggers() != QAbstractItemView::NoEditTriggers, g.editable);
      QCOMPARE(grid->palette().color(QPalette::Base) == green, g.editable);
      QVERIFY(IsFixed(form, g.name, 0, 0));
      QVERIFY(IsFixed(form, g.name, 0, 1));
      QCOMPARE(Cell(form, g.name, 0, 1), QString());
    }
    // Before any read, the receive grid's four rows carry no numbers yet their cells are already
    // fixed.
    QCOMPARE(Column(form, ReceiveGrid, 0), QStringList({"", "", "", ""}));
    QVERIFY(IsFixed(form, ReceiveGrid, 4, 0));
    // Building the window makes no library call.
    QVERIFY(FakeBridge::Calls().empty());
  }

  // Showing TabSheet9 numbers rows 1 to 1024. A row number changed to "x" survives while another
  // tab is shown; showing the tab again renumbers the rows and leaves the data cells alone.
  void showingTheTabNumbersTheSendGrid()
  {
    TForm1 form;
    ShowTab(form, "TabSheet9");
    QCOMPARE(Column(form, SendGrid, 0), Numbers(1024));
    QVERIFY(IsFixed(form, SendGrid, 1, 0));
    QVERIFY(IsFixed(form, SendGrid, 1024, 0));

    SetCell(form, SendGrid, 1, 1, "$12");
    Grid(form, SendGrid)->item(7, 0)->setText("x");
    ShowTab(form, "TabSheet1");
    QCOMPARE(Cell(form, SendGrid, 7, 0), QStringLiteral("x"));
    ShowTab(form, "TabSheet9");
    QCOMPARE(Column(form, SendGrid, 0), Numbers(1024));
    QCOMPARE(Cell(form, SendGrid, 1, 1), QStringLiteral("$12"));
    QVERIFY(FakeBridge::Calls().empty());
  }

  // The callback copies args[2] bytes from the pointer in argument 1, so `sent` holds exactly what
  // the window passed.
  void writeSendsTheTypedRowsOnly()
  {
    TForm1 form;
    form.show();
    ShowTab(form, "TabSheet9");
    std::vector<uint8_t> sent;
    FakeBridge::Answers("WriteI2cData", [&sent](const BridgeCall &call) {
      const uint8_t *data = call.Pointer<uint8_t>(1);
      sent.assign(data, data + call.args.at(2));
      return 0;
    });
    // Row 1 typed through the grid's own editor; row 4 would fail the check.
    QTableWidget *grid = Grid(form, SendGrid);
    grid->setFocus();
    grid->setCurrentCell(1, 1);
    QTest::keyClicks(grid, "1");
    CommitEdit(grid);
    QCOMPARE(Cell(form, SendGrid, 1, 1), QStringLiteral("1"));
    SetCell(form, SendGrid, 2, 1, "$FF");
    SetCell(form, SendGrid, 3, 1, "300");
    SetCell(form, SendGrid, 4, 1, "-5");
    // Length 3 limits the write to rows 1 to 3, so the "-5" in row 4 is never checked. "$1A0"
    // arrives as 160 (0xA0) and "300" as 44 (300 − 256): the test expects only the low byte of
    // each.
    SetWriteTexts(form, "$1A0", "3", "100000");
    Click(form, "Button_Write_I2C_Data");
    QCOMPARE(Text(form, "Edit_i2C_Wr_Res1"), QStringLiteral("0"));
    QCOMPARE(Text(form, "Edit_i2C_Wr_Res2"), QStringLiteral("OK"));
    QCOMPARE(sent, std::vector<uint8_t>({1, 255, 44}));
    const BridgeCall call = FakeBridge::CallsOf("WriteI2cData").at(0);
    QCOMPARE(call.args[0], 160);
    QCOMPARE(call.args[3], 100000);
    QCOMPARE(FakeBridge::Calls().size(), size_t(1));
  }

  // Typing on a row-number cell opens no editor, so row 5 still shows "5".
  void fixedCellsCannotBeEdited()
  {
    TForm1 form;
    form.show();
    ShowTab(form, "TabSheet9");
    QTableWidget *grid = Grid(form, SendGrid);
    grid->setFocus();
    grid->setCurrentCell(5, 0);
    QTest::keyClicks(grid, "9");
    CommitEdit(grid);
    QCOMPARE(Cell(form, SendGrid, 5, 0), QStringLiteral("5"));
  }

  // Length 2 with row 2 empty: -66 and "NoHEX", and no call.
  void writeRefusesAnEmptyRowWithinTheLength()
  {
    TForm1 form;
    ShowTab(form, "TabSheet9");
    SetCell(form, SendGrid, 1, 1, "1");
    SetWriteTexts(form, "80", "2", "100000");
    Click(form, "Button_Write_I2C_Data");
    QCOMPARE(Text(form, "Edit_i2C_Wr_Res1"), QStringLiteral("-66"));
    QCOMPARE(Text(form, "Edit_i2C_Wr_Res2"), QStringLiteral("NoHEX"));
    QVERIFY(FakeBridge::Calls().empty());
  }

  // With the placeholders untouched, the read leaves its results and the 5 start rows as they are,
  // while the write shows -66 "NoHEX"; neither calls the library.
  void placeholdersGiveNoHex()
  {
    TForm1 form;
    ShowTab(form, "TabSheet9");
    Click(form, "Button_Read_I2C_Data");
    QCOMPARE(Grid(form, ReceiveGrid)->rowCount(), 5);
    QCOMPARE(Text(form, "Edit_i2C_Re_Res1"), QStringLiteral("i2C_Re_Res1"));
    QCOMPARE(Text(form, "Edit_i2C_Re_Res2"), QStringLiteral("i2C_Re_Res2"));

    Click(form, "Button_Write_I2C_Data");
    QCOMPARE(Text(form, "Edit_i2C_Wr_Res1"), QStringLiteral("-66"));
    QCOMPARE(Text(form, "Edit_i2C_Wr_Res2"), QStringLiteral("NoHEX"));
    QVERIFY(FakeBridge::Calls().empty());
  }

  // The receive grid ends with length + 1 rows. A length of 0 leaves only the header, yet the
  // library is still called, with count 0.
  void receiveGridFollowsEachReadLength()
  {
    TForm1 form;
    ShowTab(form, "TabSheet9");
    Receives({10, 0, 255}, 0);
    SetReadTexts(form, "$50", "3", "100000");
    Click(form, "Button_Read_I2C_Data");
    QCOMPARE(Grid(form, ReceiveGrid)->rowCount(), 4);
    QCOMPARE(Column(form, ReceiveGrid, 0), Numbers(3));
    QCOMPARE(Column(form, ReceiveGrid, 1), QStringList({"10", "0", "255"}));
    QVERIFY(IsFixed(form, ReceiveGrid, 3, 0));
    QCOMPARE(Text(form, "Edit_i2C_Re_Res1"), QStringLiteral("0"));
    QCOMPARE(Text(form, "Edit_i2C_Re_Res2"), QStringLiteral("OK"));

    SetReadTexts(form, "$50", "0", "100000");
    Click(form, "Button_Read_I2C_Data");
    QCOMPARE(Grid(form, ReceiveGrid)->rowCount(), 1);
    QCOMPARE(FakeBridge::CallsOf("ReadI2cData").at(1).args[2], 0);

    // A 3-row grid followed by a 2-byte read shrinks to 3 rows holding 7 and 8; the header's data
    // cell stays empty.
    SetReadTexts(form, "$50", "3", "100000");
    Click(form, "Button_Read_I2C_Data");
    Receives({7, 8}, 0);
    SetReadTexts(form, "$50", "2", "100000");
    Click(form, "Button_Read_I2C_Data");
    QCOMPARE(Grid(form, ReceiveGrid)->rowCount(), 3);
    QCOMPARE(Column(form, ReceiveGrid, 1), QStringList({"7", "8"}));
    QCOMPARE(Cell(form, ReceiveGrid, 0, 1), QString());
  }

  // A placeholder address is refused before any call (-66), while the fake's -5 stands for no
  // acknowledge. Either way the earlier read's bytes must be cleared.
  void failedReadsNumberEmptyRows_data()
  {
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("status");
    QTest::newRow("address rejected") << "Ri2c_Addr" << 0 << "-66"
                                      << "NoHEX";
    QTest::newRow("no acknowledge") << "$51" << -5 << "-5"
                                    << "FAIL";
  }

  // The first read fills rows 1 to 3 with 1, 2 and 3; the failed second read must keep the row
  // numbers but empty every data cell.
  void failedReadsNumberEmptyRows()
  {
    QFETCH(QString, address);
    QFETCH(int, result);
    QFETCH(QString, code);
    QFETCH(QString, status);
    TForm1 form;
    Receives({1, 2, 3}, 0);
    SetReadTexts(form, "$50", "3", "100000");
    Click(form, "Button_Read_I2C_Data");

    Receives({4, 5, 6}, result);
    SetReadTexts(form, address, "3", "100000");
    Click(form, "Button_Read_I2C_Data");
    QCOMPARE(Grid(form, ReceiveGrid)->rowCount(), 4);
    QCOMPARE(Column(form, ReceiveGrid, 0), Numbers(3));
    QCOMPARE(Column(form, ReceiveGrid, 1), QStringList({"", "", ""}));
    QCOMPARE(Text(form, "Edit_i2C_Re_Res1"), code);
    QCOMPARE(Text(form, "Edit_i2C_Re_Res2"), status);
  }

  // Every length here makes the write answer -66. The read leaves 1025 rows for the first two
  // lengths and only the header for the two with the top bit set.
  void lengthsBeyondTheGridAreRefused_data()
  {
    QTest::addColumn<QString>("length");
    QTest::addColumn<int>("receiveRows");
    QTest::addColumn<QString>("readCode");
    QTest::newRow("1025") << "1025" << 1025 << "-66";
    QTest::newRow("$7FFFFFFF") << "$7FFFFFFF" << 1025 << "-66";
    QTest::newRow("$80000000") << "$80000000" << 1 << "-66";
    QTest::newRow("$FFFFFFFF") << "$FFFFFFFF" << 1 << "-66";
    // Fails the check: the read handler ends at once.
    QTest::newRow("-1") << "-1" << 5 << "i2C_Re_Res1";
  }

  void lengthsBeyondTheGridAreRefused()
  {
    QFETCH(QString, length);
    QFETCH(int, receiveRows);
    QFETCH(QString, readCode);
    TForm1 form;
    ShowTab(form, "TabSheet9");
    // Row 1024 holds a byte, so a length of 1024 would pass the row check; each refusal here comes
    // from the length alone.
    SetCell(form, SendGrid, 1024, 1, "1");
    SetWriteTexts(form, "80", length, "100000");
    Click(form, "Button_Write_I2C_Data");
    QCOMPARE(Text(form, "Edit_i2C_Wr_Res1"), QStringLiteral("-66"));
    QCOMPARE(Text(form, "Edit_i2C_Wr_Res2"), QStringLiteral("NoHEX"));
    QCOMPARE(Grid(form, SendGrid)->rowCount(), 1025);

    SetReadTexts(form, "80", length, "100000");
    Click(form, "Button_Read_I2C_Data");
    QCOMPARE(Grid(form, ReceiveGrid)->rowCount(), receiveRows);
    // The 5-row case is the untouched start grid, whose first column holds no numbers, so
    // numbering is checked only where the read resized the grid.
    if (receiveRows != 5)
      QCOMPARE(Column(form, ReceiveGrid, 0), Numbers(receiveRows - 1));
    QCOMPARE(Text(form, "Edit_i2C_Re_Res1"), readCode);
    QVERIFY(FakeBridge::Calls().empty());
  }

  // Row r holds r, and each value is sent as a byte: row 1024 goes out as 0 (1024 mod 256).
  void theFullGridTravelsBothWays()
  {
    TForm1 form;
    ShowTab(form, "TabSheet9");
    std::vector<uint8_t> sent;
    FakeBridge::Answers("WriteI2cData", [&sent](const BridgeCall &call) {
      const uint8_t *data = call.Pointer<uint8_t>(1);
      sent.assign(data, data + call.args.at(2));
      return 0;
    });
    for (int row = 1; row <= 1024; ++row)
      SetCell(form, SendGrid, row, 1, QString::number(row));
    SetWriteTexts(form, "80", "1024", "100000");
    Click(form, "Button_Write_I2C_Data");
    QCOMPARE(Text(form, "Edit_i2C_Wr_Res2"), QStringLiteral("OK"));
    QCOMPARE(sent.size(), size_t(1024));
    QCOMPARE(sent[1023], uint8_t(0));

    Receives(std::vector<uint8_t>(1024, 7), 0);
    // "$400" is 1024 in hex, so the read fills all 1024 rows and the grid has 1025.
    SetReadTexts(form, "80", "$400", "100000");
    Click(form, "Button_Read_I2C_Data");
    QCOMPARE(Grid(form, ReceiveGrid)->rowCount(), 1025);
    QCOMPARE(Column(form, ReceiveGrid, 0), Numbers(1024));
    QCOMPARE(Column(form, ReceiveGrid, 1), QStringList(1024, "7"));
  }

  // An empty length and hex without "$" both fail the integer conversion.
  void conversionErrorKeepsFields_data()
  {
    QTest::addColumn<QString>("length");
    QTest::newRow("empty") << "";
    QTest::newRow("hex without $") << "FF";
  }

  // Each button shows the conversion box once, the result fields and the receive grid keep their
  // start state, and nothing is sent.
  void conversionErrorKeepsFields()
  {
    QFETCH(QString, length);
    TForm1 form;
    ErrorBoxCatcher boxes;
    SetReadTexts(form, "80", length, "100000");
    SetWriteTexts(form, "80", length, "100000");
    Click(form, "Button_Read_I2C_Data");
    Click(form, "Button_Write_I2C_Data");
    const QString text = QStringLiteral("'%1' ist kein gültiger Integerwert.").arg(length);
    QCOMPARE(boxes.texts, std::vector<QString>({text, text}));
    QCOMPARE(Grid(form, ReceiveGrid)->rowCount(), 5);
    QCOMPARE(Text(form, "Edit_i2C_Re_Res1"), QStringLiteral("i2C_Re_Res1"));
    QCOMPARE(Text(form, "Edit_i2C_Wr_Res1"), QStringLiteral("i2C_Wr_Res1"));
    QCOMPARE(Text(form, "Edit_i2C_Wr_Res2"), QStringLiteral("i2C_Wr_Res2"));
    QVERIFY(FakeBridge::Calls().empty());
  }

  // The first read fills rows 1 to 6. The second read resizes the grid to length + 1 = 3 rows and
  // clears it before its speed text "FF" fails, so both columns end up empty, row 2 stays fixed,
  // Res1 keeps the first read's "0", and only one read reached the library.
  void conversionErrorInsideTheReadLeavesEmptiedRows()
  {
    TForm1 form;
    ErrorBoxCatcher boxes;
    Receives({1, 2, 3, 4, 5, 6}, 0);
    SetReadTexts(form, "$50", "6", "100000");
    Click(form, "Button_Read_I2C_Data");

    SetReadTexts(form, "$50", "2", "FF");
    Click(form, "Button_Read_I2C_Data");
    QCOMPARE(boxes.texts, std::vector<QString>({"'FF' ist kein gültiger Integerwert."}));
    QCOMPARE(Grid(form, ReceiveGrid)->rowCount(), 3);
    QCOMPARE(Column(form, ReceiveGrid, 0), QStringList({"", ""}));
    QCOMPARE(Column(form, ReceiveGrid, 1), QStringList({"", ""}));
    QVERIFY(IsFixed(form, ReceiveGrid, 2, 0));
    QCOMPARE(Text(form, "Edit_i2C_Re_Res1"), QStringLiteral("0"));
    QCOMPARE(FakeBridge::CallsOf("ReadI2cData").size(), size_t(1));
  }

  // Start state of the scan: placeholders in its disabled fields, the button on TabSheet9 right
  // after the Stop button in the focus chain, and a map that takes no focus.
  void scanControlsFollowTheStoredOnes()
  {
    TForm1 form;
    CompareAll(form, ScanFields);
    QCOMPARE(Child<QPushButton>(form, "Button_Scan_I2C_Bus")->text(),
             QStringLiteral("Scan_I2C_Bus"));
    for (const auto &[name, text] : ScanFields)
      QVERIFY(!Child(form, qPrintable(name))->isEnabled());
    QVERIFY(Child(form, "TabSheet9")->isAncestorOf(Child(form, "Button_Scan_I2C_Bus")));
    QCOMPARE(Child(form, "Button_Stop_I2C_DataTransfer")->nextInFocusChain(),
             Child(form, "Button_Scan_I2C_Bus"));
    QCOMPARE(Grid(form, BusMap)->focusPolicy(), Qt::NoFocus);
    // Header row and row labels as i2cdetect prints them: cell (8, 0) labels addresses 0x70
    // onward. Cell (5, 9), address 0x48, is empty before any scan.
    QCOMPARE(MapLines(form).at(0), QStringLiteral(" 0 1 2 3 4 5 6 7 8 9 a b c d e f"));
    QCOMPARE(Cell(form, BusMap, 8, 0), QStringLiteral("70"));
    QCOMPARE(Cell(form, BusMap, 5, 9), QString());

    // Nothing added covers a control of the stored layout, and the map fits its columns.
    QWidget *sheet = Child(form, "TabSheet9");
    const QStringList added = {"Button_Scan_I2C_Bus", "Edit_Scan_Found", "Edit_Scan_Res1",
                               "Edit_Scan_Res2",      "Label_Scan_Map",  BusMap};
    for (const QString &name : added) {
      QWidget *widget = Child(form, qPrintable(name));
      const QRect place(widget->mapTo(sheet, QPoint()), widget->size());
      for (QWidget *other : sheet->findChildren<QWidget *>()) {
        const bool control = qobject_cast<QLineEdit *>(other) || qobject_cast<QLabel *>(other) ||
                             qobject_cast<QAbstractButton *>(other) ||
                             qobject_cast<QTableWidget *>(other);
        if (!control || added.contains(other->objectName()) || widget->isAncestorOf(other) ||
            other->isAncestorOf(widget))
          continue;
        QVERIFY2(!place.intersects(QRect(other->mapTo(sheet, QPoint()), other->size())),
                 qPrintable(name + " covers " + other->objectName()));
      }
    }
    // The summed column widths must fit the viewport's width, and the rows, at 24 pixels each, its
    // height.
    QTableWidget *map = Grid(form, BusMap);
    int width = 0;
    for (int column = 0; column < map->columnCount(); ++column)
      width += map->columnWidth(column);
    QVERIFY(width <= map->viewport()->width());
    QVERIFY(map->rowCount() * 24 <= map->viewport()->height());
  }

  // The virtual chip acknowledges $48 and $50. The map leaves 0x00–0x07 and 0x78–0x7F blank: 8
  // empty cells joined by spaces make the 9 spaces after "00" and the 8 trailing ones on row 70.
  // That leaves 0x08–0x77, 112 probed addresses.
  void endToEndScanFindsTheChipsSlaves()
  {
    StartVirtualChip();
    TForm1 form;
    ShowTab(form, "TabSheet9");
    ScanBus(form);
    CompareAll(form,
               {{"Edit_Scan_Found", "$48 $50"}, {"Edit_Scan_Res1", "0"}, {"Edit_Scan_Res2", "OK"}});
    const QString empty = QStringLiteral("-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- --");
    QCOMPARE(MapLines(form).mid(1),
             QStringList({"00" + QString(9, u' ') + "-- -- -- -- -- -- -- --", "10 " + empty,
                          "20 " + empty, "30 " + empty,
                          "40 -- -- -- -- -- -- -- -- 48 -- -- -- -- -- -- --",
                          "50 50 -- -- -- -- -- -- -- -- -- -- -- -- -- -- --", "60 " + empty,
                          "70 -- -- -- -- -- -- -- --" + QString(8, u' ')}));
  }

  // The scan's speed is the read row's, or 100000 while that field names no speed.
  void scanSpeed_data()
  {
    QTest::addColumn<QString>("speed");
    QTest::addColumn<int>("sent");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("status");
    QTest::newRow("untouched") << "Rec_Bus_Speed" << 100000 << "0"
                               << "OK";
    QTest::newRow("empty") << "" << 100000 << "0"
                           << "OK";
    QTest::newRow("typed") << "400000" << 400000 << "0"
                           << "OK";
    QTest::newRow("typed hex") << "$186A0" << 100000 << "0"
                               << "OK";
    QTest::newRow("refused by the library") << "5" << 5 << "-4"
                                            << "FAIL";
    QTest::newRow("bad text") << "100 kHz" << 0 << "-66"
                              << "NoHEX";
  }

  void scanSpeed()
  {
    QFETCH(QString, speed);
    QFETCH(int, sent);
    QFETCH(QString, code);
    QFETCH(QString, status);
    TForm1 form;
    // Answers both calls: -4 for any speed below 10000, otherwise 0 only for address 0x3C and -5
    // (no acknowledge) for all others.
    const FakeBridge::Answer probe = [](const BridgeCall &call) {
      if (call.args[3] < 10000)
        return -4;
      return call.args[0] == 0x3C ? 0 : -5;
    };
    FakeBridge::Answers("WriteI2cData", probe);
    FakeBridge::Answers("ReadI2cData", probe);
    SetText(form, "Edit_Rec_Bus_Speed", speed);
    ScanBus(form);
    CompareAll(form, {{"Edit_Scan_Res1", code}, {"Edit_Scan_Res2", status}});
    // $3C appears in the found list only when the scan succeeded.
    QCOMPARE(Text(form, "Edit_Scan_Found"), QString(code == "0" ? "$3C" : ""));
    const auto calls = FakeBridge::Calls();
    // 112 calls in all whenever a speed was sent, each one carrying that speed.
    QCOMPARE(calls.size(), size_t(sent ? 112 : 0));
    for (const BridgeCall &call : calls)
      QCOMPARE(call.args[3], sent);
    // Address 0x3C sits at map row 0x3C / 16 + 1 = 4 and column 12 + 1 = 13: "3c" when it
    // acknowledged, "XX" when the library refused, empty when nothing was probed. The speed field
    // itself is never rewritten.
    QCOMPARE(Cell(form, BusMap, 4, 13), QString(sent ? code == "0" ? "3c" : "XX" : ""));
    QCOMPARE(Text(form, "Edit_Rec_Bus_Speed"), speed);
  }

  // Speed "FF" shows the conversion box, keeps the scan fields' placeholders and leaves the map
  // empty (cell (5, 1) is 0x40) without a probe.
  void scanSpeedThatIsNoNumberShowsTheBox()
  {
    TForm1 form;
    ErrorBoxCatcher boxes;
    SetText(form, "Edit_Rec_Bus_Speed", "FF");
    Click(form, "Button_Scan_I2C_Bus");
    QCOMPARE(boxes.texts, std::vector<QString>({"'FF' ist kein gültiger Integerwert."}));
    CompareAll(form, ScanFields);
    QCOMPARE(Cell(form, BusMap, 5, 1), QString());
    QVERIFY(FakeBridge::Calls().empty());
  }

  // The probes run beside the window: it goes on painting, shows the address in hand and fills
  // the map as the probes answer, no other button reaches the library meanwhile, and the button
  // or Escape stops the scan between two probes. Every probe answers the result after the
  // delay; 0x20 acknowledges.
  void scanRunsBesideTheWindow_data()
  {
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("stopBy");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("last"); // the last address probed
    QTest::newRow("all silent") << 0 << -5 << ""
                                << "$20"
                                << "0"
                                << "OK" << 0x77;
    QTest::newRow("a slow failing library") << 20 << -2 << ""
                                            << "$20"
                                            << "-2"
                                            << "FAIL" << 0x77;
    QTest::newRow("stopped half way by the button") << 0 << -5 << "button"
                                                    << "$20"
                                                    << "0"
                                                    << "Stopped" << 0x40;
    QTest::newRow("stopped half way by Escape") << 1 << -2 << "Escape"
                                                << "$20"
                                                << "-2"
                                                << "Stopped" << 0x40;
  }

  void scanRunsBesideTheWindow()
  {
    QFETCH(int, delay);
    QFETCH(int, result);
    QFETCH(QString, stopBy);
    QFETCH(QString, found);
    QFETCH(QString, code);
    QFETCH(QString, status);
    QFETCH(int, last);
    // A stop is asked for while the probe of 0x40 is held.
    const int holdAt = stopBy.isEmpty() ? -1 : 0x40;
    QSemaphore held, go;
    // Runs on the scan's worker, not the window's thread. At holdAt it signals `held` and blocks
    // on `go` until the test has asked for the stop, so the stop lands while exactly that probe is
    // in hand.
    const FakeBridge::Answer probe = [&](const BridgeCall &call) {
      QThread::msleep(delay);
      const int address = int(call.args[0]);
      if (address == holdAt) {
        held.release();
        go.acquire();
      }
      return address == 0x20 ? 0 : result;
    };
    FakeBridge::Answers("WriteI2cData", probe);
    FakeBridge::Answers("ReadI2cData", probe);

    TForm1 form;
    // A failed check must not leave the probe held while the window waits for it.
    const auto letGo = qScopeGuard([&go] { go.release(); });
    form.show();
    ShowTab(form, "TabSheet9");
    // The form must be the active window for the Escape key below to reach it.
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    SetReadTexts(form, "$50", "3", "100000");
    QLineEdit *statusField = Child<QLineEdit>(form, "Edit_Scan_Res2");
    // Records every status text. The expected sequence is an empty text, then "Scanning " and the
    // address for each probed address in turn, then the final status.
    QStringList shown;
    connect(statusField, &QLineEdit::textChanged, this,
            [&shown](const QString &text) { shown << text; });
    // Counts 1 ms timer ticks, which arrive only while the window's event loop runs; 112 probes at
    // 20 ms take over 2 s, so more than 100 ticks show that the window was not blocked.
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
    timer.start(1);

    // The map as it stands once the probes up to that address have answered.
    const auto mapAnswered = [&form, result](int last) {
      for (int address = 0; address < I2C_Address_Count; ++address) {
        const QString expected = address < I2C_Scan_First || address > last ? ""
                                 : address == 0x20                          ? "20"
                                 : result == -5                             ? "--"
                                                                            : "XX";
        QCOMPARE(Cell(form, BusMap, address / 16 + 1, address % 16 + 1), expected);
      }
    };

    auto *scan = Child<QPushButton>(form, "Button_Scan_I2C_Bus");
    scan->click();
    QCOMPARE(scan->text(), QStringLiteral("Stop_Scan"));
    // Each of these buttons is disabled; emitting clicked directly gets past that, and the final
    // call count proves that the handlers made no call either.
    for (const char *other : {"Button_Read_I2C_Data", "Button_Stop_I2C_DataTransfer",
                              "Button_DLLStart", "Button_Get_VID_PID"}) {
      auto *button = Child<QPushButton>(form, other);
      QVERIFY2(!button->isEnabled(), other);
      // Past the disabled look, the handlers' guard refuses it too.
      emit button->clicked();
    }
    if (holdAt >= 0) {
      QTRY_VERIFY(held.available() > 0);
      QTRY_COMPARE(statusField->text(), QStringLiteral("Scanning $40"));
      mapAnswered(holdAt - 1);
      // A failed check inside mapAnswered only marks the test, so it must return here before going
      // on.
      if (QTest::currentTestFailed())
        return;
      if (stopBy == QLatin1String("Escape"))
        QTest::keyClick(&form, Qt::Key_Escape);
      else
        QTest::mouseClick(scan, Qt::LeftButton);
      go.release();
    }
    // Up to 20 s for the scan to end and the button text to come back.
    QTRY_COMPARE_WITH_TIMEOUT(scan->text(), QStringLiteral("Scan_I2C_Bus"), 20000);
    if (delay >= 20)
      QVERIFY2(ticks > 100, qPrintable(QString::number(ticks)));

    CompareAll(form,
               {{"Edit_Scan_Found", found}, {"Edit_Scan_Res1", code}, {"Edit_Scan_Res2", status}});
    QStringList progress = {QString()};
    for (int address = I2C_Scan_First; address <= last; ++address)
      progress << "Scanning " + I2C_Address_Text(address);
    QCOMPARE(shown, progress << status);
    const auto calls = FakeBridge::Calls();
    // One call per probed address: the held probe at 0x40 completes, and none follows it after a
    // stop.
    QCOMPARE(calls.size(), size_t(last - I2C_Scan_First + 1));
    for (const BridgeCall &call : calls)
      QVERIFY(call.name == "WriteI2cData" || call.name == "ReadI2cData");
    mapAnswered(last);
    if (QTest::currentTestFailed())
      return;
    // Once the scan ends, every button on the form is enabled again.
    for (QPushButton *button : form.findChildren<QPushButton *>())
      QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
  }

  // A window closed during a scan waits for the probe in hand, and no probe comes after.
  void scanEndsWithTheWindow()
  {
    // Each probe takes 20 ms and counts itself; the counter is atomic because the probes run off
    // the test's thread.
    std::atomic<int> probes = 0;
    const FakeBridge::Answer probe = [&probes](const BridgeCall &) {
      ++probes;
      QThread::msleep(20);
      return -5;
    };
    FakeBridge::Answers("WriteI2cData", probe);
    FakeBridge::Answers("ReadI2cData", probe);
    auto form = std::make_unique<TForm1>();
    form->show();
    Click(*form, "Button_Scan_I2C_Bus");
    QTRY_VERIFY(probes > 0);
    // Destroying the window after the first probe must wait for the probe in hand. With 112
    // addresses at 20 ms the scan cannot have finished, and no count may rise after the close.
    form.reset();
    const int atClose = probes;
    QVERIFY(atClose > 0 && atClose < 112);
    QTest::qWait(20);
    QCOMPARE(probes.load(), atClose);
  }

  // Ctrl+V on the send grid: the pasted list from the current row down.
  void pasteFillsDataCells_data()
  {
    // row and column give the current cell, and first the first row written; cells lists what that
    // row and the rows below must then hold.
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("first");
    QTest::addColumn<QStringList>("cells");
    // A 0x or 0X prefix becomes "$" and keeps the digits' case: "0X5a" gives "$5a".
    QTest::newRow("spaces, i2ctransfer hex")
        << "0x12 0x34 0X5a" << 1 << 1 << 1 << QStringList{"$12", "$34", "$5a", "old"};
    QTest::newRow("commas and spaces")
        << "1, 2,3 ,$FF" << 2 << 1 << 2 << QStringList{"1", "2", "3", "$FF", "old"};
    QTest::newRow("tabs and new lines") << "\t7\t8\r\n9\n\n"
                                        << 3 << 1 << 3 << QStringList{"7", "8", "9", "old"};
    // Pasting from a row-number cell (column 0) or from the header row also fills the data column,
    // starting at row 1 for the header.
    QTest::newRow("from the row number") << "5 6" << 4 << 0 << 4 << QStringList{"5", "6", "old"};
    QTest::newRow("from the header row") << "5" << 0 << 1 << 1 << QStringList{"5", "old"};
    QTest::newRow("anything else as it is")
        << "-5 x 0x" << 1 << 1 << 1 << QStringList{"-5", "x", "$", "old"};
    // From row 1022 only three items fit, so the fourth is dropped without a box; in the next row
    // the ten-million-digit item lies past row 1024 and is never looked at, so it is not refused.
    QTest::newRow("stops at row 1024")
        << "1 2 3 4" << 1022 << 1 << 1022 << QStringList{"1", "2", "3"};
    QTest::newRow("nothing past row 1024 is read")
        << "1 2 3 " + QString(10'000'000, u'9') << 1022 << 1 << 1022 << QStringList{"1", "2", "3"};
    QTest::newRow("spaces of a PDF viewer")
        << QStringLiteral("0x12\u00A00x34\u2009 5\u202F6\u30007") << 1 << 1 << 1
        << QStringList{"$12", "$34", "5", "6", "7", "old"};
    // i2ctransfer messages such as w3@0x50 and r2@0x50, and a leading "i2ctransfer -y 1", are
    // dropped, and only the data bytes are kept.
    QTest::newRow("an i2ctransfer line") << "w3@0x50 0x12 0x34 0x56 r2@0x50" << 1 << 1 << 1
                                         << QStringList{"$12", "$34", "$56", "old"};
    QTest::newRow("a whole i2ctransfer command line")
        << "i2ctransfer -y 1 w3@0x50 0x00 0x10 0x20" << 1 << 1 << 1
        << QStringList{"$00", "$10", "$20", "old"};
    QTest::newRow("its options and bus without the name")
        << "-y -f 1 w2@0x50 1 2" << 1 << 1 << 1 << QStringList{"1", "2", "old"};
    QTest::newRow("only separators") << " ,\n" << 1 << 1 << 1 << QStringList{"old"};
  }

  void pasteFillsDataCells()
  {
    QFETCH(QString, clipboard);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, first);
    QFETCH(QStringList, cells);
    TForm1 form;
    QVERIFY(PasteOverOld(form, row, column, clipboard).empty());
    QTableWidget *grid = Grid(form, SendGrid);
    // Rows before first keep "old", then come the expected cells, padded with "old" to 1024; e.g.
    // "stops at row 1024" gives 1021 + 3 rows and no padding.
    QStringList expected = QStringList(first - 1, "old") + cells;
    expected += QStringList(1024 - expected.size(), "old");
    QCOMPARE(Column(form, SendGrid, 1), expected);
    QCOMPARE(Column(form, SendGrid, 0), Numbers(1024));
    QCOMPARE(grid->rowCount(), 1025);
    QCOMPARE(Cell(form, SendGrid, 0, 1), QString());
    // A paste leaves the transmit length and the clipboard unchanged and opens no editor.
    QCOMPARE(Text(form, "Edit_Transm_Length"), QStringLiteral("Transm_Length"));
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    QVERIFY(!grid->findChild<QLineEdit *>() || !grid->findChild<QLineEdit *>()->isVisible());
  }

  // An item no cell takes, such as ten megabytes without a separator, leaves the grid as it
  // was, and the box says why.
  void pasteRefusesAnItemNoCellTakes_data()
  {
    // A refused item is named by position and by its text; a long text shows its first 16
    // characters and an ellipsis.
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a 16-bit word") << "1 0x1234 2"
                                   << "Nothing pasted: item 2, \"0x1234\", is longer than a "
                                      "byte's text such as 255 or $FF.";
    QTest::newRow("an option a transfer does not take")
        << "i2ctransfer -h"
        << "Nothing pasted: the i2ctransfer option \"-h\" is none of -y, -f, -v, -a.";
    QTest::newRow("no bus") << "i2ctransfer -y w1@0x50 1"
                            << "Nothing pasted: the i2ctransfer line names no bus before its "
                               "first message.";
    QTest::newRow("something else before the messages")
        << "sudo i2ctransfer -y 1 w1@0x50 1"
        << "Nothing pasted: \"sudo\" stands before i2ctransfer.";
    QTest::newRow("ten megabytes") << QString(10'000'000, u'7')
                                   << "Nothing pasted: item 1, \"7777777777777777\u2026\", is "
                                      "longer than a byte's text such as 255 or $FF.";
  }

  void pasteRefusesAnItemNoCellTakes()
  {
    QFETCH(QString, clipboard);
    QFETCH(QString, reason);
    TForm1 form;
    QCOMPARE(PasteOverOld(form, 1, 1, clipboard), std::vector<QString>({reason}));
    // After any refusal every data cell still holds "old".
    QCOMPARE(Column(form, SendGrid, 1), QStringList(1024, "old"));
  }

  // Typing into a cell stays as it is: in an open editor Ctrl+V pastes the text into the cell.
  void pasteIntoAnOpenEditorPastesText()
  {
    TForm1 form;
    form.show();
    ShowTab(form, "TabSheet9");
    QTableWidget *grid = Grid(form, SendGrid);
    grid->setFocus();
    grid->setCurrentCell(1, 1);
    QTest::keyClicks(grid, "1");
    auto *editor = grid->findChild<QLineEdit *>();
    QVERIFY(editor);
    QGuiApplication::clipboard()->setText("2 3");
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    CommitEdit(grid);
    QCOMPARE(Cell(form, SendGrid, 1, 1), QStringLiteral("12 3"));
    QCOMPARE(Cell(form, SendGrid, 2, 1), QString());
  }

  // Ctrl+C on the receive grid: the selected data cells, one value a line.
  void copyTakesTheSelectedBytes_data()
  {
    // Each QRect gives column, row, width and height. Row-number cells are never copied, lines
    // follow row order whatever the order of selection, and with no data cell selected the
    // clipboard keeps "before".
    QTest::addColumn<QList<QRect>>("selected"); // column, row, width, height
    QTest::addColumn<QString>("copied");
    QTest::newRow("one cell") << QList<QRect>{{1, 2, 1, 1}} << "34\n";
    QTest::newRow("a range") << QList<QRect>{{1, 1, 1, 3}} << "17\n34\n51\n";
    QTest::newRow("with the row numbers") << QList<QRect>{{0, 2, 2, 2}} << "34\n51\n";
    QTest::newRow("picked out of order") << QList<QRect>{{1, 3, 1, 1}, {1, 1, 1, 1}} << "17\n51\n";
    QTest::newRow("row numbers only") << QList<QRect>{{0, 1, 1, 3}} << "before";
  }

  void copyTakesTheSelectedBytes()
  {
    QFETCH(QList<QRect>, selected);
    QFETCH(QString, copied);
    TForm1 form;
    form.show();
    ShowTab(form, "TabSheet9");
    Receives({17, 34, 51}, 0);
    SetReadTexts(form, "$50", "3", "100000");
    Click(form, "Button_Read_I2C_Data");
    QTableWidget *grid = Grid(form, ReceiveGrid);
    grid->setFocus();
    // Setting the current cell with NoUpdate and then clearing leaves only the listed ranges
    // selected.
    grid->setCurrentCell(selected[0].y(), selected[0].x(), QItemSelectionModel::NoUpdate);
    grid->clearSelection();
    for (const QRect &range : selected)
      grid->setRangeSelected(
          QTableWidgetSelectionRange(range.top(), range.left(), range.bottom(), range.right()),
          true);
    QGuiApplication::clipboard()->setText("before");
    PressOn(grid, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
  }

  void answerLandsInItsFields_data()
  {
    AnswerColumns();
    // StopI2cDataTransfer's answer goes into the Stop fields: -6 shows FAIL, 0 shows OK.
    QTest::newRow("stop failed") << "Button_Stop_I2C_DataTransfer" << Fields{}
                                 << "StopI2cDataTransfer" << -6 << QList<qint64>{}
                                 << Fields{{"Edit_Stop_Res1", "-6"}, {"Edit_Stop_Res2", "FAIL"}};
    QTest::newRow("stop") << "Button_Stop_I2C_DataTransfer" << Fields{} << "StopI2cDataTransfer"
                          << 0 << QList<qint64>{}
                          << Fields{{"Edit_Stop_Res1", "0"}, {"Edit_Stop_Res2", "OK"}};
  }

  void answerLandsInItsFields() { ExpectAnswerLandsInItsFields(); }

  void endToEndWriteThenReadBackFromTheMemory()
  {
    StartVirtualChip();
    TForm1 form;
    ShowTab(form, "TabSheet9");
    // The first byte sets the memory's pointer, the rest is stored from there.
    const QStringList written = {"$20", "17", "$AB", "300"};
    for (int row = 1; row <= written.size(); ++row)
      SetCell(form, SendGrid, row, 1, written[row - 1]);
    SetWriteTexts(form, "$50", "4", "100000");
    Click(form, "Button_Write_I2C_Data");
    QCOMPARE(Text(form, "Edit_i2C_Wr_Res1"), QStringLiteral("0"));
    QCOMPARE(Text(form, "Edit_i2C_Wr_Res2"), QStringLiteral("OK"));

    // A one-byte write sends only $20, setting the pointer back, so the 3-byte read returns 17,
    // 171 ($AB) and 44.
    SetWriteTexts(form, "$50", "1", "100000");
    Click(form, "Button_Write_I2C_Data");
    QCOMPARE(Text(form, "Edit_i2C_Wr_Res2"), QStringLiteral("OK"));
    SetReadTexts(form, "$50", "3", "100000");
    Click(form, "Button_Read_I2C_Data");
    QCOMPARE(Text(form, "Edit_i2C_Re_Res1"), QStringLiteral("0"));
    QCOMPARE(Text(form, "Edit_i2C_Re_Res2"), QStringLiteral("OK"));
    QCOMPARE(Grid(form, ReceiveGrid)->rowCount(), 4);
    QCOMPARE(Column(form, ReceiveGrid, 0), Numbers(3));
    QCOMPARE(Column(form, ReceiveGrid, 1), QStringList({"17", "171", "44"}));
  }

  // Zero-length write and read at an address: $50 acknowledges, and the empty $51 answers -5.
  void endToEndProbes_data()
  {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("status");
    QTest::newRow("memory") << "$50"
                            << "0"
                            << "OK";
    QTest::newRow("empty address") << "$51"
                                   << "-5"
                                   << "FAIL";
  }

  void endToEndProbes()
  {
    QFETCH(QString, address);
    QFETCH(QString, code);
    QFETCH(QString, status);
    StartVirtualChip();
    TForm1 form;
    SetWriteTexts(form, address, "0", "100000");
    Click(form, "Button_Write_I2C_Data");
    QCOMPARE(Text(form, "Edit_i2C_Wr_Res1"), code);
    QCOMPARE(Text(form, "Edit_i2C_Wr_Res2"), status);
    SetReadTexts(form, address, "0", "100000");
    Click(form, "Button_Read_I2C_Data");
    // A zero-length read leaves only the header row, whether it succeeds or fails.
    QCOMPARE(Grid(form, ReceiveGrid)->rowCount(), 1);
    QCOMPARE(Text(form, "Edit_i2C_Re_Res1"), code);
    QCOMPARE(Text(form, "Edit_i2C_Re_Res2"), status);
  }
};

// Generates main() for this test class; the .moc include supplies the Q_OBJECT code.
QTEST_MAIN(TstI2cTab)
#include "tst_i2c_tab.moc"
