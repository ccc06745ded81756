/*
 * Checks the USB tab of TForm1 (the line edits under "TabSheet2") against a scripted FakeBridge,
 * which is installed again before every test. Data-driven tests type "Name=Text" pairs into
 * inputs, script the bridge answers with FakeBridge::Answers or Fills, click one button and
 * compare the whole tab. TabTexts takes a snapshot of every field by object name, so a test can
 * require that only the listed fields change. The endToEnd tests call StartVirtualChip, so a value
 * that is set can be read back through the get buttons.
 */
#include "Bridge.h"
#include "FakeBridge.h"
#include "WindowTestSupport.h"

#include <QGroupBox>
#include <QLabel>

#include <cstring>
#include <map>

namespace {

// Every text field of the tab: where it sits, what it shows at start, and whether it is input.
struct Field {
  // Object name of the line edit, looked up with Child and used as the key in TabTexts.
  const char *name;
  // Object name of the edit's direct parent; startState checks it with parent(), so an edit moved
  // into a nested widget fails the check.
  const char *group;
  // Text shown when the form is built, compared after UTF-8 decoding.
  const char *text;
  // True for the user inputs: those alone must be enabled and have the green base colour, and
  // every other field must be disabled.
  bool input;
};

// startState checks that this table has as many rows as the tab has line edits, so every new edit
// on the tab needs a row here.
const Field fields[] = {
    {"Edit_VID", "GroupBox1", "VID", false},
    {"Edit_PID", "GroupBox1", "PID", false},
    {"Edit_PS", "GroupBox1", "PS", false},
    {"Edit_PS_Status", "GroupBox1", "PS_Status", false},
    {"Edit_RWE", "GroupBox1", "RWE", false},
    {"Edit_RWEret", "GroupBox1", "RWEret", false},
    {"Edit_Cur_Req", "GroupBox1", "Cur_Req", false},
    {"Edit_Unit", "GroupBox1", "Unit", false},
    {"Edit_Manuf_Res", "GroupBox1", "Manuf_Res", false},
    {"Edit_Manufacturer", "GroupBox1", "Manufacturer", false},
    {"Edit_Descriptor", "GroupBox1", "Descriptor", false},
    {"Edit_Desc_Res", "GroupBox1", "Desc_Res", false},
    {"Edit_SerNumber", "GroupBox1", "SerNumber", false},
    {"Edit_SerRet", "GroupBox1", "SerRet", false},
    {"Edit_Fac_SerNumber", "GroupBox1", "Fac_SerNumber", false},
    {"Edit_F_SerNoRet", "GroupBox1", "FSRet", false},
    {"Edit_Se_Nu_En_En", "GroupBox1", "Se_Nu_En_En", false},
    {"Edit_Se_Nu_En_En_Res", "GroupBox1", "Se_Nu_En_En_Res", false},
    {"Edit_Firmware_Version", "GroupBox1", "Firmware_Version", false},
    {"Edit_Fi_Ver_Res1", "GroupBox1", "Fir_Ver_Res1", false},
    {"Edit_Fi_Ver_Res2", "GroupBox1", "Fi_Ver_Res2", false},
    {"Edit_Hardware_Version", "GroupBox1", "Hardware_Version", false},
    {"Edit_Ha_Ver_Res1", "GroupBox1", "Ha_Ver_Res1", false},
    {"Edit_Ha_Ver_Res2", "GroupBox1", "Ha_Ver_Res2", false},
    {"Edit_Get_Con_Status", "GroupBox1", "Connection_Status", false},
    {"Edit_Res_VID_PID", "GroupBox1", "Res_VID_PID", false},
    {"Edit_CS_Response", "GroupBox1", "CS_Resp", false},
    {"Edit_Num_Of_Dev", "GroupBox1", "Num_Of_Dev", false},
    {"Edit_New_VID", "GroupBox2", "New_VID", true},
    {"Edit_New_PID", "GroupBox2", "New_PID", true},
    {"Edit_VIDPID_Result1", "GroupBox2", "VIDPID_Result1", false},
    {"Edit_New_PS", "GroupBox2", "New_PS", true},
    {"Edit_NewPs_Result", "GroupBox2", "NewPs_Result", false},
    {"Edit_VIDPID_Result2", "GroupBox2", "VIDPID_Result2", false},
    {"Edit_PSret", "GroupBox2", "PSret", false},
    {"Edit_New_RWE", "GroupBox2", "New_RWE", true},
    {"Edit_RWEset", "GroupBox2", "RWEset", false},
    {"Edit_RWE_Res", "GroupBox2", "RWE_Result", false},
    {"Edit_New_Cur", "GroupBox2", "New_Curr", true},
    {"Edit_New_Curr_Res2", "GroupBox2", "New_Curr_Res2", false},
    {"Edit_Set_Se_Nu_En_En", "GroupBox2", "Set_SNEE", true},
    {"Edit_SNEE_Res1", "GroupBox2", "SNEE_Res1", false},
    {"Edit_SNEE_Res2", "GroupBox2", "SNEE_Res2", false},
    {"Edit_New_Curr_Res1", "GroupBox2", "New_Curr_Res1", false},
};

// Maps object name to text for every QLineEdit under TabSheet2. Because the map is keyed by name,
// the comparison ignores widget order, and two edits with the same name would collapse into one
// entry, which the size check in startState would catch.
std::map<QString, QString> TabTexts(TForm1 &form)
{
  std::map<QString, QString> texts;
  for (const auto *edit : Child(form, "TabSheet2")->findChildren<QLineEdit *>())
    texts[edit->objectName()] = edit->text();
  return texts;
}

// "Name=Text" pairs of a data row.
void SetTextPairs(TForm1 &form, const QStringList &typed)
{
  // The name is the text before the first '=' and the value is everything after it.
  // "Edit_New_Cur=$64" types "$64", and "Edit_Set_Se_Nu_En_En=" types an empty text.
  for (const QString &pair : typed)
    SetText(form, qPrintable(pair.section(u'=', 0, 0)), pair.section(u'=', 1));
}

// Lets the named string reader write the bytes into its buffer and answer the result.
void FillsBytes(const QString &function, const QByteArray &bytes, int32_t result)
{
  // The bytes are copied one by one into a uint8_t vector. An empty QByteArray scripts no bytes at
  // all, which the "nothing written" row relies on.
  FakeBridge::Fills<uint8_t>(function.toStdString(), result, {{0, {bytes.begin(), bytes.end()}}});
}

// Lets the named version reader write up to four units into its buffer.
void FillsUnits(const QString &function, const QString &units, int32_t result)
{
  // The units are taken as UTF-16 code units, and size() counts those units, so embedded zeros are
  // passed on. For example, "1.6\0" hands over four units, the last one being zero.
  const char16_t *begin = reinterpret_cast<const char16_t *>(units.utf16());
  FakeBridge::Fills<char16_t>(function.toStdString(), result, {{0, {begin, begin + units.size()}}});
}

// The set buttons of GroupBox2; endToEndSettingsRoundTrip clicks every one except
// Button_Set_VID_PID.
const char *const setButtons[] = {"Button_Set_VID_PID", "Button_Set_Power_Source",
                                  "Button_Set_Rem_Wakeup_Enable", "Button_Set_Current_Requirement",
                                  "Button_Set_Ser_Num_En_Enable"};

} // namespace

