// GPIO Config. tab: the four GP pins' configuration and single pin directions.
#include "Unit1.h"

#include "DeviceAccess.h"
#include "FormButtons.h"
#include "ui_Unit1.h"

void TForm1::Button_Get_GP_Pin_ConfigurationClick()
{
  const FormButton &row = Described(ui->Button_Get_GP_Pin_Configuration);
  PinTexts designations, directions, outputValues;
  QString code, status;
  Get_GP_Pin_Config(row.In(0), designations, directions, outputValues, code, status);
  // Every entry is written, so a rejection or a failure clears the whole grid.
  QStringList pins;
  for (const PinTexts *texts : {&designations, &directions, &outputValues})
    pins << QStringList(texts->begin(), texts->end());
  row.Answer(code, status, pins);
}

void TForm1::Button_Set_GP_Pin_ConfigurationClick()
{
  // Which_To_Set, then the four pins' designations, directions and output values.
  const FormButton &row = Described(ui->Button_Set_GP_Pin_Configuration);
  const auto pins = [&row](int first) {
    return PinTexts{row.In(first), row.In(first + 1), row.In(first + 2), row.In(first + 3)};
  };
  QString code, status;
  Set_GP_Pin_Config(row.In(0), pins(1), pins(5), pins(9), code, status);
  row.Answer(code, status);
}

void TForm1::Button_Get_GP_Pin_DirClick()
{
  const FormButton &row = Described(ui->Button_Get_GP_Pin_Dir);
  QString code, status;
  Get_GP_Pin_Dir(row.In(0), row.In(1), code, status);
  row.Answer(code, status);
}

void TForm1::Button_Set_GP_Pin_DirClick()
{
  const FormButton &row = Described(ui->Button_Set_GP_Pin_Dir);
  QString code, status;
  Set_GP_Pin_Dir(row.In(0), row.In(1), row.In(2), code, status);
  row.Answer(code, status);
}
