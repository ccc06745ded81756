/*
 * Tests the GPIO Config. tab of TForm1, whose four buttons sit beside a twelve-field grid of
 * designations, directions and output values for GP0 to GP3. Helpers read that grid row by row,
 * pair its field names with expected texts, fill the thirteen set-config inputs, and can a
 * GetGpPinConfiguration answer by filling its three byte arrays. The fake-bridge tests show that
 * only the whole-configuration read writes the grid, how the bytes are turned into texts and which
 * low bytes are sent. The end-to-end tests set bank 1 on the virtual chip and read it back through
 * the tab.
 */
#include "FakeBridge.h"
#include "GpPinConfig.h"
#include "WindowTestSupport.h"

#include <cstring>

namespace {

// Each array names one grid row, indexed by pin, with entry 0 for GP0.
const char *const designationFields[] = {"Edit_PinDes1", "Edit_PinDes2", "Edit_PinDes3",
                                         "Edit_PinDes4"};
const char *const directionFields[] = {"Edit_PinDir1", "Edit_PinDir2", "Edit_PinDir3",
                                       "Edit_PinDir4"};
const char *const valueFields[] = {"Edit_PinVal1", "Edit_PinVal2", "Edit_PinVal3", "Edit_PinVal4"};

// The left-hand grid, row by row: designations, directions, output values.
QStringList Grid(TForm1 &form)
{
  // Twelve texts in row order, so index 4 * row + pin: designations at 0 to 3, directions at 4 to
  // 7 and values at 8 to 11.
  QStringList texts;
  for (const auto *row : {designationFields, directionFields, valueFields})
    for (int pin = 0; pin < 4; ++pin)
      texts << Text(form, row[pin]);
  return texts;
}

// The grid's fields with these texts, in the order of Grid().
Fields GridFields(const QStringList &texts)
{
  // texts needs at least twelve entries and is read in Grid's order, so GridFields(Grid(form))
  // pairs each field with its own text.
  Fields fields;
  int i = 0;
  for (const auto *row : {designationFields, directionFields, valueFields})
    for (int pin = 0; pin < 4; ++pin)
      fields.append({QString::fromLatin1(row[pin]), texts[i++]});
  return fields;
}

// The grid starts with its field names minus the Edit_ prefix.
const QStringList startGrid = {"PinDes1", "PinDes2", "PinDes3", "PinDes4", "PinDir1", "PinDir2",
                               "PinDir3", "PinDir4", "PinVal1", "PinVal2", "PinVal3", "PinVal4"};
// What the grid holds after a get-config click that fails or refuses its input.
const QStringList emptyGrid = QStringList(12, QString());

// The thirteen green fields of "Set_GP_Pin_Config", selector first, then GP0 to GP3 by row.
const char *const setFields[] = {"Edit_GPIO_WTS",    "Edit_Set_PinDes1", "Edit_Set_PinDes2",
                                 "Edit_Set_PinDes3", "Edit_Set_PinDes4", "Edit_Set_PinDir1",
                                 "Edit_Set_PinDir2", "Edit_Set_PinDir3", "Edit_Set_PinDir4",
                                 "Edit_Set_PinVal1", "Edit_Set_PinVal2", "Edit_Set_PinVal3",
                                 "Edit_Set_PinVal4"};

// texts needs at least thirteen entries; the first goes to the selector.
void SetConfigTexts(TForm1 &form, const QStringList &texts)
{
  for (int i = 0; i < 13; ++i)
    SetText(form, setFields[i], texts[i]);
}

// GetGpPinConfiguration fills the three arrays with these twelve bytes.
void ChipReports(const std::array<uint8_t, 12> &bytes, int32_t result = 0)
{
  // Slices the twelve bytes into three runs of four for arguments 1 to 3, the designations,
  // directions and values; argument 0, the bank selector, is left unfilled.
  std::vector<FakeBridge::Fill<uint8_t>> fills;
  for (size_t field = 0; field < 3; ++field)
    fills.push_back({1 + field, {bytes.begin() + 4 * field, bytes.begin() + 4 * field + 4}});
  FakeBridge::Fills("GetGpPinConfiguration", result, fills);
}

// GP0 GPIO output high, GP1 CLK_OUT, GP2 GPIO input, GP3 ADC3.
const std::array<uint8_t, 12> mixedBytes = {0, 1, 0, 2, 0, 0, 1, 0, 1, 0, 1, 0};
// Traced from mixedBytes: designations 0, 1, 0, 2 read GPIO, CLK_OUT, GPIO, ADC3; a direction is
// shown only for GPIO pins, so GP1 and GP3 get N/A; a level is shown only for GPIO outputs, so GP0
// shows 1-Logic High and the rest N/A.
const QStringList mixedGrid = {"0-GPIO",  "1-CLK_OUT", "0-GPIO",       "2-ADC3", "0-Output", "N/A",
                               "1-Input", "N/A",       "1-Logic High", "N/A",    "N/A",      "N/A"};

} // namespace

