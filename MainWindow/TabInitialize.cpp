// Initialize tab: starting the bridge library and the device-change counter; on a library
// that reports what its start found, the adapter box (AdapterBox.h).
#include "Unit1.h"

#include "AdapterBox.h"
#include "Bridge.h"
#include "Conventions.h"
#include "FormButtons.h"
#include "ui_Unit1.h"

#include <QDir>
#include <QLabel>

void TForm1::SetupInitializeTab()
{
  SetupAdapterBox();
}

void TForm1::SetupAdapterBox()
{
  if (!BridgeOptional.BridgeReport)
    return;

  // The new controls follow the tab's stored ones in the tab order.
  QWidget *lastStored = nullptr;
  for (QWidget *widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain())
    if (ui->TabSheet1->isAncestorOf(widget))
      lastStored = widget;

  adapterBox = new AdapterBox(ui->GroupBox3->parentWidget());
  adapterBox->Place(lastStored);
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
  Described(ui->Button_DLLStart).Answer(code, status);
  if (!adapterBox)
    return;
  adapterBox->Show();
  const QString inUse = AdapterInUse(adapterBox->Last());
  setWindowTitle(inUse.isEmpty() ? objectName() : objectName() + QStringLiteral(" - ") + inUse);
}

void TForm1::Button_Use_AdapterClick()
{
  if (adapterBox->UseSelected())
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
