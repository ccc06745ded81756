// Initialize tab: starting the bridge library and the device-change counter; on a library
// that reports what its start found (the Linux library), why it failed and a choice of adapter.
#include "Unit1.h"

#include "Conventions.h"
#include "LinuxReport.h"
#include "ui_Unit1.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// The explanation, the adapters found and the two ways of choosing one, in the tab's free
// space right of the stored group boxes; hidden until the first DLLStart.
class AdapterBox : public QGroupBox {
public:
  AdapterBox(const LinuxExtras &extras, QWidget *parent)
      : QGroupBox(QStringLiteral("I2C adapter"), parent), extras(extras)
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
    save->setVisible(extras.saveKey != nullptr);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(use);
    buttons->addWidget(save);
    buttons->addWidget(saved, 1);
    auto *column = new QVBoxLayout(this);
    column->addWidget(explanation, 3);
    column->addWidget(adapters, 2);
    column->addLayout(buttons);
    connect(adapters, &QTableWidget::itemSelectionChanged, this, [this] { EnableChoice(); });
    hide();
  }

  // Reads the library's report of the DllInit just made and shows it.
  void Show()
  {
    last = ReadLinuxReport(extras);
    explanation->setPlainText(ExplainLinuxReport(last));
    adapters->clearContents();
    adapters->setRowCount(static_cast<int>(last.adapters.size()));
    for (int row = 0; row < adapters->rowCount(); ++row) {
      const ReportAdapter &adapter = last.adapters[row];
      const QStringList cells = {adapter.bus, adapter.name, adapter.usbId, adapter.serial};
      for (int column = 0; column < 4; ++column)
        adapters->setItem(row, column, new QTableWidgetItem(cells[column]));
      if (last.result == 0 && adapter.bus == last.chosen)
        adapters->selectRow(row);
    }
    const bool any = !last.adapters.isEmpty();
    adapters->setVisible(any);
    use->setVisible(any);
    save->setVisible(any && extras.saveKey);
    saved->clear();
    EnableChoice();
    setVisible(last.present);
  }

  // The adapter of the selected row, or null.
  const ReportAdapter *Selected() const
  {
    const auto rows = adapters->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : &last.adapters[rows.first().row()];
  }

  // For this run only: the environment that the library reads at every DllInit names the
  // adapter; a USB key in effect is made to agree with it.
  void UseSelected() const
  {
    const ReportAdapter *adapter = Selected();
    if (!adapter)
      return;
    qputenv("BRIDGE_I2C", adapter->bus.toUtf8());
    for (const ReportKey &key : last.keys)
      if (key.name == QLatin1String("BRIDGE_USB"))
        qputenv("BRIDGE_USB", adapter->usbId.toUtf8());
  }

  void SaveSelected()
  {
    const ReportAdapter *adapter = Selected();
    if (!adapter || !extras.saveKey)
      return;
    saved->setText(SaveLinuxKey(extras, LastingKey(*adapter, last.adapters), last).said);
  }

  const LinuxReport &Last() const { return last; }

  QPlainTextEdit *explanation = new QPlainTextEdit(this);
  QTableWidget *adapters = new QTableWidget(this);
  QPushButton *use = new QPushButton(QStringLiteral("Use for this run"), this);
  QPushButton *save = new QPushButton(QStringLiteral("Save as default"), this);
  QLabel *saved = new QLabel(this);

private:
  void EnableChoice()
  {
    const bool selected = Selected() != nullptr;
    use->setEnabled(selected);
    save->setEnabled(selected);
  }

  LinuxExtras extras;
  LinuxReport last;
};

void TForm1::SetupInitializeTab()
{
  ConnectGuarded(ui->Button_DLLStart, &TForm1::Button_DLLStartClick);
  SetupAdapterBox();
}

void TForm1::SetupAdapterBox()
{
  const LinuxExtras extras = FindLinuxExtras();
  if (!extras.report)
    return;

  // The new controls follow the tab's stored ones in the tab order.
  QWidget *lastStored = nullptr;
  for (QWidget *widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain())
    if (ui->TabSheet1->isAncestorOf(widget))
      lastStored = widget;

  QWidget *contents = ui->GroupBox3->parentWidget();
  adapterBox = new AdapterBox(extras, contents);
  adapterBox->setGeometry(312, 16, 745, 477);
  contents->setMinimumSize(contents->minimumSize().expandedTo(
      QSize(adapterBox->geometry().right() + 1, adapterBox->geometry().bottom() + 1)));
  QWidget *previous = lastStored;
  for (QWidget *next :
       {static_cast<QWidget *>(adapterBox->explanation),
        static_cast<QWidget *>(adapterBox->adapters), static_cast<QWidget *>(adapterBox->use),
        static_cast<QWidget *>(adapterBox->save)}) {
    setTabOrder(previous, next);
    previous = next;
  }
  ConnectGuarded(adapterBox->use, &TForm1::Button_Use_AdapterClick);
  ConnectGuarded(adapterBox->save, &TForm1::Button_Save_AdapterClick);
}

void TForm1::ShowChosenLibrary(const QString &file)
{
  const QString native = QDir::toNativeSeparators(file);
  // A path breaks after its separators, where a line of the narrow column may end.
  QString breakable = native;
  breakable.replace(QDir::separator(), QString(QDir::separator()) + QChar(0x200B));
  QWidget *contents = ui->GroupBox3->parentWidget();
  auto *label = new QLabel(QStringLiteral("Bridge library (--library):\n") + breakable, contents);
  label->setObjectName(QStringLiteral("Label_Chosen_Library"));
  label->setToolTip(native);
  label->setAccessibleDescription(native);
  label->setWordWrap(true);
  // Under the stored group boxes, as wide as they are: right of them the adapter box may stand.
  const QRect column = ui->GroupBox18->geometry();
  label->setGeometry(column.left(), column.bottom() + 1 + 16, column.width(),
                     label->heightForWidth(column.width()));
  contents->setMinimumSize(contents->minimumSize().expandedTo(
      QSize(label->geometry().right() + 1, label->geometry().bottom() + 1)));
}

void TForm1::Button_DLLStartClick()
{
  QString code, status;
  DLLStart(code, status);
  // The status stands in the left field, named "Num", like the other tabs' columns.
  ui->EditDLLStartNum->setText(status);
  ui->EditDLLStartStatus->setText(code);
  if (!adapterBox)
    return;
  adapterBox->Show();
  const QString inUse = AdapterInUse(adapterBox->Last());
  setWindowTitle(inUse.isEmpty() ? objectName() : objectName() + QStringLiteral(" - ") + inUse);
}

void TForm1::Button_Use_AdapterClick()
{
  adapterBox->UseSelected();
  Button_DLLStartClick();
}

void TForm1::Button_Save_AdapterClick()
{
  adapterBox->SaveSelected();
}

void TForm1::WMDeviceChange(quintptr wParam)
{
  USBMessageCount = USBMessageCount + 1;
  if (USBMessageCount >= 10)
    USBMessageCount = 1;
  if (wParam == DBT_DEVNODES_CHANGED)
    ui->Edit1->setText(QString::number(USBMessageCount));
}
