// Device Oper. tab: reset, ADC readings, interrupt state, single GPIO pins.
#include "Unit1.h"

#include "DeviceAccess.h"
#include "ui_Unit1.h"

void TForm1::SetupDeviceOperationsTab() {}
