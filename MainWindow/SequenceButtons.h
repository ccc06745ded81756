// "Save as sequence…" and "Run sequence…" of the call log window, and the line under the log
// that tells how a run goes. Saving writes this run's presses (those of the selected lines, where
// any are selected) as a sequence file; running reads and checks a file whole, then presses its
// steps on the panel one by one (SequenceRun), so the fields, the call log and the recorder see
// them as clicks. Nothing is written or run unless asked; no box is shown while a run goes.
#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class QLabel;
class QPushButton;
class QShortcut;
class QTableView;
class QWidget;
class SequenceRun;
class TForm1;
struct StepOutcome;

class SequenceButtons : public QObject {
  Q_OBJECT

public:
  // The buttons and the line for the window; the selection is the view's.
  SequenceButtons(QTableView &view, QWidget &window);
  ~SequenceButtons() override;

  QPushButton *SaveButton() const { return save; }
  QPushButton *RunButton() const { return run; }
  QLabel *Progress() const { return progress; }

  // The panel whose buttons a run presses; a window without one runs nothing.
  void SetForm(QWidget *panel);

  // Asks for a file (".seq" added where no extension is typed), then saves there.
  void SaveAs();
  // The presses as a sequence file; false with the reason where there are none or the file
  // cannot be written.
  bool SaveTo(const QString &path, QString &reason);

  // Asks for a file and runs it; while a run goes, stops it.
  void RunOrStop();
  // Reads, checks and starts the file; where it cannot be read or is refused, the line says
  // why (file, line and column) and nothing is sent.
  void RunFile(const QString &path);
  // Ends the run between steps.
  void Stop();
  // The run in hand or the last one; null before the first.
  const SequenceRun *Run() const { return running.get(); }

private:
  void Say(const QString &text, bool fault = false);
  void Started(int index);
  void Ended(int index, const StepOutcome &outcome);
  void Finished();

  QTableView &view;
  QWidget &window;
  QPointer<TForm1> form;
  QPushButton *save, *run;
  QLabel *progress;
  QShortcut *escape;
  std::unique_ptr<SequenceRun> running;
  int done = 0;
};
