// Sequences on the window: the check that refuses what the form lacks before anything is sent,
// the run's verdicts (masks, until, retry, the error box, the first failure ends it, a scan
// waited for, a stop), and the presses recorded, written as a sequence and read back.
#include "CallLog.h"
#include "FormButtons.h"
#include "I2cTransfers.h"
#include "Presses.h"
#include "SequenceCheck.h"
#include "SequenceRun.h"
#include "WindowTestSupport.h"

#include <QEventLoop>
#include <QTableWidget>
#include <QTemporaryFile>

namespace {

// Loads the text as a sequence file; the message without the file's name.
bool Load(TForm1 &form, const QByteArray &text, std::vector<SequenceStep> &steps, QString &message)
{
  QTemporaryFile file;
  file.open();
  file.write(text);
  file.close();
  const bool loaded = LoadSequence(file.fileName(), form.Buttons(), steps, message);
  // LoadSequence prefixes its message with the file's native path and a colon. Removing that
  // prefix leaves messages that start at "line:column", so "/tmp/x:2:3: unknown tab" becomes "2:3:
  // unknown tab", and the expected texts need no temporary name.
  message.remove(QDir::toNativeSeparators(file.fileName()) + u':');
  return loaded;
}

// What a run came to: each ended step's line as the TAP report writes it, and the run.
struct Ran {
  // One entry per step that ended: "ok N: answer" when it held, "not ok N: failure" otherwise.
  // When the file is refused, the only entry is the refusal message.
  QStringList lines;
  // Stays -1 when the file was refused, because the run never starts. Otherwise it is set from
  // FailedStep, which gives a zero-based index.
  int failed = -1;
  bool stopped = false;
};

// Loads the text, starts the run and blocks in a local event loop until Finished. The optional
// started callback is called right after Start, so a timer it schedules fires while the loop runs.
Ran Run(TForm1 &form, const QByteArray &text,
        const std::function<void(SequenceRun &)> &started = {})
{
  std::vector<SequenceStep> steps;
  QString message;
  if (!Load(form, text, steps, message))
    return {{message}};
  SequenceRun run(form, steps);
  Ran ran;
  QObject::connect(&run, &SequenceRun::StepEnded, [&](int index, const StepOutcome &outcome) {
    // The index is zero-based, so the second step is reported as "2". A held step shows the answer
    // text; a failed one shows the failure text.
    ran.lines << QStringLiteral("%1 %2: %3")
                     .arg(outcome.held ? "ok" : "not ok")
                     .arg(index + 1)
                     .arg(outcome.held ? AnswerText(outcome.answer) : outcome.failure);
  });
  QEventLoop loop;
  QObject::connect(&run, &SequenceRun::Finished, &loop, &QEventLoop::quit);
  run.Start();
  // Anything queued here, such as a single-shot Stop, only runs once loop.exec() below processes
  // events.
  if (started)
    started(run);
  loop.exec();
  ran.failed = run.FailedStep();
  ran.stopped = run.Stopped();
  return ran;
}

// Answers 0 to the first presses, then 1: "not connected" until the third.
void ConnectedFromTheThirdCall()
{
  // Each call installs a fresh counter captured by the mutable lambda. Calls 1 and 2 answer 0 and
  // call 3 onward answers 1. A test that runs twice must call this again to restart the count.
  FakeBridge::Answers("GetConnectionStatus",
                      [calls = 0](const BridgeCall &) mutable { return ++calls >= 3 ? 1 : 0; });
}

} // namespace

class TstSequenceRun : public QObject {
  Q_OBJECT

private slots:
  void init()
  {
    // Each test starts with the fake bridge reinstalled, bridge calls logged, and the call log and
    // recorded presses empty. Counts and indexes in the tests depend on that.
    FakeBridge::Install();
    BridgeOptional = {};
    LogBridgeCalls();
    ClearCallLog();
    ClearRecordedPresses();
  }
  // Stops logging the bridge calls that init turned on.
  void cleanup() { UnlogBridgeCalls(); }