// Each private slot is one Qt Test function. A slot X_data supplies the rows that slot X fetches
// with QFETCH.
class TstUsbTab : public QObject {
  Q_OBJECT

private slots:
  // Qt Test calls init before every test function, so each test starts with the fake installed;
  // startState depends on its call log being empty.
  void init() { FakeBridge::Install(); }

  // A freshly built form shows the start texts, the parents, the enabled states and the colours
  // from fields, plus the fixed labels and button captions, without calling the bridge.
  void startState()
  {
    TForm1 form;
    for (const Field &f : fields) {
      auto *edit = Child<QLineEdit>(form, f.name);
      QCOMPARE(edit->text(), QString::fromUtf8(f.text));
      QCOMPARE(edit->parent()->objectName(), QString::fromLatin1(f.group));
      QCOMPARE(edit->isEnabled(), f.input);
      // Only the input fields have their base colour checked, and it must be exactly RGB 128, 255,
      // 128.
      if (f.input)
        QCOMPARE(edit->palette().color(QPalette::Base), QColor(128, 255, 128));
    }
    // std::size(fields) counts the rows at compile time, so a line edit added without a table row
    // breaks this check.
    QCOMPARE(TabTexts(form).size(), std::size(fields));
    QCOMPARE(Child<QGroupBox>(form, "GroupBox1")->title(), QStringLiteral("READ / GET"));
    QCOMPARE(Child<QGroupBox>(form, "GroupBox2")->title(), QStringLiteral("WRITE / SET"));
    auto *inputs = Child<QLabel>(form, "Label1");
    QCOMPARE(inputs->text(), QStringLiteral("Eingaben (grüne Felder)"));
    QCOMPARE(inputs->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    QCOMPARE(Child<QLabel>(form, "Label63")->text(),
             QStringLiteral("HINWEIS: Sie müssen die Prozedur 'Get_Connection_Status' "));
    QCOMPARE(Child<QLabel>(form, "Label64")->text(),
             QStringLiteral("zuerst aufrufen, bevor Sie diese Prozedur nutzen!"));
    QCOMPARE(Child<QPushButton>(form, "Button_Get_Manuf")->text(),
             QStringLiteral("Get_Manufacturer"));
    QCOMPARE(Child<QPushButton>(form, "Button_Get_Con_Status")->text(),
             QStringLiteral("Get_Connection_Status"));
    // Building the form must not reach the bridge; any call made from the constructor would show
    // up here.
    QVERIFY(FakeBridge::Calls().empty());
  }

  // PlaceholderColumns sets up the columns. Each row gives a set button and its code and status
  // fields with the texts "-66" and "NoHEX" that ExpectPlaceholdersGiveNoHex checks.
  void placeholdersGiveNoHex_data()
  {
    PlaceholderColumns();
    const char *const results[][3] = {
        {"Button_Set_VID_PID", "Edit_VIDPID_Result1", "Edit_VIDPID_Result2"},
        {"Button_Set_Power_Source", "Edit_PSret", "Edit_NewPs_Result"},
        {"Button_Set_Rem_Wakeup_Enable", "Edit_RWEset", "Edit_RWE_Res"},
        {"Button_Set_Current_Requirement", "Edit_New_Curr_Res1", "Edit_New_Curr_Res2"},
        {"Button_Set_Ser_Num_En_Enable", "Edit_SNEE_Res1", "Edit_SNEE_Res2"}};
    // r[0] serves as both the row tag and the button name.
    for (const auto &r : results)
      QTest::newRow(r[0]) << r[0] << Fields{{r[1], "-66"}, {r[2], "NoHEX"}};
  }

  void placeholdersGiveNoHex() { ExpectPlaceholdersGiveNoHex(); }

  // Each button writes exactly its row's fields, empty answers included.
  void answerLandsInItsFields_data()
  {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("answers"); // "Function=result"
    QTest::addColumn<QStringList>("shown");   // "Field=Text"

    // The answers are shown as four upper-case hex digits: 418 is 0x1A2, shown as "01A2", and 179
    // is 0xB3, shown as "00B3". The result field shows "0" because the answer list sets nothing
    // else for it.
    QTest::newRow("Get_VID_PID") << "Button_Get_VID_PID" << QStringList()
                                 << QStringList{"GetUsbVid=418", "GetUsbPid=179"}
                                 << QStringList{"Edit_VID=01A2", "Edit_PID=00B3",
                                                "Edit_Res_VID_PID=0"};
    // A negative code is shown as it is, and here the status field is left empty.
    QTest::newRow("Set_VID_PID -1 empties the status")
        << "Button_Set_VID_PID" << QStringList{"Edit_New_VID=01A2", "Edit_New_PID=00B3"}
        << QStringList{"SetUsbVidPid=-1"}
        << QStringList{"Edit_VIDPID_Result1=-1", "Edit_VIDPID_Result2="};
    // The answer 2 is shown as the value, with an empty status text.
    QTest::newRow("Get_Power_Source 2 empties the status")
        << "Button_Get_Power_Source" << QStringList() << QStringList{"GetUsbPowerSource=2"}
        << QStringList{"Edit_PS=2", "Edit_PS_Status="};
    // The set side writes "Self-Powered" with a capital P, while the get side in
    // endToEndSettingsRoundTrip expects "Self-powered"; both spellings are pinned.
    QTest::newRow("Set_Power_Source")
        << "Button_Set_Power_Source" << QStringList{"Edit_New_PS=1"}
        << QStringList{"SetUsbPowerSource=0"}
        << QStringList{"Edit_PSret=0", "Edit_NewPs_Result=Self-Powered"};
    QTest::newRow("Get_Rem_Wakeup_Enable") << "Button_Get_Rem_Wakeup_Enable" << QStringList()
                                           << QStringList{"GetUsbRemoteWakeupEnable=1"}
                                           << QStringList{"Edit_RWE=1", "Edit_RWEret=Enabled"};
    // A positive return code empties both the code field and the status field.
    QTest::newRow("Set_Rem_Wakeup_Enable positive empties both")
        << "Button_Set_Rem_Wakeup_Enable" << QStringList{"Edit_New_RWE=0"}
        << QStringList{"SetUsbRemoteWakeupEnable=3"}
        << QStringList{"Edit_RWEset=", "Edit_RWE_Res="};
    QTest::newRow("Get_Current_Requirement") << "Button_Get_Current_Requirement" << QStringList()
                                             << QStringList{"GetUsbCurrentRequirement=100"}
                                             << QStringList{"Edit_Cur_Req=100", "Edit_Unit=mA"};
    // "$64" is the typed input, and the scripted answer -4 is shown together with "FAIL".
    QTest::newRow("Set_Current_Requirement")
        << "Button_Set_Current_Requirement" << QStringList{"Edit_New_Cur=$64"}
        << QStringList{"SetUsbCurrentRequirement=-4"}
        << QStringList{"Edit_New_Curr_Res1=-4", "Edit_New_Curr_Res2=FAIL"};
    // An answer of 2 shows "FAIL" as the status.
    QTest::newRow("Get_Ser_Num_En_Enable")
        << "Button_Get_Ser_Num_En_Enable" << QStringList()
        << QStringList{"GetSerialNumberEnumerationEnable=2"}
        << QStringList{"Edit_Se_Nu_En_En=2", "Edit_Se_Nu_En_En_Res=FAIL"};
    QTest::newRow("Set_Ser_Num_En_Enable")
        << "Button_Set_Ser_Num_En_Enable" << QStringList{"Edit_Set_Se_Nu_En_En=0"}
        << QStringList{"SetSerialNumberEnumerationEnable=0"}
        << QStringList{"Edit_SNEE_Res1=0", "Edit_SNEE_Res2=Disabled"};
    // The answer 257 is shown as "CON", and the code field shows "0" rather than the answer
    // itself.
    QTest::newRow("Get_Connection_Status")
        << "Button_Get_Con_Status" << QStringList() << QStringList{"GetConnectionStatus=257"}
        << QStringList{"Edit_Get_Con_Status=CON", "Edit_CS_Response=0"};
    QTest::newRow("Get_Device_Count")
        << "Button_Get_Device_Count" << QStringList() << QStringList{"GetDevCount=3"}
        << QStringList{"Edit_Num_Of_Dev=3"};
    // The text from the buffer is shown even when the reader returns an error code.
    QTest::newRow("Get_Manufacturer failing still shows")
        << "Button_Get_Manuf" << QStringList() << QStringList{"GetUsbStringManufacturer=-5"}
        << QStringList{"Edit_Manufacturer=Maker", "Edit_Manuf_Res=-5"};
    QTest::newRow("Get_Descriptor")
        << "Button_Get_Descriptor" << QStringList() << QStringList{"GetUsbStringDescriptor=0"}
        << QStringList{"Edit_Descriptor=Maker", "Edit_Desc_Res=0"};
    QTest::newRow("Get_Ser_Number")
        << "Button_Get_Ser_Number" << QStringList() << QStringList{"GetSerialNumber=0"}
        << QStringList{"Edit_SerNumber=Maker", "Edit_SerRet=0"};
    QTest::newRow("Get_Fac_Ser_Number")
        << "Button_Get_Fac_Ser_Number" << QStringList() << QStringList{"GetFactorySerialNumber=0"}
        << QStringList{"Edit_Fac_SerNumber=Maker", "Edit_F_SerNoRet=0"};
    // The version readers get the four units "Make", which appear whole.
    QTest::newRow("Get_Firmvare_Version")
        << "Button_Get_Firmvare_Version" << QStringList() << QStringList{"GetFirmwareVersion=0"}
        << QStringList{"Edit_Firmware_Version=Make", "Edit_Fi_Ver_Res1=0", "Edit_Fi_Ver_Res2=OK"};
    QTest::newRow("Get_Hardvare_Version failing")
        << "Button_Get_Hardvare_Version" << QStringList() << QStringList{"GetHardwareVersion=1"}
        << QStringList{"Edit_Hardware_Version=Make", "Edit_Ha_Ver_Res1=1", "Edit_Ha_Ver_Res2=FAIL"};
  }

  // Each row scripts its answers, takes a snapshot of the tab, overlays the expected texts, clicks
  // once, and then requires the whole tab to match and one bridge call per answer.
  void answerLandsInItsFields()
  {
    QFETCH(QString, button);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, shown);
    TForm1 form;
    SetTextPairs(form, typed);
    // The function name decides the scripting: names ending in "Version" fill UTF-16 units, names
    // containing "String" or ending in "SerialNumber" fill bytes, and all others just return the
    // result.
    for (const QString &answer : answers) {
      const QString function = answer.section(u'=', 0, 0);
      const int32_t result = answer.section(u'=', 1).toInt();
      if (function.endsWith(u"Version"))
        FillsUnits(function, QStringLiteral("Make"), result);
      else if (function.contains(u"String") || function.endsWith(u"SerialNumber"))
        FillsBytes(function, QByteArrayLiteral("Maker"), result);
      else
        FakeBridge::Answers(function.toStdString(), result);
    }
    // Starting from the current snapshot means every field not listed in "shown" must keep its
    // text.
    auto expected = TabTexts(form);
    for (const QString &pair : shown)
      expected[pair.section(u'=', 0, 0)] = pair.section(u'=', 1);

    Click(form, qPrintable(button));

    QCOMPARE(TabTexts(form), expected);
    // Fewer or more bridge calls than scripted answers fail the test, even when every field text
    // is right.
    QCOMPARE(FakeBridge::Calls().size(), size_t(answers.size()));
  }