class TstGpioTab : public QObject {
  Q_OBJECT

private slots:
  void init() { FakeBridge::Install(); }

  void startState_data()
  {
    StartStateColumns();
    // Labels 23 and 32 are 124 hyphens; Labels 24 and 28 put 52 hyphens before their heading and
    // 48 after it.
    const QString hyphens(124, '-');
    AddStartStateRows({{"TabSheet5", "GPIO Config."},
                       {"GroupBox6", "READ / GET"},
                       {"GroupBox7", "WRITE / SET"},
                       {"Label17", "Eingaben (grüne Felder)"},
                       {"Label23", hyphens},
                       {"Label32", hyphens},
                       {"Label24", QString(52, '-') + "PIN informations" + QString(48, '-')},
                       {"Label28", QString(52, '-') + "PIN settings" + QString(48, '-')},
                       {"Edit_GP_Con_Res2", "GP_Con_Res2"},
                       {"Edit_GP_Con_Res1", "GP_Con_Res1"},
                       {"Edit_GP_PinDir_Res1", "GP_PiDir_Res1"},
                       {"Edit_GP_PinDir_Res2", "GP_PiDir_Res2"},
                       {"Edit_GP_SCon_Res2", "GP_Con_Res2"},
                       {"Edit_GP_SCon_Res1", "GP_Con_Res1"},
                       {"Edit_SP_PinDir_Res1", "SP_PiDir_Res1"},
                       {"Edit_SP_PinDir_Res2", "SP_PiDir_Res2"}},
                      false);
    // The grid starts with its placeholder texts and is checked as result fields, not inputs.
    AddStartStateRows(GridFields(startGrid), false);
    // Three of the twelve Edit_Set_ pin fields are checked here, one from each row.
    AddStartStateRows({{"Edit_GPIO_WTG", "Which_To_Get"},
                       {"Edit_GP_PinDir", "Which_To_Get"},
                       {"Edit_GPinNo", "GPin_Num"},
                       {"Edit_GPIO_WTS", "Which_To_Set"},
                       {"Edit_Set_PinDes1", "PinDes1"},
                       {"Edit_Set_PinDir4", "PinDir4"},
                       {"Edit_Set_PinVal3", "PinVal3"},
                       {"Edit_SP_PinDir", "Wich_To_Set"},
                       {"Edit_SPinNo", "SPin_Num"},
                       {"Edit_SPinDir", "SPin_Dir"}},
                      true);
  }

  void startState() { ExpectStartState("TabSheet5"); }

  // The right-hand box is taller than the left, for its grid of green fields.
  void startGeometry()
  {
    TForm1 form;
    QCOMPARE(Child(form, "GroupBox7")->geometry(), QRect(528, 8, 529, 281));
  }

  // Only the whole-configuration read owns the grid, and it clears it.
  void placeholdersGiveNoHex_data()
  {
    PlaceholderColumns();
    // The selector Edit_GPIO_WTG still reads Which_To_Get, so the read is refused and the grid
    // emptied; in the other three rows the grid keeps its start texts.
    QTest::newRow("get config") << "Button_Get_GP_Pin_Configuration"
                                << Fields{{"Edit_GP_Con_Res1", "-66"},
                                          {"Edit_GP_Con_Res2", "NoHEX"}} +
                                       GridFields(emptyGrid);
    QTest::newRow("set config") << "Button_Set_GP_Pin_Configuration"
                                << Fields{{"Edit_GP_SCon_Res1", "-66"},
                                          {"Edit_GP_SCon_Res2", "NoHEX"}} +
                                       GridFields(startGrid);
    QTest::newRow("get dir") << "Button_Get_GP_Pin_Dir"
                             << Fields{{"Edit_GP_PinDir_Res1", "-66"},
                                       {"Edit_GP_PinDir_Res2", "NoHEX"}} +
                                    GridFields(startGrid);
    QTest::newRow("set dir") << "Button_Set_GP_Pin_Dir"
                             << Fields{{"Edit_SP_PinDir_Res1", "-66"},
                                       {"Edit_SP_PinDir_Res2", "NoHEX"}} +
                                    GridFields(startGrid);
  }

  void placeholdersGiveNoHex() { ExpectPlaceholdersGiveNoHex(); }

