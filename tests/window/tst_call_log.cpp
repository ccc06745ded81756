// The call log from the window: every button of the buttons' description leaves exactly its
// calls, named after its tab and caption, with the code and status its row shows, and every
// button of the pages is described; the log window opens and
// closes by keyboard, copies the selected lines, and the opener takes no room from the pages.
#include "Buttons.h"
#include "CallLog.h"
#include "CallLogRows.h"
#include "CallLogWindow.h"
#include "FormButtons.h"
#include "I2cTransfers.h"
#include "WindowTestSupport.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Indices into the fields of CallLogLine, in the log window's column order.
enum Column { Time, Caller, Call, Result, Code, Status };

// A probe's answer on the bus the scan tests use: 0x20 and the memory at 0x50 acknowledge,
// 0x31 fails, nobody else is there.
int32_t ProbeResult(int address)
{
  // Traced: 0x20 and 0x50 give 0, 0x31 gives -2, any other address gives -5. The scan test reads
  // these as "acknowledged", "FAIL" and "no acknowledge".
  return address == 0x20 || address == 0x50 ? 0 : address == 0x31 ? -2 : -5;
}

// What each button, typed as here, sends and shows when every bridge function answers 0 and
// fills nothing; the send grid's cells from row 1.
struct Press {
  // Edit texts typed before the click. Hex edits take "$" or plain hex digits, e.g. "04D8" and
  // "DD" are logged as 1240 and 221.
  Fields inputs;
  // Expected call texts, in order. The test demands exactly these, with no extra or missing call.
  QStringList calls;
  QString code, status;
  // Values for column 1 of the send grid, starting at row 1. Only the I2C write uses them.
  QStringList cells = {};
};

