// Power-up values of the LED UART Tx, LED UART Rx, LED I2C, SSPND and USBCFG pins.
// Setters pass the typed value whole, as 32 bits, with no range check.
#pragma once

#include "Conventions.h"

void Get_In_Pin_Val_LED_UartTx(QString &code, QString &status);
void Set_In_Pin_Val_LED_UartTx(QString value, QString &code, QString &status);

void Get_In_Pin_Val_LED_UartRx(QString &code, QString &status);
void Set_In_Pin_Val_LED_UartRx(QString value, QString &code, QString &status);

void Get_In_Pin_Val_LED_I2C(QString &code, QString &status);
void Set_In_Pin_Val_LED_I2C(QString value, QString &code, QString &status);

void Get_In_Pin_Val_Sspnd(QString &code, QString &status);
void Set_In_Pin_Val_Sspnd(QString value, QString &code, QString &status);

void Get_In_Pin_Val_USBcfg(QString &code, QString &status);
void Set_In_Pin_Val_USBcfg(QString value, QString &code, QString &status);
