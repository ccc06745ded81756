/*
 * Runs a sequence file without showing the window and reports each step in TAP on standard output,
 * and also to a TAP file and as JUnit XML when those are asked for. RunSequenceFile binds the
 * library, loads the steps against the form's buttons and opens the report files. It then drives
 * SequenceRun inside a local event loop, keeping each step's outcome and time from the StepStarted
 * and StepEnded signals. After the loop, steps that were never reached are printed as skips, the
 * JUnit file is written from the kept reports, and both QSaveFiles are committed last.
 */
#include "HeadlessRun.h"

#include "CallLog.h"
#include "FormButtons.h"
#include "PanelStart.h"
#include "SequenceCheck.h"
#include "SequenceRun.h"
#include "Unit1.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <cstdio>
#include <memory>

namespace {

int Refuse(const QString &message)
{
  std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  // Every refusal answers 2, which keeps it apart from 1, the status for a failed expectation.
  return 2;
}

// A report file, written whole when the run has ended; null without its option.
std::unique_ptr<QSaveFile> Report(const QString &path, QString &failure)
{
  if (path.isEmpty())
    return nullptr;
  auto file = std::make_unique<QSaveFile>(path);
  // A file that cannot be opened is still returned and the reason goes into failure; if both
  // reports fail, the second call's message replaces the first.
  if (!file->open(QIODevice::WriteOnly))
    failure = QStringLiteral("%1: cannot be written: %2")
                  .arg(QDir::toNativeSeparators(path), file->errorString());
  return file;
}

// A TAP description: one line, and no '#' that would start a directive.
QString Description(QString text)
{
  // Backslashes are doubled before '#' is escaped, so the backslash put before '#' is not doubled
  // again: a#b becomes a\#b.
  text.replace(u'\\', QStringLiteral("\\\\")).replace(u'#', QStringLiteral("\\#"));
  text.replace(u'\n', u' ').replace(u'\r', u' ');
  return text;
}

struct StepReport {
  bool ran = false;
  StepOutcome outcome;
  qint64 ms = 0;
};

void WriteJUnit(QSaveFile &file, const QString &sequence, const std::vector<SequenceStep> &steps,
                const std::vector<StepReport> &reports, int failed)
{
  // A step that ran and did not hold counts as a failure and a step that did not run counts as
  // skipped; unrun steps keep ms at 0, so the total is only the time of the steps that ran.
  int failures = 0, skipped = 0;
  qint64 total = 0;
  for (const StepReport &report : reports) {
    failures += report.ran && !report.outcome.held;
    skipped += !report.ran;
    total += report.ms;
  }
  // For example, 1534 ms gives "1.534".
  const auto seconds = [](qint64 ms) { return QString::number(double(ms) / 1000.0, 'f', 3); };
  const QString suite = QFileInfo(sequence).completeBaseName();
  QXmlStreamWriter xml(&file);
  xml.setAutoFormatting(true);
  xml.writeStartDocument();
  xml.writeStartElement(QStringLiteral("testsuites"));
  xml.writeStartElement(QStringLiteral("testsuite"));
  xml.writeAttribute(QStringLiteral("name"), suite);
  xml.writeAttribute(QStringLiteral("tests"), QString::number(steps.size()));
  xml.writeAttribute(QStringLiteral("failures"), QString::number(failures));
  xml.writeAttribute(QStringLiteral("errors"), QStringLiteral("0"));
  xml.writeAttribute(QStringLiteral("skipped"), QString::number(skipped));
  xml.writeAttribute(QStringLiteral("time"), seconds(total));
  for (size_t i = 0; i < steps.size(); ++i) {
    const SequenceStep &step = steps[i];
    const StepReport &report = reports[i];
    xml.writeStartElement(QStringLiteral("testcase"));
    xml.writeAttribute(QStringLiteral("classname"), suite);
    xml.writeAttribute(QStringLiteral("name"),
                       QStringLiteral("%1 - %2").arg(i + 1).arg(StepName(step)));
    xml.writeAttribute(QStringLiteral("file"), QDir::toNativeSeparators(sequence));
    xml.writeAttribute(QStringLiteral("line"), QString::number(step.line));
    xml.writeAttribute(QStringLiteral("time"), seconds(report.ms));
    if (!report.ran) {
      xml.writeStartElement(QStringLiteral("skipped"));
      // failed is the run's 0-based index of the failed step, shown 1-based.
      xml.writeAttribute(QStringLiteral("message"),
                         QStringLiteral("not run: step %1 failed").arg(failed + 1));
      xml.writeEndElement();
    } else if (!report.outcome.held) {
      QString text;
      if (step.expect) {
        text += QStringLiteral("expected: ") + AnswerText(*step.expect) + u'\n';
        if (step.expect->bytes)
          text += QStringLiteral("mask: ") + ByteListText(step.expect->mask) + u'\n';
      }
      text += QStringLiteral("given: ") + AnswerText(report.outcome.answer) + u'\n';
      xml.writeStartElement(QStringLiteral("failure"));
      xml.writeAttribute(QStringLiteral("message"), report.outcome.failure);
      xml.writeCharacters(text);
      xml.writeEndElement();
    }
    xml.writeEndElement();
  }
  xml.writeEndDocument();
}

} // namespace