const QHash<QString, Press> &KnownPresses()
{
  // Built once, on first use, by an immediately invoked lambda. C++ makes this static's
  // initialization thread-safe.
  static const QHash<QString, Press> presses = [] {
    QHash<QString, Press> known;
    // Shorthand that inserts one button's expectation, keyed by the button's object name.
    const auto row = [&known](const char *button, const Fields &inputs, const QStringList &calls,
                              const QString &code, const QString &status,
                              const QStringList &cells = {}) {
      known.insert(button, {inputs, calls, code, status, cells});
    };
    row("Button_DLLStart", {}, {"DllInit()"}, "0", "OK");
    row("Button_Get_VID_PID", {}, {"GetUsbVid()", "GetUsbPid()"}, "0", "");
    row("Button_Set_VID_PID", {{"Edit_New_VID", "04D8"}, {"Edit_New_PID", "DD"}},
        {"SetUsbVidPid(1240, 221)"}, "0", "OK");
    row("Button_Get_Power_Source", {}, {"GetUsbPowerSource()"}, "0", "Bus-powered");
    row("Button_Set_Power_Source", {{"Edit_New_PS", "1"}}, {"SetUsbPowerSource(1)"}, "0",
        "Self-Powered");
    row("Button_Get_Rem_Wakeup_Enable", {}, {"GetUsbRemoteWakeupEnable()"}, "0", "Disabled");
    row("Button_Set_Rem_Wakeup_Enable", {{"Edit_New_RWE", "1"}}, {"SetUsbRemoteWakeupEnable($01)"},
        "0", "Enabled");
    row("Button_Get_Current_Requirement", {}, {"GetUsbCurrentRequirement()"}, "0", "mA");
    // "$64" is hex, so the call carries 100.
    row("Button_Set_Current_Requirement", {{"Edit_New_Cur", "$64"}},
        {"SetUsbCurrentRequirement(100)"}, "0", "mA");
    row("Button_Get_Manuf", {}, {"GetUsbStringManufacturer(out:\"\")"}, "0", "");
    row("Button_Get_Descriptor", {}, {"GetUsbStringDescriptor(out:\"\")"}, "0", "");
    row("Button_Get_Ser_Number", {}, {"GetSerialNumber(out:\"\")"}, "0", "");
    row("Button_Get_Fac_Ser_Number", {}, {"GetFactorySerialNumber(out:\"\")"}, "0", "");
    row("Button_Get_Ser_Num_En_Enable", {}, {"GetSerialNumberEnumerationEnable()"}, "0",
        "Disabled");
    row("Button_Set_Ser_Num_En_Enable", {{"Edit_Set_Se_Nu_En_En", "0"}},
        {"SetSerialNumberEnumerationEnable($00)"}, "0", "Disabled");
    row("Button_Get_Firmvare_Version", {}, {"GetFirmwareVersion(out:\"\")"}, "0", "OK");
    row("Button_Get_Hardvare_Version", {}, {"GetHardwareVersion(out:\"\")"}, "0", "OK");
    // The only row whose code is not 0 although every call answers 0. The button shows -66 and "NO
    // CON", and the log is expected to carry the same.
    row("Button_Get_Con_Status", {}, {"GetConnectionStatus()"}, "-66", "NO CON");
    row("Button_Get_Device_Count", {}, {"GetDevCount()"}, "0", "");
    row("Button_Get_Int_Pin_Mode", {{"Edit_IPM_WTG", "1"}}, {"GetInterruptPinMode(1)"}, "0", "OK");
    row("Button_Get_Clock_Pin_Div_Val", {{"Edit_GPDV_WTG", "0"}}, {"GetClockPinDividerValue(0)"},
        "0", "OK");
    row("Button_Get_Clock_Pin_Duty_Cycle", {{"Edit_GCPDC_WTG", "1"}}, {"GetClockPinDutyCycle(1)"},
        "0", "OK");
    row("Button_Set_Int_Pin_Mode", {{"Edit_SIPM_WTS", "1"}, {"Edit_Int_Mode_To_Set", "3"}},
        {"SetInterruptPinMode(1, 3)"}, "0", "OK");
    row("Button_Set_Clock_Pin_Config",
        {{"Edit_SCPC_WTS", "0"}, {"Edit_ClockDiv_To_Set", "4"}, {"Edit_DuCycle_To_Set", "2"}},
        {"SetClockPinConfiguration(0, 4, 2)"}, "0", "OK");
    // Each out array holds four bytes, left as $00 because the fake fills nothing.
    row("Button_Get_GP_Pin_Configuration", {{"Edit_GPIO_WTG", "1"}},
        {"GetGpPinConfiguration($01, out:[$00 $00 $00 $00], out:[$00 $00 $00 $00], out:[$00 $00 "
         "$00 "
         "$00])"},
        "0", "OK");
    row("Button_Set_GP_Pin_Configuration",
        {{"Edit_GPIO_WTS", "1"},
         {"Edit_Set_PinDes1", "0"},
         {"Edit_Set_PinDes2", "1"},
         {"Edit_Set_PinDes3", "2"},
         {"Edit_Set_PinDes4", "3"},
         {"Edit_Set_PinDir1", "0"},
         {"Edit_Set_PinDir2", "1"},
         {"Edit_Set_PinDir3", "0"},
         {"Edit_Set_PinDir4", "1"},
         {"Edit_Set_PinVal1", "1"},
         {"Edit_Set_PinVal2", "1"},
         {"Edit_Set_PinVal3", "0"},
         {"Edit_Set_PinVal4", "$FF"}},
        {"SetGpPinConfiguration($01, [$00 $01 $02 $03], [$00 $01 $00 $01], [$01 $01 $00 $FF])"},
        "0", "OK");
    row("Button_Get_GP_Pin_Dir", {{"Edit_GP_PinDir", "0"}, {"Edit_GPinNo", "2"}},
        {"GetGpPinDirection($00, $02)"}, "0", "Output");
    row("Button_Set_GP_Pin_Dir",
        {{"Edit_SP_PinDir", "1"}, {"Edit_SPinNo", "3"}, {"Edit_SPinDir", "1"}},
        {"SetGpPinDirection($01, $03, $01)"}, "0", "OK");
    row("Button_Get_DAC_Vref", {}, {"GetDacVoltageReference()"}, "0", "Vdd (default)");
    row("Button_Get_Dac_Value", {}, {"GetDacValue()"}, "0", "OK");
    row("Button_Get_ADC_Ref", {}, {"GetAdcVoltageReference()"}, "0", "Vdd (default)");
    row("Button_Set_DAC_Vref", {{"Edit_DAC_WTS", "1"}, {"Edit_DAC_Vref", "2"}},
        {"SetDacVoltageReference(1, 2)"}, "0", "OK");
    row("Button_Set_Dac_Value", {{"Edit_DACV_WTS", "1"}, {"Edit_SDAC_Value", "$1F"}},
        {"SetDacValue(1, 31)"}, "0", "OK");
    row("Button_Set_ADC_Ref", {{"Edit_ADC_WTS", "0"}, {"Edit_ADC_Vref", "3"}},
        {"SetAdcVoltageReference(0, 3)"}, "0", "OK");
    row("Button_Get_In_Pin_Val_LEDUartTx", {}, {"GetInitialPinValueLedUartTx()"}, "0", "OK");
    row("Button_Get_In_Pin_Val_LEDUartRx", {}, {"GetInitialPinValueLedUartRx()"}, "0", "OK");
    row("Button_Get_In_Pin_Val_LEDI2C", {}, {"GetInitialPinValueLedI2c()"}, "0", "OK");
    row("Button_Get_In_Pin_Val_Sspnd", {}, {"GetInitialPinValueSspnd()"}, "0", "OK");
    row("Button_Get_In_Pin_Val_USBcfg", {}, {"GetInitialPinValueUsbcfg()"}, "0", "OK");
    row("Button_Set_In_Pin_Val_LEDUartTx", {{"Edit_Ne_TxPin_Val", "1"}},
        {"SetInitialPinValueLedUartTx(1)"}, "0", "OK");
    row("Button_Set_In_Pin_Val_LEDUartRx", {{"Edit_Ne_RxPin_Val", "0"}},
        {"SetInitialPinValueLedUartRx(0)"}, "0", "OK");
    row("Button_Set_In_Pin_Val_LEDI2C", {{"Edit_Ne_I2CPin_Val", "1"}},
        {"SetInitialPinValueLedI2c(1)"}, "0", "OK");
    row("Button_Set_In_Pin_Val_Sspnd", {{"Edit_Ne_SspndPin_Val", "0"}},
        {"SetInitialPinValueSspnd(0)"}, "0", "OK");
    row("Button_Set_In_Pin_Val_USBcfg", {{"Edit_Ne_USBcfgPin_Val", "1"}},
        {"SetInitialPinValueUsbcfg(1)"}, "0", "OK");
    row("Button_Reset_Device", {}, {"ResetDevice()"}, "0", "OK");
    row("Button_Get_ADC_Data", {}, {"GetAdcData(out:[0 0 0])"}, "0", "OK");
    row("Button_Clear_Int_Pin_State", {}, {"ClearInterruptPinState()"}, "0", "OK");
    row("Button_Read_GPIO_PinValue", {{"Edit_R_Pin_Number", "2"}}, {"ReadGpioPinValue($02)"}, "0",
        "OK");
    row("Button_Write_GPIO_PinValue", {{"Edit_W_Pin_Number", "3"}, {"Edit_W_Pin_Value", "1"}},
        {"WriteGpioPinValue($03, $01)"}, "0", "OK");
    row("Button_Read_I2C_Data",
        {{"Edit_Ri2c_Addr", "$50"}, {"Edit_Receive_Length", "3"}, {"Edit_Rec_Bus_Speed", "100000"}},
        {"ReadI2cData($50, out:[$00 $00 $00], 3, 100000)"}, "0", "OK");
    // The grid cells "$0F" and "170" are logged as [$0F $AA]; 170 is $AA, so both hex and decimal
    // cells are read.
    row("Button_Write_I2C_Data",
        {{"Edit_Wi2c_Addr", "$50"}, {"Edit_Transm_Length", "2"}, {"Edit_Tr_Bus_Speed", "400000"}},
        {"WriteI2cData($50, [$0F $AA], 2, 400000)"}, "0", "OK", {"$0F", "170"});
    row("Button_Stop_I2C_DataTransfer", {}, {"StopI2cDataTransfer()"}, "0", "OK");
    // Two calls: a one-byte write of the register, then a read of Edit_Reg_Count bytes, both at
    // 100000. The status echoes the bytes read.
    row("Button_Read_register",
        {{"Edit_Reg_Slave", "$50"}, {"Edit_Reg_Register", "$10"}, {"Edit_Reg_Count", "2"}},
        {"WriteI2cData($50, [$10], 1, 100000)", "ReadI2cData($50, out:[$00 $00], 2, 100000)"}, "0",
        "OK, write+read: $00 $00");
    // Register and data bytes go out as one write of 3 bytes, at the speed typed in
    // Edit_Rec_Bus_Speed.
    row("Button_Write_register",
        {{"Edit_Reg_Slave", "$50"},
         {"Edit_Reg_Register", "$10"},
         {"Edit_Reg_Bytes", "$12 $34"},
         {"Edit_Rec_Bus_Speed", "400000"}},
        {"WriteI2cData($50, [$10 $12 $34], 3, 400000)"}, "0", "OK");
    return known;
  }();
  return presses;
}

} // namespace

