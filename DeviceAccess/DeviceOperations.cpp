/*
 * Most routines go through CallWithTexts; Get_ADC_Data calls the bridge itself, as it fills three
 * readings from the shared ADC_Data_Buffer besides code and status.
 */
#include "DeviceOperations.h"

#include "Bridge.h"

uint16_t ADC_Data_Buffer[3] = {};

void Reset_Device(QString &code, QString &status)
{
  CallWithTexts(Bridge.ResetDevice, code, status);
}

void Get_ADC_Data(QString &adc1, QString &adc2, QString &adc3, QString &code, QString &status)
{
  adc1.clear();
  adc2.clear();
  adc3.clear();
  code.clear();
  status.clear();
  // No texts are taken, so nothing can be rejected and the call is always made.
  const int32_t result = Bridge.GetAdcData(ADC_Data_Buffer);
  AnswerResult(result, code, status);
  // After a failure the buffer holds whatever the library left there.
  if (result < 0)
    return;
  // Readings are unsigned 16-bit, so 1023 shows as "1023" and none is negative.
  adc1 = QString::number(ADC_Data_Buffer[0]);
  adc2 = QString::number(ADC_Data_Buffer[1]);
  adc3 = QString::number(ADC_Data_Buffer[2]);
}

void Clear_Int_Pin_State(QString &code, QString &status)
{
  CallWithTexts(Bridge.ClearInterruptPinState, code, status);
}

void Read_GPIO_PinValue(QString pinNumber, QString &code, QString &status)
{
  CallWithTexts(Bridge.ReadGpioPinValue, code, status, pinNumber);
}

void Write_GPIO_PinValue(QString pinNumber, QString pinValue, QString &code, QString &status)
{
  CallWithTexts(Bridge.WriteGpioPinValue, code, status, pinNumber, pinValue);
}
