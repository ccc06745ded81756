#include "FakeBridge.h"
#include "WindowTestSupport.h"

class TstPinValuesTab : public QObject {
  Q_OBJECT

private slots:
};

QTEST_MAIN(TstPinValuesTab)
#include "tst_pin_values_tab.moc"
