// Interrupt pin and GP Clock tab.
#include "Unit1.h"

#include "DeviceAccess.h"
#include "ui_Unit1.h"

void TForm1::SetupInterruptClockTab()
{
  ConnectGuarded(ui->Button_Get_Int_Pin_Mode, &TForm1::Button_Get_Int_Pin_ModeClick);
  ConnectGuarded(ui->Button_Get_Clock_Pin_Div_Val, &TForm1::Button_Get_Clock_Pin_Div_ValClick);
  ConnectGuarded(ui->Button_Get_Clock_Pin_Duty_Cycle,
                 &TForm1::Button_Get_Clock_Pin_Duty_CycleClick);
  ConnectGuarded(ui->Button_Set_Int_Pin_Mode, &TForm1::Button_Set_Int_Pin_ModeClick);
  ConnectGuarded(ui->Button_Set_Clock_Pin_Config, &TForm1::Button_Set_Clock_Pin_ConfigClick);
}

void TForm1::Button_Get_Int_Pin_ModeClick()
{
  QString code, status;
  Get_Int_Pin_Mode(ui->Edit_IPM_WTG->text(), code, status);
  ui->Edit_Int_Pin_Mode_Res1->setText(code);
  ui->Edit_Int_Pin_Mode_Res2->setText(status);
}

void TForm1::Button_Get_Clock_Pin_Div_ValClick()
{
  QString code, status, divisor;
  Get_Clock_Pin_Div_Val(ui->Edit_GPDV_WTG->text(), code, status, divisor);
  ui->Edit_PDV_Res1->setText(code);
  ui->Edit_PDV_Res2->setText(status);
  ui->Edit_Calc_Div->setText(divisor);
}

void TForm1::Button_Get_Clock_Pin_Duty_CycleClick()
{
  QString code, status, dutyCycle;
  Get_Cl_Pin_Duty_Cycle(ui->Edit_GCPDC_WTG->text(), code, status, dutyCycle);
  ui->Edit_GCPDC_Res1->setText(code);
  ui->Edit_GCPDC_Res2->setText(status);
  ui->Edit_Real_Duty_Cycle->setText(dutyCycle);
}

void TForm1::Button_Set_Int_Pin_ModeClick()
{
  QString code, status;
  Set_Int_Pin_Mode(ui->Edit_SIPM_WTS->text(), ui->Edit_Int_Mode_To_Set->text(), code, status);
  ui->Edit_IPM_Res1->setText(code);
  ui->Edit_IPM_Res2->setText(status);
}

void TForm1::Button_Set_Clock_Pin_ConfigClick()
{
  QString code, status;
  Set_Clock_Pin_Config(ui->Edit_SCPC_WTS->text(), ui->Edit_ClockDiv_To_Set->text(),
                       ui->Edit_DuCycle_To_Set->text(), code, status);
  ui->Edit_CPC_Res1->setText(code);
  ui->Edit_CPC_Res2->setText(status);
}
