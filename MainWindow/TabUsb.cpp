// USB tab: settings, presence and identity readout.
#include "Unit1.h"

#include "DeviceAccess.h"
#include "FormButtons.h"
#include "ui_Unit1.h"

void TForm1::Button_Get_VID_PIDClick()
{
  QString vid, pid, code;
  Get_VID_PID(vid, pid, code);
  // The routine gives no status, so Answer gets an empty one, and the VID and PID follow as the
  // row's extra results in that order.
  Described(ui->Button_Get_VID_PID).Answer(code, QString(), {vid, pid});
}

void TForm1::Button_Set_VID_PIDClick()
{
  // The setters read their inputs from the described row; here VID is In(0) and PID In(1), and
  // only code and status come back.
  const FormButton &row = Described(ui->Button_Set_VID_PID);
  QString code, status;
  Set_VID_PID(row.In(0), row.In(1), code, status);
  row.Answer(code, status);
}

void TForm1::Button_Get_Power_SourceClick()
{
  // This routine takes the status before the code; the local names follow its order.
  QString status, code;
  Get_Power_Source(status, code);
  // Answer is still given code first and status second.
  Described(ui->Button_Get_Power_Source).Answer(code, status);
}

void TForm1::Button_Set_Power_SourceClick()
{
  // Power source, remote wakeup, current requirement and serial number enable each take a single
  // input, In(0).
  const FormButton &row = Described(ui->Button_Set_Power_Source);
  QString code, status;
  Set_Power_Source(row.In(0), code, status);
  row.Answer(code, status);
}

void TForm1::Button_Get_Rem_Wakeup_EnableClick()
{
  QString code, status;
  Get_Rem_Wakeup_Enable(code, status);
  Described(ui->Button_Get_Rem_Wakeup_Enable).Answer(code, status);
}

void TForm1::Button_Set_Rem_Wakeup_EnableClick()
{
  const FormButton &row = Described(ui->Button_Set_Rem_Wakeup_Enable);
  QString code, status;
  Set_Rem_Wakeup_Enable(row.In(0), code, status);
  row.Answer(code, status);
}

void TForm1::Button_Get_Current_RequirementClick()
{
  QString code, status;
  Get_Current_Requirement(code, status);
  Described(ui->Button_Get_Current_Requirement).Answer(code, status);
}

void TForm1::Button_Set_Current_RequirementClick()
{
  const FormButton &row = Described(ui->Button_Set_Current_Requirement);
  QString code, status;
  Set_Current_Requirement(row.In(0), code, status);
  row.Answer(code, status);
}

// The string readers start from a cleared buffer, so only what the library wrote shows.

void TForm1::Button_Get_ManufClick()
{
  ManufacturerBuffer buffer{};
  QString code;
  Get_Manufacturer(buffer, code);
  // IdentityText builds the one extra result from the buffer's start and its Shown constant; the
  // status field stays empty, as the routine reports only a code.
  Described(ui->Button_Get_Manuf)
      .Answer(code, QString(), {IdentityText(buffer.data(), ManufacturerShown)});
}

void TForm1::Button_Get_DescriptorClick()
{
  DescriptorBuffer buffer{};
  QString code;
  Get_Descriptor(buffer, code);
  Described(ui->Button_Get_Descriptor)
      .Answer(code, QString(), {IdentityText(buffer.data(), DescriptorShown)});
}

void TForm1::Button_Get_Ser_NumberClick()
{
  SerialNumberBuffer buffer{};
  QString code;
  Get_Ser_Number(buffer, code);
  Described(ui->Button_Get_Ser_Number)
      .Answer(code, QString(), {IdentityText(buffer.data(), SerialNumberShown)});
}

void TForm1::Button_Get_Fac_Ser_NumberClick()
{
  FactorySerialNumberBuffer buffer{};
  QString code;
  Get_Fac_Ser_Number(buffer, code);
  // The factory serial number has its own buffer type and Shown constant, apart from the serial
  // number's.
  Described(ui->Button_Get_Fac_Ser_Number)
      .Answer(code, QString(), {IdentityText(buffer.data(), FactorySerialNumberShown)});
}

void TForm1::Button_Get_Ser_Num_En_EnableClick()
{
  QString code, status;
  Get_Ser_Num_En_Enable(code, status);
  Described(ui->Button_Get_Ser_Num_En_Enable).Answer(code, status);
}

void TForm1::Button_Set_Ser_Num_En_EnableClick()
{
  const FormButton &row = Described(ui->Button_Set_Ser_Num_En_Enable);
  QString code, status;
  Set_Ser_Num_En_Enable(row.In(0), code, status);
  row.Answer(code, status);
}

void TForm1::Button_Get_Firmvare_VersionClick()
{
  VersionBuffer buffer{};
  QString code, status;
  // Unlike the identity strings, the version routines also give a status.
  Get_Firmvare_Version(buffer, code, status);
  // Firmware and hardware share the VersionBuffer type and the VersionText conversion into the
  // extra result.
  Described(ui->Button_Get_Firmvare_Version).Answer(code, status, {VersionText(buffer)});
}

void TForm1::Button_Get_Hardvare_VersionClick()
{
  VersionBuffer buffer{};
  QString code, status;
  Get_Hardvare_Version(buffer, code, status);
  Described(ui->Button_Get_Hardvare_Version).Answer(code, status, {VersionText(buffer)});
}

void TForm1::Button_Get_Con_StatusClick()
{
  QString connection, code;
  Get_Connection_Status(connection, code);
  // The connection text takes the status position in Answer, not an extra result.
  Described(ui->Button_Get_Con_Status).Answer(code, connection);
}

void TForm1::Button_Get_Device_CountClick()
{
  // The value Get_Device_Count returns is written where the other rows write their code, with an
  // empty status, as there is no out-parameter.
  Described(ui->Button_Get_Device_Count).Answer(Get_Device_Count(), QString());
}
