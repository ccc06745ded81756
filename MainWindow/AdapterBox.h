// The Initialize tab's adapter box, on a library that reports what its start found: the
// library's explanation, the adapters found and the two ways of choosing one, in the tab's
// free space right of the stored group boxes; hidden until the first DLLStart.
#pragma once

#include "StartReport.h"

#include <QGroupBox>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class AdapterBox : public QGroupBox {
public:
  explicit AdapterBox(QWidget *contents);

  // Right of the stored group boxes, and after `lastStored` in the tab order.
  void Place(QWidget *lastStored);

  // Reads the library's report of the DllInit just made and shows it.
  void Show();

  // For this run only: the library is told the selected adapter's choice; false, with the
  // answer shown, when it refuses.
  bool UseSelected();

  // For later starts: the library stores the selected adapter's choice; the label says where.
  void SaveSelected();

  const StartReport &Last() const { return last; }

  // In the order they are made, which the tab order starts from.
  QPlainTextEdit *explanation;
  QTableWidget *adapters;
  QPushButton *use, *save;
  QLabel *saved;

private:
  // The adapter of the selected row, or null.
  const ReportAdapter *Selected() const;
  void EnableChoice();

  StartReport last;
};