  // The line after a valid one names what the form lacks; no step is handed on.
  void checkRefusesWhatTheFormLacks_data()
  {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown tab") << QByteArray("  Foo / DLLStart")
                                 << "2:3: unknown tab \"Foo\"; the tabs are \"Initialize\", "
                                    "\"USB\", \"Interrupt pin and GP Clock\", \"GPIO Config.\", "
                                    "\"DAC and ADC\", \"Initial Pin Val.\", \"Device Oper.\", "
                                    "\"I2C Operations\"";
    // Column 7 is where the button name starts after "USB / ". The message also says which tab the
    // button is on.
    QTest::newRow("button of another tab")
        << QByteArray("USB / DLLStart")
        << "2:7: no button \"DLLStart\" on the tab \"USB\"; it is on the tab \"Initialize\"";
    QTest::newRow("unknown button")
        << QByteArray("USB / Set_VID") << "2:7: no button \"Set_VID\" on the tab \"USB\"";
    // New_VID is accepted; the unknown Nope starts at column 29, so the position points at the
    // first bad field and not the start of the line.
    QTest::newRow("unknown field") << QByteArray("USB / Set_VID_PID New_VID=1 Nope=2")
                                   << "2:29: no input field is named \"Nope\"";
    // Column 19 is the first field after the button name. The message lists the fields the button
    // does read.
    QTest::newRow("field the button does not read")
        << QByteArray("USB / Set_VID_PID Which_To_Get=1")
        << "2:19: \"Set_VID_PID\" does not read \"Which_To_Get\"; it reads New_VID, New_PID";
    QTest::newRow("field of a button that reads none")
        << QByteArray("USB / Get_VID_PID New_VID=1")
        << "2:19: \"Get_VID_PID\" does not read \"New_VID\"; it reads no field";
    // The value goes through the send grid's own paste check, and that check's text is quoted
    // after the field name. Column 33 is the start of Sen_i2c_Data.
    QTest::newRow("a list the send grid refuses")
        << QByteArray("I2C Operations / Write_I2C_Data Sen_i2c_Data=\"1 0x1234\"")
        << "2:33: \"Sen_i2c_Data\": Nothing pasted: item 2, \"0x1234\", is longer than a byte's "
           "text such as 255 or $FF";
    // "1 " repeated 1025 times gives 1025 bytes, one more than the grid's 1024 rows.
    QTest::newRow("more bytes than the send grid's rows")
        << "I2C Operations / Write_I2C_Data Sen_i2c_Data=\"" + QByteArray("1 ").repeated(1025) + '"'
        << "2:33: \"Sen_i2c_Data\": more than 1024 bytes, the grid's rows";
    // Column 19 points at "expect", because the button shows no status to compare.
    QTest::newRow("a status where none is shown")
        << QByteArray("USB / Get_VID_PID expect 0 OK")
        << "2:19: \"Get_VID_PID\" shows no status to expect";
    // Column 31 points at "bytes". The status expectation before it is accepted.
    QTest::newRow("bytes where none are read")
        << QByteArray("USB / Set_VID_PID expect 0 OK bytes 1")
        << "2:31: \"Set_VID_PID\" reads no bytes to expect";
    // Errors from the reader itself are passed on with their own position: column 28, the opening
    // quote.
    QTest::newRow("the reader's own refusal")
        << QByteArray("USB / Set_VID_PID expect 0 \"OK")
        << "2:28: unterminated quote: a text in quotes ends with \"";
  }

  void checkRefusesWhatTheFormLacks()
  {
    QFETCH(QByteArray, line);
    QFETCH(QString, message);
    TForm1 form;
    std::vector<SequenceStep> steps;
    QString said;
    QVERIFY(!Load(form, "Initialize / DLLStart expect 0 OK\n" + line + '\n', steps, said));
    QCOMPARE(said, message);
    // Even the valid first step is not handed on when any line is refused.
    QVERIFY(steps.empty());
  }

