#include "FakeBridge.h"
#include "WindowTestSupport.h"

class TstDacAdcTab : public QObject {
  Q_OBJECT

private slots:
};

QTEST_MAIN(TstDacAdcTab)
#include "tst_dac_adc_tab.moc"
