// Reaching the window's widgets by object name, shared by the window tests, the benchmarks
// and the tools: find a child, read or set an edit's text, click a button, tell an input.
#pragma once

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QString>
#include <QThread>
#include <QWidget>

// The child of that object name and type; a missing one ends the program, since every
// caller names a widget of the stored layout.
template <typename T = QWidget> T *Child(QWidget &form, const char *name)
{
  T *widget = form.findChild<T *>(QString::fromLatin1(name));
  if (!widget)
    qFatal("no widget %s", name);
  return widget;
}

inline QString Text(QWidget &form, const char *edit)
{
  return Child<QLineEdit>(form, edit)->text();
}

// Replaces the edit's text, as typing over all of it would.
inline void SetText(QWidget &form, const char *edit, const QString &text)
{
  Child<QLineEdit>(form, edit)->setText(text);
}

inline void Click(QWidget &form, const char *button)
{
  Child<QPushButton>(form, button)->click();
}

// The call log's window, a top-level window of its own; null until it was first opened.
inline QWidget *FindCallLog()
{
  for (QWidget *window : QApplication::topLevelWidgets())
    if (window->objectName() == QLatin1String("CallLogWindow"))
      return window;
  return nullptr;
}

// Clicks Scan_I2C_Bus and lets the window run until the scan has ended: the probes run on a
// thread of their own and the button reads Scan_I2C_Bus again once the answers are shown.
// Runs the window until a scan started with that button has ended. It polls: under wine an
// event posted from the scan's thread does not wake a waiting event loop.
inline void WaitForScanEnd(QPushButton *button)
{
  while (button->text() != QLatin1String("Scan_I2C_Bus")) {
    QCoreApplication::processEvents();
    QThread::msleep(1);
  }
}

inline void ScanBus(QWidget &form)
{
  auto *button = Child<QPushButton>(form, "Button_Scan_I2C_Bus");
  button->click();
  WaitForScanEnd(button);
}

// Input fields are light green (colour 8454016); result fields keep the default colour.
inline const QColor InputGreen(128, 255, 128);

inline bool IsInputGreen(const QWidget &widget)
{
  return widget.palette().color(QPalette::Active, QPalette::Base) == InputGreen;
}
