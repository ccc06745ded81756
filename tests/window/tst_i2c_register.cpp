// Register access on the I2C tab: the controls beside the bus map, what the buttons send and
// show, and the register read and written on the virtual chip.
#include "FakeBridge.h"
#include "I2cRegisters.h"
#include "WindowTestSupport.h"

#include <QLabel>
#include <QTableWidget>

namespace {

// Register reads share the I2C tab's receive grid and replace its rows, so Column and the row
// counts below look there.
const char *const ReceiveGrid = "StringGrid_Rec_i2c_Data";

// The register controls in their tab order, and the result fields.
const Fields Inputs = {{"Edit_Reg_Slave", "Reg_Slave"},
                       {"Edit_Reg_Register", "Register"},
                       {"Edit_Reg_Count", "Reg_Count"},
                       {"Edit_Reg_Bytes", "Reg_Bytes"}};
// Captions pair with Inputs by index in captionsAndTooltipsSayWhatEachFieldTakes, so both lists
// must keep the same order; each text must also fit its label's width in controlsSitInTheFreeBand.
const Fields Captions = {{"Label_Reg_Slave", "Slave $00\u2013$7F"},
                         {"Label_Reg_Register", "Reg. 1\u20132 bytes"},
                         {"Label_Reg_Count", "Count 1\u201332"},
                         {"Label_Reg_Bytes", "Bytes 1\u201332"}};
// What each field's tooltip must name.
const QStringList Ranges = {"$00 to $7F", "0 to 255", "1 to 32", "1 to 32 of 0 to 255"};
// The two register buttons, which the layout test also checks for fit, overlap and tab order.
const Fields Buttons = {{"Button_Read_register", "Read register"},
                        {"Button_Write_register", "Write register"}};
// Result fields, read and write, two each; the start state expects them with these placeholder
// texts.
const Fields Results = {{"Edit_Reg_Re_Res1", "Reg_Re_Res1"},
                        {"Edit_Reg_Re_Res2", "Reg_Re_Res2"},
                        {"Edit_Reg_Wr_Res1", "Reg_Wr_Res1"},
                        {"Edit_Reg_Wr_Res2", "Reg_Wr_Res2"}};

// Skips row 0, the fixed header row, and gives an empty string where a row has no item; after a
// two-byte read Column(form, 0) is {"1", "2"}.
QStringList Column(TForm1 &form, int column)
{
  QTableWidget *grid = Child<QTableWidget>(form, ReceiveGrid);
  QStringList texts;
  for (int row = 1; row < grid->rowCount(); ++row)
    texts << (grid->item(row, column) ? grid->item(row, column)->text() : QString());
  return texts;
}

// Consecutive decimal texts, e.g. Numbers(200, 3) is {"200", "201", "202"}, used both as bytes to
// write and as expected row numbers.
QStringList Numbers(int first, int count)
{
  QStringList numbers;
  for (int i = 0; i < count; ++i)
    numbers << QString::number(first + i);
  return numbers;
}

// Decimal bytes as the status shows them: "$C8 $C9".
QString Hex(const QStringList &numbers)
{
  QStringList texts;
  for (const QString &number : numbers)
    texts << QStringLiteral("$%1").arg(number.toInt(), 2, 16, QLatin1Char('0')).toUpper();
  return texts.join(' ');
}

// Serves as the optional combined write-then-read function: it ignores the slave, the write buffer
// and its count, fills exactly readCount bytes with 7 and reports 0, so the status shows "$07"
// once per requested byte.
int32_t BRIDGE_CALL CombinedReadsSeven(uint8_t, uint8_t *, int32_t, uint8_t *readData,
                                       int32_t readCount, int32_t)
{
  std::fill(readData, readData + readCount, uint8_t(7));
  return 0;
}

} // namespace

// Each test function starts from a freshly installed FakeBridge and with no optional bridge
// functions, so a combined transfer set inside one test cannot reach the next.
class TstI2cRegister : public QObject {
  Q_OBJECT

private slots:
  // Clearing BridgeOptional here matters because readShowsTheBytesInTheReceiveGrid sets
  // BridgeWriteRead part way through; without the reset the next test would take the one-transfer
  // path.
  void init()
  {
    FakeBridge::Install();
    BridgeOptional = {};
  }
  // Runs after each test function as well, also when a check has ended the test early before its
  // own reset.
  void cleanup() { BridgeOptional = {}; }

