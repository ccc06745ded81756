// Recorded and replayed: every button of every tab pressed on the virtual chip, the presses
// saved as a sequence and run by the built panel without a window (and without a display) on a
// fresh virtual chip; then once more with one expectation changed.
#include "Buttons.h"
#include "CallLog.h"
#include "FormButtons.h"
#include "Presses.h"
#include "WindowTestSupport.h"

#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// What each button gets typed before its press; a button not named here reads no field.
const QHash<QString, Fields> &Typed()
{
  // Built once on first use; Typed().value() of a button not listed gives an empty Fields, so
  // nothing is typed before it.
  static const QHash<QString, Fields> typed = {
      {"Button_Set_VID_PID", {{"Edit_New_VID", "04D8"}, {"Edit_New_PID", "00DD"}}},
      {"Button_Set_Power_Source", {{"Edit_New_PS", "1"}}},
      {"Button_Set_Rem_Wakeup_Enable", {{"Edit_New_RWE", "1"}}},
      {"Button_Set_Current_Requirement", {{"Edit_New_Cur", "$64"}}},
      {"Button_Set_Ser_Num_En_Enable", {{"Edit_Set_Se_Nu_En_En", "1"}}},
      {"Button_Get_Int_Pin_Mode", {{"Edit_IPM_WTG", "1"}}},
      {"Button_Get_Clock_Pin_Div_Val", {{"Edit_GPDV_WTG", "0"}}},
      {"Button_Get_Clock_Pin_Duty_Cycle", {{"Edit_GCPDC_WTG", "1"}}},
      {"Button_Set_Int_Pin_Mode", {{"Edit_SIPM_WTS", "1"}, {"Edit_Int_Mode_To_Set", "3"}}},
      {"Button_Set_Clock_Pin_Config",
       {{"Edit_SCPC_WTS", "0"}, {"Edit_ClockDiv_To_Set", "4"}, {"Edit_DuCycle_To_Set", "2"}}},
      {"Button_Get_GP_Pin_Configuration", {{"Edit_GPIO_WTG", "1"}}},
      {"Button_Set_GP_Pin_Configuration",
       {{"Edit_GPIO_WTS", "1"},
        {"Edit_Set_PinDes1", "0"},
        {"Edit_Set_PinDes2", "0"},
        {"Edit_Set_PinDes3", "0"},
        {"Edit_Set_PinDes4", "0"},
        {"Edit_Set_PinDir1", "0"},
        {"Edit_Set_PinDir2", "1"},
        {"Edit_Set_PinDir3", "1"},
        {"Edit_Set_PinDir4", "1"},
        {"Edit_Set_PinVal1", "1"},
        {"Edit_Set_PinVal2", "0"},
        {"Edit_Set_PinVal3", "0"},
        {"Edit_Set_PinVal4", "0"}}},
      {"Button_Get_GP_Pin_Dir", {{"Edit_GP_PinDir", "1"}, {"Edit_GPinNo", "2"}}},
      {"Button_Set_GP_Pin_Dir",
       {{"Edit_SP_PinDir", "1"}, {"Edit_SPinNo", "3"}, {"Edit_SPinDir", "1"}}},
      {"Button_Set_DAC_Vref", {{"Edit_DAC_WTS", "1"}, {"Edit_DAC_Vref", "2"}}},
      {"Button_Set_Dac_Value", {{"Edit_DACV_WTS", "1"}, {"Edit_SDAC_Value", "$1F"}}},
      {"Button_Set_ADC_Ref", {{"Edit_ADC_WTS", "1"}, {"Edit_ADC_Vref", "3"}}},
      {"Button_Set_In_Pin_Val_LEDUartTx", {{"Edit_Ne_TxPin_Val", "1"}}},
      {"Button_Set_In_Pin_Val_LEDUartRx", {{"Edit_Ne_RxPin_Val", "0"}}},
      {"Button_Set_In_Pin_Val_LEDI2C", {{"Edit_Ne_I2CPin_Val", "1"}}},
      {"Button_Set_In_Pin_Val_Sspnd", {{"Edit_Ne_SspndPin_Val", "0"}}},
      {"Button_Set_In_Pin_Val_USBcfg", {{"Edit_Ne_USBcfgPin_Val", "1"}}},
      {"Button_Read_GPIO_PinValue", {{"Edit_R_Pin_Number", "2"}}},
      {"Button_Write_GPIO_PinValue", {{"Edit_W_Pin_Number", "0"}, {"Edit_W_Pin_Value", "1"}}},
      {"Button_Write_I2C_Data",
       {{"Edit_Wi2c_Addr", "$50"}, {"Edit_Transm_Length", "3"}, {"Edit_Tr_Bus_Speed", "100000"}}},
      {"Button_Read_I2C_Data",
       {{"Edit_Ri2c_Addr", "$50"}, {"Edit_Receive_Length", "2"}, {"Edit_Rec_Bus_Speed", "100000"}}},
      {"Button_Write_register",
       {{"Edit_Reg_Slave", "$50"}, {"Edit_Reg_Register", "$30"}, {"Edit_Reg_Bytes", "$AA $55"}}},
      {"Button_Read_register", {{"Edit_Reg_Register", "$30"}, {"Edit_Reg_Count", "2"}}},
  };
  // Returned by reference to the single static table.
  return typed;
}