  // A step that does not hold ends the run: what was expected and what came, the steps after it
  // not pressed; the fields show the step's values as if typed.
  void theFirstFailureEndsTheRun()
  {
    // SetUsbVidPid answers -4, which the run reports as "-4" "FAIL" against the expected "0" "OK".
    FakeBridge::Answers("SetUsbVidPid", -4);
    TForm1 form;
    const Ran ran = Run(form, "Initialize / DLLStart expect 0 OK\n"
                              "USB / Set_VID_PID New_VID=04D8 New_PID=00DD expect 0 OK\n"
                              "USB / Get_VID_PID expect 0\n");
    // Only two lines: the failed second step ends the run before the third starts.
    QCOMPARE(ran.lines,
             QStringList({"ok 1: 0 OK", "not ok 2: expected \"0\" \"OK\", got \"-4\" \"FAIL\""}));
    QCOMPARE(ran.failed, 1);
    // Step 3 would have called GetUsbVid; no such call shows it was never pressed.
    QVERIFY(FakeBridge::CallsOf("GetUsbVid").empty());
    CompareAll(form, {{"Edit_New_VID", "04D8"}, {"Edit_New_PID", "00DD"}});
    // The form switched to the failing step's tab, as a user pressing that button would.
    QCOMPARE(Child<QTabWidget>(form, "PageControl1")->currentWidget(), Child(form, "TabSheet2"));
    // The presses went the way of a click: the call log has them.
    QCOMPARE(CallLogLine(1)[1], "USB / Set_VID_PID");
  }

  void bytesAreComparedUnderTheMask_data()
  {
    QTest::addColumn<QByteArray>("expectation");
    QTest::addColumn<QString>("line");
    // The read gives $12 $3F. Under mask $FF $0F, $3F & $0F = $0F matches the expected $0F, so the
    // step holds and shows the whole answer.
    QTest::newRow("masked bits differ") << QByteArray("bytes $12 $0F mask $FF $0F")
                                        << "ok 1: 0 \"OK, write+read: $12 $3F\" bytes $12 $3F";
    QTest::newRow("a bit under the mask differs")
        << QByteArray("bytes $12 $2F mask $FF $1F")
        << "not ok 1: expected bytes $12 $2F mask $FF $1F, got bytes $12 $3F";
    // Without a mask the whole byte is compared: $0F against $3F fails.
    QTest::newRow("no mask") << QByteArray("bytes $12 $0F")
                             << "not ok 1: expected bytes $12 $0F, got bytes $12 $3F";
    // A different count of bytes fails even when the bytes given match.
    QTest::newRow("fewer bytes") << QByteArray("bytes $12")
                                 << "not ok 1: expected bytes $12, got bytes $12 $3F";
  }

  void bytesAreComparedUnderTheMask()
  {
    QFETCH(QByteArray, expectation);
    QFETCH(QString, line);
    // The fake read answers status 0 and delivers the bytes $12 $3F that every row compares
    // against.
    FakeBridge::Fills<uint8_t>("ReadI2cData", 0, {{1, {0x12, 0x3F}}});
    TForm1 form;
    // The literal plus QByteArray makes a QByteArray, so the expectation row is added at the end
    // of the one line.
    const Ran ran = Run(form, "I2C Operations / Read register Reg_Slave=$50 Register=$10 "
                              "Reg_Count=2 expect 0 " +
                                  expectation + '\n');
    QCOMPARE(ran.lines, QStringList({line}));
  }

  void untilPressesAgainUntilItHolds()
  {
    // The first two presses answer "not connected" and the third holds, so until presses exactly
    // three times.
    ConnectedFromTheThirdCall();
    TForm1 form;
    Ran ran = Run(form, "USB / Get_Connection_Status until 0 CON within 2 s every 10 ms\n");
    QCOMPARE(ran.lines, QStringList({"ok 1: 0 CON"}));
    QCOMPARE(FakeBridge::CallsOf("GetConnectionStatus").size(), size_t(3));

    // Now every press answers 0, so the step cannot hold within its 50 ms.
    FakeBridge::Answers("GetConnectionStatus", 0);
    ran = Run(form, "USB / Get_Connection_Status until 0 CON within 50 ms every 10 ms\n");
    QCOMPARE(ran.failed, 0);
    // Only the start is compared; the rest of the failure text reports timing that varies from run
    // to run.
    QVERIFY2(ran.lines.value(0).startsWith(
                 "not ok 1: expected \"0\" \"CON\", got \"-66\" \"NO CON\" (for 50 ms, "),
             qPrintable(ran.lines.value(0)));
  }

