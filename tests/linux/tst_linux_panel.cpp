// The panel's own window on the Linux library under a fake adapter (umockdev), bound to
// libbridge-linux.so as bridge-panel-linux binds it: start, VID and PID, an I2C read into
// the grid, a bus scan, a sequence; and the Initialize tab's explanation when the start finds no
// adapter, several, or one the user may not open.
#include "Bridge.h"
#include "FormButtons.h"
#include "LinuxFakeAdapter.h"
#include "SequenceCheck.h"
#include "SequenceRun.h"
#include "WindowTestSupport.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryFile>

#include <filesystem>
#include <functional>

#include <sys/fsuid.h>
#include <sys/stat.h>

namespace {

QString Explanation(TForm1 &form)
{
  return Child<QPlainTextEdit>(form, "Memo_Adapter_Report")->toPlainText();
}

void ExpectSaid(TForm1 &form, const QStringList &texts)
{
  const QString shown = Explanation(form);
  for (const QString &text : texts)
    QVERIFY2(shown.contains(text), qPrintable(shown + "\n--- lacks: " + text));
}

QString ConfigText()
{
  QFile file(qEnvironmentVariable("XDG_CONFIG_HOME") + "/bridge-panel/linux-bridge.conf");
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Runs `work` with the file rights of user nobody in this thread only (the file-system user
// is per thread; the fake answers on its own thread as root). The testbed is opened to all,
// as /sys and /dev are, and umockdev's sockets to every user.
void AsNobody(LinuxFakeAdapter &fake, const std::function<void()> &work)
{
  const std::string root = fake.Root();
  chmod(root.c_str(), 0755);
  for (const auto &entry : std::filesystem::recursive_directory_iterator(root + "/ioctl"))
    chmod(entry.path().c_str(), 0777);
  chmod((root + "/ioctl").c_str(), 0755);
  setfsuid(65534);
  if (setfsuid(65534) == 65534)
    work();
  else
    QFAIL("the file-system user stayed root");
  setfsuid(0);
  chmod(root.c_str(), 0700);
}

} // namespace

class TstLinuxPanel : public QObject {
  Q_OBJECT

private slots:
  void startVidPidAndAnI2cReadOnTheFakeAdapter()
  {
    LinuxFakeAdapter fake;
    fake.AddStandardAdapter();
    QCOMPARE(BindBridge(QStringLiteral(LINUX_LIBRARY)), QString());
    TForm1 form;
    ExpectClickShows(form, "Button_DLLStart", {},
                     {{"EditDLLStartNum", "OK"}, {"EditDLLStartStatus", "0"}});
    ExpectClickShows(form, "Button_Get_VID_PID", {},
                     {{"Edit_VID", "1209"}, {"Edit_PID", "0001"}, {"Edit_Res_VID_PID", "0"}});

    // Point the memory at 0x10, then read three bytes from there.
    Child<QTabWidget>(form, "PageControl1")->setCurrentWidget(Child(form, "TabSheet9"));
    auto *send = Child<QTableWidget>(form, "StringGrid_Sen_i2c_Data");
    send->setItem(1, 1, new QTableWidgetItem(QStringLiteral("$10")));
    ExpectClickShows(
        form, "Button_Write_I2C_Data",
        {{"Edit_Wi2c_Addr", "$50"}, {"Edit_Transm_Length", "1"}, {"Edit_Tr_Bus_Speed", "100000"}},
        {{"Edit_i2C_Wr_Res1", "0"}});
    ExpectClickShows(
        form, "Button_Read_I2C_Data",
        {{"Edit_Ri2c_Addr", "$50"}, {"Edit_Receive_Length", "3"}, {"Edit_Rec_Bus_Speed", "100000"}},
        {{"Edit_i2C_Re_Res1", "0"}, {"Edit_i2C_Re_Res2", "OK"}});
    auto *received = Child<QTableWidget>(form, "StringGrid_Rec_i2c_Data");
    QCOMPARE(received->rowCount(), 4);
    QStringList shown;
    for (int row = 1; row < received->rowCount(); ++row)
      shown << received->item(row, 1)->text();
    QCOMPARE(shown, QStringList({"16", "17", "18"}));
    const auto bus = fake.Bus();
    QVERIFY(!bus.empty());
    QCOMPARE(bus.back(), (BusMessage{fake::I2cNode, 0x50, true, false, {16, 17, 18}}));
    QCOMPARE(form.windowTitle(), QStringLiteral("Form1 - i2c-7 Fake USB-I2C adapter"));
  }

  void noAdapterIsExplained()
  {
    LinuxFakeAdapter fake;
    QCOMPARE(BindBridge(QStringLiteral(LINUX_LIBRARY)), QString());
    TForm1 form;
    ExpectClickShows(form, "Button_DLLStart", {},
                     {{"EditDLLStartNum", "FAIL"}, {"EditDLLStartStatus", "-7"}});
    ExpectSaid(form, {"DLLStart answered -7", "No I2C adapter was found", "BRIDGE_I2C",
                      "BRIDGE_USB", "/bridge-panel/linux-bridge.conf"});
    QVERIFY(!Child(form, "Grid_Adapters")->isVisibleTo(&form));
    QCOMPARE(form.windowTitle(), QStringLiteral("Form1"));
  }

  // Chosen in the window for this run: the library answers 0 and nothing is written; stored
  // only when asked, and read at the next start.
  void twoAdaptersOneChosenInTheWindow()
  {
    LinuxFakeAdapter fake;
    FakeUsbIdentity second;
    second.pid = "0002";
    second.serial = "B2";
    fake.AddI2cAdapter(7, "First adapter", fake.AddUsbDevice("1-1", {}));
    fake.AddI2cAdapter(8, "Second adapter", fake.AddUsbDevice("1-2", second));
    QCOMPARE(BindBridge(QStringLiteral(LINUX_LIBRARY)), QString());
    TForm1 form;
    ExpectClickShows(form, "Button_DLLStart", {},
                     {{"EditDLLStartNum", "FAIL"}, {"EditDLLStartStatus", "-7"}});
    ExpectSaid(form, {"Several I2C adapters were found"});
    auto *grid = Child<QTableWidget>(form, "Grid_Adapters");
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("Second adapter"));
    QCOMPARE(grid->item(1, 2)->text(), QStringLiteral("1209:0002"));
    QCOMPARE(grid->item(1, 3)->text(), QStringLiteral("B2"));

    grid->selectRow(1);
    ExpectClickShows(form, "Button_Use_Adapter", {},
                     {{"EditDLLStartNum", "OK"}, {"EditDLLStartStatus", "0"}});
    QCOMPARE(form.windowTitle(), QStringLiteral("Form1 - i2c-8 Second adapter"));
    ExpectClickShows(form, "Button_Get_VID_PID", {},
                     {{"Edit_VID", "1209"}, {"Edit_PID", "0002"}, {"Edit_Res_VID_PID", "0"}});
    QCOMPARE(ConfigText(), QString());

    Click(form, "Button_Save_Adapter");
    QCOMPARE(ConfigText(), QStringLiteral("BRIDGE_USB=1209:0002:B2\n"));
    // As at the next run, which starts without this run's choice.
    BridgeOptional.BridgeChooseAdapter(nullptr, nullptr);
    Click(form, "Button_DLLStart");
    QCOMPARE(form.windowTitle(), QStringLiteral("Form1 - i2c-8 Second adapter"));
    ExpectSaid(form, {"BRIDGE_USB=1209:0002:B2 (file)"});
  }

  // Two adapters whose serials differ by trailing spaces alone: the one saved in the window is
  // the one chosen at the next start.
  void aPaddedSerialSavedInTheWindowChoosesItsAdapterAgain()
  {
    LinuxFakeAdapter fake;
    FakeUsbIdentity padded, plain;
    padded.serial = "PAD01  ";
    plain.serial = "PAD01";
    fake.AddI2cAdapter(7, "Plain", fake.AddUsbDevice("1-1", plain));
    fake.AddI2cAdapter(8, "Padded", fake.AddUsbDevice("1-2", padded));
    QCOMPARE(BindBridge(QStringLiteral(LINUX_LIBRARY)), QString());
    TForm1 form;
    Click(form, "Button_DLLStart");
    auto *grid = Child<QTableWidget>(form, "Grid_Adapters");
    for (int row = 0; row < grid->rowCount(); ++row)
      if (grid->item(row, 0)->text() == QLatin1String("8"))
        grid->selectRow(row);
    QCOMPARE(grid->item(grid->currentRow(), 3)->text(), QStringLiteral("PAD01  "));
    Click(form, "Button_Save_Adapter");
    QCOMPARE(Child<QLabel>(form, "Label_Save_Result")->text(),
             "Saved BRIDGE_USB=1209:0001:PAD01   in " + qEnvironmentVariable("XDG_CONFIG_HOME") +
                 "/bridge-panel/linux-bridge.conf.");
    Click(form, "Button_DLLStart");
    QCOMPARE(form.windowTitle(), QStringLiteral("Form1 - i2c-8 Padded"));
  }

  // The window names the file the library reads and writes, or why there is none, and says
  // why a save failed. <home> and <xdg> stand for the test's folders.
  void theFileNamedIsTheLibrarys_data()
  {
    QTest::addColumn<QByteArray>("xdg"); // null: the fake's own
    QTest::addColumn<bool>("home");
    QTest::addColumn<bool>("fifo");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("label");
    const QString none = "XDG_CONFIG_HOME \"rel\" is not an absolute path and HOME is not set";
    QTest::newRow("relative XDG_CONFIG_HOME")
        << QByteArray("rel") << true << false
        << "from the environment or from <home>/.config/bridge-panel/linux-bridge.conf. "
        << "Saved BRIDGE_USB=1209:0001:FAKE0001 in <home>/.config/bridge-panel/linux-bridge.conf.";
    QTest::newRow("HOME unset")
        << QByteArray("rel") << false << false
        << "from the environment only (the library reads no configuration file: " + none + ")."
        << "Not saved (-2): there is no configuration file: " + none + ".";
    QTest::newRow("FIFO") << QByteArray() << true << true
                          << "<xdg>/bridge-panel/linux-bridge.conf is ignored: it is not a "
                             "regular file"
                          << "Not saved (-2): <xdg>/bridge-panel/linux-bridge.conf cannot be "
                             "rewritten: it is not a regular file.";
  }

  void theFileNamedIsTheLibrarys()
  {
    QFETCH(QByteArray, xdg);
    QFETCH(bool, home);
    QFETCH(bool, fifo);
    QFETCH(QString, said);
    QFETCH(QString, label);
    LinuxFakeAdapter fake;
    FakeUsbIdentity second;
    second.pid = "0002";
    fake.AddI2cAdapter(7, "First adapter", fake.AddUsbDevice("1-1", {}));
    fake.AddI2cAdapter(8, "Second adapter", fake.AddUsbDevice("1-2", second));
    const QString homeFolder = QString::fromStdString(fake.Root()) + "/home";
    const QString xdgFolder = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QByteArray oldHome = qgetenv("HOME");
    const auto restore = qScopeGuard(
        [&oldHome] { oldHome.isNull() ? qunsetenv("HOME") : qputenv("HOME", oldHome); });
    home ? qputenv("HOME", homeFolder.toUtf8()) : qunsetenv("HOME");
    if (!xdg.isNull())
      qputenv("XDG_CONFIG_HOME", xdg);
    if (fifo) {
      QDir().mkpath(xdgFolder + "/bridge-panel");
      QCOMPARE(mkfifo(qPrintable(xdgFolder + "/bridge-panel/linux-bridge.conf"), 0600), 0);
    }
    for (QString *text : {&said, &label})
      text->replace("<home>", homeFolder).replace("<xdg>", xdgFolder);
    QCOMPARE(BindBridge(QStringLiteral(LINUX_LIBRARY)), QString());
    TForm1 form;
    ExpectClickShows(form, "Button_DLLStart", {}, {{"EditDLLStartStatus", "-7"}});
    ExpectSaid(form, {said});
    Child<QTableWidget>(form, "Grid_Adapters")->selectRow(0);
    Click(form, "Button_Save_Adapter");
    QCOMPARE(Child<QLabel>(form, "Label_Save_Result")->text(), label);
    QVERIFY(!QDir(QStringLiteral("rel")).exists());
  }

  // A report of megabytes (a note for each of 32768 lines that are not KEY=VALUE) arrives whole.
  void aBigReportArrivesWhole()
  {
    LinuxFakeAdapter fake;
    fake.AddStandardAdapter();
    const QString file =
        qEnvironmentVariable("XDG_CONFIG_HOME") + "/bridge-panel/linux-bridge.conf";
    QDir().mkpath(qEnvironmentVariable("XDG_CONFIG_HOME") + "/bridge-panel");
    QFile config(file);
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(QByteArray("x\n").repeated(32768));
    config.close();
    QCOMPARE(BindBridge(QStringLiteral(LINUX_LIBRARY)), QString());
    TForm1 form;
    ExpectClickShows(form, "Button_DLLStart", {}, {{"EditDLLStartStatus", "0"}});
    QVERIFY(Explanation(form).size() > (1 << 20));
    QVERIFY(Explanation(form).endsWith("line 32768 of " + file + " is not KEY=VALUE; ignored"));
  }

  void deniedNodeIsExplained()
  {
    LinuxFakeAdapter fake;
    fake.AddStandardAdapter();
    chmod((fake.Root() + fake::I2cNode).c_str(), 0600);
    QCOMPARE(BindBridge(QStringLiteral(LINUX_LIBRARY)), QString());
    TForm1 form;
    AsNobody(fake, [&form] { Click(form, "Button_DLLStart"); });
    CompareAll(form, {{"EditDLLStartNum", "FAIL"}, {"EditDLLStartStatus", "-8"}});
    ExpectSaid(form, {"DLLStart answered -8", "/dev/i2c-7 belongs to group root (mode 0600)",
                      "i2c-tools' udev rule gives /dev/i2c-* to group i2c",
                      "sudo usermod -aG i2c $USER"});
    QCOMPARE(form.windowTitle(), QStringLiteral("Form1"));
  }

  // The fake bus holds its memory slave alone; every other address goes unanswered.
  void scanFindsWhatTheFakeBusHolds()
  {
    LinuxFakeAdapter fake;
    fake.AddStandardAdapter();
    QCOMPARE(BindBridge(QStringLiteral(LINUX_LIBRARY)), QString());
    TForm1 form;
    ExpectClickShows(form, "Button_DLLStart", {}, {{"EditDLLStartStatus", "0"}});
    fake.ClearBus();
    ScanBus(form);
    CompareAll(form,
               {{"Edit_Scan_Found", "$50"}, {"Edit_Scan_Res1", "0"}, {"Edit_Scan_Res2", "OK"}});
    // The memory saw a read of one byte, as i2cdetect's probe there, and no write.
    const std::vector<BusMessage> bus = fake.Bus();
    QCOMPARE(bus.size(), size_t(1));
    QCOMPARE(bus[0].address, 0x50);
    QVERIFY(bus[0].read && !bus[0].quick);
    QCOMPARE(bus[0].bytes.size(), size_t(1));
    auto *map = Child<QTableWidget>(form, "StringGrid_Scan_Map");
    QCOMPARE(map->item(6, 1)->text(), QStringLiteral("50"));
    QCOMPARE(map->item(5, 9)->text(), QStringLiteral("--"));
  }

  // A sequence run as --run runs it, on the library bound as bridge-panel-linux binds it: the
  // memory at $50 pointed at $10 and read, also as a register, and the scan.
  void aSequenceRunsOnTheFakeAdapter()
  {
    LinuxFakeAdapter fake;
    fake.AddStandardAdapter();
    QCOMPARE(BindBridge(QStringLiteral(LINUX_LIBRARY)), QString());
    TForm1 form;
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write("Initialize / DLLStart expect 0 OK\n"
               "USB / Get_VID_PID expect 0\n"
               "I2C Operations / Write_I2C_Data Wi2c_Addr=$50 Transm_Length=1 "
               "Tr_Bus_Speed=100000 Sen_i2c_Data=$10 expect 0 OK\n"
               "I2C Operations / Read_I2C_Data Ri2c_Addr=$50 Receive_Length=3 "
               "Rec_Bus_Speed=100000 expect 0 OK bytes 16 17 18\n"
               "I2C Operations / Read register Reg_Slave=$50 Register=$20 Reg_Count=2 "
               "expect 0 bytes $20 $21\n"
               "I2C Operations / Scan_I2C_Bus expect 0 OK\n");
    file.close();
    std::vector<SequenceStep> steps;
    QString message;
    QVERIFY2(LoadSequence(file.fileName(), form.Buttons(), steps, message), qPrintable(message));
    SequenceRun run(form, steps);
    QStringList failures;
    connect(&run, &SequenceRun::StepEnded, this,
            [&failures](int index, const StepOutcome &outcome) {
              if (!outcome.held)
                failures << QString::number(index + 1) + QStringLiteral(": ") + outcome.failure;
            });
    QEventLoop loop;
    connect(&run, &SequenceRun::Finished, &loop, &QEventLoop::quit);
    run.Start();
    loop.exec();
    QCOMPARE(failures, QStringList());
    QCOMPARE(run.FailedStep(), -1);
    QCOMPARE(Text(form, "Edit_Scan_Found"), QStringLiteral("$50"));
  }
};

QTEST_MAIN(TstLinuxPanel)
#include "tst_linux_panel.moc"
