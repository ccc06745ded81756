/*
 * Builds the call log window's save and run buttons, the progress line and an Escape shortcut, all
 * as children of the window. Saving takes the view's selected rows, or every recorded press when
 * none is selected, turns them into sequence text and writes it through QSaveFile. Running asks
 * for a file, loads and checks it against the form's buttons, then hands the steps to a
 * SequenceRun whose StepStarted, StepEnded and Finished signals write the progress line. The run
 * button stays off until SetForm is given a TForm1, and the stop caption and Escape are on only
 * from RunFile until Finished.
 */
#include "SequenceButtons.h"

#include "FormButtons.h"
#include "Presses.h"
#include "SequenceCheck.h"
#include "SequenceRun.h"
#include "Unit1.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <QTableView>

#include <algorithm>

namespace {

const QString Filter = QStringLiteral("Sequence, UTF-8 (*.seq)");
const QString RunCaption = QStringLiteral("Run sequence…");
const QString StopCaption = QStringLiteral("Stop sequence (Esc)");

} // namespace

SequenceButtons::SequenceButtons(QTableView &view, QWidget &window)
    : QObject(&window), view(view), window(window),
      save(new QPushButton(QStringLiteral("Save as sequence…"), &window)),
      run(new QPushButton(RunCaption, &window)), progress(new QLabel(&window)),
      escape(new QShortcut(QKeySequence(Qt::Key_Escape), &window))
{
  save->setObjectName(QStringLiteral("CallLogSaveSequence"));
  run->setObjectName(QStringLiteral("CallLogRunSequence"));
  progress->setObjectName(QStringLiteral("CallLogSequenceProgress"));
  // With autoDefault off, neither button becomes the window's default button when it takes the
  // focus.
  for (QPushButton *button : {save, run})
    button->setAutoDefault(false);
  // As wide as its longer caption, so that the row does not shift when it changes.
  run->setText(StopCaption);
  const int wide = run->sizeHint().width();
  run->setText(RunCaption);
  // The larger of the two hints wins: with 150 px for the stop caption and 120 px for the run
  // caption, the minimum is 150 whichever caption is shown.
  run->setMinimumWidth(std::max(wide, run->sizeHint().width()));
  // Enabled only once SetForm has been given a form.
  run->setEnabled(false);
  progress->setWordWrap(true);
  progress->setTextInteractionFlags(Qt::TextSelectableByMouse);
  progress->hide();
  // Only while a run goes; otherwise Escape closes the window.
  escape->setContext(Qt::WindowShortcut);
  escape->setEnabled(false);
  connect(save, &QPushButton::clicked, this, &SequenceButtons::SaveAs);
  connect(run, &QPushButton::clicked, this, &SequenceButtons::RunOrStop);
  connect(escape, &QShortcut::activated, this, &SequenceButtons::Stop);
}

SequenceButtons::~SequenceButtons() = default;

void SequenceButtons::SetForm(QWidget *panel)
{
  // qobject_cast gives null for a panel that is not a TForm1, which leaves the button off. The
  // QPointer also turns null if the form is destroyed, so RunFile checks form again.
  form = qobject_cast<TForm1 *>(panel);
  run->setEnabled(form != nullptr);
}

void SequenceButtons::Say(const QString &text, bool fault)
{
  QPalette colours = progress->palette();
  // Faults are dark red; other messages use the window's own text colour. An empty text hides the
  // line.
  colours.setColor(QPalette::WindowText,
                   fault ? QColor(0xB0, 0x00, 0x00) : window.palette().color(QPalette::WindowText));
  progress->setPalette(colours);
  progress->setText(text);
  progress->setVisible(!text.isEmpty());
}

void SequenceButtons::SaveAs()
{
  QFileDialog dialog(&window, QStringLiteral("Save the presses as a sequence"),
                     QStringLiteral("sequence.seq"), Filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("seq"));
  // A cancelled dialog, or one with no file chosen, does nothing.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return;
  const QString path = dialog.selectedFiles().constFirst();
  QString reason;
  // Failures get a box with the native path and the reason. Success is reported by SaveTo on the
  // progress line.
  if (!SaveTo(path, reason))
    QMessageBox::warning(&window, window.windowTitle(),
                         QStringLiteral("The sequence could not be saved to \"%1\": %2")
                             .arg(QDir::toNativeSeparators(path), reason));
}