  // The pin direction rows; the grid keeps its texts. Selector and pin go as their low byte.
  void answerLandsInItsFields_data()
  {
    AnswerColumns();
    // $102 is 258, sent as its low byte 2; result 1 is shown as Input.
    QTest::newRow("get dir") << "Button_Get_GP_Pin_Dir"
                             << Fields{{"Edit_GP_PinDir", "1"}, {"Edit_GPinNo", "$102"}}
                             << "GetGpPinDirection" << 1 << QList<qint64>{1, 2}
                             << Fields{{"Edit_GP_PinDir_Res1", "1"},
                                       {"Edit_GP_PinDir_Res2", "Input"}} +
                                    GridFields(startGrid);
    // $100 is 256, whose low byte 0 is the direction sent; -2 shows FAIL.
    QTest::newRow("set dir")
        << "Button_Set_GP_Pin_Dir"
        << Fields{{"Edit_SP_PinDir", "0"}, {"Edit_SPinNo", "3"}, {"Edit_SPinDir", "$100"}}
        << "SetGpPinDirection" << -2 << QList<qint64>{0, 3, 0}
        << Fields{{"Edit_SP_PinDir_Res1", "-2"}, {"Edit_SP_PinDir_Res2", "FAIL"}} +
               GridFields(startGrid);
  }

  void answerLandsInItsFields() { ExpectAnswerLandsInItsFields(); }

  void configAnswerLandsInTheGrid_data()
  {
    // The rejection row has an empty selector, so the code shown is -66 with NoHEX rather than the
    // canned 0.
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

  void configAnswerLandsInTheGrid()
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
    // Designation 1 reads 1-LED_I2C on GP3 but 1-CLK_OUT on GP1 in mixedGrid, so the text depends
    // on the pin as well as the code.
    QCOMPARE(Text(form, "Edit_PinDes4"), QStringLiteral("1-LED_I2C"));

    ChipReports(mixedBytes, result);
    SetText(form, "Edit_GPIO_WTG", selector);
    Click(form, "Button_Get_GP_Pin_Configuration");
    // Failure and rejection both empty the grid rather than keep the first read's texts.
    QCOMPARE(Text(form, "Edit_GP_Con_Res1"), code);
    QCOMPARE(Text(form, "Edit_GP_Con_Res2"), status);
    QCOMPARE(Grid(form), grid);
  }

  void setConfigSendsTheGreenGrid()
  {
    TForm1 form;
    std::array<uint8_t, 12> sent{};
    // Captures the three arrays the handler passes and answers -4, so the FAIL path is shown.
    FakeBridge::Answers("SetGpPinConfiguration", [&sent](const BridgeCall &call) {
      for (int field = 0; field < 3; ++field)
        std::memcpy(sent.data() + 4 * field, call.Pointer<uint8_t>(1 + field), 4);
      return -4;
    });
    // Worked through: selector $101 is 257, low byte 1; $104 gives 4; 256 gives 0; $1FF is 511,
    // low byte 255, matching the expected array.
    SetConfigTexts(form,
                   {"$101", "1", "2", "3", "$104", "0", "1", "0", "1", "1", "0", "256", "$1FF"});
    Click(form, "Button_Set_GP_Pin_Configuration");
    QCOMPARE(Text(form, "Edit_GP_SCon_Res1"), QStringLiteral("-4"));
    QCOMPARE(Text(form, "Edit_GP_SCon_Res2"), QStringLiteral("FAIL"));
    const auto calls = FakeBridge::CallsOf("SetGpPinConfiguration");
    // Exactly one call, with bank selector 1 as argument 0.
    QCOMPARE(calls.size(), size_t(1));
    QCOMPARE(calls[0].args[0], int64_t(1));
    QCOMPARE(sent, (std::array<uint8_t, 12>{1, 2, 3, 4, 0, 1, 0, 1, 1, 0, 0, 255}));
    // Setting reads nothing back.
    QCOMPARE(Grid(form), startGrid);
  }

  void setConfigWithOneEmptyFieldSendsNothing()
  {
    TForm1 form;
    // Each of the thirteen fields is emptied in turn with the rest at 0; Untouched goes into the
    // code field first, so each pass must write -66 again itself.
    for (int i = 0; i < 13; ++i) {
      QStringList texts(13, QStringLiteral("0"));
      texts[i].clear();
      SetConfigTexts(form, texts);
      SetText(form, "Edit_GP_SCon_Res1", Untouched);
      Click(form, "Button_Set_GP_Pin_Configuration");
      QCOMPARE(Text(form, "Edit_GP_SCon_Res1"), QStringLiteral("-66"));
      QCOMPARE(Text(form, "Edit_GP_SCon_Res2"), QStringLiteral("NoHEX"));
    }
    // None of the thirteen clicks reached the bridge.
    QVERIFY(FakeBridge::Calls().empty());
    QCOMPARE(Grid(form), startGrid);
  }

