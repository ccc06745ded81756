// The call log in a window of its own: every bridge call of this run with its time, tab and
// button, arguments, result, code and status. Copies the selected lines and saves the whole
// log as CSV or text only when the user asks; saves the presses as a sequence and runs one
// (SequenceButtons.h).
#pragma once

#include <QDialog>

class CallLogModel;
class QLabel;
class SequenceButtons;
class QTabWidget;
class QTableView;
class QTimer;

class CallLogWindow : public QDialog {
  Q_OBJECT

public:
  explicit CallLogWindow(QWidget *parent = nullptr);

  // Puts the button that opens the window (Ctrl+L) into the tab bar's corner: it takes no
  // room from the pages and stays out of the tab order.
  static void AddOpener(QTabWidget *pages);

  // The selected lines as text, one a line (CallLogTextLine), into the clipboard.
  void CopySelected();
  // Asks for a file, then saves the log there; a name typed without an extension gets the
  // chosen type's.
  void SaveAs();
  // The whole log as CSV, or as text; false with the reason where the file cannot be written.
  bool SaveTo(const QString &path, bool csv, QString &reason);

protected:
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;

private:
  void Refresh();

  CallLogModel *model;
  QTableView *view;
  QLabel *count;
  QTimer *refresh;
  SequenceButtons *sequences;
};
