/*
 * Shows the library's start report in the Initialize tab. Show reads the report into `last`, puts
 * its explanation in the text box and one table row per adapter, and selects the chosen adapter
 * after a successful start. The selection drives both buttons: EnableChoice enables each only when
 * a row is selected and CanChooseAdapter or CanSaveChoice accepts it, and UseSelected and
 * SaveSelected hand that row's adapter to the library. Selected points into `last`, so the pointer
 * holds only until the next Show.
 */
#include "AdapterBox.h"

#include "Bridge.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

AdapterBox::AdapterBox(QWidget *contents)
    : QGroupBox(QStringLiteral("I2C adapter"), contents), explanation(new QPlainTextEdit(this)),
      adapters(new QTableWidget(this)),
      use(new QPushButton(QStringLiteral("Use for this run"), this)),
      save(new QPushButton(QStringLiteral("Save as default"), this)), saved(new QLabel(this))
{
  setObjectName(QStringLiteral("GroupBox_Adapter"));
  explanation->setObjectName(QStringLiteral("Memo_Adapter_Report"));
  explanation->setReadOnly(true);
  explanation->setTabChangesFocus(true);
  adapters->setObjectName(QStringLiteral("Grid_Adapters"));
  adapters->setColumnCount(4);
  adapters->setHorizontalHeaderLabels({QStringLiteral("Bus"), QStringLiteral("Name"),
                                       QStringLiteral("USB VID:PID"), QStringLiteral("Serial")});
  adapters->verticalHeader()->hide();
  adapters->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  adapters->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  adapters->setEditTriggers(QAbstractItemView::NoEditTriggers);
  adapters->setSelectionBehavior(QAbstractItemView::SelectRows);
  adapters->setSelectionMode(QAbstractItemView::SingleSelection);
  adapters->setTabKeyNavigation(false);
  use->setObjectName(QStringLiteral("Button_Use_Adapter"));
  save->setObjectName(QStringLiteral("Button_Save_Adapter"));
  saved->setObjectName(QStringLiteral("Label_Save_Result"));
  saved->setWordWrap(true);
  // It shows what a device chose, such as a serial number: never markup.
  saved->setTextFormat(Qt::PlainText);
  saved->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Each button appears only when the library exports the optional routine behind it.
  use->setVisible(BridgeOptional.BridgeChooseAdapter != nullptr);
  save->setVisible(BridgeOptional.BridgeSaveChoice != nullptr);

  auto *buttons = new QHBoxLayout;
  buttons->addWidget(use);
  buttons->addWidget(save);
  buttons->addWidget(saved, 1);
  auto *column = new QVBoxLayout(this);
  column->addWidget(explanation, 3);
  column->addWidget(adapters, 2);
  column->addLayout(buttons);
  // Every change of selection decides again which buttons may be pressed.
  connect(adapters, &QTableWidget::itemSelectionChanged, this, [this] { EnableChoice(); });
  hide();
}

void AdapterBox::Place(QWidget *lastStored)
{
  QWidget *contents = parentWidget();
  setGeometry(312, 16, 745, 477);
  // QRect's right() and bottom() are inclusive, hence the +1: x 312 and width 745 give right()
  // 1056, so the tab needs a width of at least 1057.
  contents->setMinimumSize(
      contents->minimumSize().expandedTo(QSize(geometry().right() + 1, geometry().bottom() + 1)));
  QWidget *previous = lastStored;
  for (QWidget *next : {static_cast<QWidget *>(explanation), static_cast<QWidget *>(adapters),
                        static_cast<QWidget *>(use), static_cast<QWidget *>(save)}) {
    // Chains the box's widgets after the stored group boxes, so Tab goes from the last stored
    // field into the explanation and on to the buttons.
    setTabOrder(previous, next);
    previous = next;
  }
}

void AdapterBox::Show()
{
  last = ReadStartReport();
  explanation->setPlainText(ExplainStartReport(last));
  // clearContents drops the old rows' items but keeps the header labels.
  adapters->clearContents();
  adapters->setRowCount(static_cast<int>(last.adapters.size()));
  for (int row = 0; row < adapters->rowCount(); ++row) {
    const ReportAdapter &adapter = last.adapters[row];
    const QStringList cells = {adapter.id, adapter.name, adapter.usbId, adapter.serial};
    for (int column = 0; column < 4; ++column)
      adapters->setItem(row, column, new QTableWidgetItem(cells[column]));
    // A row is preselected only when the start succeeded and its bus number is the one the library
    // chose.
    if (last.result == 0 && adapter.id == last.chosen)
      adapters->selectRow(row);
  }
  const bool any = !last.adapters.isEmpty();
  adapters->setVisible(any);
  use->setVisible(any && BridgeOptional.BridgeChooseAdapter);
  save->setVisible(any && BridgeOptional.BridgeSaveChoice);
  saved->clear();
  EnableChoice();
  // The box stays hidden when the library gave no report.
  setVisible(last.present);
}

const ReportAdapter *AdapterBox::Selected() const
{
  const auto rows = adapters->selectionModel()->selectedRows();
  // With single selection, the first selected row is the only one.
  return rows.isEmpty() ? nullptr : &last.adapters[rows.first().row()];
}

bool AdapterBox::UseSelected()
{
  const ReportAdapter *adapter = Selected();
  if (!adapter)
    return false;
  const int32_t code = ChooseAdapter(*adapter);
  // Only a refusal writes to the label, with the library's code; success leaves the label as it
  // was.
  if (code != 0)
    saved->setText(QStringLiteral("Not chosen (%1).").arg(code));
  return code == 0;
}

void AdapterBox::SaveSelected()
{
  const ReportAdapter *adapter = Selected();
  if (adapter && CanSaveChoice(*adapter))
    saved->setText(SaveChoice(*adapter, last).said);
}

void AdapterBox::EnableChoice()
{
  const ReportAdapter *adapter = Selected();
  use->setEnabled(adapter && CanChooseAdapter(*adapter));
  save->setEnabled(adapter && CanSaveChoice(*adapter));
}