bool SequenceButtons::SaveTo(const QString &path, QString &reason)
{
  // selectedRows gives one index for each row whose every column is selected, so a partly selected
  // row adds nothing.
  QList<qsizetype> lines;
  for (const QModelIndex &row : view.selectionModel()->selectedRows())
    lines << row.row();
  // No selection means every press of this run. A selection that maps to no press gets its own
  // reason below.
  const std::vector<RecordedPress> presses =
      lines.isEmpty() ? RecordedPresses() : PressesOfLines(lines);
  if (presses.empty()) {
    reason = lines.isEmpty() ? QStringLiteral("no button has been pressed in this run")
                             : QStringLiteral("the selected lines come from no press");
    return false;
  }
  // QSaveFile replaces the target only on commit, so a failed open or write leaves any existing
  // file as it was.
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly)) {
    file.write(SequenceText(presses).toUtf8());
    if (file.commit()) {
      Say(QStringLiteral("%1 presses saved as \"%2\".")
              .arg(presses.size())
              .arg(QDir::toNativeSeparators(path)));
      return true;
    }
  }
  // The same reason covers a failed open and a failed commit.
  reason = file.errorString();
  return false;
}

void SequenceButtons::RunOrStop()
{
  // running is kept after a run ends, so Running() tells whether this press should stop rather
  // than start.
  if (running && running->Running()) {
    Stop();
    return;
  }
  // Adding "Any file" lets files without the .seq extension be picked. A cancel gives an empty
  // path, and nothing runs.
  const QString path =
      QFileDialog::getOpenFileName(&window, QStringLiteral("Run a sequence"), QString(),
                                   Filter + QStringLiteral(";;") + QStringLiteral("Any file (*)"));
  if (!path.isEmpty())
    RunFile(path);
}

void SequenceButtons::RunFile(const QString &path)
{
  // Without a form, or while a run is going, the call is silently ignored.
  if (!form || (running && running->Running()))
    return;
  if (form->ScanRunning()) {
    Say(QStringLiteral("Not run: the bus scan is still running."), true);
    return;
  }
  std::vector<SequenceStep> steps;
  QString message;
  // On failure, message already names the file and, where there is one, the line and column.
  if (!LoadSequence(path, form->Buttons(), steps, message)) {
    Say(QStringLiteral("Not run: ") + message, true);
    return;
  }
  // This replaces and destroys the previous run, which has finished because Running() was false,
  // and its connections go with it.
  running = std::make_unique<SequenceRun>(*form, std::move(steps));
  connect(running.get(), &SequenceRun::StepStarted, this, &SequenceButtons::Started);
  connect(running.get(), &SequenceRun::StepEnded, this, &SequenceButtons::Ended);
  connect(running.get(), &SequenceRun::Finished, this, &SequenceButtons::Finished);
  // done counts the steps that held, so a stop can report how far the run got.
  done = 0;
  run->setText(StopCaption);
  escape->setEnabled(true);
  Say(QStringLiteral("Starting %1 steps of \"%2\".")
          .arg(running->Steps().size())
          .arg(QFileInfo(path).fileName()));
  running->Start();
}

void SequenceButtons::Stop()
{
  if (running)
    running->Stop();
}

// index counts from 0 but is shown from 1: index 2 of five steps reads "Step 3 of 5".
void SequenceButtons::Started(int index)
{
  Say(QStringLiteral("Step %1 of %2: %3")
          .arg(index + 1)
          .arg(running->Steps().size())
          .arg(StepName(running->Steps()[size_t(index)])));
}

void SequenceButtons::Ended(int index, const StepOutcome &outcome)
{
  const SequenceStep &step = running->Steps()[size_t(index)];
  // A step that held only advances done and leaves the line as Started wrote it. A failure writes
  // the fault, which stays shown, because Finished says nothing when a step failed.
  if (outcome.held) {
    done = index + 1;
    return;
  }
  Say(QStringLiteral("Step %1 of %2 failed (line %3), %4: %5")
          .arg(index + 1)
          .arg(running->Steps().size())
          .arg(step.line)
          .arg(StepName(step), outcome.failure),
      true);
}

void SequenceButtons::Finished()
{
  run->setText(RunCaption);
  escape->setEnabled(false);
  const int steps = int(running->Steps().size());
  // There are three outcomes. A stop reports the steps done, a full pass reports all held, and a
  // failure keeps Ended's message.
  if (running->Stopped())
    Say(QStringLiteral("Stopped: %1 of %2 steps done.").arg(done).arg(steps));
  else if (running->FailedStep() < 0)
    Say(QStringLiteral("All %1 steps held.").arg(steps));
}
