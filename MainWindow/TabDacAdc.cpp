// DAC and ADC tab. Some result fields are named after the value, not the column (Buttons.cpp).
#include "Unit1.h"

#include "DeviceAccess.h"
#include "FormButtons.h"
#include "ui_Unit1.h"

// Described dereferences what the form's description finds for the button, so every button passed
// here must be one it describes.
void TForm1::Button_Get_DAC_VrefClick()
{
  QString code, status;
  Get_DAC_Vref(code, status);
  // A getter has no input; Answer writes the routine's code and status into the row's result
  // fields.
  Described(ui->Button_Get_DAC_Vref).Answer(code, status);
}

void TForm1::Button_Get_Dac_ValueClick()
{
  QString code, status;
  Get_Dac_Value(code, status);
  Described(ui->Button_Get_Dac_Value).Answer(code, status);
}

void TForm1::Button_Get_ADC_RefClick()
{
  QString code, status;
  Get_ADC_Ref(code, status);
  Described(ui->Button_Get_ADC_Ref).Answer(code, status);
}

void TForm1::Button_Set_DAC_VrefClick()
{
  // The row is looked up once and serves both for its inputs and for showing the answer.
  const FormButton &row = Described(ui->Button_Set_DAC_Vref);
  QString code, status;
  // The row's first and second inputs go to the routine in that order, ahead of the code and
  // status it fills.
  Set_DAC_Vref(row.In(0), row.In(1), code, status);
  row.Answer(code, status);
}

void TForm1::Button_Set_Dac_ValueClick()
{
  const FormButton &row = Described(ui->Button_Set_Dac_Value);
  QString code, status;
  Set_DAC_Value(row.In(0), row.In(1), code, status);
  row.Answer(code, status);
}

void TForm1::Button_Set_ADC_RefClick()
{
  const FormButton &row = Described(ui->Button_Set_ADC_Ref);
  QString code, status;
  Set_ADC_Ref(row.In(0), row.In(1), code, status);
  row.Answer(code, status);
}
