/*
 * Binds each row of the buttons' description to one form's widgets, found once by object name, and
 * reads or writes them for the call log and sequences. The constructor resolves every row's page,
 * button, inputs, code, status, outputs and byte grid and records the captions shown then; Find
 * maps a button, or a tab and caption pair, back to its entry. An input is a text field or the
 * send grid, whose column 1 from row 1 holds a space-separated byte list.
 */
#include "FormButtons.h"

#include "Buttons.h"
#include "I2cGrids.h"
#include "I2cTransfers.h"
#include "Unit1.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>

namespace {

QString Caption(QString text)
{
  // Every '&' goes, so "&Read" compares as "Read".
  return text.remove(u'&');
}

// The name of an input in a sequence.
QString NameOf(const QWidget *input)
{
  if (auto *field = qobject_cast<const QLineEdit *>(input))
    return field->text();
  // Each occurrence of the prefix goes: "StringGrid_Tx" gives "Tx".
  return input->objectName().remove(QStringLiteral("StringGrid_"));
}

// The widget of that object name and type; the table names only widgets of the stored layout.
template <typename T> T *Named(const QHash<QString, QWidget *> &named, const char *name)
{
  T *widget = qobject_cast<T *>(named.value(QLatin1String(name)));
  if (!widget)
    qFatal("The buttons' description names %s, which the form lacks", name);
  return widget;
}

QString TabCaption(const QWidget *page)
{
  // Stops at the nearest tab widget above the page; with none the caption is empty.
  for (const QWidget *up = page->parentWidget(); up; up = up->parentWidget())
    if (auto *pages = qobject_cast<const QTabWidget *>(up))
      return Caption(pages->tabText(pages->indexOf(page)));
  return QString();
}

QString GridList(const QTableWidget *grid)
{
  QStringList items;
  // Stops at the first empty data cell, so cells after a gap are left out: "12", "", "34" gives
  // "12".
  for (int row = 1; row < grid->rowCount(); ++row) {
    const QString text = CellText(grid, row, 1);
    if (text.isEmpty())
      break;
    items << text;
  }
  return items.join(u' ');
}

// The items of a list for the grid's data cells; empty with the reason where it takes none.
QStringList GridItems(const QTableWidget *grid, const QString &list, QString &refusal)
{
  const int rows = grid->rowCount() - 1;
  QStringList items = Byte_List_Items(list, rows + 1, refusal);
  // With rowCount 9 there are 8 data rows, and a list giving 9 items is refused as "more than 8
  // bytes, the grid's rows".
  if (refusal.isEmpty() && items.size() > rows)
    refusal = QStringLiteral("more than %1 bytes, the grid's rows").arg(rows);
  return refusal.isEmpty() ? items : QStringList();
}

QString SetGridList(QTableWidget *grid, const QString &list)
{
  QString refusal;
  const QStringList items = GridItems(grid, list, refusal);
  if (!refusal.isEmpty())
    return refusal;
  // One repaint in place of a notice per cell, as a read does.
  grid->viewport()->update();
  // The update above is queued, so its one repaint comes after every cell is set while the model
  // stays quiet.
  const QSignalBlocker quietCells(grid->model());
  for (int row = 1; row < grid->rowCount(); ++row) {
    // Rows past the list are emptied; an absent cell is created only when it gets text.
    const QString text = row <= items.size() ? items[row - 1] : QString();
    if (QTableWidgetItem *cell = grid->item(row, 1))
      cell->setText(text);
    else if (!text.isEmpty())
      grid->setItem(row, 1, new QTableWidgetItem(text));
  }
  return QString();
}

} // namespace

QString FormButton::In(int i) const
{
  return static_cast<const QLineEdit *>(inputs.at(i))->text();
}

void FormButton::Answer(const QString &codeText, const QString &statusText,
                        const QStringList &further) const
{
  if (code)
    code->setText(codeText);
  if (status)
    status->setText(statusText);
  // Writes only the first further.size() outputs; further must have no more texts than the row has
  // outputs.
  for (qsizetype i = 0; i < further.size(); ++i)
    static_cast<QLineEdit *>(outputs.at(i))->setText(further[i]);
}

QString FormButton::CodeText() const
{
  return code ? code->text() : QString();
}

QString FormButton::StatusText() const
{
  return status ? status->text() : QString();
}