class TstCallLog : public QObject {
  Q_OBJECT

private slots:
  // Each test starts with the fake bridge, logging on and an empty log, so its own lines begin at
  // index 0.
  void init()
  {
    FakeBridge::Install();
    LogBridgeCalls();
    ClearCallLog();
  }
  // Turns logging off again after each test, so nothing logs into the next one.
  void cleanup() { UnlogBridgeCalls(); }

  void everyButtonLeavesItsCalls_data();
  void everyButtonLeavesItsCalls();
  void everyButtonIsDescribed();
  void opensAndClosesByKeyboardAndCopies();
  void openerTakesNoRoomFromThePages();
  void scanProbesLogTheirOwnAnswers_data();
  void scanProbesLogTheirOwnAnswers();
  void saveAddsTheChosenTypesExtension_data();
  void saveAddsTheChosenTypesExtension();
};

void TstCallLog::everyButtonLeavesItsCalls_data()
{
  // One row per described button, named after the button.
  QTest::addColumn<QString>("button");
  // The scan's probes carry their own answers (scanProbesLogTheirOwnAnswers).
  for (const ButtonRow &row : ButtonRows())
    if (QLatin1String(row.button) != QLatin1String("Button_Scan_I2C_Bus"))
      QTest::newRow(row.button) << QString(row.button);
}

