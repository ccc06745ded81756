// Initialize tab: starting the bridge library and the device-change counter.
#include "Unit1.h"

#include "Conventions.h"
#include "ui_Unit1.h"

void TForm1::SetupInitializeTab()
{
  ConnectGuarded(ui->Button_DLLStart, &TForm1::Button_DLLStartClick);
}

void TForm1::Button_DLLStartClick()
{
  QString code, status;
  DLLStart(code, status);
  // The status stands in the left field, named "Num", like the other tabs' columns.
  ui->EditDLLStartNum->setText(status);
  ui->EditDLLStartStatus->setText(code);
}

void TForm1::WMDeviceChange(quintptr wParam)
{
  USBMessageCount = USBMessageCount + 1;
  if (USBMessageCount >= 10)
    USBMessageCount = 1;
  if (wParam == DBT_DEVNODES_CHANGED)
    ui->Edit1->setText(QString::number(USBMessageCount));
}