int FormButton::InputOf(const QString &name) const
{
  return static_cast<int>(names.indexOf(name));
}

QString FormButton::Value(int i) const
{
  if (auto *field = qobject_cast<const QLineEdit *>(inputs.at(i)))
    return field->text();
  return GridList(static_cast<const QTableWidget *>(inputs.at(i)));
}

QString FormButton::SetValue(int i, const QString &value) const
{
  if (auto *field = qobject_cast<QLineEdit *>(inputs.at(i))) {
    field->setText(value);
    return QString();
  }
  return SetGridList(static_cast<QTableWidget *>(inputs.at(i)), value);
}

QString FormButton::Refusal(int i, const QString &value) const
{
  QString refusal;
  // A field takes any text, so only the grid can refuse; the items are discarded and only the
  // reason counts.
  if (auto *grid = qobject_cast<const QTableWidget *>(inputs.at(i)))
    GridItems(grid, value, refusal);
  return refusal;
}

std::vector<SequenceInput> FormButton::Inputs() const
{
  std::vector<SequenceInput> values;
  for (int i = 0; i < inputs.size(); ++i)
    values.push_back({names[i], Value(i)});
  return values;
}

SequenceExpectation FormButton::Shown() const
{
  SequenceExpectation shown;
  shown.code = CodeText();
  // The status stays default where the row has no status field, whereas code is always set, empty
  // where there is none.
  if (status)
    shown.status = status->text();
  if (bytes) {
    std::vector<uint8_t> read;
    for (int row = 1; row < bytes->rowCount(); ++row) {
      // Reads column 1 from row 1 up to the first cell that is not a decimal number, an empty one
      // included; values are cut to 8 bits, so 300 becomes 44.
      bool number = false;
      const int value = CellText(bytes, row, 1).toInt(&number);
      if (!number)
        break;
      read.push_back(static_cast<uint8_t>(value));
    }
    // Every byte read is expected exactly: one 0xFF mask byte per byte.
    shown.mask.assign(read.size(), 0xFF);
    shown.bytes = std::move(read);
  }
  return shown;
}

FormButtons::FormButtons(QWidget &form)
{
  QHash<QString, QWidget *> named;
  for (QWidget *widget : form.findChildren<QWidget *>())
    named.insert(widget->objectName(), widget);
  const auto find = [&named](const char *name) { return Named<QWidget>(named, name); };
  const auto field = [&named](const char *name) {
    // An empty name means the row has no such field: null, not a fatal lookup.
    return *name ? Named<QLineEdit>(named, name) : nullptr;
  };

  for (const ButtonRow &row : ButtonRows()) {
    FormButton described;
    described.row = &row;
    described.page = find(row.page);
    described.button = Named<QPushButton>(named, row.button);
    described.tab = TabCaption(described.page);
    described.caption = Caption(described.button->text());
    for (const char *input : row.inputs) {
      described.inputs << find(input);
      described.names << NameOf(described.inputs.back());
    }
    described.code = field(row.code);
    described.status = field(row.status);
    for (const char *output : row.outputs)
      described.outputs << find(output);
    described.bytes = *row.bytes ? Named<QTableWidget>(named, row.bytes) : nullptr;
    // Holds the index into buttons, not a pointer, since push_back may move the vector's elements.
    byButton.insert(described.button, buttons.size());
    buttons.push_back(std::move(described));
  }
}

const FormButton *FormButtons::Find(const QPushButton *button) const
{
  const auto found = byButton.constFind(button);
  return found == byButton.cend() ? nullptr : &buttons[*found];
}

const FormButton *FormButtons::Find(const QString &tab, const QString &caption) const
{
  for (const FormButton &described : buttons)
    if (described.tab == tab && described.caption == caption)
      return &described;
  return nullptr;
}

const FormButton *DescribedButton(const QPushButton *button)
{
  // A button whose window is not a TForm1 gives null.
  const auto *form = qobject_cast<const TForm1 *>(button->window());
  return form ? form->Buttons().Find(button) : nullptr;
}

QString ByteListText(const std::vector<uint8_t> &bytes)
{
  QStringList texts;
  for (const uint8_t byte : bytes)
    texts << QStringLiteral("$%1").arg(byte, 2, 16, QChar(u'0')).toUpper();
  return texts.join(u' ');
}
