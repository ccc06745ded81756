// GPIO Config. tab: the four GP pins' configuration and single pin directions.
#include "Unit1.h"

#include "DeviceAccess.h"
#include "ui_Unit1.h"

void TForm1::SetupGpioConfigTab()
{
  ConnectGuarded(ui->Button_Get_GP_Pin_Configuration,
                 &TForm1::Button_Get_GP_Pin_ConfigurationClick);
  ConnectGuarded(ui->Button_Set_GP_Pin_Configuration,
                 &TForm1::Button_Set_GP_Pin_ConfigurationClick);
  ConnectGuarded(ui->Button_Get_GP_Pin_Dir, &TForm1::Button_Get_GP_Pin_DirClick);
  ConnectGuarded(ui->Button_Set_GP_Pin_Dir, &TForm1::Button_Set_GP_Pin_DirClick);
}

void TForm1::Button_Get_GP_Pin_ConfigurationClick()
{
  PinTexts designations, directions, outputValues;
  QString code, status;
  Get_GP_Pin_Config(ui->Edit_GPIO_WTG->text(), designations, directions, outputValues, code,
                    status);
  ui->Edit_GP_Con_Res1->setText(code);
  ui->Edit_GP_Con_Res2->setText(status);
  // Every entry is written, so a rejection or a failure clears the whole grid.
  QLineEdit *const designationFields[] = {ui->Edit_PinDes1, ui->Edit_PinDes2, ui->Edit_PinDes3,
                                          ui->Edit_PinDes4};
  QLineEdit *const directionFields[] = {ui->Edit_PinDir1, ui->Edit_PinDir2, ui->Edit_PinDir3,
                                        ui->Edit_PinDir4};
  QLineEdit *const valueFields[] = {ui->Edit_PinVal1, ui->Edit_PinVal2, ui->Edit_PinVal3,
                                    ui->Edit_PinVal4};
  for (int pin = 0; pin < 4; ++pin) {
    designationFields[pin]->setText(designations[pin]);
    directionFields[pin]->setText(directions[pin]);
    valueFields[pin]->setText(outputValues[pin]);
  }
}

void TForm1::Button_Set_GP_Pin_ConfigurationClick()
{
  const PinTexts designations = {ui->Edit_Set_PinDes1->text(), ui->Edit_Set_PinDes2->text(),
                                 ui->Edit_Set_PinDes3->text(), ui->Edit_Set_PinDes4->text()};
  const PinTexts directions = {ui->Edit_Set_PinDir1->text(), ui->Edit_Set_PinDir2->text(),
                               ui->Edit_Set_PinDir3->text(), ui->Edit_Set_PinDir4->text()};
  const PinTexts outputValues = {ui->Edit_Set_PinVal1->text(), ui->Edit_Set_PinVal2->text(),
                                 ui->Edit_Set_PinVal3->text(), ui->Edit_Set_PinVal4->text()};
  QString code, status;
  Set_GP_Pin_Config(ui->Edit_GPIO_WTS->text(), designations, directions, outputValues, code,
                    status);
  ui->Edit_GP_SCon_Res1->setText(code);
  ui->Edit_GP_SCon_Res2->setText(status);
}

void TForm1::Button_Get_GP_Pin_DirClick()
{
  QString code, status;
  Get_GP_Pin_Dir(ui->Edit_GP_PinDir->text(), ui->Edit_GPinNo->text(), code, status);
  ui->Edit_GP_PinDir_Res1->setText(code);
  ui->Edit_GP_PinDir_Res2->setText(status);
}

void TForm1::Button_Set_GP_Pin_DirClick()
{
  QString code, status;
  Set_GP_Pin_Dir(ui->Edit_SP_PinDir->text(), ui->Edit_SPinNo->text(), ui->Edit_SPinDir->text(),
                 code, status);
  ui->Edit_SP_PinDir_Res1->setText(code);
  ui->Edit_SP_PinDir_Res2->setText(status);
}
