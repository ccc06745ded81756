/*
 * Covers the GPIO tab: reading a whole pin configuration into the twelve-field grid, writing one
 * from the thirteen green set fields, and reading or setting a single pin's direction. Grid,
 * TypeSet and ChipReports tie the tests to those field lists. ChipReports scripts
 * GetGpPinConfiguration to fill its three output arrays from twelve bytes, and Grid reads the grid
 * back in the same row order, so mixedBytes and mixedGrid describe one state. Only the
 * whole-configuration read writes the grid; the other buttons are checked to leave it unchanged.
 * End-to-end tests bind SIM_LIBRARY so set and get go through the simulated chip.
 */
#include "FakeBridge.h"
#include "GpPinConfig.h"
#include "WindowTestSupport.h"

#include <QGroupBox>
#include <QLabel>

#include <cstring>

namespace {

// The grid's three rows, each indexed by pin from GP0 to GP3.
const char *const designationFields[] = {"Edit_PinDes1", "Edit_PinDes2", "Edit_PinDes3",
                                         "Edit_PinDes4"};
const char *const directionFields[] = {"Edit_PinDir1", "Edit_PinDir2", "Edit_PinDir3",
                                       "Edit_PinDir4"};
const char *const valueFields[] = {"Edit_PinVal1", "Edit_PinVal2", "Edit_PinVal3", "Edit_PinVal4"};

// The left-hand grid, row by row: designations, directions, output values.
QStringList Grid(TForm1 &form)
{
  // Rows are appended whole: designations, then directions, then values. Index 4 * row + pin
  // addresses one pin, so index 6 is GP2's direction.
  QStringList texts;
  for (const auto *row : {designationFields, directionFields, valueFields})
    for (int pin = 0; pin < 4; ++pin)
      texts << Text(form, row[pin]);
  return texts;
}

// The grid's placeholder texts, shown until the first configuration read.
const QStringList startGrid = {"PinDes1", "PinDes2", "PinDes3", "PinDes4", "PinDir1", "PinDir2",
                               "PinDir3", "PinDir4", "PinVal1", "PinVal2", "PinVal3", "PinVal4"};
// What a failed or rejected configuration read leaves behind: all twelve grid fields empty.
const QStringList emptyGrid = QStringList(12, QString());

// The thirteen green fields of "Set_GP_Pin_Config", selector first, then GP0 to GP3 by row.
const char *const setFields[] = {"Edit_GPIO_WTS",    "Edit_Set_PinDes1", "Edit_Set_PinDes2",
                                 "Edit_Set_PinDes3", "Edit_Set_PinDes4", "Edit_Set_PinDir1",
                                 "Edit_Set_PinDir2", "Edit_Set_PinDir3", "Edit_Set_PinDir4",
                                 "Edit_Set_PinVal1", "Edit_Set_PinVal2", "Edit_Set_PinVal3",
                                 "Edit_Set_PinVal4"};

// texts must hold at least 13 entries; they map one to one onto setFields.
void TypeSet(TForm1 &form, const QStringList &texts)
{
  for (int i = 0; i < 13; ++i)
    SetText(form, setFields[i], texts[i]);
}

// GetGpPinConfiguration fills the three arrays with these twelve bytes.
void ChipReports(const std::array<uint8_t, 12> &bytes, int32_t result = 0)
{
  // Arguments 1 to 3 are the output arrays; argument 0 is the selector. Each array gets four
  // consecutive bytes: bytes 0 to 3 are designations, 4 to 7 directions and 8 to 11 values. The
  // arrays are filled before result is returned, so a failing answer still writes them.
  FakeBridge::Answers("GetGpPinConfiguration", [bytes, result](const BridgeCall &call) {
    for (int field = 0; field < 3; ++field)
      std::memcpy(call.Pointer<uint8_t>(1 + field), bytes.data() + 4 * field, 4);
    return result;
  });
}

// GP0 GPIO output high, GP1 CLK_OUT, GP2 GPIO input, GP3 ADC3.
const std::array<uint8_t, 12> mixedBytes = {0, 1, 0, 2, 0, 0, 1, 0, 1, 0, 1, 0};
// Each text depends on the pin and on the other rows. Designation 1 reads "1-CLK_OUT" on GP1.
// Directions and values show "N/A" on pins that are not GPIO. A value also shows "N/A" on a GPIO
// input, as on GP2. On GP0, direction 0 and value 1 read "0-Output" and "1-Logic High".
const QStringList mixedGrid = {"0-GPIO",  "1-CLK_OUT", "0-GPIO",       "2-ADC3", "0-Output", "N/A",
                               "1-Input", "N/A",       "1-Logic High", "N/A",    "N/A",      "N/A"};

} // namespace

