/*
 * Checks each press step of a parsed sequence against the form's buttons and turns the first fault
 * into a "file:line:column: message". LoadSequence reads at most one byte past SequenceFileLimit,
 * parses with ParseSequence, then calls CheckSequence. For each press step, CheckSequence reads
 * that step's line again from the raw bytes, so that StepColumns can point at the tab, button or
 * input the fault names. Wait steps are not checked here. On any failure the steps are cleared.
 */
#include "SequenceCheck.h"

#include "FormButtons.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

QString Quoted(const QString &text)
{
  return u'"' + text + u'"';
}

// The line's text as the file has it, without its line end; the byte-order mark left out.
QString LineText(const QByteArray &bytes, int line)
{
  // The byte-order mark is skipped so the first line's columns match the others. A line number
  // past the end gives an empty text.
  QByteArrayView rest(bytes);
  if (rest.startsWith("\xEF\xBB\xBF"))
    rest = rest.sliced(3);
  for (int at = 1; at < line; ++at) {
    const qsizetype end = rest.indexOf('\n');
    rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
  }
  const qsizetype end = rest.indexOf('\n');
  QString text = QString::fromUtf8(end < 0 ? rest : rest.first(end));
  // Drops the carriage return of a CRLF line end.
  if (text.endsWith(u'\r'))
    text.chop(1);
  return text;
}

bool Blank(QChar c)
{
  return c == u' ' || c == u'\t';
}

// Columns, from 1, of what a step's line names: its tab, its button, and a token that starts
// with the given text after the button (a NAME= of an input, "bytes"); where a token is not
// found, the button's.
class StepColumns {
public:
  // tab is the first non-blank character, and button is the first non-blank after the first slash,
  // or tab where there is no slash. For "  USB / Set" tab is at index 2 (column 3), the slash at 6
  // and button at 8 (column 9).
  explicit StepColumns(const QString &line) : text(line)
  {
    while (tab < text.size() && Blank(text[tab]))
      ++tab;
    const qsizetype slash = text.indexOf(u'/', tab);
    button = slash < 0 ? tab : slash + 1;
    while (button < text.size() && Blank(text[button]))
      ++button;
  }

  int Tab() const { return Column(tab); }
  int Button() const { return Column(button); }
  int Token(const QString &start) const
  {
    // A match counts only where a blank comes before it, so "bytes" inside a longer word is passed
    // over.
    for (qsizetype at = text.indexOf(start, button); at >= 0; at = text.indexOf(start, at + 1))
      if (at > 0 && Blank(text[at - 1]))
        return Column(at);
    return Button();
  }
  int Input(const QString &name) const
  {
    // The unquoted NAME= is tried first, then "NAME"=. If neither is found, the column is the
    // button's.
    const int plain = Token(name + u'=');
    return plain != Button() ? plain : Token(Quoted(name) + u'=');
  }

private:
  // Columns count characters (code points), as the reader's do.
  int Column(qsizetype at) const { return int(QStringView(text).first(at).toUcs4().size()) + 1; }

  QString text;
  qsizetype tab = 0, button = 0;
};

// Every tab's caption and every input's name on the form.
QStringList Tabs(const FormButtons &buttons)
{
  // Tabs come in order of first appearance, with each caption listed once.
  QStringList tabs;
  for (const FormButton &button : buttons.All())
    if (!tabs.contains(button.tab))
      tabs << button.tab;
  return tabs;
}

bool AnyInputNamed(const FormButtons &buttons, const QString &name)
{
  for (const FormButton &button : buttons.All())
    if (button.names.contains(name))
      return true;
  return false;
}

