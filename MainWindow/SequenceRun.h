// A checked sequence run on a form, step by step on the event loop and never blocking: a press
// sets the step's inputs, clicks the button as a user does (so its handler, the call log and
// the recorder see it), waits for a scan to end and compares what the button's row shows with
// the step's expectation. The first step that fails ends the run. While it runs, an error box
// is not shown: its message is the failure of the step in hand.
#pragma once

#include "ErrorBox.h"
#include "SequenceFile.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <vector>

class TForm1;
struct FormButton;

struct StepOutcome {
  bool held = true;
  // What the button's row showed: its code, its status where it has one, and the bytes read
  // where the step expects bytes. Nothing for a wait.
  SequenceExpectation answer;
  // Why it failed: what was expected and what came, or the error box's message.
  QString failure;
};

class SequenceRun : public QObject {
  Q_OBJECT

public:
  // The steps must have passed CheckSequence against this form's buttons; the form must outlive
  // the run.
  SequenceRun(TForm1 &form, std::vector<SequenceStep> steps, QObject *parent = nullptr);
  ~SequenceRun() override;

  void Start();
  // Ends the run before its next press or step; a wait ends at once.
  void Stop();

  const std::vector<SequenceStep> &Steps() const { return steps; }
  bool Running() const { return running; }
  // The step that failed, -1 while none has; and whether a stop ended the run.
  int FailedStep() const { return failed; }
  bool Stopped() const { return stopped; }

signals:
  void StepStarted(int index);
  void StepEnded(int index, const StepOutcome &outcome);
  void Finished();

private:
  void NextStep();
  void Press();
  void AwaitAnswer();
  void Judge();
  void EndWait();
  void End(const StepOutcome &outcome);
  void Finish();
  // Runs `then` after the pause, on the event loop.
  void After(int ms, void (SequenceRun::*then)());

  TForm1 &form;
  std::vector<SequenceStep> steps;
  std::vector<const FormButton *> targets;
  size_t current = 0;
  int presses = 0;
  QElapsedTimer clock;
  QTimer pause;
  void (SequenceRun::*pending)() = nullptr;
  bool running = false, stopping = false, stopped = false;
  int failed = -1;
  ErrorBoxHook box;
  QString boxMessage;
};

// A step as the progress and the reports name it: "USB / Set_VID_PID", "wait 500 ms".
QString StepName(const SequenceStep &step);
// An answer or an expectation as a sequence writes it: its code, status and "bytes" with the
// bytes, each text in quotes where it is empty or holds a blank: 0 "OK, one transfer" bytes $12.
QString AnswerText(const SequenceExpectation &answer);