  // Rows pin how the byte readers turn their buffers into text.
  void identityDisplay_data()
  {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // A zero byte is skipped and does not end the text: "\0A" shows as "A", and "S\0i\0m\0" shows
    // as "Sim".
    QTest::newRow("zero byte first") << "Button_Get_Manuf"
                                     << "GetUsbStringManufacturer"
                                     << "Edit_Manufacturer" << QByteArray("\0A", 2) << "A";
    QTest::newRow("UTF-16 text") << "Button_Get_Descriptor"
                                 << "GetUsbStringDescriptor"
                                 << "Edit_Descriptor" << QByteArray("S\0i\0m\0", 6) << "Sim";
    // The byte 0xE9 appears as U+00E9, so each byte becomes the character with the same code, as
    // in Latin-1.
    QTest::newRow("0xE9") << "Button_Get_Fac_Ser_Number"
                          << "GetFactorySerialNumber"
                          << "Edit_Fac_SerNumber" << QByteArray("Caf\xE9") << "Caf\u00e9";
    // A 21-byte buffer shows only its first 20 bytes.
    QTest::newRow("20 non-zero bytes of 21")
        << "Button_Get_Ser_Number"
        << "GetSerialNumber"
        << "Edit_SerNumber" << QByteArray("ABCDEFGHIJKLMNOPQRSTU") << "ABCDEFGHIJKLMNOPQRST";
    // Each reader fills its whole buffer: one byte more than it shows.
    QTest::newRow("manufacturer 50 of 51")
        << "Button_Get_Manuf"
        << "GetUsbStringManufacturer"
        << "Edit_Manufacturer" << QByteArray(51, 'm') << QString(50, u'm');
    // These three rows give each reader's buffer size: 51, 53 and 17 bytes, shown as 50, 52 and 16
    // characters.
    QTest::newRow("descriptor 52 of 53")
        << "Button_Get_Descriptor"
        << "GetUsbStringDescriptor"
        << "Edit_Descriptor" << QByteArray(53, 'd') << QString(52, u'd');
    QTest::newRow("factory serial 16 of 17")
        << "Button_Get_Fac_Ser_Number"
        << "GetFactorySerialNumber"
        << "Edit_Fac_SerNumber" << QByteArray(17, 'f') << QString(16, u'f');
    // If no bytes are written, the field ends up empty, not at its start text.
    QTest::newRow("nothing written") << "Button_Get_Ser_Number"
                                     << "GetSerialNumber"
                                     << "Edit_SerNumber" << QByteArray() << "";
  }

