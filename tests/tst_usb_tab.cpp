/*
 * Test entry for the USB tab, built on the fake bridge and the window test helpers.
 */
#include "FakeBridge.h"
#include "WindowTestSupport.h"

class TstUsbTab : public QObject {
  Q_OBJECT

private slots:
};

QTEST_MAIN(TstUsbTab)
#include "tst_usb_tab.moc"