int RunSequenceFile(const QString &bridgeName, const PanelOptions &options)
{
  const QString failure = BindStartLibrary(bridgeName, options.library);
  if (!failure.isEmpty())
    return Refuse(failure);
  LogBridgeCalls();
  TForm1 form;
  std::vector<SequenceStep> steps;
  QString message;
  if (!LoadSequence(options.run, form.Buttons(), steps, message))
    return Refuse(message);
  const std::unique_ptr<QSaveFile> tap = Report(options.output, message);
  const std::unique_ptr<QSaveFile> junit = Report(options.junit, message);
  if (!message.isEmpty())
    return Refuse(message);

  // Each line is flushed at once, so a reader of standard output sees each step as it ends.
  const auto print = [&tap](const QString &line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
    if (tap)
      tap->write(bytes);
  };
  print(QStringLiteral("1..%1").arg(steps.size()));
  std::vector<StepReport> reports(steps.size());
  SequenceRun run(form, steps);
  QElapsedTimer clock;
  // The timer restarts at each step's start, so elapsed() at its end gives that step's time alone.
  QObject::connect(&run, &SequenceRun::StepStarted, [&clock](int) { clock.start(); });
  QObject::connect(&run, &SequenceRun::StepEnded, [&](int index, const StepOutcome &outcome) {
    const SequenceStep &step = steps[size_t(index)];
    // Only steps that ended get ran set; the rest keep the default and are reported as skipped
    // later.
    reports[size_t(index)] = {true, outcome, clock.elapsed()};
    QString line = QStringLiteral("%1 %2 - %3")
                       .arg(outcome.held ? QStringLiteral("ok") : QStringLiteral("not ok"))
                       .arg(index + 1)
                       .arg(Description(StepName(step)));
    if (step.kind == SequenceStep::Kind::Press)
      line += QStringLiteral(": ") +
              Description(outcome.held ? AnswerText(outcome.answer) : outcome.failure);
    print(line);
    // A failing step is followed by a TAP diagnostic line that names the file and the step's line.
    if (!outcome.held)
      print(
          QStringLiteral("# %1 line %2").arg(QDir::toNativeSeparators(options.run)).arg(step.line));
  });
  QEventLoop loop;
  QObject::connect(&run, &SequenceRun::Finished, &loop, &QEventLoop::quit);
  run.Start();
  loop.exec();
  // Unreached steps get "ok" with a SKIP directive, which TAP counts as skipped rather than as
  // failed.
  for (size_t i = 0; i < steps.size(); ++i)
    if (!reports[i].ran)
      print(QStringLiteral("ok %1 - %2 # SKIP not run: step %3 failed")
                .arg(i + 1)
                .arg(Description(StepName(steps[i])))
                .arg(run.FailedStep() + 1));

  if (junit)
    WriteJUnit(*junit, options.run, steps, reports, run.FailedStep());
  // A commit that fails turns the status into 2, even when every step held.
  for (QSaveFile *file : {tap.get(), junit.get()})
    if (file && !file->commit())
      return Refuse(QStringLiteral("%1: cannot be written: %2")
                        .arg(QDir::toNativeSeparators(file->fileName()), file->errorString()));
  // FailedStep is negative when no step failed.
  return run.FailedStep() < 0 ? 0 : 1;
}