  void identityDisplay()
  {
    QFETCH(QString, button);
    QFETCH(QString, function);
    QFETCH(QString, field);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    TForm1 form;
    // The result is 0, so only the text handling is tested here.
    FillsBytes(function, bytes, 0);
    Click(form, qPrintable(button));
    QCOMPARE(Text(form, qPrintable(field)), text);
  }

  // In the version readers a zero unit ends the text, unlike the byte readers: "A\0B\0" shows as
  // "A".
  void versionDisplay_data()
  {
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("text");
    QTest::newRow("three units and a zero") << QString::fromUtf16(u"1.6\0", 4) << "1.6";
    QTest::newRow("four units") << "10.2"
                                << "10.2";
    QTest::newRow("zero in the middle") << QString::fromUtf16(u"A\0B\0", 4) << "A";
    // A unit beyond Latin-1 (U+03B2) is kept, so the units are read as UTF-16.
    QTest::newRow("beyond Latin-1") << QString::fromUtf16(u"\u03b22.0", 4) << "\u03b22.0";
  }

  void versionDisplay()
  {
    QFETCH(QString, units);
    QFETCH(QString, text);
    TForm1 form;
    // Both readers get the same units, so one row checks both fields.
    FillsUnits(QStringLiteral("GetFirmwareVersion"), units, 0);
    FillsUnits(QStringLiteral("GetHardwareVersion"), units, 0);
    Click(form, "Button_Get_Firmvare_Version");
    Click(form, "Button_Get_Hardvare_Version");
    QCOMPARE(Text(form, "Edit_Firmware_Version"), text);
    QCOMPARE(Text(form, "Edit_Hardware_Version"), text);
  }

