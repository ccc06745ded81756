// The device access layer: every routine behind the panel's buttons. Each routine takes
// the typed texts by value, checks and converts them, makes one bridge call and answers
// a code text and a status text.
#pragma once

#include "Conventions.h"      // Is_Hex_Input, Text_To_Int, EConvertError, DLLStart
#include "DacAdc.h"           // DAC and ADC tab
#include "DeviceOperations.h" // Device Oper. tab
#include "GpPinConfig.h"      // GPIO Config. tab
#include "I2cTransfers.h"     // I2C Operations tab
#include "InterruptClock.h"   // Interrupt pin and GP Clock tab
#include "PinValues.h"        // Initial Pin Val. tab
#include "UsbIdentity.h"      // USB tab: identity strings and versions
#include "UsbSettings.h"      // USB tab: settings and presence