void TstCallLog::everyButtonLeavesItsCalls()
{
  QFETCH(QString, button);
  // A newly described button fails here until it gets an entry in KnownPresses.
  QVERIFY2(KnownPresses().contains(button), "a button this test does not know");
  const Press &press = KnownPresses()[button];
  TForm1 form;
  SetTexts(form, press.inputs);
  auto *grid = Child<QTableWidget>(form, "StringGrid_Sen_i2c_Data");
  for (int index = 0; index < press.cells.size(); ++index)
    grid->setItem(index + 1, 1, new QTableWidgetItem(press.cells[index]));
  auto *pressed = Child<QPushButton>(form, qPrintable(button));
  pressed->click();

  // The description's fields show the answer, and the log carries it.
  const FormButton *described = form.Buttons().Find(pressed);
  QCOMPARE(described->CodeText(), press.code);
  QCOMPARE(described->StatusText(), press.status);
  auto *pages = Child<QTabWidget>(form, "PageControl1");
  QString tab;
  // The tab is the page that contains the button; its text prefixes the caller, e.g. "tab /
  // caption".
  for (int index = 0; index < pages->count(); ++index)
    if (pages->widget(index)->isAncestorOf(pressed))
      tab = pages->tabText(index);
  QStringList logged;
  // Every line must carry the same caller, code and status, so the row's answer is stamped on each
  // call the click made.
  for (qsizetype index = 0; index < CallLogCount(); ++index) {
    const QStringList line = CallLogLine(index);
    logged << line[Call];
    QCOMPARE(line[Caller], tab + " / " + pressed->text());
    QCOMPARE(line[Code], press.code);
    QCOMPARE(line[Status], press.status);
  }
  QCOMPARE(logged, press.calls);
}

// Every push button of the pages is described, each once, on the tab it stands on.
void TstCallLog::everyButtonIsDescribed()
{
  TForm1 form;
  auto *pages = Child<QTabWidget>(form, "PageControl1");
  QSet<QPushButton *> described;
  for (const FormButton &button : form.Buttons().All()) {
    // Fails if one button is described twice.
    QVERIFY(!described.contains(button.button));
    described << button.button;
    QCOMPARE(button.tab, pages->tabText(pages->indexOf(button.page)));
    QVERIFY(button.page->isAncestorOf(button.button));
  }
  const QList<QPushButton *> all = pages->findChildren<QPushButton *>();
  // Set equality: no push button on the pages is left undescribed, and no description names a
  // button elsewhere.
  QCOMPARE(described, QSet<QPushButton *>(all.begin(), all.end()));
}

