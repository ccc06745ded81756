// GP pin configuration (designations, directions, output values) and single pin directions.
#pragma once

#include "Conventions.h"

#include <QString>

#include <array>
#include <cstdint>

// One text per pin, GP0 to GP3.
using PinTexts = std::array<QString, 4>;

// The twelve bytes the library fills on a read and reads on a write, a byte per pin in
// each field. Lives for the whole run and is zero at start.
struct GpPinConfig {
  uint8_t Designation[4];
  uint8_t Direction[4];
  uint8_t Output_Value[4];
};
static_assert(sizeof(GpPinConfig) == 12, "the library sees three 4-byte arrays");

extern GpPinConfig GP_Pin_Config_Buffer;

// Reads all four pins and decodes each byte into an entry such as 1-CLK_OUT, 0-Output,
// 1-Logic High or "N/A". The entries stay empty after a rejected selector or a failure.
void Get_GP_Pin_Config(QString selector, PinTexts &designations, PinTexts &directions,
                       PinTexts &outputValues, QString &code, QString &status);

// Writes all four pins from typed codes; every text is checked before any is converted,
// then GP0 to GP3 are converted in turn (designation, direction, output value).
void Set_GP_Pin_Config(QString selector, PinTexts designations, PinTexts directions,
                       PinTexts outputValues, QString &code, QString &status);

// Status "Output" for 0, "Input" for 1, "FAIL" for every other result.
void Get_GP_Pin_Dir(QString selector, QString pin, QString &code, QString &status);

void Set_GP_Pin_Dir(QString selector, QString pin, QString direction, QString &code,
                    QString &status);