class TstGpioTab : public QObject {
  Q_OBJECT

private slots:
  void init() { FakeBridge::Install(); }

  void startState()
  {
    TForm1 form;
    QCOMPARE(Child<QGroupBox>(form, "GroupBox6")->title(), QStringLiteral("READ / GET"));
    QCOMPARE(Child<QGroupBox>(form, "GroupBox7")->title(), QStringLiteral("WRITE / SET"));
    // The WRITE / SET box is checked against an exact geometry, so moving or resizing it fails
    // this test.
    QCOMPARE(Child(form, "GroupBox7")->geometry(), QRect(528, 8, 529, 281));
    QCOMPARE(Child(form, "GroupBox6")->parent(), Child(form, "TabSheet5"));
    QCOMPARE(Grid(form), startGrid);
    // Several placeholders repeat: "Which_To_Get" appears twice, and the get and set code fields
    // share texts. Every check therefore goes by edit name.
    const struct {
      const char *edit, *text;
      bool input;
    } edits[] = {{"Edit_GP_Con_Res2", "GP_Con_Res2", false},
                 {"Edit_GP_Con_Res1", "GP_Con_Res1", false},
                 {"Edit_GPIO_WTG", "Which_To_Get", true},
                 {"Edit_GP_PinDir", "Which_To_Get", true},
                 {"Edit_GP_PinDir_Res1", "GP_PiDir_Res1", false},
                 {"Edit_GP_PinDir_Res2", "GP_PiDir_Res2", false},
                 {"Edit_GPinNo", "GPin_Num", true},
                 {"Edit_GPIO_WTS", "Which_To_Set", true},
                 {"Edit_GP_SCon_Res2", "GP_Con_Res2", false},
                 {"Edit_GP_SCon_Res1", "GP_Con_Res1", false},
                 {"Edit_Set_PinDes1", "PinDes1", true},
                 {"Edit_Set_PinDir4", "PinDir4", true},
                 {"Edit_Set_PinVal3", "PinVal3", true},
                 {"Edit_SP_PinDir", "Wich_To_Set", true},
                 {"Edit_SPinNo", "SPin_Num", true},
                 {"Edit_SPinDir", "SPin_Dir", true},
                 {"Edit_SP_PinDir_Res1", "SP_PiDir_Res1", false},
                 {"Edit_SP_PinDir_Res2", "SP_PiDir_Res2", false}};
    // Enabled state and green base must both agree with the input flag, in either direction.
    for (const auto &e : edits) {
      QCOMPARE(Text(form, e.edit), QString::fromLatin1(e.text));
      QCOMPARE(Child(form, e.edit)->isEnabled(), e.input);
      QCOMPARE(Child(form, e.edit)->palette().color(QPalette::Base) == QColor(128, 255, 128),
               e.input);
    }
    // The grid is output only; its designation fields start disabled.
    for (const char *result : designationFields)
      QVERIFY(!Child(form, result)->isEnabled());
    // Label23 and Label32 are plain rules of 124 hyphens. Label24 and Label28 place a heading
    // between 52 and 48 hyphens.
    const QString hyphens(124, '-');
    QCOMPARE(Child<QLabel>(form, "Label23")->text(), hyphens);
    QCOMPARE(Child<QLabel>(form, "Label32")->text(), hyphens);
    QCOMPARE(Child<QLabel>(form, "Label24")->text(),
             QString(52, '-') + "PIN informations" + QString(48, '-'));
    QCOMPARE(Child<QLabel>(form, "Label28")->text(),
             QString(52, '-') + "PIN settings" + QString(48, '-'));
    QCOMPARE(Child<QLabel>(form, "Label17")->palette().color(QPalette::WindowText),
             QColor(0, 128, 0));
  }

