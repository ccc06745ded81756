// The application's error box: where an error that leaves a click handler is shown.
#pragma once

#include "Conventions.h"

#include <QString>

#include <functional>

class QWidget;

// The message as the box shows it: "." appended when its last character sorts after ".".
QString ErrorBoxText(const QString &message);

// Shows the message in a modal box with the critical icon, one OK button and the
// application's name as its title; the application then goes on.
void ShowApplicationError(QWidget *parent, const QString &message);

// Runs a click handler; a conversion error ends it and goes to the error box, and the answer
// is false. This is the program's only catch: exceptions must not cross Qt's event loop.
template <typename Handler> bool RunGuarded(QWidget *parent, Handler &&handler)
{
  try {
    handler();
    return true;
  } catch (const EConvertError &error) {
    ShowApplicationError(parent, error.Message());
    return false;
  }
}

// Tests and a sequence's run replace the box; an empty hook brings the real one back. Answers
// the hook it replaced.
using ErrorBoxHook = std::function<void(const QString &title, const QString &text)>;
ErrorBoxHook SetErrorBoxHook(ErrorBoxHook hook);
