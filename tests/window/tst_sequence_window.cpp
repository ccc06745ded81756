// Sequences from the call log window: the presses saved (all, or those of the selected lines)
// read back and pass the check; a file run on the virtual chip shows its progress, the values
// and answers in the fields and its calls in the log; a step that does not hold ends the run
// with what was expected and what came; Escape or the button again stops between steps.
#include "CallLog.h"
#include "FormButtons.h"
#include "Presses.h"
#include "SequenceButtons.h"
#include "SequenceCheck.h"
#include "SequenceRun.h"
#include "WindowTestSupport.h"

#include <QFileDialog>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

enum Column { Time, Caller, Call };

// The form's call log window, opened as the user opens it.
QWidget *OpenLog(TForm1 &form)
{
  form.findChild<QToolButton *>("Button_Call_Log")->click();
  for (QWidget *widget : QApplication::topLevelWidgets())
    if (widget->objectName() == QLatin1String("CallLogWindow") && widget->isVisible())
      return widget;
  return nullptr;
}

QString Progress(QWidget *window)
{
  return window->findChild<QLabel *>("CallLogSequenceProgress")->text();
}

QString RunCaption(QWidget *window)
{
  return window->findChild<QPushButton *>("CallLogRunSequence")->text();
}

QString WriteFile(const QTemporaryDir &folder, const QString &name, const QByteArray &text)
{
  const QString path = folder.filePath(name);
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(text);
  return path;
}

// The steps of a saved file, as lines, after the check against the form.
QStringList SavedSteps(TForm1 &form, const QString &path)
{
  std::vector<SequenceStep> steps;
  QString message;
  if (!LoadSequence(path, form.Buttons(), steps, message))
    return {message};
  QStringList lines;
  for (const SequenceStep &step : steps)
    lines << SequenceLine(step);
  return lines;
}

QStringList Callers()
{
  QStringList callers;
  for (qsizetype index = 0; index < CallLogCount(); ++index)
    callers << CallLogLine(index)[Caller];
  return callers;
}

// Runs the file from the window; the progress line and the run button's caption as each step
// began, then the line at the end.
QStringList RunFromWindow(QWidget *window, const QString &path)
{
  auto *sequences = window->findChild<SequenceButtons *>();
  sequences->RunFile(path);
  QStringList seen;
  QMetaObject::Connection started;
  if (sequences->Run())
    started = QObject::connect(sequences->Run(), &SequenceRun::StepStarted, window,
                               [&](int) { seen << Progress(window) + " | " + RunCaption(window); });
  const bool ended =
      QTest::qWaitFor([&] { return !sequences->Run() || !sequences->Run()->Running(); }, 20000);
  QObject::disconnect(started);
  seen << (ended ? QString() : QStringLiteral("still running: ")) + Progress(window) + " | " +
              RunCaption(window);
  return seen;
}

const char *const Caption = "Stop sequence (Esc)";

} // namespace

class TstSequenceWindow : public QObject {
  Q_OBJECT

private slots:
  void init()
  {
    FakeBridge::Install();
    BridgeOptional = {};
    LogBridgeCalls();
    ClearCallLog();
    ClearRecordedPresses();
  }
  void cleanup() { UnlogBridgeCalls(); }

