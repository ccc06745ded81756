// DAC and ADC voltage references and the DAC value.
#pragma once

#include "Conventions.h"

#include <QString>

// Code text and the reference decoded as status text ("Vdd (default)", "1.024V", "2.048V",
// "4.096V"; empty for codes of 4 or more; "FAIL" for a negative result).
void Get_DAC_Vref(QString &code, QString &status);
void Get_ADC_Ref(QString &code, QString &status);

// Code text (the DAC value itself unless negative) and "OK" or "FAIL".
void Get_Dac_Value(QString &code, QString &status);

// Selector and new reference or value go to the library as typed, without a range check;
// code text and "OK" or "FAIL", or "-66" and "NoHEX" for a rejected input.
void Set_DAC_Vref(QString selector, QString reference, QString &code, QString &status);
void Set_DAC_Value(QString selector, QString value, QString &code, QString &status);
void Set_ADC_Ref(QString selector, QString reference, QString &code, QString &status);