void TstCallLog::opensAndClosesByKeyboardAndCopies()
{
  TForm1 form;
  SetTexts(form, {{"Edit_New_VID", "04D8"}, {"Edit_New_PID", "DD"}});
  // Get_VID_PID logs two calls and Set_VID_PID one, hence three rows and SetUsbVidPid at row 2.
  Click(form, "Button_Get_VID_PID");
  Click(form, "Button_Set_VID_PID");
  form.show();
  QApplication::setActiveWindow(&form);
  QVERIFY(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier);
  QWidget *window = FindCallLog();
  QVERIFY(window);
  QTRY_VERIFY(window->isVisible());
  QApplication::setActiveWindow(window);
  QVERIFY(QTest::qWaitForWindowActive(window));

  auto *view = window->findChild<QTableView *>("CallLogView");
  QCOMPARE(view->model()->rowCount(), 3);
  QCOMPARE(view->model()->index(2, Call).data().toString(), "SetUsbVidPid(1240, 221)");
  // Selects rows 1 and 2, GetUsbPid and SetUsbVidPid.
  view->selectionModel()->select(view->model()->index(1, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
  view->selectionModel()->select(view->model()->index(2, 0),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QApplication::clipboard()->clear();
  QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
  // Each selected line in text form is followed by a newline, including the last one.
  QCOMPARE(QApplication::clipboard()->text(),
           CallLogTextLine(CallLogLine(1)) + '\n' + CallLogTextLine(CallLogLine(2)) + '\n');

  // A click while it is open shows up in it.
  Click(form, "Button_Reset_Device");
  // QTRY polls, because the view picks up the new line only once events are processed.
  QTRY_COMPARE(view->model()->rowCount(), 4);

  QTest::keyClick(view, Qt::Key_Escape);
  QTRY_VERIFY(!window->isVisible());
}

void TstCallLog::openerTakesNoRoomFromThePages()
{
  TForm1 form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  auto *pages = Child<QTabWidget>(form, "PageControl1");
  auto *opener = form.findChild<QToolButton *>("Button_Call_Log");
  QVERIFY(opener);
  QCOMPARE(opener->text(), "Call log (Ctrl+L)");
  QVERIFY(opener->isVisible());
  // Page geometry and window size are recorded with the opener in the tab bar's corner.
  const QRect page = pages->currentWidget()->geometry();
  const QSize window = form.size();
  pages->setCornerWidget(nullptr, Qt::TopRightCorner);
  opener->hide();
  // Removing the opener must leave both unchanged; this proves it took no space from the pages.
  QTRY_COMPARE(pages->currentWidget()->geometry(), page);
  QCOMPARE(form.size(), window);
}

void TstCallLog::scanProbesLogTheirOwnAnswers_data()
{
  QTest::addColumn<bool>("stop");
  QTest::newRow("the whole bus") << false;
  QTest::newRow("stopped while $40 is probed") << true;
}

// Each probe of the scan is logged under the scan with its own answer, whatever the window
// reads of the scan's row meanwhile (as the log window does four times a second), and the
// probe in hand when Stop is pressed stays the scan's.
void TstCallLog::scanProbesLogTheirOwnAnswers()
{
  QFETCH(bool, stop);
  QSemaphore held, go;
  // The probe answers on the scan's thread, not the test's: the test waits on held meanwhile. At
  // 0x40 it signals the test and blocks until go is released.
  const FakeBridge::Answer probe = [&](const BridgeCall &call) {
    const int address = int(call.args[0]);
    if (address == 0x40) {
      held.release();
      go.acquire();
    }
    return ProbeResult(address);
  };
  FakeBridge::Answers("WriteI2cData", probe);
  FakeBridge::Answers("ReadI2cData", probe);
  TForm1 form;
  // Releases go if a check fails early, so the blocked probe does not hang the scan.
  const auto letGo = qScopeGuard([&go] { go.release(); });
  auto *scan = Child<QPushButton>(form, "Button_Scan_I2C_Bus");
  scan->click();
  // Waits up to 20 s for the probe of 0x40 to start.
  QVERIFY(held.tryAcquire(1, 20000));
  // Reads the scan's row while the probe is in hand, as the log window does. The logged lines must
  // not take that row's answer.
  LogLastAnswer();
  // A second click on the scan button stops it while 0x40 is still being probed.
  if (stop)
    scan->click();
  go.release();
  WaitForScanEnd(scan);
  LogLastAnswer();

  // Stopped, the log ends at 0x40, the probe in hand; otherwise it covers the whole range.
  const int last = stop ? 0x40 : I2C_Scan_Last;
  QCOMPARE(CallLogCount(), qsizetype(last - I2C_Scan_First + 1));
  for (int address = I2C_Scan_First; address <= last; ++address) {
    const QStringList line = CallLogLine(address - I2C_Scan_First);
    const QString slave = I2C_Address_Text(address);
    const int32_t result = ProbeResult(address);
    // I2C_Scan_Reads decides per address between a one-byte read and an empty write. A failed read
    // logs its out buffer as "out:-".
    const QString call =
        I2C_Scan_Reads(address)
            ? QStringLiteral("ReadI2cData(%1, %2, 1, 100000)")
                  .arg(slave, result < 0 ? QStringLiteral("out:-") : QStringLiteral("out:[$00]"))
            : QStringLiteral("WriteI2cData(%1, [], 0, 100000)").arg(slave);
    const QString answer = result == 0 ? "acknowledged" : result == -5 ? "no acknowledge" : "FAIL";
    QCOMPARE(line[Caller], QStringLiteral("I2C Operations / Scan_I2C_Bus"));
    QCOMPARE(line[Call], call);
    QCOMPARE(line[Result], QString::number(result));
    QCOMPARE(line[Code], QString::number(result));
    QCOMPARE(line[Status], slave + ' ' + answer);
  }
}

void TstCallLog::saveAddsTheChosenTypesExtension_data()
{
  // The number of Down presses from the top of the type combo: 0 is CSV, 1 is text.
  QTest::addColumn<int>("type"); // steps down the type list
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("saved");
  QTest::newRow("CSV") << 0 << "log"
                       << "log.csv";
  QTest::newRow("text") << 1 << "log"
                        << "log.txt";
  QTest::newRow("text, an extension typed") << 1 << "log.dat"
                                            << "log.dat";
}

// Save… with a type chosen and a name typed: the file gets the type's extension where the name
// has none, and holds the log in that type.
void TstCallLog::saveAddsTheChosenTypesExtension()
{
  QFETCH(int, type);
  QFETCH(QString, typed);
  QFETCH(QString, saved);
  SetCallLogCaller("USB", "Get_VID_PID");
  Bridge.GetUsbVid();
  QTemporaryDir folder;
  CallLogWindow window;
  bool answered = false;
  // The Save click blocks in the file dialog, so this timer runs from inside the dialog's event
  // loop and fills it in.
  QTimer::singleShot(0, this, [&] {
    auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    QVERIFY(dialog);
    dialog->setDirectory(folder.path());
    auto *types = dialog->findChild<QComboBox *>("fileTypeCombo");
    // Steps down the type list to the chosen type.
    for (int step = 0; step < type; ++step)
      QTest::keyClick(types, Qt::Key_Down);
    auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
    name->setText(typed);
    // Return accepts the dialog with the typed name.
    QTest::keyClick(name, Qt::Key_Return);
    answered = true;
  });
  Child<QPushButton>(window, "CallLogSave")->click();
  // Proves the timer ran and the dialog was answered.
  QVERIFY(answered);
  // Exactly one file: the type's extension is added only when the name has none ("log.dat" stays).
  QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{saved});
  QFile file(folder.filePath(saved));
  QVERIFY(file.open(QIODevice::ReadOnly));
  // The file's content must equal the log in the chosen type.
  QCOMPARE(QString::fromUtf8(file.readAll()), type == 0 ? CallLogCsv() : CallLogText());
}

QTEST_MAIN(TstCallLog)
#include "tst_call_log.moc"
