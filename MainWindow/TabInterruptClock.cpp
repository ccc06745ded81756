// Interrupt pin and GP Clock tab.
#include "Unit1.h"

#include "DeviceAccess.h"
#include "FormButtons.h"
#include "ui_Unit1.h"

void TForm1::Button_Get_Int_Pin_ModeClick()
{
  // The row's single input selects what the routine reads; only code and status come back.
  const FormButton &row = Described(ui->Button_Get_Int_Pin_Mode);
  QString code, status;
  Get_Int_Pin_Mode(row.In(0), code, status);
  row.Answer(code, status);
}

void TForm1::Button_Get_Clock_Pin_Div_ValClick()
{
  const FormButton &row = Described(ui->Button_Get_Clock_Pin_Div_Val);
  // A third text receives the divisor, which the routine fills after code and status.
  QString code, status, divisor;
  Get_Clock_Pin_Div_Val(row.In(0), code, status, divisor);
  // Answer still takes code and status first; the divisor follows as the row's one extra result.
  row.Answer(code, status, {divisor});
}

void TForm1::Button_Get_Clock_Pin_Duty_CycleClick()
{
  const FormButton &row = Described(ui->Button_Get_Clock_Pin_Duty_Cycle);
  QString code, status, dutyCycle;
  // As with the divisor, the duty cycle comes after code and status in the routine and is shown as
  // the extra result.
  Get_Cl_Pin_Duty_Cycle(row.In(0), code, status, dutyCycle);
  row.Answer(code, status, {dutyCycle});
}

void TForm1::Button_Set_Int_Pin_ModeClick()
{
  const FormButton &row = Described(ui->Button_Set_Int_Pin_Mode);
  QString code, status;
  Set_Int_Pin_Mode(row.In(0), row.In(1), code, status);
  row.Answer(code, status);
}

void TForm1::Button_Set_Clock_Pin_ConfigClick()
{
  const FormButton &row = Described(ui->Button_Set_Clock_Pin_Config);
  QString code, status;
  // Three inputs go to the routine in the row's order, In(0) to In(2).
  Set_Clock_Pin_Config(row.In(0), row.In(1), row.In(2), code, status);
  row.Answer(code, status);
}
