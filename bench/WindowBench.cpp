// The window's heaviest clicks, a simple one and tab switches, offscreen over the null
// bridge. Each is timed in the process's CPU time, so that Qt's painting threads count
// and other processes on the machine do not: bare (the handler's own work, the repaint
// that follows is untimed) and "painted" (the repaint included).
#include "BareWindow.h"
#include "NullBridge.h"
#include "Unit1.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <string>

namespace {

QWidget *Form = nullptr;
QWidget *Bare = nullptr;

TForm1 *Panel()
{
  return static_cast<TForm1 *>(Form);
}

template <typename Widget = QWidget> Widget *Child(QWidget *window, const char *name)
{
  auto *widget = window->findChild<Widget *>(QLatin1String(name));
  if (!widget)
    qFatal("no widget %s", name);
  return widget;
}

void Type(const char *field, const QString &text)
{
  Child<QLineEdit>(Form, field)->setText(text);
}

void ShowPage(QWidget *window, int index)
{
  Child<QTabWidget>(window, "PageControl1")->setCurrentIndex(index);
  QApplication::processEvents();
}

double CpuSeconds()
{
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec + now.tv_nsec * 1e-9;
}

template <typename Body> void Timed(benchmark::State &state, bool painted, Body &&body)
{
  for (auto _ : state) {
    const double start = CpuSeconds();
    body();
    if (painted)
      QApplication::processEvents();
    state.SetIterationTime(CpuSeconds() - start);
    if (!painted)
      QApplication::processEvents();
  }
}

struct Action {
  const char *name;
  int page;                      // the tab shown while it runs
  std::function<void()> prepare; // typed once, before the timing
  std::function<void()> run;
};

const Action Actions[] = {
    {"Button_Read_I2C_DataClick/1024", 7,
     [] {
       Type("Edit_Ri2c_Addr", "$50");
       Type("Edit_Receive_Length", "1024");
       Type("Edit_Rec_Bus_Speed", "100000");
     },
     [] { Panel()->Button_Read_I2C_DataClick(); }},
    {"Button_Write_I2C_DataClick/1024", 7,
     [] {
       Type("Edit_Wi2c_Addr", "$50");
       Type("Edit_Transm_Length", "1024");
       Type("Edit_Tr_Bus_Speed", "100000");
       auto *grid = Child<QTableWidget>(Form, "StringGrid_Sen_i2c_Data");
       for (int row = 1; row <= 1024; ++row)
         grid->setItem(row, 1, new QTableWidgetItem(QString::number(row & 0xFF)));
     },
     [] { Panel()->Button_Write_I2C_DataClick(); }},
    {"TabSheet9Show", 7, [] {}, [] { Panel()->TabSheet9Show(); }},
    {"Button_Get_GP_Pin_ConfigurationClick", 3, [] { Type("Edit_GPIO_WTG", "1"); },
     [] { Panel()->Button_Get_GP_Pin_ConfigurationClick(); }},
    // A simple click, through the button's signal and the guard.
    {"Button_Set_Dac_Value.click", 4,
     [] {
       Type("Edit_DACV_WTS", "1");
       Type("Edit_SDAC_Value", "$1F");
     },
     [] { Child<QPushButton>(Form, "Button_Set_Dac_Value")->click(); }},
};

void RunAction(benchmark::State &state, const Action &action, bool painted)
{
  ShowPage(Form, action.page);
  action.prepare();
  QApplication::processEvents();
  Timed(state, painted, action.run);
}

// The first showing of the I2C tab in a new window makes the send grid's numbered cells.
void FirstTabSheet9Show(benchmark::State &state)
{
  for (auto _ : state) {
    state.PauseTiming();
    TForm1 fresh;
    state.ResumeTiming();
    const double start = CpuSeconds();
    fresh.TabSheet9Show();
    state.SetIterationTime(CpuSeconds() - start);
  }
}

// One switch per iteration, from the first tab to the other and back by turns; switching
// to the panel's I2C tab also numbers its send grid.
void TabSwitch(benchmark::State &state, QWidget **window, int page, bool painted)
{
  auto *tabs = Child<QTabWidget>(*window, "PageControl1");
  ShowPage(*window, 0);
  int turn = 0;
  Timed(state, painted, [&] { tabs->setCurrentIndex((turn ^= 1) ? page : 0); });
}

} // namespace

int main(int argc, char **argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  NullBridge::Install();
  TForm1 form;
  form.show();
  Form = &form;
  const std::unique_ptr<QWidget> bare = BareWindow();
  bare->show();
  Bare = bare.get();

  for (bool painted : {false, true}) {
    const std::string suffix = painted ? "/painted" : "";
    for (const Action &action : Actions)
      benchmark::RegisterBenchmark((action.name + suffix).c_str(), RunAction, action, painted)
          ->UseManualTime();
    for (int page : {1, 7}) {
      const std::string pages = "/0-" + std::to_string(page) + suffix;
      benchmark::RegisterBenchmark(("TabSwitch" + pages).c_str(), TabSwitch, &Form, page, painted)
          ->UseManualTime();
      benchmark::RegisterBenchmark(("TabSwitch.bare-window" + pages).c_str(), TabSwitch, &Bare,
                                   page, painted)
          ->UseManualTime();
    }
  }
  benchmark::RegisterBenchmark("TabSheet9Show/first", FirstTabSheet9Show)->UseManualTime();

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
