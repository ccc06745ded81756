// Initial Pin Val. tab: power-up values of the LED and status pins.
#include "Unit1.h"

#include "DeviceAccess.h"
#include "ui_Unit1.h"

namespace {

// The five rows differ only in their fields and routine.
void ShowGet(void (*routine)(QString &, QString &), QLineEdit *codeField, QLineEdit *statusField)
{
  QString code, status;
  routine(code, status);
  codeField->setText(code);
  statusField->setText(status);
}

void ShowSet(void (*routine)(QString, QString &, QString &), const QLineEdit *valueField,
             QLineEdit *codeField, QLineEdit *statusField)
{
  QString code, status;
  routine(valueField->text(), code, status);
  codeField->setText(code);
  statusField->setText(status);
}

} // namespace

void TForm1::SetupInitialPinValuesTab()
{
  ConnectGuarded(ui->Button_Get_In_Pin_Val_LEDUartTx,
                 &TForm1::Button_Get_In_Pin_Val_LEDUartTxClick);
  ConnectGuarded(ui->Button_Get_In_Pin_Val_LEDUartRx,
                 &TForm1::Button_Get_In_Pin_Val_LEDUartRxClick);
  ConnectGuarded(ui->Button_Get_In_Pin_Val_LEDI2C, &TForm1::Button_Get_In_Pin_Val_LEDI2CClick);
  ConnectGuarded(ui->Button_Get_In_Pin_Val_Sspnd, &TForm1::Button_Get_In_Pin_Val_SspndClick);
  ConnectGuarded(ui->Button_Get_In_Pin_Val_USBcfg, &TForm1::Button_Get_In_Pin_Val_USBcfgClick);
  ConnectGuarded(ui->Button_Set_In_Pin_Val_LEDUartTx,
                 &TForm1::Button_Set_In_Pin_Val_LEDUartTxClick);
  ConnectGuarded(ui->Button_Set_In_Pin_Val_LEDUartRx,
                 &TForm1::Button_Set_In_Pin_Val_LEDUartRxClick);
  ConnectGuarded(ui->Button_Set_In_Pin_Val_LEDI2C, &TForm1::Button_Set_In_Pin_Val_LEDI2CClick);
  ConnectGuarded(ui->Button_Set_In_Pin_Val_Sspnd, &TForm1::Button_Set_In_Pin_Val_SspndClick);
  ConnectGuarded(ui->Button_Set_In_Pin_Val_USBcfg, &TForm1::Button_Set_In_Pin_Val_USBcfgClick);
}

void TForm1::Button_Get_In_Pin_Val_LEDUartTxClick()
{
  ShowGet(Get_In_Pin_Val_LED_UartTx, ui->Edit_GIPVLUT_Pin, ui->Edit_GIPVLUT_Res2);
}

void TForm1::Button_Get_In_Pin_Val_LEDUartRxClick()
{
  ShowGet(Get_In_Pin_Val_LED_UartRx, ui->Edit_GIPVLUR_Pin, ui->Edit_GIPVLUR_Res2);
}

void TForm1::Button_Get_In_Pin_Val_LEDI2CClick()
{
  ShowGet(Get_In_Pin_Val_LED_I2C, ui->Edit_GIPVLI2C_Pin, ui->Edit_GIPVLI2C_Res2);
}

void TForm1::Button_Get_In_Pin_Val_SspndClick()
{
  ShowGet(Get_In_Pin_Val_Sspnd, ui->Edit_GIPVSspnd_Pin, ui->Edit_GIPVSspnd_Res2);
}

void TForm1::Button_Get_In_Pin_Val_USBcfgClick()
{
  ShowGet(Get_In_Pin_Val_USBcfg, ui->Edit_GIPVUSBcfg_Pin, ui->Edit_GIPVUSBcfg_Res2);
}

void TForm1::Button_Set_In_Pin_Val_LEDUartTxClick()
{
  ShowSet(Set_In_Pin_Val_LED_UartTx, ui->Edit_Ne_TxPin_Val, ui->Edit_SIPV_Tr_Res1,
          ui->Edit_SIPV_Tr_Res2);
}

void TForm1::Button_Set_In_Pin_Val_LEDUartRxClick()
{
  ShowSet(Set_In_Pin_Val_LED_UartRx, ui->Edit_Ne_RxPin_Val, ui->Edit_SIPV_Rx_Res1,
          ui->Edit_SIPV_Rx_Res2);
}

void TForm1::Button_Set_In_Pin_Val_LEDI2CClick()
{
  ShowSet(Set_In_Pin_Val_LED_I2C, ui->Edit_Ne_I2CPin_Val, ui->Edit_SIPV_I2C_Res1,
          ui->Edit_SIPV_I2C_Res2);
}

void TForm1::Button_Set_In_Pin_Val_SspndClick()
{
  ShowSet(Set_In_Pin_Val_Sspnd, ui->Edit_Ne_SspndPin_Val, ui->Edit_SIPV_Sspnd_Res1,
          ui->Edit_SIPV_Sspnd_Res2);
}

void TForm1::Button_Set_In_Pin_Val_USBcfgClick()
{
  ShowSet(Set_In_Pin_Val_USBcfg, ui->Edit_Ne_USBcfgPin_Val, ui->Edit_SIPV_USBcfg_Res1,
          ui->Edit_SIPV_USBcfg_Res2);
}
