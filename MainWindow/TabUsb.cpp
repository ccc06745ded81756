// USB tab: settings, presence and identity readout.
#include "Unit1.h"

#include "DeviceAccess.h"
#include "ui_Unit1.h"

void TForm1::SetupUsbTab()
{
  ConnectGuarded(ui->Button_Get_VID_PID, &TForm1::Button_Get_VID_PIDClick);
  ConnectGuarded(ui->Button_Set_VID_PID, &TForm1::Button_Set_VID_PIDClick);
  ConnectGuarded(ui->Button_Get_Power_Source, &TForm1::Button_Get_Power_SourceClick);
  ConnectGuarded(ui->Button_Set_Power_Source, &TForm1::Button_Set_Power_SourceClick);
  ConnectGuarded(ui->Button_Get_Rem_Wakeup_Enable, &TForm1::Button_Get_Rem_Wakeup_EnableClick);
  ConnectGuarded(ui->Button_Set_Rem_Wakeup_Enable, &TForm1::Button_Set_Rem_Wakeup_EnableClick);
  ConnectGuarded(ui->Button_Get_Current_Requirement, &TForm1::Button_Get_Current_RequirementClick);
  ConnectGuarded(ui->Button_Set_Current_Requirement, &TForm1::Button_Set_Current_RequirementClick);
  ConnectGuarded(ui->Button_Get_Manuf, &TForm1::Button_Get_ManufClick);
  ConnectGuarded(ui->Button_Get_Descriptor, &TForm1::Button_Get_DescriptorClick);
  ConnectGuarded(ui->Button_Get_Ser_Number, &TForm1::Button_Get_Ser_NumberClick);
  ConnectGuarded(ui->Button_Get_Fac_Ser_Number, &TForm1::Button_Get_Fac_Ser_NumberClick);
  ConnectGuarded(ui->Button_Get_Ser_Num_En_Enable, &TForm1::Button_Get_Ser_Num_En_EnableClick);
  ConnectGuarded(ui->Button_Set_Ser_Num_En_Enable, &TForm1::Button_Set_Ser_Num_En_EnableClick);
  ConnectGuarded(ui->Button_Get_Firmvare_Version, &TForm1::Button_Get_Firmvare_VersionClick);
  ConnectGuarded(ui->Button_Get_Hardvare_Version, &TForm1::Button_Get_Hardvare_VersionClick);
  ConnectGuarded(ui->Button_Get_Con_Status, &TForm1::Button_Get_Con_StatusClick);
  ConnectGuarded(ui->Button_Get_Device_Count, &TForm1::Button_Get_Device_CountClick);
}

void TForm1::Button_Get_VID_PIDClick()
{
  QString vid, pid, code;
  Get_VID_PID(vid, pid, code);
  ui->Edit_VID->setText(vid);
  ui->Edit_PID->setText(pid);
  ui->Edit_Res_VID_PID->setText(code);
}

void TForm1::Button_Set_VID_PIDClick()
{
  QString code, status;
  Set_VID_PID(ui->Edit_New_VID->text(), ui->Edit_New_PID->text(), code, status);
  ui->Edit_VIDPID_Result1->setText(code);
  ui->Edit_VIDPID_Result2->setText(status);
}

void TForm1::Button_Get_Power_SourceClick()
{
  QString status, code;
  Get_Power_Source(status, code);
  ui->Edit_PS->setText(code);
  ui->Edit_PS_Status->setText(status);
}

void TForm1::Button_Set_Power_SourceClick()
{
  QString code, status;
  Set_Power_Source(ui->Edit_New_PS->text(), code, status);
  ui->Edit_PSret->setText(code);
  ui->Edit_NewPs_Result->setText(status);
}

void TForm1::Button_Get_Rem_Wakeup_EnableClick()
{
  QString code, status;
  Get_Rem_Wakeup_Enable(code, status);
  ui->Edit_RWE->setText(code);
  ui->Edit_RWEret->setText(status);
}

