// GPIO Config. tab: the four GP pins' configuration and single pin directions.
#include "Unit1.h"

#include "DeviceAccess.h"
#include "ui_Unit1.h"

void TForm1::SetupGpioConfigTab() {}