  void conversionErrorKeepsFields_data()
  {
    ConversionErrorColumns();
    // All twelve grid field names, in Grid's order.
    QStringList grid;
    for (const auto &[edit, text] : GridFields(startGrid))
      grid << edit;
    Fields setConfig;
    for (const char *field : setFields)
      setConfig.append({QString::fromLatin1(field), QStringLiteral("0")});
    // Only the last input, Edit_Set_PinVal4, is bad, so the twelve before it are valid and the
    // error must still name 1A.
    setConfig.back().second = "1A";
    // Here a bad selector keeps the grid, while the placeholder row above empties it.
    QTest::newRow("get config") << "Button_Get_GP_Pin_Configuration"
                                << Fields{{"Edit_GPIO_WTG", "1A"}} << "'1A'"
                                << QStringList{"Edit_GP_Con_Res1", "Edit_GP_Con_Res2"} + grid;
    QTest::newRow("set config") << "Button_Set_GP_Pin_Configuration" << setConfig << "'1A'"
                                << QStringList{"Edit_GP_SCon_Res1", "Edit_GP_SCon_Res2"};
    QTest::newRow("get dir") << "Button_Get_GP_Pin_Dir"
                             << Fields{{"Edit_GP_PinDir", "1"}, {"Edit_GPinNo", "1A"}} << "'1A'"
                             << QStringList{"Edit_GP_PinDir_Res1", "Edit_GP_PinDir_Res2"};
    QTest::newRow("set dir") << "Button_Set_GP_Pin_Dir"
                             << Fields{{"Edit_SP_PinDir", "1"},
                                       {"Edit_SPinNo", "1"},
                                       {"Edit_SPinDir", "1A"}}
                             << "'1A'" << QStringList{"Edit_SP_PinDir_Res1", "Edit_SP_PinDir_Res2"};
  }

  void conversionErrorKeepsFields() { ExpectConversionErrorKeepsFields(); }

  void endToEndSetAndReadBackBankOne()
  {
    StartVirtualChip();
    TForm1 form;
    // GP0 GPIO output high, GP1 CLK_OUT, GP2 GPIO input, GP3 ADC3.
    SetConfigTexts(form, {"1", "0", "1", "0", "2", "0", "0", "1", "0", "1", "0", "0", "0"});
    // The inputs give selector 1, designations 0, 1, 0, 2, directions 0, 0, 1, 0 and values 1, 0,
    // 0, 0; GP2's value differs from mixedBytes, but as an input its level shows N/A, so mixedGrid
    // still matches.
    Click(form, "Button_Set_GP_Pin_Configuration");
    QCOMPARE(Text(form, "Edit_GP_SCon_Res1"), QStringLiteral("0"));
    QCOMPARE(Text(form, "Edit_GP_SCon_Res2"), QStringLiteral("OK"));

    SetText(form, "Edit_GPIO_WTG", "1");
    Click(form, "Button_Get_GP_Pin_Configuration");
    QCOMPARE(Text(form, "Edit_GP_Con_Res1"), QStringLiteral("0"));
    QCOMPARE(Text(form, "Edit_GP_Con_Res2"), QStringLiteral("OK"));
    QCOMPARE(Grid(form), mixedGrid);
  }

  void endToEndPinDirectionShowsInTheNextRead()
  {
    StartVirtualChip();
    TForm1 form;
    // All four pins GPIO outputs, low.
    SetConfigTexts(form, QStringList{"1"} + QStringList(12, QStringLiteral("0")));
    // Selector 1 and twelve zero bytes make all four pins GPIO outputs at low.
    Click(form, "Button_Set_GP_Pin_Configuration");
    QCOMPARE(Text(form, "Edit_GP_SCon_Res2"), QStringLiteral("OK"));

    SetText(form, "Edit_SP_PinDir", "1");
    SetText(form, "Edit_SPinNo", "2");
    SetText(form, "Edit_SPinDir", "1");
    // GP2 of bank 1 becomes an input.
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
    // GP2 now shows 1-Input and its level N/A, while the other pins keep 0-Output and 0-Logic Low.
    QCOMPARE(Grid(form),
             (QStringList{"0-GPIO", "0-GPIO", "0-GPIO", "0-GPIO", "0-Output", "0-Output", "1-Input",
                          "0-Output", "0-Logic Low", "0-Logic Low", "N/A", "0-Logic Low"}));
  }

  void endToEndInvalidSelectorFails()
  {
    StartVirtualChip();
    TForm1 form;
    SetText(form, "Edit_GPIO_WTG", "2");
    Click(form, "Button_Get_GP_Pin_Configuration");
    // The virtual chip answers selector 2 with -4, shown as FAIL, and the grid is emptied as in
    // the fake's failure row.
    QCOMPARE(Text(form, "Edit_GP_Con_Res1"), QStringLiteral("-4"));
    QCOMPARE(Text(form, "Edit_GP_Con_Res2"), QStringLiteral("FAIL"));
    QCOMPARE(Grid(form), emptyGrid);
  }
};

QTEST_MAIN(TstGpioTab)
#include "tst_gpio_tab.moc"
