// Device Oper. tab: reset, ADC readings, interrupt state, single GPIO pins.
#include "Unit1.h"

#include "DeviceAccess.h"
#include "ui_Unit1.h"

void TForm1::SetupDeviceOperationsTab()
{
  ConnectGuarded(ui->Button_Reset_Device, &TForm1::Button_Reset_DeviceClick);
  ConnectGuarded(ui->Button_Get_ADC_Data, &TForm1::Button_Get_ADC_DataClick);
  ConnectGuarded(ui->Button_Clear_Int_Pin_State, &TForm1::Button_Clear_Int_Pin_StateClick);
  ConnectGuarded(ui->Button_Read_GPIO_PinValue, &TForm1::Button_Read_GPIO_PinValueClick);
  ConnectGuarded(ui->Button_Write_GPIO_PinValue, &TForm1::Button_Write_GPIO_PinValueClick);
}

void TForm1::Button_Reset_DeviceClick()
{
  QString code, status;
  Reset_Device(code, status);
  ui->Edit_Reset_Res1->setText(code);
  ui->Edit_Reset_Res2->setText(status);
}

void TForm1::Button_Get_ADC_DataClick()
{
  QString adc1, adc2, adc3, code, status;
  Get_ADC_Data(adc1, adc2, adc3, code, status);
  ui->Edit_ADC_Res1->setText(code);
  ui->Edit_ADC_Res2->setText(status);
  ui->Edit_ADC1->setText(adc1);
  ui->Edit_ADC2->setText(adc2);
  ui->Edit_ADC3->setText(adc3);
}

void TForm1::Button_Clear_Int_Pin_StateClick()
{
  QString code, status;
  Clear_Int_Pin_State(code, status);
  ui->Edit_IPS_Res1->setText(code);
  ui->Edit_IPS_Res2->setText(status);
}

void TForm1::Button_Read_GPIO_PinValueClick()
{
  QString code, status;
  Read_GPIO_PinValue(ui->Edit_R_Pin_Number->text(), code, status);
  ui->Edit_Read_GPIO_Res1->setText(code);
  ui->Edit_Read_GPIO_Res2->setText(status);
}

void TForm1::Button_Write_GPIO_PinValueClick()
{
  QString code, status;
  Write_GPIO_PinValue(ui->Edit_W_Pin_Number->text(), ui->Edit_W_Pin_Value->text(), code, status);
  ui->Edit_Wrire_GPIO_Res1->setText(code);
  ui->Edit_Wrire_GPIO_Res2->setText(status);
}