  void aLaterTryThatHoldsCounts()
  {
    ConnectedFromTheThirdCall();
    TForm1 form;
    // retry 1 allows two presses, both before the third call, so the step fails and says "(2
    // presses)".
    QCOMPARE(Run(form, "USB / Get_Connection_Status expect 0 CON retry 1\n").lines,
             QStringList({"not ok 1: expected \"0\" \"CON\", got \"-66\" \"NO CON\" (2 presses)"}));
    // A fresh counter, so with retry 2 the third press answers 1 and the step holds.
    ConnectedFromTheThirdCall();
    QCOMPARE(Run(form, "USB / Get_Connection_Status expect 0 CON retry 2\n").lines,
             QStringList({"ok 1: 0 CON"}));
  }

  // The box is not shown: its message ends the step, and the run.
  void anErrorBoxIsTheStepsFailure()
  {
    // Catches the texts of error boxes the application would show. During the run it must catch
    // none.
    ErrorBoxCatcher box;
    TForm1 form;
    // New_VID=$ is not a valid integer, so the press ends in the error box before any bridge call,
    // and step 2 never starts.
    const Ran ran = Run(form, "USB / Set_VID_PID New_VID=$ New_PID=1\nUSB / Get_VID_PID\n");
    QCOMPARE(ran.lines, QStringList({"not ok 1: error box: '$$' ist kein gültiger Integerwert."}));
    QVERIFY(box.texts.empty());
    QVERIFY(FakeBridge::Calls().empty());
    // After the run the box is the application's again.
    Click(form, "Button_Set_VID_PID");
    QCOMPARE(box.texts.size(), size_t(1));
  }

  void aScanIsWaitedFor()
  {
    TForm1 form;
    // Step 2 only runs after the scan has finished, so StopI2cDataTransfer is the last call.
    const Ran ran = Run(form, "I2C Operations / Scan_I2C_Bus expect 0 OK\n"
                              "I2C Operations / Stop_I2C_DataTransfer expect 0 OK\n");
    QCOMPARE(ran.lines, QStringList({"ok 1: 0 OK", "ok 2: 0 OK"}));
    QCOMPARE(FakeBridge::Calls().back().name, "StopI2cDataTransfer");
    // The found list has one '$' per address in the scanned range, from I2C_Scan_First to
    // I2C_Scan_Last inclusive.
    QCOMPARE(Text(form, "Edit_Scan_Found").count(u'$'),
             qsizetype(I2C_Scan_Last - I2C_Scan_First + 1));
  }

  void aStopEndsAWait()
  {
    TForm1 form;
    QElapsedTimer clock;
    clock.start();
    // Stop is scheduled 20 ms into the 10 s wait. Finishing well under 5 s, with no line and no
    // bridge call, shows the wait was cut short and DLLStart was never pressed.
    const Ran ran = Run(form, "wait 10 s\nInitialize / DLLStart\n",
                        [](SequenceRun &run) { QTimer::singleShot(20, &run, &SequenceRun::Stop); });
    QVERIFY(ran.stopped);
    QVERIFY(ran.lines.isEmpty());
    QVERIFY(clock.elapsed() < 5000);
    QVERIFY(FakeBridge::Calls().empty());
  }

