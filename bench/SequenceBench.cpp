// Sequence steps per second without a window, on the virtual chip bound as the panel binds it
// and with the call log's wrappers in, as --run runs them: the form never shown, each step's
// inputs set, the button clicked, the answer compared, the next step after a turn of the event
// loop. A press that holds and one whose register read is compared under a mask, and the test
// suite's bring-up file, whose bus scan is most of its time.
#include "Bridge.h"
#include "CallLog.h"
#include "FormButtons.h"
#include "SequenceCheck.h"
#include "SequenceRun.h"
#include "Unit1.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

TForm1 *Form = nullptr;

std::vector<SequenceStep> Load(const QByteArray &text)
{
  QTemporaryFile file;
  file.open();
  file.write(text);
  file.close();
  std::vector<SequenceStep> steps;
  QString message;
  if (!LoadSequence(file.fileName(), Form->Buttons(), steps, message))
    qFatal("%s", qPrintable(message));
  return steps;
}

// One run of the steps a time; items are steps.
void Run(benchmark::State &state, const QByteArray &text)
{
  const std::vector<SequenceStep> steps = Load(text);
  bool held = true;
  for (auto _ : state) {
    SequenceRun run(*Form, steps);
    QEventLoop loop;
    QObject::connect(&run, &SequenceRun::Finished, &loop, &QEventLoop::quit);
    run.Start();
    loop.exec();
    held = held && run.FailedStep() < 0;
  }
  if (!held)
    state.SkipWithError("a step did not hold");
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(steps.size()));
}

QByteArray Repeated(const QByteArray &line)
{
  return "Initialize / DLLStart expect 0 OK\n" + (line + '\n').repeated(99);
}

QByteArray FileText(const char *path)
{
  QFile file(QString::fromLocal8Bit(path));
  if (!file.open(QIODevice::ReadOnly))
    qFatal("%s cannot be read", path);
  return file.readAll();
}

} // namespace

int main(int argc, char **argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString failure = BindBridge(QStringLiteral(SIM_LIBRARY));
  if (!failure.isEmpty())
    qFatal("%s", qPrintable(failure));
  LogBridgeCalls();
  TForm1 form;
  Form = &form;

  benchmark::RegisterBenchmark("Set_VID_PID/100", Run,
                               Repeated("USB / Set_VID_PID New_VID=04D8 New_PID=00DD expect 0 OK"))
      ->UseRealTime();
  benchmark::RegisterBenchmark(
      "Read_register_masked/100", Run,
      "I2C Operations / Write register Reg_Slave=$50 Register=$10 Reg_Bytes=\"$1F $2A\"\n" +
          Repeated("I2C Operations / Read register Reg_Slave=$50 Register=$10 Reg_Count=2 "
                   "expect 0 bytes $1F $0A mask $FF $0F"))
      ->UseRealTime();
  // Without its waits: they would only measure the timer.
  QByteArray bringUp = FileText(BRING_UP);
  bringUp.replace("wait ", "# wait ");
  benchmark::RegisterBenchmark("virtual-chip.seq", Run, bringUp)->UseRealTime();

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
