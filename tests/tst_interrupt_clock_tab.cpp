/*
 * Test entry for the interrupt and clock tab, built on the fake bridge and the window test
 * helpers.
 */
#include "FakeBridge.h"
#include "WindowTestSupport.h"

class TstInterruptClockTab : public QObject {
  Q_OBJECT

private slots:
};

QTEST_MAIN(TstInterruptClockTab)
#include "tst_interrupt_clock_tab.moc"