  // Each row pairs a button with its code and status fields. With only placeholders typed, each
  // click must write -66 and NoHEX and make no call.
  void placeholdersAreRejected_data()
  {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("status");
    QTest::newRow("get config") << "Button_Get_GP_Pin_Configuration"
                                << "Edit_GP_Con_Res1"
                                << "Edit_GP_Con_Res2";
    QTest::newRow("set config") << "Button_Set_GP_Pin_Configuration"
                                << "Edit_GP_SCon_Res1"
                                << "Edit_GP_SCon_Res2";
    QTest::newRow("get dir") << "Button_Get_GP_Pin_Dir"
                             << "Edit_GP_PinDir_Res1"
                             << "Edit_GP_PinDir_Res2";
    QTest::newRow("set dir") << "Button_Set_GP_Pin_Dir"
                             << "Edit_SP_PinDir_Res1"
                             << "Edit_SP_PinDir_Res2";
  }

  void placeholdersAreRejected()
  {
    QFETCH(QString, button);
    QFETCH(QString, code);
    QFETCH(QString, status);
    TForm1 form;
    Click(form, qPrintable(button));
    QCOMPARE(Text(form, qPrintable(code)), QStringLiteral("-66"));
    QCOMPARE(Text(form, qPrintable(status)), QStringLiteral("NoHEX"));
    QVERIFY(FakeBridge::Calls().empty());
    // Only the whole-configuration read owns the grid, and it clears it.
    QCOMPARE(Grid(form), button == "Button_Get_GP_Pin_Configuration" ? emptyGrid : startGrid);
  }

  // "Fourteen" is the two result fields plus the twelve grid fields. Success writes mixedGrid,
  // while a failing answer and a rejected selector both clear the grid. In the rejection row the
  // empty selector prevents the call, so result is never used.
  void getConfigWritesAllFourteenFields_data()
  {
    QTest::addColumn<QString>("selector");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("grid");
    QTest::newRow("success") << "1" << 0 << "0"
                             << "OK" << mixedGrid;
    QTest::newRow("failure") << "1" << -2 << "-2"
                             << "FAIL" << emptyGrid;
    QTest::newRow("rejection") << "" << 0 << "-66"
                               << "NoHEX" << emptyGrid;
  }

