// The path from a USB device event to the Initialize tab's counter, through the real start-up
// hook and the real libudev monitor. Runs under umockdev-wrapper: the testbed's uevents reach
// the monitor in this process.
#include <umockdev.h> // before Qt, whose "signals" keyword GLib's headers use as a name

#include "PanelStart.h"
#include "WindowTestSupport.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <functional>

namespace {

UMockdevTestbed *testbed = nullptr;
QString usbDevice, otherDevice;

// Runs the scenario inside the panel's own start (the library bound, the window and the
// device monitor made, the event loop running), then ends the panel.
void InPanel(const std::function<void(TForm1 &, QLineEdit &)> &scenario)
{
  QTimer::singleShot(0, [&scenario] {
    for (QWidget *widget : QApplication::topLevelWidgets())
      if (auto *form = qobject_cast<TForm1 *>(widget))
        scenario(*form, *Child<QLineEdit>(*form, "Edit1"));
    QCoreApplication::quit();
  });
  auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
  QCOMPARE(StartPanel(*app, QStringLiteral(SIM_LIBRARY)), 0);
}

void Send(const QString &device, const char *action)
{
  umockdev_testbed_uevent(testbed, qPrintable(device), action);
}

} // namespace

class TstDeviceMonitor : public QObject {
  Q_OBJECT

private slots:
  void initTestCase()
  {
    QVERIFY2(qEnvironmentVariable("LD_PRELOAD").contains(QLatin1String("umockdev")),
             "run under umockdev-wrapper");
    testbed = umockdev_testbed_new();
    usbDevice = QString::fromUtf8(umockdev_testbed_add_device(
        testbed, "usb", "1-1", nullptr, "idVendor", "1209\n", "idProduct", "0001\n", nullptr,
        "DEVTYPE", "usb_device", nullptr));
    otherDevice = QString::fromUtf8(umockdev_testbed_add_device(
        testbed, "i2c-dev", "i2c-0", nullptr, "name", "adapter\n", nullptr, nullptr));
    QVERIFY(!usbDevice.isEmpty() && !otherDevice.isEmpty());
  }

  void cleanupTestCase() { g_clear_object(&testbed); }

  void init() { USBMessageCount = 0; }

  void onlyUsbAddAndRemoveCount_data()
  {
    QTest::addColumn<bool>("usb");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("counts");
    QTest::newRow("usb add") << true << "add" << true;
    QTest::newRow("usb remove") << true << "remove" << true;
    QTest::newRow("usb change") << true << "change" << false;
    QTest::newRow("usb bind") << true << "bind" << false;
    QTest::newRow("other subsystem add") << false << "add" << false;
    QTest::newRow("other subsystem remove") << false << "remove" << false;
  }

  void onlyUsbAddAndRemoveCount()
  {
    QFETCH(bool, usb);
    QFETCH(QString, action);
    QFETCH(bool, counts);
    InPanel([&](TForm1 &, QLineEdit &counter) {
      // Events arrive in order: once the USB add sent after it has counted, the event under
      // test has been read.
      Send(usb ? usbDevice : otherDevice, qPrintable(action));
      Send(usbDevice, "add");
      const QString expected = counts ? QStringLiteral("2") : QStringLiteral("1");
      QTRY_COMPARE(counter.text(), expected);
      QTest::qWait(50);
      QCOMPARE(counter.text(), expected);
    });
  }

  void counterWrapsFromNineToOne()
  {
    InPanel([](TForm1 &, QLineEdit &counter) {
      QSignalSpy shown(&counter, &QLineEdit::textChanged);
      for (int i = 0; i < 10; ++i) {
        Send(usbDevice, i % 2 ? "remove" : "add");
        QTRY_COMPARE(shown.count(), i + 1);
      }
      QStringList texts;
      for (const QList<QVariant> &signal : shown)
        texts << signal.at(0).toString();
      QCOMPARE(texts, QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "1"}));
    });
  }

  // A stream as fast as the testbed's socket allows (it holds about ten events): all are
  // counted. The longest the event loop was held between two turns is written out.
  void pacedStreamIsCountedWhileTheLoopTurns()
  {
    InPanel([](TForm1 &, QLineEdit &counter) {
      const int events = 3000;
      QSignalSpy shown(&counter, &QLineEdit::textChanged);
      int sent = 0;
      qint64 longest = 0;
      QElapsedTimer sinceTurn;
      QTimer turn;
      QObject::connect(&turn, &QTimer::timeout, [&, events] {
        longest = std::max(longest, sinceTurn.nsecsElapsed());
        sinceTurn.start();
        while (sent < events && sent - shown.count() < 8)
          Send(usbDevice, sent++ % 2 ? "remove" : "add");
      });
      sinceTurn.start();
      turn.start(0);
      QTRY_COMPARE_WITH_TIMEOUT(shown.count(), events, 120000);
      turn.stop();
      QCOMPARE(counter.text(), QString::number((events - 1) % 9 + 1));
      qInfo("%d events counted; the longest the event loop was held: %.2f ms", events,
            longest / 1e6);
    });
  }
};

QTEST_MAIN(TstDeviceMonitor)
#include "tst_device_monitor.moc"
