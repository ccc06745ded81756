// A full bus scan on the virtual chip, bound as the panel binds it: the layer routine alone
// (112 probes and the list), and the click until the map and list are shown, offscreen. Then
// how soon Escape stops a scan whose every probe takes 20 ms, as a failing library's did.
#include "Bridge.h"
#include "DeviceAccess.h"
#include "FormAccess.h"
#include "Unit1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTest>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

void ScanLayer(benchmark::State &state)
{
  QString found, code, status;
  I2C_Bus_Map map;
  for (auto _ : state) {
    Scan_I2C_Bus(QStringLiteral("100000"), found, map, code, status);
    benchmark::DoNotOptimize(found);
  }
  if (found != QStringLiteral("$48 $50") || code != QStringLiteral("0"))
    state.SkipWithError("the scan did not find the chip's two slaves");
}

void ShowScanTab(TForm1 &form)
{
  form.show();
  Child<QTabWidget>(form, "PageControl1")->setCurrentWidget(Child(form, "TabSheet9"));
  QApplication::processEvents();
}

// The thread's start, the probes, the progress shown and the answers painted.
void ScanClick(benchmark::State &state)
{
  TForm1 form;
  ShowScanTab(form);
  for (auto _ : state)
    ScanBus(form);
  if (Text(form, "Edit_Scan_Found") != QStringLiteral("$48 $50"))
    state.SkipWithError("the scan did not find the chip's two slaves");
}

int32_t BRIDGE_CALL SlowFailingProbe(uint8_t, uint8_t *, int32_t, int32_t)
{
  QThread::msleep(20);
  return -2;
}

// From the Escape key to the button's caption back and the answers shown, with the scan some
// way into its probes; manual time, the scan's start and first probes left out.
void EscapeStopsScan(benchmark::State &state)
{
  const BridgeTable bound = Bridge;
  Bridge.WriteI2cData = SlowFailingProbe;
  Bridge.ReadI2cData = SlowFailingProbe;
  TForm1 form;
  ShowScanTab(form);
  QApplication::setActiveWindow(&form);
  if (!QTest::qWaitForWindowActive(&form))
    state.SkipWithError("the window did not become active");
  auto *button = Child<QPushButton>(form, "Button_Scan_I2C_Bus");
  for (auto _ : state) {
    button->click();
    // Escape lands anywhere within a probe.
    QTest::qWait(60 + static_cast<int>(state.iterations() % 20));
    QElapsedTimer stopping;
    stopping.start();
    QTest::keyClick(&form, Qt::Key_Escape);
    WaitForScanEnd(button);
    state.SetIterationTime(static_cast<double>(stopping.nsecsElapsed()) / 1e9);
  }
  if (Text(form, "Edit_Scan_Res2") != QStringLiteral("Stopped"))
    state.SkipWithError("the scan did not stop");
  Bridge = bound;
}

} // namespace

int main(int argc, char **argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString failure = BindBridge(QStringLiteral(SIM_LIBRARY));
  if (!failure.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(failure));
    return 1;
  }
  Bridge.DllInit();
  benchmark::RegisterBenchmark("Scan_I2C_Bus", ScanLayer);
  benchmark::RegisterBenchmark("Button_Scan_I2C_BusClick", ScanClick);
  benchmark::RegisterBenchmark("Escape_stops_a_scan_of_20ms_probes", EscapeStopsScan)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(40);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
