// Helpers for the window tests: find widgets by object name, type, click, read, and
// catch the error box.
#pragma once

#include "ErrorBox.h"
#include "FakeBridge.h"
#include "FormAccess.h"
#include "Unit1.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <string>
#include <utility>
#include <vector>

// Field name and text, in the order they are typed or checked.
using Fields = QList<std::pair<QString, QString>>;

inline void SetTexts(TForm1 &form, const Fields &inputs)
{
  for (const auto &[edit, text] : inputs)
    SetText(form, qPrintable(edit), text);
}

inline void CompareAll(TForm1 &form, const Fields &expected)
{
  for (const auto &[edit, text] : expected)
    QVERIFY2(Text(form, qPrintable(edit)) == text,
             qPrintable(edit + ": '" + Text(form, qPrintable(edit)) + "' not '" + text + "'"));
}

// The arguments of the one call of a bridge function; empty unless it was called once.
inline QList<qint64> ArgsOf(const std::string &function)
{
  const auto calls = FakeBridge::CallsOf(function);
  if (calls.size() != 1)
    return {};
  return QList<qint64>(calls[0].args.begin(), calls[0].args.end());
}

// Replaces the error box for its lifetime and keeps what it would have shown.
class ErrorBoxCatcher {
public:
  ErrorBoxCatcher()
  {
    SetErrorBoxHook([this](const QString &title, const QString &text) {
      titles.push_back(title);
      texts.push_back(text);
    });
  }
  ~ErrorBoxCatcher() { SetErrorBoxHook({}); }
  ErrorBoxCatcher(const ErrorBoxCatcher &) = delete;
  ErrorBoxCatcher &operator=(const ErrorBoxCatcher &) = delete;

  std::vector<QString> titles;
  std::vector<QString> texts;
};

// Types the inputs and clicks the button: the error box names the quoted text, the result
// fields keep their texts and the library is not called.
inline void ExpectConversionErrorKeepsFields(const QString &button, const Fields &inputs,
                                             const QString &message, const QStringList &results)
{
  TForm1 form;
  for (const QString &result : results)
    SetText(form, qPrintable(result), QStringLiteral("before"));
  SetTexts(form, inputs);
  ErrorBoxCatcher box;
  Click(form, qPrintable(button));
  QCOMPARE(box.texts.size(), size_t(1));
  QCOMPARE(box.texts[0], message + QStringLiteral(" ist kein gültiger Integerwert."));
  for (const QString &result : results)
    QCOMPARE(Text(form, qPrintable(result)), QStringLiteral("before"));
  QVERIFY(FakeBridge::Calls().empty());
}

// Reads the next modal message box once it is up, then presses its OK button.
struct ShownBox {
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
};

inline void AnswerNextBox(ShownBox &shown)
{
  QTimer::singleShot(0, [&shown] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box) {
      AnswerNextBox(shown);
      return;
    }
    shown.title = box->windowTitle();
    shown.text = box->text();
    shown.icon = box->icon();
    shown.buttons = box->buttons().size();
    box->button(QMessageBox::Ok)->click();
  });
}