  // Each press with its inputs as they stood and its answer; one that ended in the error box
  // as a comment. The text reads back as the presses.
  void pressesAreWrittenAsASequence()
  {
    FakeBridge::Fills<uint8_t>("ReadI2cData", 0, {{1, {0x12, 0x3F}}});
    TForm1 form;
    {
      // Scoped so the catcher gives the box back to the application before the recorded presses
      // are read.
      ErrorBoxCatcher box;
      ExpectClickShows(form, "Button_Set_VID_PID",
                       {{"Edit_New_VID", "04D8"}, {"Edit_New_PID", "DD"}},
                       {{"Edit_VIDPID_Result2", "OK"}});
      ExpectClickShows(
          form, "Button_Read_register",
          {{"Edit_Reg_Slave", "$50"}, {"Edit_Reg_Register", "$10"}, {"Edit_Reg_Count", "2"}},
          {{"Edit_Reg_Re_Res1", "0"}});
      // This press ends in the box. New_PID still holds DD from the first press, which is why the
      // comment line shows it.
      ExpectClickShows(form, "Button_Set_VID_PID", {{"Edit_New_VID", "$"}}, {});
      QCOMPARE(box.texts.size(), size_t(1));
      // Rows 1 and 2 of the send grid's value column become the recorded Sen_i2c_Data="$0F 170",
      // matching Transm_Length=2.
      auto *grid = Child<QTableWidget>(form, "StringGrid_Sen_i2c_Data");
      grid->setItem(1, 1, new QTableWidgetItem("$0F"));
      grid->setItem(2, 1, new QTableWidgetItem("170"));
      ExpectClickShows(
          form, "Button_Write_I2C_Data",
          {{"Edit_Wi2c_Addr", "$50"}, {"Edit_Transm_Length", "2"}, {"Edit_Tr_Bus_Speed", "100000"}},
          {{"Edit_i2C_Wr_Res2", "OK"}});
    }
    const QString text = SequenceText(RecordedPresses());
    // The text ends with a newline, so splitting it leaves an empty last item.
    QCOMPARE(text.split(u'\n'),
             QStringList(
                 {"USB / Set_VID_PID New_VID=04D8 New_PID=DD expect 0 OK",
                  "I2C Operations / Read register Reg_Slave=$50 Register=$10 Reg_Count=2 "
                  "Rec_Bus_Speed=Rec_Bus_Speed expect 0 \"OK, write+read: $12 $3F\" bytes $12 $3F",
                  "# ended in the error box: USB / Set_VID_PID New_VID=$ New_PID=DD",
                  "I2C Operations / Write_I2C_Data Wi2c_Addr=$50 Transm_Length=2 "
                  "Tr_Bus_Speed=100000 Sen_i2c_Data=\"$0F 170\" expect 0 OK",
                  ""}));
    std::vector<SequenceStep> steps;
    SequenceError error;
    // The comment line is skipped when parsing, so four presses give three steps.
    QVERIFY(ParseSequence(text.toUtf8(), steps, error));
    QCOMPARE(steps.size(), size_t(3));
    QCOMPARE(SequenceLine(steps[2]), text.split(u'\n')[3]);
  }

  // Lines of the call log pick the presses that made them; a press that made none (a refused
  // input) is picked by no line.
  void selectedLinesPickTheirPresses()
  {
    TForm1 form;
    Click(form, "Button_DLLStart");
    Click(form, "Button_Set_VID_PID");
    Click(form, "Button_Get_VID_PID");
    // Three log lines: DllInit, then GetUsbVid and GetUsbPid from Get_VID_PID. Set_VID_PID with
    // empty fields makes none.
    QCOMPARE(CallLogCount(), 3);
    const auto buttons = [](const std::vector<RecordedPress> &presses) {
      QStringList names;
      for (const RecordedPress &press : presses)
        names << press.step.button;
      return names;
    };
    // Every press is recorded, including the one that made no log line.
    QCOMPARE(buttons(RecordedPresses()), QStringList({"DLLStart", "Set_VID_PID", "Get_VID_PID"}));
    QCOMPARE(buttons(PressesOfLines({2, 1})), QStringList({"Get_VID_PID"}));
    QCOMPARE(buttons(PressesOfLines({0, 2})), QStringList({"DLLStart", "Get_VID_PID"}));
  }
};

QTEST_MAIN(TstSequenceRun)
#include "tst_sequence_run.moc"