  void getConfigWritesAllFourteenFields()
  {
    QFETCH(QString, selector);
    QFETCH(int, result);
    QFETCH(QString, code);
    QFETCH(QString, status);
    QFETCH(QStringList, grid);
    TForm1 form;
    // A first read fills the grid, so that the second one shows what it replaces.
    ChipReports({1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    SetText(form, "Edit_GPIO_WTG", "0");
    Click(form, "Button_Get_GP_Pin_Configuration");
    // With every designation byte 1, GP3 shows "1-LED_I2C", so the same byte reads differently on
    // GP1 in mixedGrid.
    QCOMPARE(Text(form, "Edit_PinDes4"), QStringLiteral("1-LED_I2C"));

    // In the failure row the fake still fills the arrays with mixedBytes, yet -2 must leave the
    // grid empty.
    ChipReports(mixedBytes, result);
    SetText(form, "Edit_GPIO_WTG", selector);
    Click(form, "Button_Get_GP_Pin_Configuration");
    QCOMPARE(Text(form, "Edit_GP_Con_Res1"), code);
    QCOMPARE(Text(form, "Edit_GP_Con_Res2"), status);
    QCOMPARE(Grid(form), grid);
  }

  void setConfigSendsTheGreenGrid()
  {
    TForm1 form;
    std::array<uint8_t, 12> sent{};
    // The fake copies the three arrays the form passes and answers -4. The test checks both what
    // was sent and that a negative code shows FAIL.
    FakeBridge::Answers("SetGpPinConfiguration", [&sent](const BridgeCall &call) {
      for (int field = 0; field < 3; ++field)
        std::memcpy(sent.data() + 4 * field, call.Pointer<uint8_t>(1 + field), 4);
      return -4;
    });
    // Each text is cut to a byte before sending: "$101" gives selector 1, "$104" gives 4, "256"
    // gives 0 and "$1FF" gives 255, as the expected array shows.
    TypeSet(form, {"$101", "1", "2", "3", "$104", "0", "1", "0", "1", "1", "0", "256", "$1FF"});
    Click(form, "Button_Set_GP_Pin_Configuration");
    QCOMPARE(Text(form, "Edit_GP_SCon_Res1"), QStringLiteral("-4"));
    QCOMPARE(Text(form, "Edit_GP_SCon_Res2"), QStringLiteral("FAIL"));
    const auto calls = FakeBridge::CallsOf("SetGpPinConfiguration");
    QCOMPARE(calls.size(), size_t(1));
    QCOMPARE(calls[0].args[0], int64_t(1));
    QCOMPARE(sent, (std::array<uint8_t, 12>{1, 2, 3, 4, 0, 1, 0, 1, 1, 0, 0, 255}));
    // Setting reads nothing back.
    QCOMPARE(Grid(form), startGrid);
  }

  void setConfigWithOneEmptyFieldSendsNothing()
  {
    TForm1 form;
    // Each round empties a different one of the thirteen fields, selector included, while the
    // others hold "0".
    for (int i = 0; i < 13; ++i) {
      QStringList texts(13, QStringLiteral("0"));
      texts[i].clear();
      TypeSet(form, texts);
      // "before" is typed into the code field each round, so -66 must be written anew every time
      // rather than carried over from the previous round.
      SetText(form, "Edit_GP_SCon_Res1", "before");
      Click(form, "Button_Set_GP_Pin_Configuration");
      QCOMPARE(Text(form, "Edit_GP_SCon_Res1"), QStringLiteral("-66"));
      QCOMPARE(Text(form, "Edit_GP_SCon_Res2"), QStringLiteral("NoHEX"));
    }
    QVERIFY(FakeBridge::Calls().empty());
    QCOMPARE(Grid(form), startGrid);
  }

  void pinDirectionRows()
  {
    TForm1 form;
    // "$102" is passed as pin 2 and "$100" as direction 0, both cut to their low byte. The read
    // answer 1 shows as "Input", and the -2 from the set shows FAIL.
    FakeBridge::Answers("GetGpPinDirection", 1);
    FakeBridge::Answers("SetGpPinDirection", -2);
    SetText(form, "Edit_GP_PinDir", "1");
    SetText(form, "Edit_GPinNo", "$102");
    Click(form, "Button_Get_GP_Pin_Dir");
    SetText(form, "Edit_SP_PinDir", "0");
    SetText(form, "Edit_SPinNo", "3");
    SetText(form, "Edit_SPinDir", "$100");
    Click(form, "Button_Set_GP_Pin_Dir");
    QCOMPARE(Text(form, "Edit_GP_PinDir_Res1"), QStringLiteral("1"));
    QCOMPARE(Text(form, "Edit_GP_PinDir_Res2"), QStringLiteral("Input"));
    QCOMPARE(Text(form, "Edit_SP_PinDir_Res1"), QStringLiteral("-2"));
    QCOMPARE(Text(form, "Edit_SP_PinDir_Res2"), QStringLiteral("FAIL"));
    // The two calls are checked in click order: the get with selector and pin, then the set with
    // selector, pin and direction.
    const auto &calls = FakeBridge::Calls();
    QCOMPARE(calls.size(), size_t(2));
    QCOMPARE(calls[0].args, (std::vector<int64_t>{1, 2}));
    QCOMPARE(calls[1].args, (std::vector<int64_t>{0, 3, 0}));
    QCOMPARE(Grid(form), startGrid);
  }

  void conversionErrorChangesNoField_data()
  {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QStringList>("results");
    // For the configuration read, a failed conversion must also spare the grid, so all twelve grid
    // fields are in its result list.
    const QStringList getResults =
        QStringList{"Edit_GP_Con_Res1", "Edit_GP_Con_Res2"} +
        QStringList(std::begin(designationFields), std::end(designationFields)) +
        QStringList(std::begin(directionFields), std::end(directionFields)) +
        QStringList(std::begin(valueFields), std::end(valueFields));
    QTest::newRow("get config") << "Button_Get_GP_Pin_Configuration"
                                << "Edit_GPIO_WTG" << getResults;
    QTest::newRow("set config") << "Button_Set_GP_Pin_Configuration"
                                << "Edit_Set_PinVal4"
                                << QStringList{"Edit_GP_SCon_Res1", "Edit_GP_SCon_Res2"};
    QTest::newRow("get dir") << "Button_Get_GP_Pin_Dir"
                             << "Edit_GPinNo"
                             << QStringList{"Edit_GP_PinDir_Res1", "Edit_GP_PinDir_Res2"};
    QTest::newRow("set dir") << "Button_Set_GP_Pin_Dir"
                             << "Edit_SPinDir"
                             << QStringList{"Edit_SP_PinDir_Res1", "Edit_SP_PinDir_Res2"};
  }

  void conversionErrorChangesNoField()
  {
    QFETCH(QString, button);
    QFETCH(QString, edit);
    QFETCH(QStringList, results);
    TForm1 form;
    // The setup fills the grid from mixedBytes and gives every field a valid "1" or "0". The one
    // "1A" written afterwards is then the only text that can fail.
    ChipReports(mixedBytes);
    SetText(form, "Edit_GPIO_WTG", "1");
    Click(form, "Button_Get_GP_Pin_Configuration");
    for (const char *field :
         {"Edit_GP_PinDir", "Edit_GPinNo", "Edit_SP_PinDir", "Edit_SPinNo", "Edit_SPinDir"})
      SetText(form, field, "1");
    TypeSet(form, QStringList(13, QStringLiteral("0")));
    SetText(form, qPrintable(edit), "1A");
    QStringList before;
    for (const QString &result : results)
      before << Text(form, qPrintable(result));
    // Reinstalling the fake drops the setup read from Calls(), so the final empty check covers
    // only the failing click.
    FakeBridge::Install();

    ErrorBoxCatcher box;
    Click(form, qPrintable(button));
    // Exactly one box is expected, quoting the bad text as typed.
    QCOMPARE(box.texts, std::vector<QString>{"'1A' ist kein gültiger Integerwert."});
    QStringList after;
    for (const QString &result : results)
      after << Text(form, qPrintable(result));
    QCOMPARE(after, before);
    QVERIFY(FakeBridge::Calls().empty());
  }

  void endToEndSetAndReadBackBankOne()
  {
    QCOMPARE(BindBridge(QStringLiteral(SIM_LIBRARY)), QString());
    QCOMPARE(Bridge.DllInit(), 0);
    TForm1 form;
    // GP0 GPIO output high, GP1 CLK_OUT, GP2 GPIO input, GP3 ADC3.
    TypeSet(form, {"1", "0", "1", "0", "2", "0", "0", "1", "0", "1", "0", "0", "0"});
    Click(form, "Button_Set_GP_Pin_Configuration");
    QCOMPARE(Text(form, "Edit_GP_SCon_Res1"), QStringLiteral("0"));
    QCOMPARE(Text(form, "Edit_GP_SCon_Res2"), QStringLiteral("OK"));

    SetText(form, "Edit_GPIO_WTG", "1");
    Click(form, "Button_Get_GP_Pin_Configuration");
    QCOMPARE(Text(form, "Edit_GP_Con_Res1"), QStringLiteral("0"));
    QCOMPARE(Text(form, "Edit_GP_Con_Res2"), QStringLiteral("OK"));
    // Reading bank 1 back gives exactly mixedGrid, so the simulator and the fake's mixedBytes
    // agree for this state.
    QCOMPARE(Grid(form), mixedGrid);
  }

  void endToEndPinDirectionShowsInTheNextRead()
  {
    QCOMPARE(BindBridge(QStringLiteral(SIM_LIBRARY)), QString());
    QCOMPARE(Bridge.DllInit(), 0);
    TForm1 form;
    // All four pins GPIO outputs, low.
    TypeSet(form, QStringList{"1"} + QStringList(12, QStringLiteral("0")));
    Click(form, "Button_Set_GP_Pin_Configuration");
    QCOMPARE(Text(form, "Edit_GP_SCon_Res2"), QStringLiteral("OK"));

    // Setting GP2 of bank 1 to direction 1 must show in two places. The single-pin read reports
    // "Input". In the grid, GP2's value becomes "N/A" because an input has no output level.
    SetText(form, "Edit_SP_PinDir", "1");
    SetText(form, "Edit_SPinNo", "2");
    SetText(form, "Edit_SPinDir", "1");
    Click(form, "Button_Set_GP_Pin_Dir");
    QCOMPARE(Text(form, "Edit_SP_PinDir_Res1"), QStringLiteral("0"));
    QCOMPARE(Text(form, "Edit_SP_PinDir_Res2"), QStringLiteral("OK"));

    SetText(form, "Edit_GP_PinDir", "1");
    SetText(form, "Edit_GPinNo", "2");
    Click(form, "Button_Get_GP_Pin_Dir");
    QCOMPARE(Text(form, "Edit_GP_PinDir_Res1"), QStringLiteral("1"));
    QCOMPARE(Text(form, "Edit_GP_PinDir_Res2"), QStringLiteral("Input"));

    SetText(form, "Edit_GPIO_WTG", "1");
    Click(form, "Button_Get_GP_Pin_Configuration");
    QCOMPARE(Grid(form),
             (QStringList{"0-GPIO", "0-GPIO", "0-GPIO", "0-GPIO", "0-Output", "0-Output", "1-Input",
                          "0-Output", "0-Logic Low", "0-Logic Low", "N/A", "0-Logic Low"}));
  }

  void endToEndInvalidSelectorFails()
  {
    QCOMPARE(BindBridge(QStringLiteral(SIM_LIBRARY)), QString());
    QCOMPARE(Bridge.DllInit(), 0);
    TForm1 form;
    // Selector 2 lies outside the 0 and 1 used elsewhere. The simulator answers -4, which shows as
    // FAIL, and the read clears the grid.
    SetText(form, "Edit_GPIO_WTG", "2");
    Click(form, "Button_Get_GP_Pin_Configuration");
    QCOMPARE(Text(form, "Edit_GP_Con_Res1"), QStringLiteral("-4"));
    QCOMPARE(Text(form, "Edit_GP_Con_Res2"), QStringLiteral("FAIL"));
    QCOMPARE(Grid(form), emptyGrid);
  }
};

// QTEST_MAIN supplies main() with the application object the widgets need. The moc include below
// provides the Q_OBJECT code for this class.
QTEST_MAIN(TstGpioTab)
#include "tst_gpio_tab.moc"
