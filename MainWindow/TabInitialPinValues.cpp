// Initial Pin Val. tab: power-up values of the LED and status pins.
#include "Unit1.h"

#include "DeviceAccess.h"
#include "FormButtons.h"
#include "ui_Unit1.h"

namespace {

// The five rows differ only in their fields and routine.
void ShowGet(const FormButton &row, void (*routine)(QString &, QString &))
{
  // Both locals start empty, so a routine that writes neither leaves the row's result fields
  // blank.
  QString code, status;
  routine(code, status);
  row.Answer(code, status);
}

void ShowSet(const FormButton &row, void (*routine)(QString, QString &, QString &))
{
  QString code, status;
  // The row's only input is passed by value as the routine's first parameter, ahead of code and
  // status.
  routine(row.In(0), code, status);
  row.Answer(code, status);
}

} // namespace

// Each Get handler pairs its own button's row with its pin's routine; the routine must take
// exactly code and status to fit ShowGet's parameter.
void TForm1::Button_Get_In_Pin_Val_LEDUartTxClick()
{
  // Described dereferences the description's entry, so the button must be one the form describes.
  ShowGet(Described(ui->Button_Get_In_Pin_Val_LEDUartTx), Get_In_Pin_Val_LED_UartTx);
}

void TForm1::Button_Get_In_Pin_Val_LEDUartRxClick()
{
  ShowGet(Described(ui->Button_Get_In_Pin_Val_LEDUartRx), Get_In_Pin_Val_LED_UartRx);
}

void TForm1::Button_Get_In_Pin_Val_LEDI2CClick()
{
  ShowGet(Described(ui->Button_Get_In_Pin_Val_LEDI2C), Get_In_Pin_Val_LED_I2C);
}

void TForm1::Button_Get_In_Pin_Val_SspndClick()
{
  ShowGet(Described(ui->Button_Get_In_Pin_Val_Sspnd), Get_In_Pin_Val_Sspnd);
}

void TForm1::Button_Get_In_Pin_Val_USBcfgClick()
{
  ShowGet(Described(ui->Button_Get_In_Pin_Val_USBcfg), Get_In_Pin_Val_USBcfg);
}

// Set handlers work the same way through ShowSet, whose routines take the row's one input before
// code and status.
void TForm1::Button_Set_In_Pin_Val_LEDUartTxClick()
{
  ShowSet(Described(ui->Button_Set_In_Pin_Val_LEDUartTx), Set_In_Pin_Val_LED_UartTx);
}

void TForm1::Button_Set_In_Pin_Val_LEDUartRxClick()
{
  ShowSet(Described(ui->Button_Set_In_Pin_Val_LEDUartRx), Set_In_Pin_Val_LED_UartRx);
}

void TForm1::Button_Set_In_Pin_Val_LEDI2CClick()
{
  ShowSet(Described(ui->Button_Set_In_Pin_Val_LEDI2C), Set_In_Pin_Val_LED_I2C);
}

void TForm1::Button_Set_In_Pin_Val_SspndClick()
{
  ShowSet(Described(ui->Button_Set_In_Pin_Val_Sspnd), Set_In_Pin_Val_Sspnd);
}

void TForm1::Button_Set_In_Pin_Val_USBcfgClick()
{
  // Passing a routine of another signature to ShowGet or ShowSet would not compile, which keeps
  // each button matched to a getter or a setter.
  ShowSet(Described(ui->Button_Set_In_Pin_Val_USBcfg), Set_In_Pin_Val_USBcfg);
}
