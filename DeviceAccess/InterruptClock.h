// Interrupt pin mode and the clock output's divider and duty cycle.
#pragma once

#include "Conventions.h"

#include <QString>

// Code text and status text ("OK", "FAIL", or "-66" and "NoHEX" for a rejected selector).
// The mode is shown only as the number in the code text.
void Get_Int_Pin_Mode(QString selector, QString &code, QString &status);
void Set_Int_Pin_Mode(QString selector, QString mode, QString &code, QString &status);

// Also answers the divisor that the divider value n stands for, 2 to the power n as a
// general floating-point text; empty when the input is rejected or the read failed.
void Get_Clock_Pin_Div_Val(QString selector, QString &code, QString &status, QString &divisor);

// Also answers the duty cycle as a percentage ("0%" to "75%"); empty for codes of 4 or
// more, for a rejected input and for a failed read.
void Get_Cl_Pin_Duty_Cycle(QString selector, QString &code, QString &status, QString &dutyCycle);

// Divider and duty cycle go to the library as typed, without a range check.
void Set_Clock_Pin_Config(QString selector, QString divider, QString dutyCycle, QString &code,
                          QString &status);
