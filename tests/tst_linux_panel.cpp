// The panel's own window on the Linux library under a fake adapter (umockdev), bound to
// libbridge-linux.so as bridge-panel-linux binds it: start, VID and PID, an I2C read into
// the grid, a bus scan.
#include "Bridge.h"
#include "LinuxFakeAdapter.h"
#include "WindowTestSupport.h"

#include <QTableWidget>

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
    ExpectClickShows(
        form, "Button_Scan_I2C_Bus", {},
        {{"Edit_Scan_Found", "$50"}, {"Edit_Scan_Res1", "0"}, {"Edit_Scan_Res2", "OK"}});
    // The slave saw the probe as an SMBus quick write, as i2cdetect's.
    QCOMPARE(fake.Bus(), std::vector<BusMessage>({{fake::I2cNode, 0x50, false, true, {}}}));
    auto *map = Child<QTableWidget>(form, "StringGrid_Scan_Map");
    QCOMPARE(map->item(6, 1)->text(), QStringLiteral("50"));
    QCOMPARE(map->item(5, 9)->text(), QStringLiteral("--"));
  }
};

QTEST_MAIN(TstLinuxPanel)
#include "tst_linux_panel.moc"
