// Device operations: reset, ADC readings, interrupt state, single GPIO pins.
#pragma once

#include "Conventions.h"

#include <cstdint>

// The three readings GetAdcData fills, channel 1 first. Lives for the whole run and is
// read only after a successful call.
extern uint16_t ADC_Data_Buffer[3];

void Reset_Device(QString &code, QString &status);

// The readings as unsigned decimal texts; all three stay empty when the read fails.
void Get_ADC_Data(QString &adc1, QString &adc2, QString &adc3, QString &code, QString &status);

void Clear_Int_Pin_State(QString &code, QString &status);

// The pin number goes to the library as its low 8 bits; the value read is the code text.
void Read_GPIO_PinValue(QString pinNumber, QString &code, QString &status);

// Pin number and value go as their low 8 bits, the pin number converted first.
void Write_GPIO_PinValue(QString pinNumber, QString pinValue, QString &code, QString &status);
