// Interrupt pin and GP Clock tab.
#include "Unit1.h"

#include "DeviceAccess.h"
#include "ui_Unit1.h"

void TForm1::SetupInterruptClockTab() {}
