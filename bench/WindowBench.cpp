// The window's heaviest clicks, a simple one and tab switches, offscreen over the null
// bridge. Each is timed in the process's CPU time, so that Qt's painting threads count
// and other processes on the machine do not: bare (the handler's own work; the repaint
// that follows is untimed) and "painted" (each action's repaint included).
#include "BareWindow.h"
#include "FormAccess.h"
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

TForm1 *Form = nullptr;
// Found once: a lookup by name would cost more than the click.
QPushButton *SimpleButton = nullptr;
QLineEdit *Toggled = nullptr;

// Types the accepted text and "G" by turns.
void Toggle(const char *accepted)
{
  static bool refuse = false;
  refuse = !refuse;
  Toggled->setText(QLatin1String(refuse ? "G" : accepted));
}

void ShowPage(QWidget *window, int index)
{
  Child<QTabWidget>(*window, "PageControl1")->setCurrentIndex(index);
  QApplication::processEvents();
}

double CpuSeconds()
{
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec + now.tv_nsec * 1e-9;
}

// Reading the process CPU clock costs about 1.5 us on this kind of machine, so each timing
// covers a batch of actions and reports the time of one.
constexpr int Batch = 16;

template <typename Body> void Timed(benchmark::State &state, bool painted, Body &&body)
{
  for (auto _ : state) {
    const double start = CpuSeconds();
    for (int i = 0; i < Batch; ++i) {
      body();
      if (painted)
        QApplication::processEvents();
    }
    state.SetIterationTime((CpuSeconds() - start) / Batch);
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
       SetText(*Form, "Edit_Ri2c_Addr", "$50");
       SetText(*Form, "Edit_Receive_Length", "1024");
       SetText(*Form, "Edit_Rec_Bus_Speed", "100000");
     },
     [] { Form->Button_Read_I2C_DataClick(); }},
    {"Button_Write_I2C_DataClick/1024", 7,
     [] {
       SetText(*Form, "Edit_Wi2c_Addr", "$50");
       SetText(*Form, "Edit_Transm_Length", "1024");
       SetText(*Form, "Edit_Tr_Bus_Speed", "100000");
       auto *grid = Child<QTableWidget>(*Form, "StringGrid_Sen_i2c_Data");
       for (int row = 1; row <= 1024; ++row)
         grid->setItem(row, 1, new QTableWidgetItem(QString::number(row & 0xFF)));
     },
     [] { Form->Button_Write_I2C_DataClick(); }},
    {"TabSheet9Show", 7, [] {}, [] { Form->TabSheet9Show(); }},
    // The small clicks get an input that is accepted and refused by turns, so that each click
    // rewrites its answers ("0" and "OK", then "-66" and "NoHEX" with the pins' fields
    // emptied); the typing is part of the timed action.
    {"Button_Get_GP_Pin_ConfigurationClick", 3,
     [] { Toggled = Child<QLineEdit>(*Form, "Edit_GPIO_WTG"); },
     [] {
       Toggle("1");
       Form->Button_Get_GP_Pin_ConfigurationClick();
     }},
    // A simple click, through the button's signal and the guard.
    {"Button_Set_Dac_Value.click", 4,
     [] {
       SetText(*Form, "Edit_DACV_WTS", "1");
       Toggled = Child<QLineEdit>(*Form, "Edit_SDAC_Value");
       SimpleButton = Child<QPushButton>(*Form, "Button_Set_Dac_Value");
     },
     [] {
       Toggle("$1F");
       SimpleButton->click();
     }},
};

void RunAction(benchmark::State &state, const Action &action, bool painted)
{
  ShowPage(Form, action.page);
  action.prepare();
  QApplication::processEvents();
  Timed(state, painted, action.run);
}

// The first switch to the I2C tab in a new window, which makes the send grid's numbered
// cells.
void FirstSwitchToI2c(benchmark::State &state, bool painted)
{
  for (auto _ : state) {
    TForm1 fresh;
    fresh.show();
    QApplication::processEvents();
    auto *tabs = Child<QTabWidget>(fresh, "PageControl1");
    const double start = CpuSeconds();
    tabs->setCurrentIndex(7);
    if (painted)
      QApplication::processEvents();
    state.SetIterationTime(CpuSeconds() - start);
  }
}

// From the first tab to the other and back by turns; switching to the panel's I2C tab also
// renumbers its send grid.
void TabSwitch(benchmark::State &state, QWidget *window, int page, bool painted)
{
  auto *tabs = Child<QTabWidget>(*window, "PageControl1");
  ShowPage(window, 0);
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

  for (bool painted : {false, true}) {
    const std::string suffix = painted ? "/painted" : "";
    for (const Action &action : Actions)
      benchmark::RegisterBenchmark((action.name + suffix).c_str(), RunAction, action, painted)
          ->UseManualTime();
    for (int page : {1, 7}) {
      const std::string pages = "/0-" + std::to_string(page) + suffix;
      benchmark::RegisterBenchmark(("TabSwitch" + pages).c_str(), TabSwitch, Form, page, painted)
          ->UseManualTime();
      benchmark::RegisterBenchmark(("TabSwitch.bare-window" + pages).c_str(), TabSwitch, bare.get(),
                                   page, painted)
          ->UseManualTime();
    }
    // A new window each time: slow to set up, so fewer runs.
    benchmark::RegisterBenchmark(("TabSwitch/0-7/first" + suffix).c_str(), FirstSwitchToI2c,
                                 painted)
        ->UseManualTime()
        ->Iterations(40);
  }

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
