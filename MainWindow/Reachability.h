// Every control of the window reached and pressed from the keyboard, at any window size.
#pragma once

class QTabWidget;
class QWidget;

// Draws the keyboard focus in the current tab, turns the pages with Ctrl+PgDn and Ctrl+PgUp
// from any control of the window, and moves each sheet's controls into a scroll area whose
// bars show only when the sheet is smaller than its controls, keeping the stored tab order.
void MakePagesReachable(QWidget *window, QTabWidget *pages);

// Enter and Return press the focused button, for every button the window holds so far.
void EnterPressesButtons(QWidget *window);
