#include "CallLogRows.h"

#include "CallLog.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

#include <cstring>

namespace {

// Each button's code and status fields, as its handler writes them (Response 1, Response 2);
// empty where the row shows none.
struct Row {
  const char *button, *code, *status;
};

const Row Rows[] = {
    {"Button_DLLStart", "EditDLLStartStatus", "EditDLLStartNum"},
    {"Button_Get_VID_PID", "Edit_Res_VID_PID", ""},
    {"Button_Set_VID_PID", "Edit_VIDPID_Result1", "Edit_VIDPID_Result2"},
    {"Button_Get_Power_Source", "Edit_PS", "Edit_PS_Status"},
    {"Button_Set_Power_Source", "Edit_PSret", "Edit_NewPs_Result"},
    {"Button_Get_Rem_Wakeup_Enable", "Edit_RWE", "Edit_RWEret"},
    {"Button_Set_Rem_Wakeup_Enable", "Edit_RWEset", "Edit_RWE_Res"},
    {"Button_Get_Current_Requirement", "Edit_Cur_Req", "Edit_Unit"},
    {"Button_Set_Current_Requirement", "Edit_New_Curr_Res1", "Edit_New_Curr_Res2"},
    {"Button_Get_Manuf", "Edit_Manuf_Res", ""},
    {"Button_Get_Descriptor", "Edit_Desc_Res", ""},
    {"Button_Get_Ser_Number", "Edit_SerRet", ""},
    {"Button_Get_Fac_Ser_Number", "Edit_F_SerNoRet", ""},
    {"Button_Get_Ser_Num_En_Enable", "Edit_Se_Nu_En_En", "Edit_Se_Nu_En_En_Res"},
    {"Button_Set_Ser_Num_En_Enable", "Edit_SNEE_Res1", "Edit_SNEE_Res2"},
    {"Button_Get_Firmvare_Version", "Edit_Fi_Ver_Res1", "Edit_Fi_Ver_Res2"},
    {"Button_Get_Hardvare_Version", "Edit_Ha_Ver_Res1", "Edit_Ha_Ver_Res2"},
    {"Button_Get_Con_Status", "Edit_CS_Response", "Edit_Get_Con_Status"},
    {"Button_Get_Device_Count", "Edit_Num_Of_Dev", ""},
    {"Button_Get_Int_Pin_Mode", "Edit_Int_Pin_Mode_Res1", "Edit_Int_Pin_Mode_Res2"},
    {"Button_Get_Clock_Pin_Div_Val", "Edit_PDV_Res1", "Edit_PDV_Res2"},
    {"Button_Get_Clock_Pin_Duty_Cycle", "Edit_GCPDC_Res1", "Edit_GCPDC_Res2"},
    {"Button_Set_Int_Pin_Mode", "Edit_IPM_Res1", "Edit_IPM_Res2"},
    {"Button_Set_Clock_Pin_Config", "Edit_CPC_Res1", "Edit_CPC_Res2"},
    {"Button_Get_GP_Pin_Configuration", "Edit_GP_Con_Res1", "Edit_GP_Con_Res2"},
    {"Button_Set_GP_Pin_Configuration", "Edit_GP_SCon_Res1", "Edit_GP_SCon_Res2"},
    {"Button_Get_GP_Pin_Dir", "Edit_GP_PinDir_Res1", "Edit_GP_PinDir_Res2"},
    {"Button_Set_GP_Pin_Dir", "Edit_SP_PinDir_Res1", "Edit_SP_PinDir_Res2"},
    {"Button_Get_DAC_Vref", "Edit_GDAC_Res1", "Edit_GDAC_Vref"},
    {"Button_Get_Dac_Value", "Edit_GDAC_Value", "Edit_GDAC_Res2"},
    {"Button_Get_ADC_Ref", "Edit_RADC_Res1", "Edit_Get_ADC_Ref"},
    {"Button_Set_DAC_Vref", "Edit_SDAC_Res1", "Edit_SDAC_Vref"},
    {"Button_Set_Dac_Value", "Edit_SDACV_Res1", "Edit_SDACV_Res2"},
    {"Button_Set_ADC_Ref", "Edit_SADC_Res1", "Edit_SADC_Vref"},
    {"Button_Get_In_Pin_Val_LEDUartTx", "Edit_GIPVLUT_Pin", "Edit_GIPVLUT_Res2"},
    {"Button_Get_In_Pin_Val_LEDUartRx", "Edit_GIPVLUR_Pin", "Edit_GIPVLUR_Res2"},
    {"Button_Get_In_Pin_Val_LEDI2C", "Edit_GIPVLI2C_Pin", "Edit_GIPVLI2C_Res2"},
    {"Button_Get_In_Pin_Val_Sspnd", "Edit_GIPVSspnd_Pin", "Edit_GIPVSspnd_Res2"},
    {"Button_Get_In_Pin_Val_USBcfg", "Edit_GIPVUSBcfg_Pin", "Edit_GIPVUSBcfg_Res2"},
    {"Button_Set_In_Pin_Val_LEDUartTx", "Edit_SIPV_Tr_Res1", "Edit_SIPV_Tr_Res2"},
    {"Button_Set_In_Pin_Val_LEDUartRx", "Edit_SIPV_Rx_Res1", "Edit_SIPV_Rx_Res2"},
    {"Button_Set_In_Pin_Val_LEDI2C", "Edit_SIPV_I2C_Res1", "Edit_SIPV_I2C_Res2"},
    {"Button_Set_In_Pin_Val_Sspnd", "Edit_SIPV_Sspnd_Res1", "Edit_SIPV_Sspnd_Res2"},
    {"Button_Set_In_Pin_Val_USBcfg", "Edit_SIPV_USBcfg_Res1", "Edit_SIPV_USBcfg_Res2"},
    {"Button_Reset_Device", "Edit_Reset_Res1", "Edit_Reset_Res2"},
    {"Button_Get_ADC_Data", "Edit_ADC_Res1", "Edit_ADC_Res2"},
    {"Button_Clear_Int_Pin_State", "Edit_IPS_Res1", "Edit_IPS_Res2"},
    {"Button_Read_GPIO_PinValue", "Edit_Read_GPIO_Res1", "Edit_Read_GPIO_Res2"},
    {"Button_Write_GPIO_PinValue", "Edit_Wrire_GPIO_Res1", "Edit_Wrire_GPIO_Res2"},
    {"Button_Read_I2C_Data", "Edit_i2C_Re_Res1", "Edit_i2C_Re_Res2"},
    {"Button_Write_I2C_Data", "Edit_i2C_Wr_Res1", "Edit_i2C_Wr_Res2"},
    {"Button_Stop_I2C_DataTransfer", "Edit_Stop_Res1", "Edit_Stop_Res2"},
    {"Button_Scan_I2C_Bus", "Edit_Scan_Res1", "Edit_Scan_Res2"},
};

QPointer<QPushButton> last;

QString Caption(QString text)
{
  return text.remove(u'&');
}

QString FieldText(const QPushButton *button, const char *name)
{
  if (!*name)
    return QString();
  const QLineEdit *field = button->window()->findChild<QLineEdit *>(QLatin1String(name));
  return field ? field->text() : QString();
}

} // namespace

void LogCallsOf(QPushButton *button)
{
  LogLastAnswer();
  last = button;
  QString tab;
  for (QWidget *up = button->parentWidget(); up; up = up->parentWidget())
    if (auto *pages = qobject_cast<QTabWidget *>(up)) {
      for (int index = 0; index < pages->count(); ++index)
        if (pages->widget(index)->isAncestorOf(button))
          tab = Caption(pages->tabText(index));
      break;
    }
  SetCallLogCaller(tab, Caption(button->text()));
}

void LogAnswerOf(QPushButton *button)
{
  for (const Row &row : Rows)
    if (button->objectName() == QLatin1String(row.button)) {
      SetCallLogAnswer(FieldText(button, row.code), FieldText(button, row.status));
      return;
    }
}

void LogLastAnswer()
{
  if (last)
    LogAnswerOf(last);
}