  // An input that cannot be converted raises one error box, and the tab and the call log stay as
  // they were.
  void conversionErrorKeepsFields_data()
  {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("good");
    QTest::addColumn<QStringList>("bad");
    QTest::addColumn<QString>("message");

    QTest::newRow("Set_Power_Source 1A")
        << "Button_Set_Power_Source" << QStringList{"Edit_New_PS=1"}
        << QStringList{"Edit_New_PS=1A"} << "'1A' ist kein gültiger Integerwert.";
    // The expected message shows "$$1A2" for the typed "$1A2", so the VID text is converted with a
    // '$' placed in front of it.
    QTest::newRow("Set_VID_PID $1A2")
        << "Button_Set_VID_PID" << QStringList{"Edit_New_VID=1234", "Edit_New_PID=5678"}
        << QStringList{"Edit_New_VID=$1A2"} << "'$$1A2' ist kein gültiger Integerwert.";
    QTest::newRow("Set_Rem_Wakeup_Enable $")
        << "Button_Set_Rem_Wakeup_Enable" << QStringList{"Edit_New_RWE=1"}
        << QStringList{"Edit_New_RWE=$"} << "'$' ist kein gültiger Integerwert.";
    // 2147483648 is 2^31, one more than the largest 32-bit signed value, so it is rejected instead
    // of wrapping.
    QTest::newRow("Set_Current_Requirement too large")
        << "Button_Set_Current_Requirement" << QStringList{"Edit_New_Cur=100"}
        << QStringList{"Edit_New_Cur=2147483648"} << "'2147483648' ist kein gültiger Integerwert.";
    QTest::newRow("Set_Ser_Num_En_Enable 1$2")
        << "Button_Set_Ser_Num_En_Enable" << QStringList{"Edit_Set_Se_Nu_En_En=1"}
        << QStringList{"Edit_Set_Se_Nu_En_En=1$2"} << "'1$2' ist kein gültiger Integerwert.";
  }

