#include "FakeBridge.h"
#include "WindowTestSupport.h"

class TstGpioTab : public QObject {
  Q_OBJECT

private slots:
};

QTEST_MAIN(TstGpioTab)
#include "tst_gpio_tab.moc"