void TForm1::Button_Set_Rem_Wakeup_EnableClick()
{
  QString code, status;
  Set_Rem_Wakeup_Enable(ui->Edit_New_RWE->text(), code, status);
  ui->Edit_RWEset->setText(code);
  ui->Edit_RWE_Res->setText(status);
}

void TForm1::Button_Get_Current_RequirementClick()
{
  QString code, status;
  Get_Current_Requirement(code, status);
  ui->Edit_Cur_Req->setText(code);
  ui->Edit_Unit->setText(status);
}

void TForm1::Button_Set_Current_RequirementClick()
{
  QString code, status;
  Set_Current_Requirement(ui->Edit_New_Cur->text(), code, status);
  ui->Edit_New_Curr_Res1->setText(code);
  ui->Edit_New_Curr_Res2->setText(status);
}

// The string readers start from a cleared buffer, so only what the library wrote shows.

void TForm1::Button_Get_ManufClick()
{
  ManufacturerBuffer buffer{};
  QString code;
  Get_Manufacturer(buffer, code);
  ui->Edit_Manufacturer->setText(IdentityText(buffer.data(), ManufacturerShown));
  ui->Edit_Manuf_Res->setText(code);
}

void TForm1::Button_Get_DescriptorClick()
{
  DescriptorBuffer buffer{};
  QString code;
  Get_Descriptor(buffer, code);
  ui->Edit_Descriptor->setText(IdentityText(buffer.data(), DescriptorShown));
  ui->Edit_Desc_Res->setText(code);
}

void TForm1::Button_Get_Ser_NumberClick()
{
  SerialNumberBuffer buffer{};
  QString code;
  Get_Ser_Number(buffer, code);
  ui->Edit_SerNumber->setText(IdentityText(buffer.data(), SerialNumberShown));
  ui->Edit_SerRet->setText(code);
}

void TForm1::Button_Get_Fac_Ser_NumberClick()
{
  FactorySerialNumberBuffer buffer{};
  QString code;
  Get_Fac_Ser_Number(buffer, code);
  ui->Edit_Fac_SerNumber->setText(IdentityText(buffer.data(), FactorySerialNumberShown));
  ui->Edit_F_SerNoRet->setText(code);
}

void TForm1::Button_Get_Ser_Num_En_EnableClick()
{
  QString code, status;
  Get_Ser_Num_En_Enable(code, status);
  ui->Edit_Se_Nu_En_En->setText(code);
  ui->Edit_Se_Nu_En_En_Res->setText(status);
}

void TForm1::Button_Set_Ser_Num_En_EnableClick()
{
  QString code, status;
  Set_Ser_Num_En_Enable(ui->Edit_Set_Se_Nu_En_En->text(), code, status);
  ui->Edit_SNEE_Res1->setText(code);
  ui->Edit_SNEE_Res2->setText(status);
}

void TForm1::Button_Get_Firmvare_VersionClick()
{
  VersionBuffer buffer{};
  QString code, status;
  Get_Firmvare_Version(buffer, code, status);
  ui->Edit_Firmware_Version->setText(VersionText(buffer));
  ui->Edit_Fi_Ver_Res1->setText(code);
  ui->Edit_Fi_Ver_Res2->setText(status);
}

void TForm1::Button_Get_Hardvare_VersionClick()
{
  VersionBuffer buffer{};
  QString code, status;
  Get_Hardvare_Version(buffer, code, status);
  ui->Edit_Hardware_Version->setText(VersionText(buffer));
  ui->Edit_Ha_Ver_Res1->setText(code);
  ui->Edit_Ha_Ver_Res2->setText(status);
}

void TForm1::Button_Get_Con_StatusClick()
{
  QString connection, code;
  Get_Connection_Status(connection, code);
  ui->Edit_Get_Con_Status->setText(connection);
  ui->Edit_CS_Response->setText(code);
}

void TForm1::Button_Get_Device_CountClick()
{
  ui->Edit_Num_Of_Dev->setText(Get_Device_Count());
}
