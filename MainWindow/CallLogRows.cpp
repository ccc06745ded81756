/*
 * Tells the call log which tab and button make the coming calls, and afterwards what that button's
 * row shows; the last button clicked is kept so that its row can be read again.
 */
#include "CallLogRows.h"

#include "CallLog.h"
#include "FormButtons.h"

#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Goes null once that button is destroyed, and nothing is read then.
QPointer<QPushButton> last;

QString Caption(QString text)
{
  return text.remove(u'&');
}

} // namespace

void LogCallsOf(QPushButton *button)
{
  LogLastAnswer();
  last = button;
  QString tab;
  for (QWidget *up = button->parentWidget(); up; up = up->parentWidget())
    if (auto *pages = qobject_cast<QTabWidget *>(up)) {
      for (int index = 0; index < pages->count(); ++index)
        if (pages->widget(index)->isAncestorOf(button))
          tab = Caption(pages->tabText(index));
      break;
    }
  SetCallLogCaller(tab, Caption(button->text()));
}

void LogAnswerOf(QPushButton *button)
{
  if (const FormButton *described = DescribedButton(button))
    SetCallLogAnswer(described->CodeText(), described->StatusText());
}

void LogLastAnswer()
{
  if (last)
    LogAnswerOf(last);
}