  void conversionErrorKeepsFields()
  {
    QFETCH(QString, button);
    QFETCH(QStringList, good);
    QFETCH(QStringList, bad);
    QFETCH(QString, message);
    TForm1 form;
    // A first click with good input puts non-start texts into the result fields, so a later
    // overwrite would be visible.
    SetTextPairs(form, good);
    Click(form, qPrintable(button));
    SetTextPairs(form, bad);
    const auto before = TabTexts(form);
    const size_t calls = FakeBridge::Calls().size();
    // box.texts must hold exactly the one message shown during the next click.
    ErrorBoxCatcher box;

    Click(form, qPrintable(button));

    QCOMPARE(box.texts, std::vector<QString>{message});
    QCOMPARE(TabTexts(form), before);
    QCOMPARE(FakeBridge::Calls().size(), calls);
  }

  // Rows of long, non-ASCII or empty input expect a code and a status to be shown without an error
  // box check.
  void oddInputNeverCrashes_data()
  {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("codeField");
    QTest::addColumn<QString>("statusField");

    const QString longDigits = QString(10000, u'1');
    QTest::newRow("long letters") << "Button_Set_Power_Source"
                                  << QStringList{"Edit_New_PS=" + QString(10000, u'x')} << "-66"
                                  << "NoHEX"
                                  << "Edit_PSret"
                                  << "Edit_NewPs_Result";
    // 9999 zeros followed by a one convert to 1, so leading zeros neither overflow nor fail, and
    // the set goes through as "Self-Powered".
    QTest::newRow("long zeros then one")
        << "Button_Set_Power_Source" << QStringList{"Edit_New_PS=" + QString(9999, u'0') + "1"}
        << "0"
        << "Self-Powered"
        << "Edit_PSret"
        << "Edit_NewPs_Result";
    // Ten thousand ones typed as the VID still lead to a call that shows "0" and "OK", not a
    // conversion failure.
    QTest::newRow("long VID is cut")
        << "Button_Set_VID_PID" << QStringList{"Edit_New_VID=" + longDigits, "Edit_New_PID=1"}
        << "0"
        << "OK"
        << "Edit_VIDPID_Result1"
        << "Edit_VIDPID_Result2";
    QTest::newRow("non-ASCII") << "Button_Set_Rem_Wakeup_Enable"
                               << QStringList{QString::fromUtf16(u"Edit_New_RWE=\u00e9\U0001F600")}
                               << "-66"
                               << "NoHEX"
                               << "Edit_RWEset"
                               << "Edit_RWE_Res";
    // The full-width digit U+FF11 is not accepted as a digit.
    QTest::newRow("full-width digit")
        << "Button_Set_Current_Requirement"
        << QStringList{QString::fromUtf16(u"Edit_New_Cur=\uFF11")} << "-66"
        << "NoHEX"
        << "Edit_New_Curr_Res1"
        << "Edit_New_Curr_Res2";
    // An empty input gives the same "-66" and "NoHEX" as letters do.
    QTest::newRow("empty") << "Button_Set_Ser_Num_En_Enable" << QStringList{"Edit_Set_Se_Nu_En_En="}
                           << "-66"
                           << "NoHEX"
                           << "Edit_SNEE_Res1"
                           << "Edit_SNEE_Res2";
  }

