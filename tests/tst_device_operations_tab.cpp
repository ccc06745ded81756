#include "FakeBridge.h"
#include "WindowTestSupport.h"

class TstDeviceOperationsTab : public QObject {
  Q_OBJECT

private slots:
};

QTEST_MAIN(TstDeviceOperationsTab)
#include "tst_device_operations_tab.moc"
