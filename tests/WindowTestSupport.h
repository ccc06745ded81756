// Helpers for the window tests: find widgets by object name, type, click, read, and
// catch the error box.
#pragma once

#include "ErrorBox.h"
#include "Unit1.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <vector>

template <typename T = QWidget> T *Child(TForm1 &form, const char *name)
{
  T *widget = form.findChild<T *>(QString::fromLatin1(name));
  if (!widget)
    qFatal("no widget %s", name);
  return widget;
}

inline QString Text(TForm1 &form, const char *edit)
{
  return Child<QLineEdit>(form, edit)->text();
}

inline void Type(TForm1 &form, const char *edit, const QString &text)
{
  Child<QLineEdit>(form, edit)->setText(text);
}

inline void Click(TForm1 &form, const char *button)
{
  QTest::mouseClick(Child<QPushButton>(form, button), Qt::LeftButton);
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
