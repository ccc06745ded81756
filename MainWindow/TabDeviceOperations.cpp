// Device Oper. tab: reset, ADC readings, interrupt state, single GPIO pins.
#include "Unit1.h"

#include "DeviceAccess.h"
#include "FormButtons.h"
#include "ui_Unit1.h"

void TForm1::Button_Reset_DeviceClick()
{
  // Reset takes no input from the row, only giving back code and status.
  QString code, status;
  Reset_Device(code, status);
  Described(ui->Button_Reset_Device).Answer(code, status);
}

void TForm1::Button_Get_ADC_DataClick()
{
  QString adc1, adc2, adc3, code, status;
  // The routine fills the three readings before code and status.
  Get_ADC_Data(adc1, adc2, adc3, code, status);
  // The readings follow code and status as the row's extra results, in the order the routine
  // returned them.
  Described(ui->Button_Get_ADC_Data).Answer(code, status, {adc1, adc2, adc3});
}

void TForm1::Button_Clear_Int_Pin_StateClick()
{
  QString code, status;
  Clear_Int_Pin_State(code, status);
  Described(ui->Button_Clear_Int_Pin_State).Answer(code, status);
}

void TForm1::Button_Read_GPIO_PinValueClick()
{
  const FormButton &row = Described(ui->Button_Read_GPIO_PinValue);
  QString code, status;
  // The row's single input goes to the routine; the answer comes back through code and status
  // alone, with no extra result.
  Read_GPIO_PinValue(row.In(0), code, status);
  row.Answer(code, status);
}

void TForm1::Button_Write_GPIO_PinValueClick()
{
  const FormButton &row = Described(ui->Button_Write_GPIO_PinValue);
  QString code, status;
  // The first input is passed before the second, as the routine's parameters expect.
  Write_GPIO_PinValue(row.In(0), row.In(1), code, status);
  row.Answer(code, status);
}
