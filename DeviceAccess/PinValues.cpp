#include "PinValues.h"

#include "Bridge.h"

namespace {

// The ten routines differ only in their bridge function. They name its table member,
// not its value: the table is filled at start, and tests put fakes into it.
using PinGetter = decltype(&BridgeTable::GetInitialPinValueLedUartTx);
using PinSetter = decltype(&BridgeTable::SetInitialPinValueLedUartTx);

void GetPinValue(PinGetter getter, QString &code, QString &status)
{
  code.clear();
  status.clear();
  AnswerResult((Bridge.*getter)(), code, status);
}

void SetPinValue(PinSetter setter, const QString &value, QString &code, QString &status)
{
  code.clear();
  status.clear();
  if (!Accepted(value)) {
    Reject(code, status);
    return;
  }
  AnswerResult((Bridge.*setter)(Text_To_Int(value)), code, status);
}

} // namespace

void Get_In_Pin_Val_LED_UartTx(QString &code, QString &status)
{
  GetPinValue(&BridgeTable::GetInitialPinValueLedUartTx, code, status);
}

void Set_In_Pin_Val_LED_UartTx(QString value, QString &code, QString &status)
{
  SetPinValue(&BridgeTable::SetInitialPinValueLedUartTx, value, code, status);
}

void Get_In_Pin_Val_LED_UartRx(QString &code, QString &status)
{
  GetPinValue(&BridgeTable::GetInitialPinValueLedUartRx, code, status);
}

void Set_In_Pin_Val_LED_UartRx(QString value, QString &code, QString &status)
{
  SetPinValue(&BridgeTable::SetInitialPinValueLedUartRx, value, code, status);
}

void Get_In_Pin_Val_LED_I2C(QString &code, QString &status)
{
  GetPinValue(&BridgeTable::GetInitialPinValueLedI2c, code, status);
}

void Set_In_Pin_Val_LED_I2C(QString value, QString &code, QString &status)
{
  SetPinValue(&BridgeTable::SetInitialPinValueLedI2c, value, code, status);
}

void Get_In_Pin_Val_Sspnd(QString &code, QString &status)
{
  GetPinValue(&BridgeTable::GetInitialPinValueSspnd, code, status);
}

void Set_In_Pin_Val_Sspnd(QString value, QString &code, QString &status)
{
  SetPinValue(&BridgeTable::SetInitialPinValueSspnd, value, code, status);
}

void Get_In_Pin_Val_USBcfg(QString &code, QString &status)
{
  GetPinValue(&BridgeTable::GetInitialPinValueUsbcfg, code, status);
}

void Set_In_Pin_Val_USBcfg(QString value, QString &code, QString &status)
{
  SetPinValue(&BridgeTable::SetInitialPinValueUsbcfg, value, code, status);
}
