// The buttons' description (Buttons.h) on one form: each row's widgets found once by object
// name, and what the form showed when it was made: the tab's and the button's captions and
// each input's name in a sequence.
#pragma once

#include "SequenceFile.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

struct ButtonRow;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

// One described button on a form.
struct FormButton {
  const ButtonRow *row = nullptr;
  QWidget *page = nullptr;
  QPushButton *button = nullptr;
  // The tab's and the button's captions, '&' left out.
  QString tab, caption;
  // The inputs in the row's order, and their names in a sequence: a field's initial text, the
  // send grid's object name after "StringGrid_".
  QList<QWidget *> inputs;
  QStringList names;
  QLineEdit *code = nullptr, *status = nullptr; // null where the row shows none
  QList<QWidget *> outputs;
  QTableWidget *bytes = nullptr;

  // The text of input i, a field.
  QString In(int i) const;
  // Writes the code and status texts into their fields, and the further texts into the row's
  // outputs in order.
  void Answer(const QString &code, const QString &status, const QStringList &further = {}) const;

  // The texts its code and status fields show; empty where it has none.
  QString CodeText() const;
  QString StatusText() const;

  // The input of that name; -1 where the button reads none.
  int InputOf(const QString &name) const;
  // Input i's value in a sequence: a field's text; the send grid's data cells from row 1 up to
  // the first empty one, separated by spaces.
  QString Value(int i) const;
  // Sets input i as typing over it would; the send grid from a list as the paste takes it, from
  // row 1, its other data cells emptied. Answers why a list is refused, else nothing.
  QString SetValue(int i, const QString &value) const;
  // Why input i would not take the value (a list the send grid's paste refuses, or one longer
  // than its rows); empty where it takes it.
  QString Refusal(int i, const QString &value) const;
  // Every input with its value.
  std::vector<SequenceInput> Inputs() const;
  // What the row shows: its code, its status where it has one, and the bytes a read put into
  // its grid (all of them under the mask).
  SequenceExpectation Shown() const;
};

class FormButtons {
public:
  // Finds every row's widgets on the form, as made by its setupUi; a name the form lacks ends
  // the program, since the table names only widgets of the stored layout.
  explicit FormButtons(QWidget &form);

  const std::vector<FormButton> &All() const { return buttons; }
  // The described button; null for any other.
  const FormButton *Find(const QPushButton *button) const;
  // The button of that caption on the tab of that caption; null where there is none.
  const FormButton *Find(const QString &tab, const QString &caption) const;

private:
  std::vector<FormButton> buttons;
  QHash<const QPushButton *, size_t> byButton;
};

// The described button of a panel's button, found through its window; null for any other
// button (the adapter box's).
const FormButton *DescribedButton(const QPushButton *button);

// Bytes in the panel's notation, separated by spaces: "$12 $3F".
QString ByteListText(const std::vector<uint8_t> &bytes);