// The fault of one press step and its column; empty where there is none.
QString StepFault(const FormButtons &buttons, const SequenceStep &step, const StepColumns &at,
                  int &column)
{
  // Checks run in this order: tab, button, each input, expected status, expected bytes. column is
  // set before each check, so it points at whatever failed.
  const QStringList tabs = Tabs(buttons);
  column = at.Tab();
  if (!tabs.contains(step.tab))
    return QStringLiteral("unknown tab %1; the tabs are %2")
        .arg(Quoted(step.tab), u'"' + tabs.join(QStringLiteral("\", \"")) + u'"');
  column = at.Button();
  const FormButton *button = buttons.Find(step.tab, step.button);
  if (!button) {
    QString fault =
        QStringLiteral("no button %1 on the tab %2").arg(Quoted(step.button), Quoted(step.tab));
    // The hint names every tab that does have a button with this caption.
    for (const FormButton &other : buttons.All())
      if (other.caption == step.button)
        fault += QStringLiteral("; it is on the tab %1").arg(Quoted(other.tab));
    return fault;
  }
  for (const SequenceInput &input : step.inputs) {
    column = at.Input(input.name);
    const int index = button->InputOf(input.name);
    // Tells apart a name that no button reads from one that only this button does not read.
    if (index < 0 && !AnyInputNamed(buttons, input.name))
      return QStringLiteral("no input field is named %1").arg(Quoted(input.name));
    if (index < 0)
      return QStringLiteral("%1 does not read %2; it reads %3")
          .arg(Quoted(step.button), Quoted(input.name),
               button->names.isEmpty() ? QStringLiteral("no field")
                                       : button->names.join(QStringLiteral(", ")));
    // The field's own rule judges the value, and an empty refusal means it is accepted.
    const QString refusal = button->Refusal(index, input.value);
    if (!refusal.isEmpty())
      return Quoted(input.name) + QStringLiteral(": ") + refusal;
  }
  if (step.expect && step.expect->status && !button->status) {
    // Points at "expect", or failing that at "until", or else at the button.
    column = at.Token(QStringLiteral("expect"));
    if (column == at.Button())
      column = at.Token(QStringLiteral("until"));
    return QStringLiteral("%1 shows no status to expect").arg(Quoted(step.button));
  }
  if (step.expect && step.expect->bytes && !button->bytes) {
    column = at.Token(QStringLiteral("bytes"));
    return QStringLiteral("%1 reads no bytes to expect").arg(Quoted(step.button));
  }
  return QString();
}

} // namespace

bool CheckSequence(const FormButtons &buttons, const std::vector<SequenceStep> &steps,
                   const QByteArray &bytes, SequenceError &error)
{
  for (const SequenceStep &step : steps) {
    // Wait steps name nothing on the form.
    if (step.kind != SequenceStep::Kind::Press)
      continue;
    int column = 0;
    // The step's line is found again in the bytes by its number, so each press step scans the file
    // from its start.
    const QString fault = StepFault(buttons, step, StepColumns(LineText(bytes, step.line)), column);
    if (!fault.isEmpty()) {
      error = {step.line, column, fault};
      return false;
    }
  }
  return true;
}

bool LoadSequence(const QString &path, const FormButtons &buttons, std::vector<SequenceStep> &steps,
                  QString &message)
{
  const QString shown = QDir::toNativeSeparators(path);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    message = QStringLiteral("%1: cannot be read: %2").arg(shown, file.errorString());
    return false;
  }
  // One byte past the limit is enough to refuse a larger file.
  const QByteArray bytes = file.read(SequenceFileLimit + 1);
  SequenceError error;
  if (file.error() != QFileDevice::NoError)
    error = {0, 0, QStringLiteral("cannot be read: ") + file.errorString()};
  else if (ParseSequence(bytes, steps, error) && CheckSequence(buttons, steps, bytes, error))
    return true;
  // Cleared, so a caller never keeps steps from a file that was refused.
  steps.clear();
  message = error.line > 0 ? QStringLiteral("%1:%2:%3: %4")
                                 .arg(shown)
                                 .arg(error.line)
                                 .arg(std::max(error.column, 1))
                                 .arg(error.message)
                           : QStringLiteral("%1: %2").arg(shown, error.message);
  return false;
}
