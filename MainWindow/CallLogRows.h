// What the window tells the call log around each click: the tab and button whose handler
// makes the calls, and afterwards the code and status texts that button's row shows.
#pragma once

class QPushButton;

// Before the handler: the button's tab and caption name the calls from now on. The row of the
// button clicked before is read once more first, for answers shown after its handler returned
// (a bus scan's).
void LogCallsOf(QPushButton *button);

// After the handler: the code and status texts of the button's row (Buttons.h).
void LogAnswerOf(QPushButton *button);

// The row of the last button clicked, read again (the log window does this when it shows).
void LogLastAnswer();
