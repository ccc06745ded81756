// A full bus scan on the virtual chip, bound as the panel binds it: the layer routine alone
// (112 probes and the list), and the click with the map and list shown, offscreen.
#include "Bridge.h"
#include "DeviceAccess.h"
#include "FormAccess.h"
#include "Unit1.h"

#include <QApplication>
#include <QTabWidget>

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

void ScanClick(benchmark::State &state, bool painted)
{
  TForm1 form;
  form.show();
  Child<QTabWidget>(form, "PageControl1")->setCurrentWidget(Child(form, "TabSheet9"));
  QApplication::processEvents();
  auto *button = Child<QPushButton>(form, "Button_Scan_I2C_Bus");
  for (auto _ : state) {
    button->click();
    if (painted)
      QApplication::processEvents();
  }
  if (Text(form, "Edit_Scan_Found") != QStringLiteral("$48 $50"))
    state.SkipWithError("the scan did not find the chip's two slaves");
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
  benchmark::RegisterBenchmark("Button_Scan_I2C_BusClick", ScanClick, false);
  benchmark::RegisterBenchmark("Button_Scan_I2C_BusClick/painted", ScanClick, true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