  // Inputs are added as inputs, the buttons and result fields as not, so the shared start-state
  // check can tell the editable fields from the rest.
  void startState_data()
  {
    StartStateColumns();
    AddStartStateRows(Inputs, true);
    AddStartStateRows(Buttons, false);
    AddStartStateRows(Results, false);
  }
  // Checks the rows above against the widgets on the I2C tab sheet.
  void startState() { ExpectStartState("TabSheet9"); }

  // In READ / GET, under the bus map and the receive grid, clear of every other control and of
  // each other, captions and placeholders that fit; Tab reaches them after the stored controls.
  void controlsSitInTheFreeBand()
  {
    // Every added widget must be a direct child of GroupBox14 and lie inside its contents
    // rectangle.
    TForm1 form;
    QWidget *box = Child(form, "GroupBox14");
    QList<QWidget *> added;
    for (const Fields &fields : {Captions, Inputs, Buttons, Results})
      for (const auto &[name, text] : fields) {
        QWidget *widget = Child(form, qPrintable(name));
        QCOMPARE(widget->parentWidget(), box);
        // Labels get no margin; other widgets need 8 extra pixels beyond the text width, room for
        // their frame.
        const int margin = qobject_cast<QLabel *>(widget) ? 0 : 8;
        QVERIFY2(widget->fontMetrics().horizontalAdvance(text) + margin <= widget->width(),
                 qPrintable(name));
        QVERIFY2(box->contentsRect().contains(widget->geometry()), qPrintable(name));
        added << widget;
      }
    // Each added widget is compared with every direct child of the box, the stored controls
    // included, so a new control may not overlap any old one either.
    for (QWidget *widget : std::as_const(added))
      for (QWidget *other : box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QVERIFY2(other == widget || !widget->geometry().intersects(other->geometry()),
                 qPrintable(widget->objectName() + " covers " + other->objectName()));

    // Walks the focus chain onward from the scan button and keeps the first six enabled widgets
    // that take Tab focus; the loop also stops if the chain comes back round to the scan button,
    // so it ends even if fewer exist.
    QStringList order;
    for (QWidget *at = Child(form, "Button_Scan_I2C_Bus")->nextInFocusChain();
         order.size() < 6 && at != Child(form, "Button_Scan_I2C_Bus"); at = at->nextInFocusChain())
      if (at->isEnabled() && (at->focusPolicy() & Qt::TabFocus))
        order << at->objectName();
    QCOMPARE(order,
             QStringList({"Edit_Reg_Slave", "Edit_Reg_Register", "Edit_Reg_Count", "Edit_Reg_Bytes",
                          "Button_Read_register", "Button_Write_register"}));
  }

  // Each field's caption stands right over it and names its range, and its tooltip says more.
  void captionsAndTooltipsSayWhatEachFieldTakes()
  {
    TForm1 form;
    // Caption i belongs to Inputs[i]: its buddy is that field, its left edge equals the field's,
    // and its bottom lies above the field with a gap of at most 4 pixels.
    for (qsizetype i = 0; i < Inputs.size(); ++i) {
      auto *caption = Child<QLabel>(form, qPrintable(Captions[i].first));
      QWidget *field = Child(form, qPrintable(Inputs[i].first));
      QCOMPARE(caption->buddy(), field);
      QCOMPARE(caption->x(), field->x());
      QVERIFY(caption->geometry().bottom() < field->y());
      QVERIFY(field->y() - caption->geometry().bottom() <= 4);
      QVERIFY2(field->toolTip().contains(Ranges[i]), qPrintable(field->toolTip()));
    }
  }

  // The row's own refusals name what the field takes, and nothing is sent.
  void refusalsSayWhatTheFieldTakes_data()
  {
    // Each row fills some fields, clicks one button and expects both result fields of that button;
    // "-66" is the code every refusal here shows.
    QTest::addColumn<QString>("button");
    QTest::addColumn<Fields>("inputs");
    QTest::addColumn<Fields>("expected");
    // 300 is past the slave range, which ends at $7F (127).
    QTest::newRow("slave 300")
        << "Button_Read_register"
        << Fields{{"Edit_Reg_Slave", "300"}, {"Edit_Reg_Register", "$0F"}, {"Edit_Reg_Count", "1"}}
        << Fields{{"Edit_Reg_Re_Res1", "-66"}, {"Edit_Reg_Re_Res2", "NoHEX: slave $00 to $7F"}};
    // One more than the 32 bytes a count may ask for.
    QTest::newRow("count 33")
        << "Button_Read_register"
        << Fields{{"Edit_Reg_Slave", "$48"}, {"Edit_Reg_Register", "$0F"}, {"Edit_Reg_Count", "33"}}
        << Fields{{"Edit_Reg_Re_Res1", "-66"}, {"Edit_Reg_Re_Res2", "NoHEX: count 1 to 32"}};
    // The second byte of "1 300" is out of range, so the first valid byte does not let the write
    // through.
    QTest::newRow("byte 300") << "Button_Write_register"
                              << Fields{{"Edit_Reg_Slave", "$50"},
                                        {"Edit_Reg_Register", "$0F"},
                                        {"Edit_Reg_Bytes", "1 300"}}
                              << Fields{{"Edit_Reg_Wr_Res1", "-66"},
                                        {"Edit_Reg_Wr_Res2", "NoHEX: byte 0 to 255"}};
  }
  // ExpectClickShows sets the inputs, clicks and compares the expected fields; the empty call list
  // then shows that the refusal happened before any library call.
  void refusalsSayWhatTheFieldTakes()
  {
    QFETCH(QString, button);
    QFETCH(Fields, inputs);
    QFETCH(Fields, expected);
    TForm1 form;
    ExpectClickShows(form, qPrintable(button), inputs, expected);
    QVERIFY(FakeBridge::Calls().empty());
    // A refused read leaves no row in the receive grid; a write leaves the grid alone.
    const int rows = button == QLatin1String("Button_Read_register") ? 1 : 5;
    QCOMPARE(Child<QTableWidget>(form, ReceiveGrid)->rowCount(), rows);
  }

  void placeholdersGiveNoHex_data()
  {
    // Every field still holds its placeholder, and both buttons report the slave's range as the
    // reason.
    PlaceholderColumns();
    const QString slave = QStringLiteral("NoHEX: slave $00 to $7F");
    QTest::newRow("read") << "Button_Read_register"
                          << Fields{{"Edit_Reg_Re_Res1", "-66"}, {"Edit_Reg_Re_Res2", slave}};
    QTest::newRow("write") << "Button_Write_register"
                           << Fields{{"Edit_Reg_Wr_Res1", "-66"}, {"Edit_Reg_Wr_Res2", slave}};
  }
  void placeholdersGiveNoHex() { ExpectPlaceholdersGiveNoHex(); }

  // The read row's speed, 100000 while it names none; the bytes replace the receive grid's
  // rows, numbered as a read numbers them.
  void readShowsTheBytesInTheReceiveGrid_data()
  {
    // "Rec_Bus_Speed" is the untouched placeholder text; it and the empty text both lead to the
    // 100000 that is sent.
    QTest::addColumn<QString>("speed");
    QTest::addColumn<qint64>("sent");
    QTest::newRow("untouched speed") << "Rec_Bus_Speed" << qint64(100000);
    QTest::newRow("empty speed") << "" << qint64(100000);
    QTest::newRow("typed speed") << "400000" << qint64(400000);
  }
  void readShowsTheBytesInTheReceiveGrid()
  {
    QFETCH(QString, speed);
    QFETCH(qint64, sent);
    TForm1 form;
    // The register read takes its speed from the I2C read row's speed field; it has none of its
    // own.
    SetText(form, "Edit_Rec_Bus_Speed", speed);
    // The fake read answers 0 and fills its buffer (argument 1) with 0x19, 0x80. The status shows
    // these in hex, and the grid shows 25 and 128.
    FakeBridge::Fills<uint8_t>("ReadI2cData", 0, {{1, {0x19, 0x80}}});
    ExpectClickShows(
        form, "Button_Read_register",
        {{"Edit_Reg_Slave", "$48"}, {"Edit_Reg_Register", "$010F"}, {"Edit_Reg_Count", "2"}},
        {{"Edit_Reg_Re_Res1", "0"}, {"Edit_Reg_Re_Res2", "OK, write+read: $19 $80"}});
    // Without a combined function the read is a write of the register followed by a read: $010F is
    // sent as 2 bytes, and both calls carry the speed as argument 3.
    QCOMPARE(ArgsOf("WriteI2cData").value(2), 2);
    QCOMPARE(ArgsOf("WriteI2cData").value(3), sent);
    QCOMPARE(ArgsOf("ReadI2cData").value(3), sent);
    QCOMPARE(Column(form, 0), QStringList({"1", "2"}));
    QCOMPARE(Column(form, 1), QStringList({"25", "128"}));

    // A library with the combined transfer takes it; a failure leaves no row.
    BridgeOptional.BridgeWriteRead = &CombinedReadsSeven;
    SetText(form, "Edit_Reg_Count", "3");
    Click(form, "Button_Read_register");
    QCOMPARE(Text(form, "Edit_Reg_Re_Res2"), QStringLiteral("OK, one transfer: $07 $07 $07"));
    QCOMPARE(Column(form, 1), QStringList({"7", "7", "7"}));
    // Back on the two-call path, a write answering -5 stops the read: the status names the write,
    // and the grid is left with only its header row.
    BridgeOptional = {};
    FakeBridge::Answers("WriteI2cData", -5);
    Click(form, "Button_Read_register");
    CompareAll(form, {{"Edit_Reg_Re_Res1", "-5"}, {"Edit_Reg_Re_Res2", "FAIL, write"}});
    QCOMPARE(Child<QTableWidget>(form, ReceiveGrid)->rowCount(), 1);
  }

  void writeSendsRegisterAndBytes()
  {
    TForm1 form;
    // Untouched is written into a read result first, so the test can see that a write leaves the
    // read row's fields alone.
    SetText(form, "Edit_Reg_Re_Res1", QLatin1String(Untouched));
    ExpectClickShows(
        form, "Button_Write_register",
        {{"Edit_Reg_Slave", "$50"}, {"Edit_Reg_Register", "$0F"}, {"Edit_Reg_Bytes", "$12 $34"}},
        {{"Edit_Reg_Wr_Res1", "0"}, {"Edit_Reg_Wr_Res2", "OK"}, {"Edit_Reg_Re_Res1", Untouched}});
    // Slave $50 as argument 0, and 3 bytes in all: the one-byte register $0F followed by $12 and
    // $34. The receive grid keeps its 5 start rows.
    QCOMPARE(ArgsOf("WriteI2cData").value(0), 0x50);
    QCOMPARE(ArgsOf("WriteI2cData").value(2), 3);
    QCOMPARE(Child<QTableWidget>(form, ReceiveGrid)->rowCount(), 5);
  }

  void conversionErrorKeepsFields_data()
  {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("results");
    QTest::newRow("read") << "Button_Read_register"
                          << "Edit_Reg_Register"
                          << QStringList{"Edit_Reg_Re_Res1", "Edit_Reg_Re_Res2"};
    QTest::newRow("write") << "Button_Write_register"
                           << "Edit_Reg_Bytes"
                           << QStringList{"Edit_Reg_Wr_Res1", "Edit_Reg_Wr_Res2"};
  }
  void conversionErrorKeepsFields()
  {
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(QStringList, results);
    // The field under test is listed last, after its valid value, so the "FF" text (hex without
    // "$") is the one it ends up with.
    Fields inputs = {{"Edit_Reg_Slave", "$50"},
                     {"Edit_Reg_Register", "$0F"},
                     {"Edit_Reg_Count", "1"},
                     {"Edit_Reg_Bytes", "1"},
                     {field, "FF"}};
    // The quoted 'FF' is what the conversion box must name, and the listed result fields must keep
    // their placeholders.
    ExpectConversionErrorKeepsFields(button, inputs, "'FF'", results);
  }

  // On the virtual chip's memory: written, then read back, one byte and 32.
  void endToEndOnTheMemory()
  {
    // On the virtual chip the memory answers at $50. The 32 bytes 200 to 231 go to registers $40
    // to $5F, and reading 32 from $40 returns them through one transfer.
    StartVirtualChip();
    TForm1 form;
    ExpectClickShows(form, "Button_Write_register",
                     {{"Edit_Reg_Slave", "$50"},
                      {"Edit_Reg_Register", "$40"},
                      {"Edit_Reg_Bytes", Numbers(200, 32).join(' ')}},
                     {{"Edit_Reg_Wr_Res1", "0"}, {"Edit_Reg_Wr_Res2", "OK"}});
    ExpectClickShows(form, "Button_Read_register", {{"Edit_Reg_Count", "32"}},
                     {{"Edit_Reg_Re_Res1", "0"},
                      {"Edit_Reg_Re_Res2", "OK, one transfer: " + Hex(Numbers(200, 32))}});
    QCOMPARE(Column(form, 0), Numbers(1, 32));
    QCOMPARE(Column(form, 1), Numbers(200, 32));
    // Register $5F is $40 + 31, so it holds the last byte written: 231, shown as $E7.
    ExpectClickShows(form, "Button_Read_register",
                     {{"Edit_Reg_Register", "$5F"}, {"Edit_Reg_Count", "1"}},
                     {{"Edit_Reg_Re_Res1", "0"}, {"Edit_Reg_Re_Res2", "OK, one transfer: $E7"}});
    QCOMPARE(Column(form, 1), QStringList({"231"}));
    // Slave $51 has no device, so the single transfer fails with -5 and the status names it.
    ExpectClickShows(form, "Button_Read_register", {{"Edit_Reg_Slave", "$51"}},
                     {{"Edit_Reg_Re_Res1", "-5"}, {"Edit_Reg_Re_Res2", "FAIL, one transfer"}});
  }

  // The README's example on the virtual chip's sensor: its temperature read, its high limit
  // written and read back.
  void readmeExampleOnTheSensor()
  {
    // The sensor answers at $48; register $00 reads $19 $80, i.e. 25 and 128 in the grid.
    StartVirtualChip();
    TForm1 form;
    ExpectClickShows(
        form, "Button_Read_register",
        {{"Edit_Reg_Slave", "$48"}, {"Edit_Reg_Register", "$00"}, {"Edit_Reg_Count", "2"}},
        {{"Edit_Reg_Re_Res1", "0"}, {"Edit_Reg_Re_Res2", "OK, one transfer: $19 $80"}});
    QCOMPARE(Column(form, 1), QStringList({"25", "128"}));
    // Slave $48 and count 2 stay in their fields from the read above; only the register and the
    // bytes change.
    ExpectClickShows(form, "Button_Write_register",
                     {{"Edit_Reg_Register", "$03"}, {"Edit_Reg_Bytes", "$55 $00"}},
                     {{"Edit_Reg_Wr_Res1", "0"}, {"Edit_Reg_Wr_Res2", "OK"}});
    // No inputs change, so this read goes to register $03 with count 2 and returns the $55 $00
    // just written.
    ExpectClickShows(
        form, "Button_Read_register", {},
        {{"Edit_Reg_Re_Res1", "0"}, {"Edit_Reg_Re_Res2", "OK, one transfer: $55 $00"}});
    // The library's one chip lives on: its pointer back at the temperature.
    ExpectClickShows(
        form, "Button_Read_register", {{"Edit_Reg_Register", "$00"}},
        {{"Edit_Reg_Re_Res1", "0"}, {"Edit_Reg_Re_Res2", "OK, one transfer: $19 $80"}});
  }
};

// Generates main() for this test class; the .moc include supplies the Q_OBJECT code.
QTEST_MAIN(TstI2cRegister)
#include "tst_i2c_register.moc"