  // Through the dialog, a name typed without an extension gets ".seq"; with lines selected,
  // only their presses are written; with no press, nothing.
  void savesThePressesAllOrSelected()
  {
    TForm1 form;
    Click(form, "Button_DLLStart");
    SetTexts(form, {{"Edit_New_VID", "04D8"}, {"Edit_New_PID", "DD"}});
    Click(form, "Button_Set_VID_PID");
    Click(form, "Button_Get_VID_PID");
    QWidget *window = OpenLog(form);
    QVERIFY(window);
    QTemporaryDir folder;
    QTimer::singleShot(0, window, [&folder] {
      auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      dialog->selectFile(folder.filePath("board"));
      QMetaObject::invokeMethod(dialog, "accept");
    });
    window->findChild<QPushButton *>("CallLogSaveSequence")->click();
    const QStringList all = {"Initialize / DLLStart expect 0 OK",
                             "USB / Set_VID_PID New_VID=04D8 New_PID=DD expect 0 OK",
                             "USB / Get_VID_PID expect 0"};
    QCOMPARE(SavedSteps(form, folder.filePath("board.seq")), all);
    QCOMPARE(Progress(window), "3 presses saved as \"" +
                                   QDir::toNativeSeparators(folder.filePath("board.seq")) + "\".");

    // The log's lines: DllInit, SetUsbVidPid, GetUsbVid, GetUsbPid.
    auto *sequences = window->findChild<SequenceButtons *>();
    auto *view = window->findChild<QTableView *>("CallLogView");
    QTRY_COMPARE(view->model()->rowCount(), 4);
    for (const int row : {3, 1})
      view->selectionModel()->select(view->model()->index(row, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QString reason;
    QVERIFY(sequences->SaveTo(folder.filePath("chosen.seq"), reason));
    QCOMPARE(SavedSteps(form, folder.filePath("chosen.seq")), all.mid(1));

    view->clearSelection();
    ClearRecordedPresses();
    QVERIFY(!sequences->SaveTo(folder.filePath("none.seq"), reason));
    QCOMPARE(reason, "no button has been pressed in this run");
    QVERIFY(!QFile::exists(folder.filePath("none.seq")));
  }

  // On the virtual chip, as if typed and pressed: the progress step by step, the values and
  // answers in the fields, the calls in the log under their buttons.
  void runShowsProgressFieldsAndLog()
  {
    BindVirtualChip();
    LogBridgeCalls();
    TForm1 form;
    QWidget *window = OpenLog(form);
    QTemporaryDir folder;
    const QString path = WriteFile(
        folder, "bring-up.seq",
        "Initialize / DLLStart expect 0 OK\n"
        "USB / Set_VID_PID New_VID=04D8 New_PID=00DD expect 0 OK\n"
        "wait 10 ms\n"
        "USB / Get_VID_PID expect 0\n"
        "I2C Operations / Write register Reg_Slave=$50 Register=$10 Reg_Bytes=\"$1F $2A\" "
        "expect 0 OK\n"
        "I2C Operations / Read register Register=$10 Reg_Count=2 expect 0 bytes $1F $2A\n");
    QCOMPARE(RunFromWindow(window, path),
             QStringList({QString("Step 1 of 6: Initialize / DLLStart | ") + Caption,
                          QString("Step 2 of 6: USB / Set_VID_PID | ") + Caption,
                          QString("Step 3 of 6: wait 10 ms | ") + Caption,
                          QString("Step 4 of 6: USB / Get_VID_PID | ") + Caption,
                          QString("Step 5 of 6: I2C Operations / Write register | ") + Caption,
                          QString("Step 6 of 6: I2C Operations / Read register | ") + Caption,
                          "All 6 steps held. | Run sequence…"}));
    CompareAll(form, {{"Edit_New_VID", "04D8"},
                      {"Edit_VIDPID_Result2", "OK"},
                      {"Edit_VID", "04D8"},
                      {"Edit_PID", "00DD"},
                      {"Edit_Reg_Bytes", "$1F $2A"},
                      {"Edit_Reg_Re_Res1", "0"}});
    auto *read = Child<QTableWidget>(form, "StringGrid_Rec_i2c_Data");
    QCOMPARE(read->item(1, 1)->text(), "31");
    QCOMPARE(Child<QTabWidget>(form, "PageControl1")->currentWidget(), Child(form, "TabSheet9"));
    QCOMPARE(Callers(),
             QStringList({"Initialize / DLLStart", "USB / Set_VID_PID", "USB / Get_VID_PID",
                          "USB / Get_VID_PID", "I2C Operations / Write register",
                          "I2C Operations / Read register"}));
    auto *view = window->findChild<QTableView *>("CallLogView");
    QTRY_COMPARE(view->model()->rowCount(), 6);
    QCOMPARE(view->model()->index(1, Call).data().toString(), "SetUsbVidPid(1240, 221)");
  }

  // The run ends at the first step that does not hold, saying what was expected and what came,
  // with no box; a file the check refuses says where, and nothing is sent.
  void aRunThatDoesNotHoldSaysWhy_data()
  {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("progress");
    QTest::addColumn<QStringList>("callers");
    QTest::newRow("changed expectation")
        << QByteArray("Initialize / DLLStart expect 0 OK\n"
                      "USB / Set_VID_PID New_VID=04D8 New_PID=00DD expect 0 FAIL\n"
                      "USB / Get_VID_PID expect 0\n")
        << "Step 2 of 3 failed (line 2), USB / Set_VID_PID: expected \"FAIL\", got \"OK\""
        << QStringList({"Initialize / DLLStart", "USB / Set_VID_PID"});
    QTest::newRow("refused file") << QByteArray("Initialize / DLLStart\nUSB / Set_VID\n")
                                  << "Not run: %1:2:7: no button \"Set_VID\" on the tab \"USB\""
                                  << QStringList();
  }

  void aRunThatDoesNotHoldSaysWhy()
  {
    QFETCH(QByteArray, text);
    QFETCH(QString, progress);
    QFETCH(QStringList, callers);
    BindVirtualChip();
    LogBridgeCalls();
    TForm1 form;
    QWidget *window = OpenLog(form);
    QTemporaryDir folder;
    const QString path = WriteFile(folder, "board.seq", text);
    QCOMPARE(RunFromWindow(window, path).constLast(),
             progress.replace("%1", QDir::toNativeSeparators(path)) + " | Run sequence…");
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(Callers(), callers);
  }

  void stopsBetweenSteps_data()
  {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow("the button again") << false;
  }

  void stopsBetweenSteps()
  {
    QFETCH(bool, escape);
    TForm1 form;
    QWidget *window = OpenLog(form);
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTemporaryDir folder;
    auto *sequences = window->findChild<SequenceButtons *>();
    sequences->RunFile(
        WriteFile(folder, "long.seq", "Initialize / DLLStart\nwait 10 s\nUSB / Get_VID_PID\n"));
    QTRY_COMPARE(Progress(window), "Step 2 of 3: wait 10000 ms");
    if (escape)
      QTest::keyClick(window->findChild<QTableView *>("CallLogView"), Qt::Key_Escape);
    else
      window->findChild<QPushButton *>("CallLogRunSequence")->click();
    QTRY_VERIFY(!sequences->Run()->Running());
    QCOMPARE(Progress(window), "Stopped: 1 of 3 steps done.");
    QCOMPARE(RunCaption(window), "Run sequence…");
    QVERIFY(window->isVisible());
    QVERIFY(FakeBridge::CallsOf("GetUsbVid").empty());
    // Once the run has ended, Escape closes the window again.
    QTest::keyClick(window->findChild<QTableView *>("CallLogView"), Qt::Key_Escape);
    QTRY_VERIFY(!window->isVisible());
  }
};

QTEST_MAIN(TstSequenceWindow)
#include "tst_sequence_window.moc"
