// DAC and ADC tab. Some result fields are named after the value, not the column: the
// status lands in Edit_GDAC_Vref, Edit_Get_ADC_Ref, Edit_SDAC_Vref and Edit_SADC_Vref,
// the code (the DAC value itself) in Edit_GDAC_Value.
#include "Unit1.h"

#include "DeviceAccess.h"
#include "ui_Unit1.h"

void TForm1::SetupDacAdcTab()
{
  ConnectGuarded(ui->Button_Get_DAC_Vref, &TForm1::Button_Get_DAC_VrefClick);
  ConnectGuarded(ui->Button_Get_Dac_Value, &TForm1::Button_Get_Dac_ValueClick);
  ConnectGuarded(ui->Button_Get_ADC_Ref, &TForm1::Button_Get_ADC_RefClick);
  ConnectGuarded(ui->Button_Set_DAC_Vref, &TForm1::Button_Set_DAC_VrefClick);
  ConnectGuarded(ui->Button_Set_Dac_Value, &TForm1::Button_Set_Dac_ValueClick);
  ConnectGuarded(ui->Button_Set_ADC_Ref, &TForm1::Button_Set_ADC_RefClick);
}

void TForm1::Button_Get_DAC_VrefClick()
{
  QString code, status;
  Get_DAC_Vref(code, status);
  ui->Edit_GDAC_Res1->setText(code);
  ui->Edit_GDAC_Vref->setText(status);
}

void TForm1::Button_Get_Dac_ValueClick()
{
  QString code, status;
  Get_Dac_Value(code, status);
  ui->Edit_GDAC_Value->setText(code);
  ui->Edit_GDAC_Res2->setText(status);
}

void TForm1::Button_Get_ADC_RefClick()
{
  QString code, status;
  Get_ADC_Ref(code, status);
  ui->Edit_RADC_Res1->setText(code);
  ui->Edit_Get_ADC_Ref->setText(status);
}

void TForm1::Button_Set_DAC_VrefClick()
{
  QString code, status;
  Set_DAC_Vref(ui->Edit_DAC_WTS->text(), ui->Edit_DAC_Vref->text(), code, status);
  ui->Edit_SDAC_Res1->setText(code);
  ui->Edit_SDAC_Vref->setText(status);
}

void TForm1::Button_Set_Dac_ValueClick()
{
  QString code, status;
  Set_DAC_Value(ui->Edit_DACV_WTS->text(), ui->Edit_SDAC_Value->text(), code, status);
  ui->Edit_SDACV_Res1->setText(code);
  ui->Edit_SDACV_Res2->setText(status);
}

void TForm1::Button_Set_ADC_RefClick()
{
  QString code, status;
  Set_ADC_Ref(ui->Edit_ADC_WTS->text(), ui->Edit_ADC_Vref->text(), code, status);
  ui->Edit_SADC_Res1->setText(code);
  ui->Edit_SADC_Vref->setText(status);
}