  // Each row types its input, clicks once and reads back only its code and status fields.
  void oddInputNeverCrashes()
  {
    QFETCH(QString, button);
    QFETCH(QStringList, typed);
    QFETCH(QString, code);
    QFETCH(QString, status);
    QFETCH(QString, codeField);
    QFETCH(QString, statusField);
    TForm1 form;
    SetTextPairs(form, typed);
    Click(form, qPrintable(button));
    QCOMPARE(Text(form, qPrintable(codeField)), code);
    QCOMPARE(Text(form, qPrintable(statusField)), status);
  }

  // Against the virtual chip, the lower-case "a5b6" is read back as upper-case "A5B6".
  void endToEndVidPidRoundTrip()
  {
    StartVirtualChip();
    TForm1 form;
    SetText(form, "Edit_New_VID", QStringLiteral("a5b6"));
    SetText(form, "Edit_New_PID", QStringLiteral("0C7D"));
    Click(form, "Button_Set_VID_PID");
    QCOMPARE(Text(form, "Edit_VIDPID_Result1"), QStringLiteral("0"));
    QCOMPARE(Text(form, "Edit_VIDPID_Result2"), QStringLiteral("OK"));
    Click(form, "Button_Get_VID_PID");
    QCOMPARE(Text(form, "Edit_VID"), QStringLiteral("A5B6"));
    QCOMPARE(Text(form, "Edit_PID"), QStringLiteral("0C7D"));
    QCOMPARE(Text(form, "Edit_Res_VID_PID"), QStringLiteral("0"));

    // VID 0 is out of range for the chip; what was set stays.
    SetText(form, "Edit_New_VID", QStringLiteral("0"));
    // The chip refuses VID 0 with -4 and "FAIL", and the later read still shows the VID set
    // before.
    Click(form, "Button_Set_VID_PID");
    QCOMPARE(Text(form, "Edit_VIDPID_Result1"), QStringLiteral("-4"));
    QCOMPARE(Text(form, "Edit_VIDPID_Result2"), QStringLiteral("FAIL"));
    Click(form, "Button_Get_VID_PID");
    QCOMPARE(Text(form, "Edit_VID"), QStringLiteral("A5B6"));
  }

