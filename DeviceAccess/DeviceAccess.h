// The device access layer: every routine behind the panel's buttons, each a plain function
// named after its button. Each routine takes the typed texts by value (the I2C grid, 1024
// texts, by const reference), checks and converts them, makes one bridge call and answers a
// code text and a status text through output parameters. Most do it through CallWithTexts
// (Conventions.h); a routine reaches the bridge function by passing its table member's value,
// read at the call, so a fake put into the table is the one called.
#pragma once

#include "Conventions.h"      // Is_Hex_Input, Text_To_Int, EConvertError, DLLStart
#include "DacAdc.h"           // DAC and ADC tab
#include "DeviceOperations.h" // Device Oper. tab
#include "GpPinConfig.h"      // GPIO Config. tab
#include "I2cRegisters.h"     // I2C Operations tab: register access
#include "I2cTransfers.h"     // I2C Operations tab
#include "InterruptClock.h"   // Interrupt pin and GP Clock tab
#include "PinValues.h"        // Initial Pin Val. tab
#include "UsbIdentity.h"      // USB tab: identity strings and versions
#include "UsbSettings.h"      // USB tab: settings and presence
