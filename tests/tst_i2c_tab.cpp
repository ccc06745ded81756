/*
 * Test entry for the I2C tab, built on the fake bridge and the window test helpers.
 */
#include "FakeBridge.h"
#include "WindowTestSupport.h"

class TstI2cTab : public QObject {
  Q_OBJECT

private slots:
};

QTEST_MAIN(TstI2cTab)
#include "tst_i2c_tab.moc"