  // Sets four values through their buttons, checks the status texts, and reads every one back
  // through its get button.
  void endToEndSettingsRoundTrip()
  {
    StartVirtualChip();
    TForm1 form;
    SetText(form, "Edit_New_PS", QStringLiteral("1"));
    SetText(form, "Edit_New_RWE", QStringLiteral("1"));
    SetText(form, "Edit_New_Cur", QStringLiteral("250"));
    SetText(form, "Edit_Set_Se_Nu_En_En", QStringLiteral("0"));
    // Every set button is clicked in table order except the VID/PID one, whose inputs are left at
    // their start texts.
    for (const char *button : setButtons)
      if (qstrcmp(button, "Button_Set_VID_PID") != 0)
        Click(form, button);
    QCOMPARE(Text(form, "Edit_NewPs_Result"), QStringLiteral("Self-Powered"));
    QCOMPARE(Text(form, "Edit_RWE_Res"), QStringLiteral("Enabled"));
    QCOMPARE(Text(form, "Edit_New_Curr_Res2"), QStringLiteral("mA"));
    QCOMPARE(Text(form, "Edit_SNEE_Res2"), QStringLiteral("Disabled"));

    Click(form, "Button_Get_Power_Source");
    Click(form, "Button_Get_Rem_Wakeup_Enable");
    Click(form, "Button_Get_Current_Requirement");
    Click(form, "Button_Get_Ser_Num_En_Enable");
    QCOMPARE(Text(form, "Edit_PS"), QStringLiteral("1"));
    QCOMPARE(Text(form, "Edit_PS_Status"), QStringLiteral("Self-powered"));
    QCOMPARE(Text(form, "Edit_RWE"), QStringLiteral("1"));
    QCOMPARE(Text(form, "Edit_RWEret"), QStringLiteral("Enabled"));
    QCOMPARE(Text(form, "Edit_Cur_Req"), QStringLiteral("250"));
    QCOMPARE(Text(form, "Edit_Unit"), QStringLiteral("mA"));
    QCOMPARE(Text(form, "Edit_Se_Nu_En_En"), QStringLiteral("0"));
    QCOMPARE(Text(form, "Edit_Se_Nu_En_En_Res"), QStringLiteral("Disabled"));

    // Out of the chip's range: refused with its invalid-parameter code.
    SetText(form, "Edit_New_Cur", QStringLiteral("501"));
    // 501 is rejected, while 250 was accepted above.
    Click(form, "Button_Set_Current_Requirement");
    QCOMPARE(Text(form, "Edit_New_Curr_Res1"), QStringLiteral("-4"));
    QCOMPARE(Text(form, "Edit_New_Curr_Res2"), QStringLiteral("FAIL"));
  }

  // Against the virtual chip, presence, device count, the four identity strings and both versions
  // are read, each with code 0.
  void endToEndPresenceAndIdentity()
  {
    StartVirtualChip();
    TForm1 form;
    Click(form, "Button_Get_Con_Status");
    QCOMPARE(Text(form, "Edit_Get_Con_Status"), QStringLiteral("CON"));
    QCOMPARE(Text(form, "Edit_CS_Response"), QStringLiteral("0"));
    Click(form, "Button_Get_Device_Count");
    QCOMPARE(Text(form, "Edit_Num_Of_Dev"), QStringLiteral("1"));

    // Each row holds a get button, its text field and its code field.
    const struct {
      const char *button, *text, *code;
    } strings[] = {{"Button_Get_Manuf", "Edit_Manufacturer", "Edit_Manuf_Res"},
                   {"Button_Get_Descriptor", "Edit_Descriptor", "Edit_Desc_Res"},
                   {"Button_Get_Ser_Number", "Edit_SerNumber", "Edit_SerRet"},
                   {"Button_Get_Fac_Ser_Number", "Edit_Fac_SerNumber", "Edit_F_SerNoRet"}};
    for (const auto &s : strings) {
      Click(form, s.button);
      QCOMPARE(Text(form, s.code), QStringLiteral("0"));
      // The field name is passed as the failure message, so a failing row names the empty field.
      QVERIFY2(!Text(form, s.text).isEmpty(), s.text);
    }
    // The firmware version reads "1.0" and the hardware version reads "A.1".
    Click(form, "Button_Get_Firmvare_Version");
    QCOMPARE(Text(form, "Edit_Firmware_Version"), QStringLiteral("1.0"));
    QCOMPARE(Text(form, "Edit_Fi_Ver_Res1"), QStringLiteral("0"));
    QCOMPARE(Text(form, "Edit_Fi_Ver_Res2"), QStringLiteral("OK"));
    Click(form, "Button_Get_Hardvare_Version");
    QCOMPARE(Text(form, "Edit_Hardware_Version"), QStringLiteral("A.1"));
    QCOMPARE(Text(form, "Edit_Ha_Ver_Res1"), QStringLiteral("0"));
    QCOMPARE(Text(form, "Edit_Ha_Ver_Res2"), QStringLiteral("OK"));
  }
};

// QTEST_MAIN builds the application and runs every slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstUsbTab)
#include "tst_usb_tab.moc"