// The defaults, status -1 and no lines, are what RunPanel returns when the panel timed out or did
// not exit normally.
struct Replay {
  int status = -1;
  QStringList lines;
};

// The built panel runs the file, with no display to reach.
Replay RunPanel(const QString &file)
{
  QProcess panel;
  panel.setProcessEnvironment(NoDisplayEnvironment());
  // PANEL names the built panel's executable; "--run" makes it play the given sequence file.
  panel.start(QStringLiteral(PANEL), {QStringLiteral("--run"), file});
  // Waits up to 60 seconds; a timeout or a crash yields the default Replay, failing the status
  // check.
  if (!panel.waitForFinished(60000) || panel.exitStatus() != QProcess::NormalExit)
    return {};
  return {panel.exitCode(),
          QString::fromUtf8(panel.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)};
}

void Write(const QString &path, const QString &text)
{
  QFile file(path);
  // On failure QVERIFY returns from this helper only; the caller's next checks then fail on the
  // missing file.
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(text.toUtf8());
}

} // namespace

class TstSequenceRoundTrip : public QObject {
  Q_OBJECT

private slots:
  void everyButtonRecordedAndReplayedWithoutAWindow()
  {
    // The chip is bound and logging started before any press, and the recorded presses cleared, so
    // only this test's presses end up in the sequence.
    BindVirtualChip();
    LogBridgeCalls();
    ClearRecordedPresses();
    TForm1 form;
    auto *grid = Child<QTableWidget>(form, "StringGrid_Sen_i2c_Data");
    // Rows 1 to 3 give the three data bytes that Button_Write_I2C_Data sends with its transmit
    // length of 3.
    grid->setItem(1, 1, new QTableWidgetItem("$20"));
    grid->setItem(2, 1, new QTableWidgetItem("1"));
    grid->setItem(3, 1, new QTableWidgetItem("2"));
    // The description's order is the tabs', each tab's buttons in turn; a read follows its write.
    QStringList pressed;
    const auto press = [&](const char *name) {
      SetTexts(form, Typed().value(name));
      auto *button = Child<QPushButton>(form, name);
      button->click();
      // Waits on the scan button after each press, whatever button was pressed, before the next
      // one starts.
      WaitForScanEnd(Child<QPushButton>(form, "Button_Scan_I2C_Bus"));
      // Keeps the caption the description knows the button by, in press order.
      pressed << form.Buttons().Find(button)->caption;
    };
    // Every button is pressed in the description's order except the two reads, which are pressed
    // last so they read back what the writes stored.
    for (const FormButton &button : form.Buttons().All())
      if (button.row->button != QLatin1String("Button_Read_I2C_Data") &&
          button.row->button != QLatin1String("Button_Read_register"))
        press(button.row->button);
    press("Button_Read_I2C_Data");
    press("Button_Read_register");

    const std::vector<RecordedPress> presses = RecordedPresses();
    QCOMPARE(int(presses.size()), pressed.size());
    // Every press must have succeeded and carry an expectation, or the replay would have nothing
    // to check.
    for (const RecordedPress &recorded : presses)
      QVERIFY2(!recorded.erred && recorded.step.expect, qPrintable(recorded.step.button));
    // The register read returns 0xAA 0x55, the bytes the register write stored at register $30.
    QCOMPARE(*presses.back().step.expect->bytes, std::vector<uint8_t>({0xAA, 0x55}));
    const QString text = SequenceText(presses);

    // The folder and the sequence file in it are removed when the test ends.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("every-button.seq"));
    Write(file, text);
    Replay replay = RunPanel(file);
    QCOMPARE(replay.status, 0);
    // The first line gives the plan "1..N" with N the number of presses, and each following line
    // starts "ok i - ".
    QCOMPARE(replay.lines.value(0), QStringLiteral("1..%1").arg(pressed.size()));
    for (int i = 0; i < pressed.size(); ++i)
      QVERIFY2(replay.lines.value(i + 1).startsWith(QStringLiteral("ok %1 - ").arg(i + 1)),
               qPrintable(replay.lines.value(i + 1)));

    // One expectation changed: that step fails, naming what was expected and what came.
    const int changed = int(pressed.indexOf(QStringLiteral("Set_VID_PID")));
    QStringList lines = text.split(u'\n');
    QVERIFY(lines[changed].endsWith(QStringLiteral(" expect 0 OK")));
    // Only the expected result word changes; the step and its arguments stay as recorded.
    lines[changed].replace(QStringLiteral(" expect 0 OK"), QStringLiteral(" expect 0 FAIL"));
    Write(file, lines.join(u'\n'));
    replay = RunPanel(file);
    // A single failing step makes the panel exit with 1.
    QCOMPARE(replay.status, 1);
    // The failing line comes after the plan line, hence changed + 1, and names the tab, the
    // button, the expected and the actual result.
    QCOMPARE(replay.lines.value(changed + 1),
             QStringLiteral("not ok %1 - USB / Set_VID_PID: expected \"FAIL\", got \"OK\"")
                 .arg(changed + 1));
  }
};

// Creates the application object and runs the single test slot.
QTEST_MAIN(TstSequenceRoundTrip)
#include "tst_sequence_round_trip.moc"
