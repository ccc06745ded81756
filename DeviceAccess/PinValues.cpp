/*
 * Ten thin wrappers, a getter and a setter for each of five pins' initial values. Each hands one
 * Bridge entry to CallWithTexts together with the caller's code and status texts, which are left
 * for that call to fill. The setters also pass their typed value, last. No function here reads,
 * converts or checks a value itself, so any rule on values lies beyond these wrappers.
 */
#include "PinValues.h"

#include "Bridge.h"

void Get_In_Pin_Val_LED_UartTx(QString &code, QString &status)
{
  CallWithTexts(Bridge.GetInitialPinValueLedUartTx, code, status);
}

// The value goes to CallWithTexts after code and status, as typed. Every setter below keeps this
// order of arguments, so a new pin's pair can follow the same pattern.
void Set_In_Pin_Val_LED_UartTx(QString value, QString &code, QString &status)
{
  CallWithTexts(Bridge.SetInitialPinValueLedUartTx, code, status, value);
}

void Get_In_Pin_Val_LED_UartRx(QString &code, QString &status)
{
  CallWithTexts(Bridge.GetInitialPinValueLedUartRx, code, status);
}

void Set_In_Pin_Val_LED_UartRx(QString value, QString &code, QString &status)
{
  CallWithTexts(Bridge.SetInitialPinValueLedUartRx, code, status, value);
}

void Get_In_Pin_Val_LED_I2C(QString &code, QString &status)
{
  CallWithTexts(Bridge.GetInitialPinValueLedI2c, code, status);
}

void Set_In_Pin_Val_LED_I2C(QString value, QString &code, QString &status)
{
  CallWithTexts(Bridge.SetInitialPinValueLedI2c, code, status, value);
}

void Get_In_Pin_Val_Sspnd(QString &code, QString &status)
{
  CallWithTexts(Bridge.GetInitialPinValueSspnd, code, status);
}

void Set_In_Pin_Val_Sspnd(QString value, QString &code, QString &status)
{
  CallWithTexts(Bridge.SetInitialPinValueSspnd, code, status, value);
}

void Get_In_Pin_Val_USBcfg(QString &code, QString &status)
{
  CallWithTexts(Bridge.GetInitialPinValueUsbcfg, code, status);
}

void Set_In_Pin_Val_USBcfg(QString value, QString &code, QString &status)
{
  CallWithTexts(Bridge.SetInitialPinValueUsbcfg, code, status, value);
}
